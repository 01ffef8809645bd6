/*
 * Paints a set of item pictures in code, builds an inventory, a trader's stock and a player around
 * them, and compares the drawn frame with a stored one for two screen layouts. Pictures enter the
 * media store under an icon name, item classes refer to that name, item types refer to a class by
 * its name, and list entries point at the types. DrawItems builds this chain in that order, then
 * draws the controls one by one. The game holds bare pointers to some of the images, so the
 * fixture keeps those alive until after the game is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlsFixture.h"
#include "Controls/SEquipmentCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Controls/SItemIconCtrl.h"
#include "Controls/SWindow.h"
#include "Daxo/Graphics/Image.h"
#include "Game/GameGLFixture.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "common/Canvas.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

using OrvaneTools::Canvas;
using OrvaneTools::RgbaImage;
using Colour = Canvas::Colour;

// Item pictures are opaque, on a dark rounded tile.
void Backdrop(Canvas& c, float size) {
  // The square fill with no rounding comes first so that the corners outside the rounded tile are
  // painted too; otherwise the keyed bitmap could have holes there.
  c.Fill(Canvas::RoundRect(0, 0, size, size, 0), Colour::Hex(0x141820));
  c.Fill(Canvas::RoundRect(2, 2, size - 2, size - 2, 8), Colour::Hex(0x2a3242));
}

// Later fills cover earlier ones, so the order of the strokes decides what lies on top: the guard
// crosses over the blade. The same holds for the other pictures.
RgbaImage Sword() {
  RgbaImage rgba(96, 96);
  Canvas c(rgba);
  Backdrop(c, 96);
  c.Fill(Canvas::Segment(20, 76, 72, 24, 5), Colour::Hex(0xd8dce6));
  c.Fill(Canvas::Segment(24, 60, 36, 72, 4), Colour::Hex(0x8a6a2a));
  c.Fill(Canvas::Segment(14, 82, 24, 72, 4), Colour::Hex(0x5a3a1a));
  return rgba;
}

RgbaImage PotionPicture() {
  RgbaImage rgba(80, 80);
  Canvas c(rgba);
  Backdrop(c, 80);
  c.Fill(Canvas::Circle(40, 50, 22), Colour::Hex(0xc83a3a));
  c.Fill(Canvas::RoundRect(33, 10, 47, 32, 3), Colour::Hex(0xb8c8d8));
  c.Fill(Canvas::RoundRect(31, 6, 49, 12, 2), Colour::Hex(0x7a5a3a));
  return rgba;
}

RgbaImage Gem() {
  RgbaImage rgba(72, 72);
  Canvas c(rgba);
  Backdrop(c, 72);
  c.Fill(Canvas::Polygon({36, 8, 64, 30, 36, 66, 8, 30}), Colour::Hex(0x3ac8e0));
  // The lighter facet shares the top corner of the gem and is painted after it, or it would be
  // hidden.
  c.Fill(Canvas::Polygon({36, 8, 50, 30, 36, 40, 22, 30}), Colour::Hex(0xb8f0fa));
  return rgba;
}

RgbaImage Armour() {
  RgbaImage rgba(100, 100);
  Canvas c(rgba);
  Backdrop(c, 100);
  c.Fill(Canvas::RoundRect(26, 20, 74, 86, 10), Colour::Hex(0x7a808c));
  c.Fill(Canvas::RoundRect(10, 20, 30, 50, 6), Colour::Hex(0x6a707c));
  c.Fill(Canvas::RoundRect(70, 20, 90, 50, 6), Colour::Hex(0x6a707c));
  c.Fill(Canvas::Circle(50, 18, 10), Colour::Hex(0x2a2e36));
  return rgba;
}

// Has no backdrop, unlike the item pictures: just a disc of radius 9 in the middle is painted, so
// the item under a mark can show around it.
RgbaImage Mark(unsigned colour) {
  RgbaImage rgba(24, 24);
  Canvas c(rgba);
  c.Fill(Canvas::Circle(12, 12, 9), Colour::Hex(colour));
  return rgba;
}

// The size is that of the doll controls in DrawItems, 416 x 520. The whole area is filled first,
// so this picture needs no colour key; the tint tells the two weapon sets apart in the frame.
RgbaImage Figure(unsigned tint) {
  RgbaImage rgba(416, 520);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 416, 520, 0), Colour::Hex(0x1c2434));
  c.Fill(Canvas::Circle(212, 70, 40), Colour::Hex(tint));
  c.Fill(Canvas::RoundRect(160, 120, 264, 300, 20), Colour::Hex(tint));
  c.Fill(Canvas::Segment(160, 140, 110, 330, 16), Colour::Hex(tint));
  c.Fill(Canvas::Segment(264, 140, 314, 330, 16), Colour::Hex(tint));
  c.Fill(Canvas::Segment(190, 300, 190, 500, 20), Colour::Hex(tint));
  c.Fill(Canvas::Segment(234, 300, 234, 500, 20), Colour::Hex(tint));
  return rgba;
}

// An engine image of a picture, as the resource system would hold it.
std::unique_ptr<Daxo::Image> EngineImage(const RgbaImage& from) {
  // The stored size equals the visible size, so the pixels follow one another without padding.
  auto image = std::make_unique<Daxo::Image>();
  image->format = Daxo::kImageBgra8;
  image->width = image->storedWidth = from.width;
  image->height = image->storedHeight = from.height;
  image->pixels.resize(size_t(from.width) * size_t(from.height) * 4);
  for (size_t i = 0; i < image->pixels.size(); i += 4) {
    // Swaps red and blue, since the source is RGBA and the engine image BGRA: the bytes 10, 20,
    // 30, 255 become 30, 20, 10, 255.
    image->pixels[i] = from.pixels[i + 2];
    image->pixels[i + 1] = from.pixels[i + 1];
    image->pixels[i + 2] = from.pixels[i];
    image->pixels[i + 3] = from.pixels[i + 3];
  }
  return image;
}

RgbaImage Solid(int width, int height, unsigned colour) {
  RgbaImage rgba(width, height);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, float(width), float(height), 0), Colour::Hex(colour));
  return rgba;
}

class ItemControlsGoldenTest : public GameGLFixture {
 protected:
  void TearDown() override {
    // The entries point at item types that the game owns, so they go before the base class takes
    // the game down.
    list.DeleteEntries();
    stock.DeleteEntries();
    GameGLFixture::TearDown();
  }

  // One name serves as the class's picture name, its icon name and the key in the media store,
  // which is what ties the class to its picture. The store takes over the new picture.
  void AddClass(const char* name, const char* icon, const RgbaImage& picture) {
    auto itemClass = std::make_unique<SItemClass>();
    itemClass->name.SetName(name);
    itemClass->pictureName = icon;
    itemClass->iconName = icon;
    game->itemTypes.classes.Add(std::move(itemClass));
    AddToMediaStore(game->mediaStore, icon, NewRawPicture(picture, true));
  }

  // `className` must be the name given to AddClass, as it is the link to the picture. The type's
  // owner is the game; the returned reference stays good because moving the unique_ptr does not
  // move the type itself.
  SItemType& Type(const char* className, uint8_t itemClass, uint8_t subclass, const char* displayName,
                  int32_t price) {
    auto type = std::make_unique<SItemType>();
    type->game = game.get();
    type->itemClass = itemClass;
    type->subclass = subclass;
    type->displayName = displayName;
    type->className = className;
    type->price = price;
    type->maxCondition = 0;
    SItemType& kept = *type;
    game->itemTypes.types.Add(std::move(type));
    return kept;
  }

  // Adds to `list`, the player's side; the stock is filled separately. The list owns the entry,
  // and the returned pointer is for equipping or selecting it.
  SItemEntry* Add(const SItemType& type, uint16_t value = 0) {
    auto entry = std::make_unique<SItemEntry>();
    entry->type = &type;
    entry->value = value;
    SItemEntry* kept = entry.get();
    list.AddEntry(std::move(entry));
    return kept;
  }

  // An inventory grid (marks, counts, the selection), a shop grid with prices of a billion, of millions,
  // of thousands and plain, an icon with a count and a mark, and the doll in both weapon sets.
  RgbaImage DrawItems(int32_t layoutCode, int32_t logicalWidth) {
    // The frame has half the logical size, so 1920 x 1080 is drawn as 960 x 540. The screen has to
    // be opened first, and the store and the item types set up before AddClass adds to them.
    OpenScreen(logicalWidth / 2, 540, logicalWidth, 1080, layoutCode);
    game->mediaStore.Init(game.get());
    game->itemTypes.Init(game.get());
    game->player.AttachGame(game.get());
    AddClass("test_swords", "test_isword", Sword());
    AddClass("test_potions", "test_ipotion", PotionPicture());
    AddClass("test_gems", "test_igem", Gem());
    AddClass("test_armour", "test_iarmour", Armour());
    const RgbaImage selectPiece = Solid(8, 8, 0xf0d040);
    // The border set holds bare pointers while `images` owns the pieces. They survive the vector's
    // growth, which moves the unique_ptrs and not the images.
    for (int i = 0; i < 8; ++i) {
      images.push_back(EngineImage(selectPiece));
      selectSet.pieces[i] = images.back().get();
    }
    game->itemEquippedMark = NewRawPicture(Mark(0x40c040), true);
    game->itemEquippableMark = NewRawPicture(Mark(0x808080), true);
    game->itemCannotEquipMark = NewRawPicture(Mark(0xc03030), true);
    // The mark and the figure of the second weapon set are plain engine images owned by `images`;
    // the others here are separately allocated pictures with a record of their own.
    images.push_back(EngineImage(Mark(0x4080f0)));
    game->itemEquipped2Mark = images.back().get();
    game->questSolvedMark = NewRawPicture(Mark(0xf0d040), true);
    game->playerEquipPicture = NewRawPicture(Figure(0x5a6a8a), false);
    images.push_back(EngineImage(Figure(0x8a6a5a)));
    game->playerEquip2Picture = images.back().get();

    SItemType& blade = Type("test_swords", 1, 1, "Blade", 60);
    SItemType& dirk = Type("test_swords", 1, 1, "Dirk", 25);
    SItemType& holy = Type("test_swords", 1, 2, "Holy Sword", 400);
    holy.alignment = 1;
    SItemType& mail = Type("test_armour", 2, 3, "Mail", 320);
    SItemType& potion = Type("test_potions", 8, 1, "Healing", 40);
    SItemType& star = Type("test_gems", 15, 1, "Star", 1000000000);
    SItemType& moon = Type("test_gems", 15, 1, "Moon", 666666666);
    SItemEntry* worn = Add(blade);
    // A second entry of the worn blade's type, so the inventory has one that is equipped and one
    // that is not.
    Add(blade);
    SItemEntry* wornB = Add(dirk);
    Add(holy);
    SItemEntry* body = Add(mail);
    // Five entries of one type, not one entry with a value of 5, are what the inventory grid
    // counts.
    for (int i = 0; i < 5; ++i) Add(potion);
    SItemType& ledger = Type("test_gems", 13, 1, "Ledger", 12345);
    // The stock gets entries of its own even for Mail and Healing, which the player has too: a
    // type may be shared, but an entry belongs to one list.
    for (const SItemType* sold : {&star, &moon, &ledger, &mail, &potion}) {
      auto entry = std::make_unique<SItemEntry>();
      entry->type = sold;
      stock.AddEntry(std::move(entry));
    }
    // The slots take the very entries that `list` owns, not copies. The Blade and the Mail go into
    // the first set and the Dirk into the second.
    game->player.equipment[5] = worn;
    game->player.equipment[4] = body;
    game->player.equipmentSetB[6] = wornB;
    game->player.fame = -10;

    owner.Attach(game.get());
    owner.width = logicalWidth;
    owner.height = 1080;
    owner.backgroundRed = 28;
    owner.backgroundGreen = 36;
    owner.backgroundBlue = 52;

    SItemGridCtrl inventory;
    // A cell of 116 and a line of 8 make a step of 124, and one more line closes the far side:
    // five columns take 628 pixels and three rows 380.
    inventory.AddToWindowAt(&owner, 20, 20, 5 * 124 + 8, 3 * 124 + 8, 1);
    inventory.Setup(0xA0000000u, &selectSet, &game->borderSet8, 116, 116, 5, 3, 0, 10, false);
    inventory.Fill(list, 0, nullptr);
    inventory.SelectItem(body);

    // A shop cell is one text line higher than its picture area, to make room for the price. The
    // control's height adds 16 for the lines above and below the single row.
    const int32_t priceLine = game->font->GetTextHeight();
    SItemGridCtrl shop;
    shop.AddToWindowAt(&owner, 20, 440, 5 * 128 + 8, 116 + priceLine + 16, 2);
    shop.Setup(0xA0000000u, &selectSet, &game->borderSet8, 120, 116 + priceLine, 5, 1, 0, 15, true);
    shop.buyMode = 1;
    shop.Fill(stock, 0, nullptr);

    SItemIconCtrl icon;
    icon.AddToWindowAt(&owner, 560, 660, 100, 100, 3);
    // Finds the picture under the icon name that AddClass gave it; 7 is the count to show.
    icon.SetItem(game->mediaStore.FindImage("test_ipotion"), nullptr, 0, 7, 0);
    icon.mark = 1;

    SEquipmentCtrl dollA;
    dollA.AddToWindowAt(&owner, 700, 20, 416, 520, 4);
    dollA.InitSlotLayout();
    SEquipmentCtrl dollB;
    dollB.AddToWindowAt(&owner, 1140, 20, 416, 520, 5);
    dollB.InitSlotLayout();

    // Detaches the controls first, so that owner.Draw paints the window without them and each can
    // then be drawn by itself. It also leaves the window no pointers to these locals, which end
    // with this function.
    owner.ClearChildren();
    owner.Draw();
    inventory.Draw();
    shop.Draw();
    icon.Draw();
    dollA.Draw();
    // The doll looks up the active weapon set while drawing, so switching it between the two calls
    // shows both sets in one frame. It is put back to 0 afterwards.
    game->player.activeWeaponSet = 1;
    dollB.Draw();
    game->player.activeWeaponSet = 0;
    return Frame();
  }

  SWindow owner;
  SItemList list;
  SItemList stock;  // a trader's
  SBorderSet selectSet;
  // Members are destroyed after TearDown has run, so the images outlast the game that points to
  // them.
  std::vector<std::unique_ptr<Daxo::Image>> images;
};

TEST_F(ItemControlsGoldenTest, GridsIconAndDollAt16x9) {
  EXPECT_TRUE(MatchesGoldenFrame(DrawItems(19, 1920), "controls_items_19"));
}

// The narrower screen gives a frame of 864 x 540. The second doll ends at 1140 + 416 = 1556, so
// the same positions still fit within 1728.
TEST_F(ItemControlsGoldenTest, GridsIconAndDollAt16x10) {
  EXPECT_TRUE(MatchesGoldenFrame(DrawItems(20, 1728), "controls_items_20"));
}

}  // namespace
}  // namespace OrvaneTest
