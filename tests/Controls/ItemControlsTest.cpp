/*
 * Drives the item grid, the item icon and the equipment doll, and checks their state and what a
 * recording driver saw them draw. The fixture puts item types into game and entries that point at
 * them into list; Fill then turns the list into sorted, stacked cells, and keys, presses or Draw
 * act on those. Cells keep what the last Fill worked out, so a change to the list, the shop mode
 * or an attribute is followed by another Fill. Handlers return the control's id to report an event
 * and 0 otherwise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Controls/ControlsFixture.h"
#include "Controls/GameKey.h"
#include "Controls/SEquipmentCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Controls/SItemIconCtrl.h"
#include "Core/NumberText.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/SNpcType.h"

namespace OrvaneTest {
namespace {

// Works on a copy, so an expected string goes through the same glyph conversion as the control's
// own text. Stack counts are compared with alt set, prices without it.
std::string Glyphs(std::string text, bool alt = false) {
  if (alt)
    NumberText::UseAltNumberGlyphs(text);
  else
    NumberText::UseNumberGlyphs(text);
  return text;
}

// Equipment slots and grid cells point at entries, and entries point at types held by game.
// TearDown therefore deletes the entries while the types still exist, before the base class runs.
class ItemControls : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    game->itemTypes.Init(game.get());
    // The 8-pixel lines set the grid's pitch: a 116-pixel cell plus one line is 124. The 6 by 5
    // selection pieces set the place of the marks within a cell.
    for (int i = 0; i < 13; ++i) lineSet.pieces[i] = MakeImage(8, 8);
    for (int i = 0; i < 8; ++i) selectSet.pieces[i] = MakeImage(6, 5);
    auto* itemClass = new SItemClass;
    itemClass->name.SetName("base_things");
    // The grid and the doll show the class's inventory picture; its icon (the picture on the floor)
    // is not in the store, so a control that took it would draw nothing.
    itemClass->pictureName = "base_thingpicture";
    itemClass->iconName = "base_thingicon";
    game->itemTypes.classes.Add(std::unique_ptr<SItemClass>(itemClass));
    icon = StorePicture("base_thingpicture", 80, 80);
    // The four marks differ in width, 20 to 23, so a drawn quad shows by its width which mark it
    // is.
    game->itemEquippedMark = ControlPicture(20, 20);
    game->itemEquippableMark = ControlPicture(21, 21);
    game->itemCannotEquipMark = ControlPicture(22, 22);
    game->itemEquipped2Mark = MakeImage(23, 23);
  }
  void TearDown() override {
    list.DeleteEntries();
    ControlsFixture::TearDown();
  }

  SItemType& Type(uint8_t itemClass, uint8_t subclass, const char* displayName, int32_t price = 10) {
    auto type = std::make_unique<SItemType>();
    type->game = game.get();
    type->itemClass = itemClass;
    type->subclass = subclass;
    type->displayName = displayName;
    type->name.SetName(displayName);
    type->className = "base_things";
    type->price = price;
    type->maxCondition = 0;
    SItemType& kept = *type;
    game->itemTypes.types.Add(std::move(type));
    return kept;
  }
  // The list takes ownership; the returned pointer is what goes into equipment slots and is
  // compared with a cell's item.
  SItemEntry* Add(const SItemType& type, uint16_t value = 0) {
    auto entry = std::make_unique<SItemEntry>();
    entry->type = &type;
    entry->value = value;
    SItemEntry* kept = entry.get();
    list.AddEntry(std::move(entry));
    return kept;
  }
  // An inventory grid of the given page at (0, 0).
  void SetUpGrid(SItemGridCtrl& grid, int32_t columns, int32_t rows, bool prices = false,
                 int32_t factor = 10) {
    grid.AddToWindowAt(&window, 0, 0, columns * 124 + 8, rows * 124 + 8, 77);
    grid.Setup(0xA0000000u, &selectSet, &lineSet, 116, 116, columns, rows, 0, factor, prices);
  }
  std::vector<std::string> Names(const SItemGridCtrl& grid) const {
    std::vector<std::string> names;
    for (const auto& e : grid.entries)
      names.push_back(e->type->displayName ? e->type->displayName : "(null)");
    return names;
  }

  SBorderSet lineSet;
  SBorderSet selectSet;
  SMediaObject* icon = nullptr;
  SItemList list;
};

// Nine entries become seven cells: three Healing entries of value 5 share one, the fourth has
// value 4, and the two Swords stay apart because one is worn. The order does not follow class
// numbers, as Healing of class 8 precedes Root of class 7.
TEST_F(ItemControls, GridStacksSortsAndFilters) {
  SItemType& healing = Type(8, 1, "Healing");
  SItemType& root = Type(7, 1, "Root");
  SItemType& sword = Type(1, 2, "Sword");
  SItemType& swordB = Type(1, 2, "Swordfish");
  SItemType& gold = Type(10, 0, "Gold");
  for (int i = 0; i < 3; ++i) Add(healing, 5);
  Add(healing, 4);
  Add(root);
  SItemEntry* worn = Add(sword, 100);
  Add(sword, 100);
  Add(swordB, 100);
  Add(gold);
  game->player.equipment[5] = worn;

  SItemGridCtrl grid;
  SetUpGrid(grid, 10, 7);
  grid.Fill(list, 0, nullptr);
  EXPECT_EQ(Names(grid),
            (std::vector<std::string>{"Sword", "Sword", "Swordfish", "Healing", "Healing", "Root", "Gold"}));
  // Which Healing cell comes first is left open, so the checks use the sum of the counts, 4, and
  // the larger one, 3.
  EXPECT_EQ(grid.entries[3]->count + grid.entries[4]->count, 4);
  EXPECT_EQ(std::max(grid.entries[3]->count, grid.entries[4]->count), 3)
      << "a different condition stacks apart";
  const int wornCell = grid.entries[0]->item == worn ? 0 : 1;
  EXPECT_EQ(grid.entries[size_t(wornCell)]->flags & 0x11, 0x11);
  EXPECT_EQ(grid.entries[size_t(1 - wornCell)]->flags & 0x11, 0);
  EXPECT_EQ(grid.entries[0]->count + grid.entries[1]->count, 2) << "a worn sword never stacks";
  // The key covers four characters, here "Swor" in both names, so the shorter Sword comes before
  // Swordfish by length.
  EXPECT_EQ(grid.entries[0]->nameKey, grid.entries[2]->nameKey);
  EXPECT_EQ(grid.selection, -1);
  EXPECT_EQ(grid.entries[0]->picture, icon);

  // Category numbers are not class numbers: 5 picks Root of class 7 and 6 picks Healing of class
  // 8. Category 42 gives the same seven cells as 0.
  const struct {
    int32_t category;
    std::vector<std::string> names;
  } categories[] = {{1, {"Sword", "Sword", "Swordfish"}},
                    {5, {"Root"}},
                    {6, {"Healing", "Healing"}},
                    {8, {"Gold"}},
                    {3, {}},
                    {42, {"Sword", "Sword", "Swordfish", "Healing", "Healing", "Root", "Gold"}}};
  for (const auto& c : categories) {
    grid.Fill(list, c.category, nullptr);
    EXPECT_EQ(Names(grid), c.names) << c.category;
  }

  // A trader deals in the classes of its mask; gold has no bit.
  SNpcType trader;
  trader.shopCategories = 0xFFFF;
  grid.Fill(list, 0, &trader);
  EXPECT_EQ(Names(grid),
            (std::vector<std::string>{"Sword", "Sword", "Swordfish", "Healing", "Healing", "Root"}));
  // Category 0 filters nothing by itself, so the trader's single bit for class 8 decides what
  // stays.
  trader.shopCategories = game->itemTypes.classShopBits[8];
  grid.Fill(list, 0, &trader);
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"Healing", "Healing"}));
}

// A comparison given to std::sort must be false for equal items, not true both ways, and
// transitive; otherwise the behaviour is undefined. The names include ties, such as Abcd and Abcde
// with one key, or the empty and the null name with key 0.
TEST_F(ItemControls, SortIsAStrictWeakOrdering) {
  SItemType& a = Type(3, 1, "Abc");
  SItemType& b = Type(3, 1, "Abcd");
  SItemType& c = Type(3, 1, "Abcde");
  SItemType& n = Type(3, 1, nullptr);
  SItemType& high = Type(3, 1, "\xE9tude");
  SItemType& low = Type(3, 1, "Zeta");
  SItemType& blank = Type(3, 1, "");
  std::vector<SItemGridEntry> cells;
  for (SItemType* t : {&a, &b, &c, &n, &high, &low, &blank}) {
    SItemGridEntry cell;
    cell.type = t;
    cell.itemClass = t->itemClass;
    cell.itemSubclass = t->subclass;
    cell.nameKey = SItemGridCtrl::NameKey(t->displayName);
    cells.push_back(cell);
  }
  for (const auto& x : cells) {
    EXPECT_FALSE(SItemGridCtrl::CompareEntries(x, x));
    for (const auto& y : cells) {
      EXPECT_FALSE(SItemGridCtrl::CompareEntries(x, y) && SItemGridCtrl::CompareEntries(y, x));
      for (const auto& z : cells) {
        if (SItemGridCtrl::CompareEntries(x, y) && SItemGridCtrl::CompareEntries(y, z)) {
          EXPECT_TRUE(SItemGridCtrl::CompareEntries(x, z));
        }
      }
    }
  }
  EXPECT_TRUE(SItemGridCtrl::CompareEntries(cells[1], cells[2]))
      << "the shorter of two names with one key first";
  EXPECT_TRUE(SItemGridCtrl::CompareEntries(cells[4], cells[0])) << "a signed high byte sorts low";
  EXPECT_TRUE(SItemGridCtrl::CompareEntries(cells[6], cells[3])) << "a null name after any other of its key";
  EXPECT_TRUE(SItemGridCtrl::CompareEntries(cells[3], cells[0])) << "a null name has key 0";
  // The first four characters, the first in the highest byte, each a signed byte shifted into place.
  const std::pair<const char*, int32_t> keys[] = {
      {"Abcd", 0x41626364},
      {"Abcdxyz", 0x41626364},
      {"Ab", 0x41620000},
      {"", 0},
      {nullptr, 0},
      {"\xE9tude", int32_t(0xE9747564u)},  // negative: it sorts before every plain name
      {"A\xE9", 0x41000000 - 0x170000},    // 0xE9 is -23 in its place
  };
  for (const auto& [name, key] : keys)
    EXPECT_EQ(SItemGridCtrl::NameKey(name), key) << (name != nullptr ? name : "(null)");
}

// Buying starts from the type's price times factor / 10, selling from half the type's own price or
// a quarter for a book. Personality moves the first down and the second up. Fill reads the mode
// and the attribute, so each change needs a new one.
TEST_F(ItemControls, ShopPricesByModeFactorAndCap) {
  game->player.attributes[5] = 28;  // personality: prices move by 2 per cent
  SItemType& mace = Type(1, 3, "Mace", 1000);
  SItemType& book = Type(5, 1, "Tome", 1000);
  SItemType& arrows = Type(1, 8, "Darts", 5);
  // At factor 15 this price becomes about 2.5 billion, more than a signed 32-bit number holds
  // (2147483647), so the calculation has to be done in a wider type.
  SItemType& gem = Type(15, 0, "Star", 1666666667);
  SItemType& nearly = Type(15, 0, "Moon", 999999999);
  Add(mace);
  Add(book);
  Add(arrows, 24);
  Add(gem);
  Add(nearly);
  // Throws when the name is absent, so the test fails there. Without the written return type the
  // lambda would return a copy of the cell.
  auto priceOf = [](const SItemGridCtrl& grid, const char* name) -> const SItemGridEntry& {
    for (const auto& e : grid.entries)
      if (std::string(e->type->displayName) == name) return *e;
    throw std::runtime_error(name);
  };

  SItemGridCtrl shop;
  SetUpGrid(shop, 10, 5, true, 15);
  shop.buyMode = 1;
  shop.Fill(list, 0, nullptr);
  EXPECT_EQ(priceOf(shop, "Mace").price, 1470u) << "1500 lowered by 2 per cent";
  EXPECT_EQ(priceOf(shop, "Star").price, 1000000000u)
      << "60 per cent of 2.5 billion is held at a billion, the most gold a player can have";
  EXPECT_EQ(priceOf(shop, "Star").priceText, Glyphs("1B\t"));

  shop.buyMode = 0;
  shop.Fill(list, 0, nullptr);
  EXPECT_EQ(priceOf(shop, "Mace").price, 510u) << "half raised by 2 per cent";
  EXPECT_EQ(priceOf(shop, "Tome").price, 255u) << "books sell for a quarter";
  EXPECT_EQ(priceOf(shop, "Darts").price, 5u) << "24 darts at 5: 10, half of it";

  SItemGridCtrl cheap;
  // At factor 5 the trader asks 500, and 60 per cent of that is 300, below the usual 510. At
  // factor 15 the limit was 900 and had no effect.
  SetUpGrid(cheap, 10, 5, true, 5);
  cheap.Fill(list, 0, nullptr);
  EXPECT_EQ(priceOf(cheap, "Mace").price, 300u) << "never above 60 per cent of the trader's price";

  SItemGridCtrl plain;
  SetUpGrid(plain, 10, 5, true, 10);
  plain.buyMode = 1;
  // With the attribute at 0 and factor 10 the type's own price stands. Its text is cut to 999M,
  // not rounded up to a billion.
  game->player.attributes[5] = 0;
  plain.Fill(list, 0, nullptr);
  EXPECT_EQ(priceOf(plain, "Moon").price, 999999999u);
  EXPECT_EQ(priceOf(plain, "Moon").priceText, Glyphs("999M\t"));

  driver->ClearCalls();
  plain.Draw();
  const auto texts = DrawnTexts();
  const std::string millions = Glyphs("999M");
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
    return t.rfind(millions, 0) == 0;
  })) << ::testing::PrintToString(texts);
}

TEST_F(ItemControls, PagingAndMoves) {
  // The types keep pointers into these strings. Short strings store their characters inside the
  // object, so a vector of plain strings would leave the pointers dangling when it grew.
  std::vector<std::unique_ptr<std::string>> names;
  for (int i = 0; i < 75; ++i) {
    names.push_back(std::make_unique<std::string>("Item" + std::to_string(100 + i)));
    Add(Type(13, 1, names.back()->c_str()));
  }
  SItemGridCtrl grid;
  SetUpGrid(grid, 10, 7);
  grid.Fill(list, 0, nullptr);
  ASSERT_EQ(grid.Count(), 75);
  // A page holds 10 * 7 = 70 cells, so entry 72 is on the page starting at 70. Paging down from 65
  // would reach 135 and stops at 74; paging up gives 74 - 70 = 4.
  grid.SetSelection(72);
  EXPECT_EQ(grid.pageStart, 70);
  grid.SetSelection(65);
  EXPECT_EQ(grid.pageStart, 0);
  grid.PageDown();
  EXPECT_EQ(grid.selection, 74);
  grid.PageUp();
  EXPECT_EQ(grid.selection, 4);
  EXPECT_EQ(grid.pageStart, 0);
  grid.SetSelection(-5);
  EXPECT_EQ(grid.selection, 0);
  EXPECT_EQ(grid.OnWheel(5, 5, 120, false), 0) << "the wheel up on entry 0";
  grid.SetSelection(7);
  EXPECT_EQ(grid.OnWheel(5, 5, 120, false), 77);
  EXPECT_EQ(grid.selection, 0) << "the wheel up on the first row";
  // A delta of -240, twice the size of the one above, still moves a single row.
  EXPECT_EQ(grid.OnWheel(5, 5, -240, false), 77);
  EXPECT_EQ(grid.selection, 10);
  grid.SelectItem(list.GetEntry(3));
  EXPECT_EQ(grid.selectedEntry->item, list.GetEntry(3));

  // Right after a fill.
  const struct {
    int32_t key;
    int32_t result;
    int32_t selection;
  } moves[] = {{kKeyStrafeRight, 77, 0}, {kKeyTurnRight, 77, 0},  {kKeyBack, 77, 9},
               {kKeyForward, 77, 0},     {kKeyStrafeLeft, 0, -1}, {kKeyTurnLeft, 0, -1}};
  for (const auto& m : moves) {
    grid.Fill(list, 0, nullptr);
    EXPECT_EQ(grid.OnKeyDown(m.key), m.result) << m.key;
    EXPECT_EQ(grid.selection, m.selection) << m.key;
  }
  SItemGridCtrl small;
  SetUpGrid(small, 10, 7);
  // The cells of grid still point at the entries deleted here, so it must not be used after this
  // without another Fill.
  list.DeleteEntries();
  for (int i = 0; i < 4; ++i) Add(Type(13, 1, names[size_t(i)]->c_str()));
  small.Fill(list, 0, nullptr);
  EXPECT_EQ(small.OnKeyDown(kKeyBack), 77);
  EXPECT_EQ(small.selection, 3) << "the last entry when one row holds them all";

  // A pointer on a cell, on a cell without an entry and on a line.
  EXPECT_EQ(small.OnPointerDown(8 + 124 + 5, 8 + 5), 77);
  EXPECT_EQ(small.selection, 1);
  EXPECT_EQ(small.OnPointerDown(8 + 124 * 5 + 5, 8 + 5), 0);
  EXPECT_EQ(small.OnPointerDown(8 + 118, 8 + 5), 0);
  EXPECT_EQ(small.selection, 1);

  SItemGridCtrl empty;
  SetUpGrid(empty, 10, 7);
  list.DeleteEntries();
  empty.Fill(list, 0, nullptr);
  EXPECT_EQ(empty.RowDown(), 0);
  EXPECT_EQ(empty.OnWheel(0, 0, -120, false), 0);
  EXPECT_EQ(empty.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(empty.equipPending + empty.usePending, 0);
}

// The use key sets equipPending for the Mail and usePending for the Tonic. The next key or press
// clears the flag, so it has to be read before more input arrives.
TEST_F(ItemControls, UseKeyEquipsInTheInventoryAndUsesElsewhere) {
  Add(Type(2, 1, "Mail"));
  Add(Type(8, 1, "Tonic"));
  SItemGridCtrl grid;
  SetUpGrid(grid, 10, 7);
  grid.Fill(list, 0, nullptr);
  grid.SetSelection(0);
  EXPECT_EQ(grid.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(grid.equipPending, 1);
  EXPECT_EQ(grid.usePending, 0);
  grid.OnKeyDown(kKeyStrafeRight);
  EXPECT_EQ(grid.equipPending, 0) << "cleared at every key";
  EXPECT_EQ(grid.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(grid.usePending, 1);
  grid.OnPointerDown(-50, -50);
  EXPECT_EQ(grid.usePending, 0);

  SItemGridCtrl shop;
  SetUpGrid(shop, 10, 5, true, 10);
  shop.Fill(list, 0, nullptr);
  shop.SetSelection(0);
  EXPECT_EQ(shop.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(shop.usePending, 1) << "a shop grid never equips";
  EXPECT_EQ(shop.entries[0]->flags & 0x08, 0);
}

// Three of the four cells get a mark: the Mail is worn, the Dirk is worn in set B, and the Holy
// Mail's alignment of 1 does not go with a fame of -1. The twelve Tonics share one cell and show
// their count.
TEST_F(ItemControls, CellsDrawCountsFramesAndMarks) {
  SItemType& mail = Type(2, 1, "Mail");
  SItemType& holy = Type(2, 1, "Holy Mail");
  holy.alignment = 1;
  SItemType& tonic = Type(8, 1, "Tonic");
  SItemEntry* worn = Add(mail);
  SItemEntry* wornB = Add(Type(1, 1, "Dirk"));
  Add(holy);
  for (int i = 0; i < 12; ++i) Add(tonic);
  game->player.equipment[4] = worn;
  game->player.equipmentSetB[6] = wornB;
  game->player.fame = -1;
  SItemGridCtrl grid;
  SetUpGrid(grid, 10, 7);
  grid.Fill(list, 0, nullptr);
  grid.SelectItem(worn);
  driver->ClearCalls();
  grid.Draw();
  const auto* fill = driver->LastCall("FillRect");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->numbers,
            (std::vector<double>{double(0xA0000000u), 8, 8, 10 * 124 + 8 - 16, 7 * 124 + 8 - 16}));
  const auto texts = DrawnTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), Glyphs("12", true)), texts.end());

  // Marks sit past the selection frame's corner.
  int marks = 0;
  for (const auto& q : Quads()) {
    // The remainder by 124 takes out the column and leaves the mark's place in its cell. The row
    // needs no such step, since the four cells lie in the first one.
    if ((q.w == 20 || q.w == 21 || q.w == 22 || q.w == 23) && int(q.x - 8) % 124 == 6 && int(q.y - 8) == 5) {
      ++marks;
    }
  }
  EXPECT_EQ(marks, 3);
  // Collected by width alone, so a mark drawn in a wrong place would appear here as an extra
  // number.
  const auto sizes = [&] {
    std::vector<double> w;
    for (const auto& q : Quads())
      if (q.w >= 20 && q.w <= 23) w.push_back(q.w);
    std::sort(w.begin(), w.end());
    return w;
  }();
  EXPECT_EQ(sizes, (std::vector<double>{20, 22, 23})) << "worn, not for this fame, worn in set B";
}

// Touch action decides which half of a click reports the id: the press when it is on, the release
// when it is off. The press sets kPressed in both modes, and a release without it reports 0.
TEST_F(ItemControls, IconPressAndReleaseByTouchMode) {
  SItemIconCtrl iconCtrl;
  iconCtrl.AddToWindowAt(&window, 10, 10, 100, 100, 9);
  iconCtrl.inputMask = SCtrl::kInputPointer;
  iconCtrl.SetItem(icon, nullptr, 0, 3, 0);
  EXPECT_EQ(iconCtrl.pictureW, 80);
  const struct {
    bool touch;
    int32_t down;
    int32_t up;
  } modes[] = {{true, 9, 0}, {false, 0, 9}};
  for (const auto& m : modes) {
    game->preferences.touchActionIsEnabled = m.touch;
    EXPECT_EQ(iconCtrl.OnPointerDown(50, 50), m.down);
    EXPECT_TRUE(iconCtrl.state & SCtrl::kPressed);
    EXPECT_EQ(iconCtrl.OnPointerUp(50, 50), m.up);
    EXPECT_FALSE(iconCtrl.state & SCtrl::kPressed);
    EXPECT_EQ(iconCtrl.OnPointerUp(50, 50), 0) << "not pressed";
  }
  iconCtrl.OnPointerDown(50, 50);
  EXPECT_EQ(iconCtrl.OnPointerDown(500, 500), 0);
  EXPECT_FALSE(iconCtrl.state & SCtrl::kPressed) << "a press outside releases";

  iconCtrl.mark = 1;
  game->questSolvedMark = ControlPicture(16, 16);
  driver->ClearCalls();
  // The 80-pixel picture is centred, 10 + (100 - 80) / 2 = 20, and the mark follows at the
  // control's left edge, 10.
  iconCtrl.Draw();
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].x, 20);
  EXPECT_EQ(quads[1].x, 10);
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{Glyphs("3", true)}));
  iconCtrl.SetItem(nullptr, nullptr, 0, 5, 0);
  EXPECT_EQ(iconCtrl.mark, 0);
}

// Weapon set 1 takes the hand slots from equipmentSetB, while the helm and the belt still come
// from equipment.
TEST_F(ItemControls, DollDrawsBySetAndHitsBoxes) {
  SItemType& helm = Type(2, 3, "Helm");
  SItemType& blade = Type(1, 2, "Blade");
  SItemType& belt = Type(3, 5, "Belt");
  SItemEntry* helmEntry = Add(helm);
  SItemEntry* bladeEntry = Add(blade);
  SItemEntry* beltEntry = Add(belt);
  game->player.equipment[1] = helmEntry;
  game->player.equipment[5] = bladeEntry;
  game->player.equipment[7] = beltEntry;
  game->playerEquipPicture = ControlPicture(416, 520);
  game->playerEquip2Picture = MakeImage(416, 520);

  SEquipmentCtrl doll;
  doll.AddToWindowAt(&window, 100, 50, 416, 520, 5);
  doll.InitSlotLayout();
  // Item pictures are the 100 by 100 quads. Taking off the control's corner, (100, 50), gives
  // places on the doll, in drawing order.
  auto boxes = [&] {
    std::vector<std::pair<double, double>> at;
    for (const auto& q : Quads())
      if (q.w == 100 && q.h == 100) at.emplace_back(q.x - 100, q.y - 50);
    return at;
  };
  driver->ClearCalls();
  doll.Draw();
  EXPECT_EQ(boxes(), (std::vector<std::pair<double, double>>{{162, 15}, {294, 303}, {162, 155}}));
  const auto* beltFill = driver->LastCall("FillRect");
  ASSERT_NE(beltFill, nullptr);
  EXPECT_EQ(beltFill->numbers, (std::vector<double>{double(0xFF000000u), 262, 219, 100, 69}));

  game->player.activeWeaponSet = 1;
  driver->ClearCalls();
  doll.Draw();
  EXPECT_EQ(boxes(), (std::vector<std::pair<double, double>>{{162, 15}, {162, 155}}))
      << "set B holds no weapons: the hand boxes stay empty";
  game->player.equipmentSetB[5] = bladeEntry;
  driver->ClearCalls();
  doll.Draw();
  EXPECT_EQ(boxes()[1], (std::pair<double, double>{304, 303}));

  // The belt's box starts at 155 and its black background at 219 - 50 = 169, so a press at 156
  // shows that hits go by the box.
  EXPECT_EQ(doll.OnPointerDown(100 + 170, 50 + 156), 5) << "the belt box above its background";
  EXPECT_EQ(doll.clickedSlot, 7);
  EXPECT_EQ(doll.OnPointerDown(100 + 310, 50 + 310), 5);
  EXPECT_EQ(doll.clickedSlot, 5);
  // A miss keeps the last clickedSlot; InitSlotLayout sets it back to 0.
  EXPECT_EQ(doll.OnPointerDown(100 + 300, 50 + 300), 0) << "outside set B's main-hand box";
  EXPECT_EQ(doll.clickedSlot, 5);
  EXPECT_EQ(doll.OnPointerDown(100 + 140, 50 + 540), 0) << "no quiver box";
  doll.InitSlotLayout();
  EXPECT_EQ(doll.clickedSlot, 0);
}

}  // namespace
}  // namespace OrvaneTest
