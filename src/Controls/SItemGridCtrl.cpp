/*
 * Lists items as a paged grid of cells with icons, counts and prices, and turns keys, clicks and
 * wheel steps into a selection. Setup fixes the cell geometry and frame lines from the control's
 * position, Fill then filters, stacks, prices and sorts the items into entries, and Draw shows the
 * page starting at pageStart. Selection changes go through SetSelection, which keeps selection,
 * selectedEntry and pageStart in step. Input handlers return the control's id when the owner has
 * something to handle and 0 otherwise, with equipPending and usePending telling an action from a
 * mere selection.
 */
#include "Controls/SItemGridCtrl.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/NumberText.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Display/Display.h"
#include "Game/SBorderSet.h"
#include "Game/SControlPictures.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SPlayer.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/SNpcType.h"

namespace {

constexpr int32_t kWheelNotch = 120;
constexpr uint32_t kBillion = 1000000000u;

bool PassesCategory(int32_t category, uint8_t itemClass, uint8_t subclass) {
  switch (category) {
    case 1:
      return itemClass == 1;
    case 2:
      return itemClass == 2 || itemClass == 3;
    case 3:
      return itemClass == 4;
    case 4:
      return itemClass == 5 || (itemClass == 9 && subclass == 2);
    case 5:
      return itemClass == 6 || itemClass == 7;
    case 6:
      return itemClass == 8;
    case 7:
      return itemClass == 9;
    case 8:
      return itemClass >= 10 && itemClass <= 15;
    default:  // 0 and anything above 8: every item
      return true;
  }
}

// Items are matched by address, so an equal but separate item does not count as worn. Slot 0 is
// not looked at.
bool IsWornIn(SItemEntry* const* slots, const SItemEntry* item) {
  for (int slot = 1; slot < SPlayer::kEquipmentEntries; ++slot)
    if (slots[slot] == item) return true;
  return false;
}

// Potions are listed before ingredients.
int ClassRank(uint8_t itemClass) {
  if (itemClass == SItemType::kClassPotion) return SItemType::kClassIngredient;
  if (itemClass == SItemType::kClassIngredient) return SItemType::kClassPotion;
  return itemClass;
}

int32_t SaturateI32(int64_t value) {
  return int32_t(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

SItemGridCtrl::~SItemGridCtrl() = default;

// Packs the first four bytes into an integer, first byte highest, so that many name comparisons
// need no string compare: "Axe" gives 0x41786500. Bytes count as signed, so a name starting with
// byte 0xE9 gets a negative key and sorts before plain ASCII names of the same class and subclass.
int32_t SItemGridCtrl::NameKey(const char* name) {
  uint32_t key = 0;
  if (name == nullptr) return 0;
  for (int i = 0; i < 4 && name[i] != 0; ++i) {
    const int32_t byte = static_cast<signed char>(name[i]);
    key += uint32_t(byte) << (24 - 8 * i);
  }
  return int32_t(key);
}

// Order is class, subclass, name key, then the full name. The string compare is needed because
// names sharing four letters have equal keys, as with "Iron Axe" and "Iron Bow".
bool SItemGridCtrl::CompareEntries(const SItemGridEntry& a, const SItemGridEntry& b) {
  if (a.itemClass != b.itemClass) return ClassRank(a.itemClass) < ClassRank(b.itemClass);
  if (a.itemSubclass != b.itemSubclass) return a.itemSubclass < b.itemSubclass;
  if (a.nameKey != b.nameKey) return a.nameKey < b.nameKey;
  const char* na = a.type != nullptr ? a.type->displayName : nullptr;
  const char* nb = b.type != nullptr ? b.type->displayName : nullptr;
  if (na == nullptr || nb == nullptr) return na != nullptr && nb == nullptr;  // a null name goes last
  return std::strcmp(na, nb) < 0;
}

void SItemGridCtrl::FormatPrice(uint32_t price, std::string& out) {
  if (price >= kBillion) {
    out = std::to_string(price / kBillion) + "B";
  } else {
    NumberText::FormatAbbreviated(price, out);
  }
}

void SItemGridCtrl::Setup(uint32_t background, const SBorderSet* selection_, const SBorderSet* pieces,
                          int32_t cellW, int32_t cellH, int32_t columnCount, int32_t rowCount, int32_t,
                          int32_t factor, bool prices) {
  backgroundColour = background;
  selectionFrame = selection_;
  linePieces = pieces;
  innerW = cellW;
  innerH = cellH;
  columns = std::max(columnCount, 1);
  rows = std::max(rowCount, 1);
  priceFactor = factor;
  shopPrices = prices ? 1 : 0;
  edgeMask = 15;
  const Daxo::Image* first = pieces != nullptr ? pieces->pieces[0] : nullptr;
  lineW = first != nullptr ? first->width : 0;
  lineH = first != nullptr ? first->height : 0;
  originX = x + lineW;
  originY = y + lineH;
  pageStart = 0;
  selection = -1;
  selectedEntry = nullptr;

  lines.game = game;
  lines.display = display;
  lines.font = font;
  lines.borderSet = pieces;
  lines.segments.clear();
  lines.joints.clear();
  // Each grid corner starts one segment to the right and one down, except at the far edges, so
  // every cell edge is added once: 3 columns by 2 rows give 9 horizontal and 8 vertical segments.
  for (int32_t r = 0; r <= rows; ++r) {
    for (int32_t c = 0; c <= columns; ++c) {
      const int32_t X = x + c * (lineW + innerW);
      const int32_t Y = y + r * (lineH + innerH);
      if (c < columns) lines.AddSegment(X, Y, X + lineW + innerW, Y);
      if (r < rows) lines.AddSegment(X, Y, X, Y + lineH + innerH);
    }
  }
  lines.ComputeJoints();
}

// Finds the entry an item may join: same type, same value and equal effects, with two missing
// effect lists counting as equal but a missing and a present one not. Worn entries are passed
// over, so they keep a cell of their own.
SItemGridEntry* SItemGridCtrl::FindStack(const SItemEntry& item) const {
  for (const auto& entry : entries) {
    if ((entry->flags & SItemGridEntry::kEquipped) != 0) continue;
    if (entry->type != item.type || entry->item->value != item.value) continue;
    const SEnchantmentList* mine = entry->item->effects.get();
    const SEnchantmentList* theirs = item.effects.get();
    if (mine == nullptr ? theirs != nullptr : !mine->Equals(theirs)) continue;
    return entry.get();
  }
  return nullptr;
}

// Gives the price of one item of the entry whatever its count, since the count is not read. With
// shop prices, factor 15 and a base price of 100, sell is 150, buy 50 and cap 90.
uint32_t SItemGridCtrl::TradePrice(const SItemGridEntry& entry) const {
  int64_t price = std::max<int64_t>(entry.type->GetPrice(entry.item), 0);
  // Ammunition is priced by the dozen, with the item's value as the number of pieces: value 30 at
  // price 24 comes to 60.
  if (entry.itemClass == SItemType::kClassWeapon && entry.type->IsAmmunition())
    price = int64_t(uint64_t(entry.item->value) * uint64_t(price) / 12);
  int64_t sell = price;
  int64_t buy = price;
  if (shopPrices != 0) {
    // Saturated, so that 60 per cent of it can still be taken.
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max() / 100;
    const int64_t factor = std::max<int32_t>(priceFactor, 0);
    // The division tests for overflow before multiplying, and the zero check keeps it from
    // dividing by zero. The factor is in tenths, so 10 leaves the price unchanged.
    sell = price != 0 && factor > kMost / price ? kMost : std::min(factor * price / 10, kMost);
    const bool quarter = (entry.itemClass == SItemType::kClassBook && entry.itemSubclass == 1) ||
                         (entry.itemClass == SItemType::kClassMagicItem && entry.itemSubclass == 2);
    buy = quarter ? price / 4 : price / 2;
  }
  // The cap is a floor in buy mode and a ceiling otherwise, so at the same factor an item cannot
  // be sold for more than it costs to buy.
  const int64_t cap = 60 * sell / 100;
  const SPlayer& player = Context().Player();
  // A huge count, price or factor from world data stays a price the purse and gold can hold.
  const int64_t traded = buyMode != 0 ? std::max<int64_t>(player.GetTradePrice(SaturateI32(sell), true), cap)
                                      : std::min<int64_t>(player.GetTradePrice(SaturateI32(buy), false), cap);
  return uint32_t(std::clamp<int64_t>(traded, 1, kBillion));
}

// Rebuilds the grid from the list. Entries keep pointers to the list's items and types, so the
// grid must be refilled once the list changes. The selection ends cleared, and without a game the
// grid stays empty.
void SItemGridCtrl::Fill(const SItemList& list, int32_t category, const SNpcType* trader) {
  entries.clear();
  selection = -1;
  selectedEntry = nullptr;
  pageStart = 0;
  if (game == nullptr) return;
  const SGameContext context = Context();
  const SPlayer& player = context.Player();
  const SItemTypes& itemTypes = context.ItemTypes();
  SMediaStore& media = context.Media();
  // Each class's picture is looked up once per fill.
  struct ClassPicture {
    SMediaObject* picture;
    SItemPicture* record;
  };
  std::unordered_map<const char*, ClassPicture> pictures;

  for (const SItemEntry* item : list.entries) {
    const SItemType* type = item->type;
    if (type == nullptr) continue;
    if (!PassesCategory(category, type->itemClass, type->subclass)) continue;
    if (trader != nullptr) {
      const uint16_t bit =
          type->itemClass < SItemTypes::kClasses ? itemTypes.classShopBits[type->itemClass] : 0;
      if ((bit & trader->shopCategories) == 0) continue;
    }
    // Worn items must be recognised before stacking, or a worn one could vanish into the count of
    // a loose stack.
    const bool worn = IsWornIn(player.equipment, item) || IsWornIn(player.equipmentSetB, item);
    if (!worn) {
      if (SItemGridEntry* stack = FindStack(*item)) {
        // The entry keeps pointing at the first item it was made for; SelectItem will not find the
        // later ones.
        ++stack->count;
        continue;
      }
    }
    auto entry = std::make_unique<SItemGridEntry>();
    entry->type = type;
    entry->item = item;
    entry->itemClass = type->itemClass;
    entry->itemSubclass = type->subclass;
    entry->nameKey = NameKey(type->displayName);
    auto found = pictures.find(type->className);
    if (found == pictures.end()) {
      // The class's inventory picture; its icon is what a pile on the floor shows.
      const char* shown = itemTypes.ClassPictureName(type->className);
      ClassPicture looked{context.FindItemPicture(type->className),
                          shown != nullptr ? itemTypes.FindPicture(shown) : nullptr};
      found = pictures.emplace(type->className, looked).first;
    }
    entry->picture = found->second.picture;
    entry->variant = type->iconVariantName != nullptr ? media.FindVariant(type->iconVariantName) : nullptr;
    const bool wearable =
        type->itemClass >= SItemType::kClassWeapon && type->itemClass <= SItemType::kClassAccessory;
    if ((type->flags & 4) != 0) {
      entry->flags |= SItemGridEntry::kTypeFlag4;
    } else if (wearable &&
               ((item->effects != nullptr && !item->effects->Empty()) || type->effects != nullptr)) {
      entry->flags |= SItemGridEntry::kMagic;
    }
    // TradePrice reads type, item, class and subclass, which must be set by now.
    entry->price = TradePrice(*entry);
    // Nothing joins a worn entry's cell, in a shop's grid too.
    if (worn) entry->flags |= SItemGridEntry::kEquipped;
    if (IsInventoryGrid() && wearable) {
      entry->flags |= SItemGridEntry::kWearable;
      if (worn) {
        entry->flags |= SItemGridEntry::kWorn | SItemGridEntry::kEquipped;
      } else if ((type->alignment == 1 && player.fame < 0) || (type->alignment == 2 && player.fame >= 0)) {
        // Alignment 1 needs fame of 0 or more and alignment 2 fame below 0; a worn item is not
        // tested.
        entry->flags |= SItemGridEntry::kNotUsable;
      }
    }
    entries.push_back(std::move(entry));
  }

  // Pictures and their variants are loaded now, so that drawing finds them.
  for (auto& [name, looked] : pictures) {
    if (looked.record != nullptr) looked.record->Load(*game);
  }
  // Texts wait until the list is done because a count still grows while later items join.
  for (auto& entry : entries) {
    if (shopPrices != 0) {
      FormatPrice(entry->price, entry->priceText);
      entry->priceText += '\t';
      if ((entry->flags & (SItemGridEntry::kMagic | SItemGridEntry::kTypeFlag4)) != 0)
        NumberText::UseAltNumberGlyphs(entry->priceText);
      else
        NumberText::UseNumberGlyphs(entry->priceText);
    }
    if (entry->count > 1) {
      entry->countText = std::to_string(entry->count);
      NumberText::UseAltNumberGlyphs(entry->countText);
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return CompareEntries(*a, *b); });
}

// Reports id only when the clamped selection differs from before, so a key pressed at the end of
// the list raises nothing.
int32_t SItemGridCtrl::Select(int32_t index) {
  const int32_t before = selection;
  SetSelection(index);
  return selection != before ? id : 0;
}

// An index out of range lands on the first or last entry. When it leaves the visible page, the
// view jumps by whole pages: with 12 cells a page, index 30 gives a pageStart of 24.
void SItemGridCtrl::SetSelection(int32_t index) {
  if (entries.empty()) {
    selection = -1;
    selectedEntry = nullptr;
    return;
  }
  selection = std::clamp(index, 0, Count() - 1);
  selectedEntry = entries[size_t(selection)].get();
  const int32_t page = columns * rows;
  if (page > 0 && (selection < pageStart || selection >= pageStart + page))
    pageStart = selection / page * page;
}

void SItemGridCtrl::SelectItem(const SItemEntry* item) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i]->item == item) {
      SetSelection(int32_t(i));
      return;
    }
  }
}

void SItemGridCtrl::PageUp() {
  SetSelection(selection - columns * rows);
}

void SItemGridCtrl::PageDown() {
  SetSelection(selection + columns * rows);
}

int32_t SItemGridCtrl::RowUp() {
  if (entries.empty()) return 0;
  return Select(selection < columns ? 0 : selection - columns);
}

int32_t SItemGridCtrl::RowDown() {
  if (entries.empty()) return 0;
  // Where no full row is left below, the last entry is taken: with 10 entries in 4 columns, both 5
  // and 6 lead to 9.
  return Select(selection < Count() - columns ? selection + columns : Count() - 1);
}

int32_t SItemGridCtrl::OnKeyDown(int32_t gameKey) {
  // Cleared first, so a request from an earlier key cannot be taken for one from this key.
  equipPending = usePending = 0;
  switch (gameKey) {
    case kKeyForward:
      return RowUp();
    case kKeyBack:
      return RowDown();
    case kKeyStrafeLeft:
    case kKeyTurnLeft:
      return selection > 0 ? Select(selection - 1) : 0;
    case kKeyStrafeRight:
    case kKeyTurnRight:
      return selection < Count() - 1 ? Select(selection + 1) : 0;
    case kKeyUse:
      if (selectedEntry != nullptr) {
        if (IsInventoryGrid() && (selectedEntry->flags & SItemGridEntry::kWearable) != 0)
          equipPending = 1;
        else
          usePending = 1;
      }
      return id;
    default:
      return 0;
  }
}

// Unlike Select this reports id for a click on the cell already selected. The lines between cells
// and the empty cells after the last entry return 0.
int32_t SItemGridCtrl::OnPointerDown(int32_t px, int32_t py) {
  equipPending = usePending = 0;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t col = 0; col < columns; ++col) {
      const int32_t cx = originX + col * (lineW + innerW);
      const int32_t cy = originY + row * (lineH + innerH);
      if (px < cx || px >= cx + innerW || py < cy || py >= cy + innerH) continue;
      const int32_t index = pageStart + row * columns + col;
      if (index >= Count()) return 0;
      SetSelection(index);
      return id;
    }
  }
  return 0;
}

int32_t SItemGridCtrl::OnWheel(int32_t, int32_t, int32_t delta, bool) {
  equipPending = usePending = 0;
  if (delta >= kWheelNotch) return RowUp();
  if (delta <= -kWheelNotch) return RowDown();
  return 0;
}

void SItemGridCtrl::Draw() {
  if (display == nullptr) return;
  display->FillRect(backgroundColour, x + lineW, y + lineH, width - 2 * lineW, height - 2 * lineH);
  lines.Draw();
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t col = 0; col < columns; ++col) DrawCell(col, row);
}

void SItemGridCtrl::DrawCell(int32_t col, int32_t row) {
  const int32_t index = pageStart + row * columns + col;
  if (index < 0 || index >= Count()) return;
  const SItemGridEntry& entry = *entries[size_t(index)];
  // Without a picture the whole cell stays blank, price and count included.
  if (entry.picture == nullptr || display == nullptr) return;
  const int32_t X = originX + col * (lineW + innerW);
  const int32_t Y = originY + row * (lineH + innerH);
  const int32_t pictureW = entry.picture->GetWidth();
  const int32_t pictureH = entry.picture->GetHeight();
  // The side margin serves as the top margin too: with innerW 60 and a 48 by 48 picture the inset
  // is 6 and the price starts 60 below Y.
  const int32_t inset = (innerW - pictureW) / 2;
  display->DrawColourised(entry.picture, entry.variant, X + inset, Y + inset);
  if (font == nullptr) return;
  font->SetColors(0xFFFFFFFF, 0xFF000000);
  const int32_t textH = font->GetTextHeight();
  const int32_t below = Y + 2 * inset + pictureH;
  if (shopPrices != 0)
    font->DrawTextInRect(X, below, X + innerW, below + textH, entry.priceText.c_str(),
                         SFont::kSingleLine | SFont::kCentred);
  if (index == selection && selectionFrame != nullptr)
    SPanels::DrawBorderSet(display, selectionFrame, X, Y, innerW, innerH, SPanels::kAllEdges, 0, false);
  if (entry.count > 1) {
    // The count sits at the lower right just above the price line, shifted by the descent and a
    // small margin that grows with the font.
    const int32_t p = std::max(1, textH / 10);
    const int32_t descent = -font->GetDescent();
    font->DrawTextInRect(X, below - textH - descent - p, X + innerW - p, Y + innerH, entry.countText.c_str(),
                         SFont::kRightAligned);
  }
  if (IsInventoryGrid() && (entry.flags & SItemGridEntry::kWearable) != 0) {
    const Daxo::Image* corner = selectionFrame != nullptr ? selectionFrame->pieces[0] : nullptr;
    // Marks start inside the frame's corner piece, selected or not, so they do not cover the
    // corner of the selection frame.
    const int32_t mx = X + (corner != nullptr ? corner->width : 0);
    const int32_t my = Y + (corner != nullptr ? corner->height : 0);
    const SControlPictures& marks = Context().Pictures();
    const SPlayer& player = Context().Player();
    if ((entry.flags & SItemGridEntry::kEquipped) != 0 && IsWornIn(player.equipmentSetB, entry.item)) {
      if (marks.itemEquipped2Mark != nullptr) display->DrawImage(mx, my, marks.itemEquipped2Mark, false);
    } else {
      const SMediaObject* mark = (entry.flags & SItemGridEntry::kEquipped) != 0    ? marks.itemEquippedMark
                                 : (entry.flags & SItemGridEntry::kNotUsable) != 0 ? marks.itemCannotEquipMark
                                                                                   : marks.itemEquippableMark;
      if (mark != nullptr) display->DrawKeyed(mark, mx, my);
    }
  }
}
