// The items page: its commands, the grid and the controls that follow it, and the item actions.
#include <algorithm>
#include <cstdio>

#include "Controls/CtrlStateBits.h"
#include "Core/NumberText.h"
#include "Core/Preferences.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SSkill.h"
#include "Objects/SSkills.h"
#include "Objects/SSounds.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "Steam/StatsAndAchievements.h"

namespace {
// Flips just the enabled bit, so a highlight or any other bit in the same state word survives. The
// cast in the clearing branch brings the inverted mask back from int to 16 bits.
void Enable(SCtrl& control, bool enabled) {
  if (enabled)
    control.state |= SCtrl::kEnabled;
  else
    control.state &= uint16_t(~SCtrl::kEnabled);
}
}  // namespace

// Maps an item class to one of nine filter numbers, 0 to 8, which also index the filter buttons.
// Classes 2 and 3 share filter 2, and 6 and 7 share filter 5; class 9 gives 7, while 10, 12 or a
// negative class gives 8.
int32_t SStateInventory::FilterCategory(int32_t itemClass) {
  static constexpr int32_t kCategories[10] = {0, 1, 2, 2, 3, 4, 5, 5, 6, 7};
  if (itemClass >= 0 && itemClass <= 9) return kCategories[itemClass];
  // Gold, the useful items and any kind past the table.
  return 8;
}

// Weights come in hundredths and are shown with one decimal, cut and not rounded: 1234 gives 1234
// / 100 = 12 and 1234 % 100 / 10 = 3, so "12.3". Negative weights count as zero.
std::string SStateInventory::FormatGoldLine(uint32_t gold, int32_t weight, int32_t capacity,
                                            int32_t layoutCode) {
  // Both formats must take the same arguments in the same order, because one snprintf call serves
  // them. Layout 30 gets the shorter line.
  const char* format = layoutCode == 30 ? "%u%c P: %u.%u/%u.%u" : "Or %u%c    Paquetage %u.%u/%u.%u";
  const uint32_t w = uint32_t(std::max(weight, 0));
  const uint32_t c = uint32_t(std::max(capacity, 0));
  char text[96];
  // Code 9 is the font's gold glyph.
  std::snprintf(text, sizeof text, format, gold, 9, w / 100, w % 100 / 10, c / 100, c % 100 / 10);
  return text;
}

// True for a second click on the same cell within 1 to 400 milliseconds. A lastIndex of -1 means
// there is no earlier click to pair with, which is how callers cancel a pending one.
bool SStateInventory::IsDoubleClick(int32_t index, int32_t lastIndex, uint32_t now, uint32_t lastTime) {
  if (index != lastIndex || lastIndex < 0) return false;
  // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 94 it
  // yields 100.
  const uint32_t elapsed = now - lastTime;
  return elapsed >= 1 && elapsed <= 400;
}

// An item needs at least a tenth of its full condition to be worn. A type with no maximum has no
// condition to lose and passes, which also keeps the division from dividing by zero.
bool SStateInventory::IsWearableCondition(int32_t condition, int32_t maxCondition) {
  if (maxCondition <= 0) return true;
  // Widened to 64 bits so the product cannot overflow. Of a maximum of 95, condition 9 gives 900 /
  // 95 = 9 and fails, while 10 gives 10 and passes.
  return int64_t(condition) * 100 / maxCondition >= 10;
}

namespace {
bool IsBowClass(int32_t itemClass, int32_t subclass) {
  return itemClass == 1 && (subclass == 9 || subclass == 10 || subclass == 12);
}
// A shield may belong to either armour class, so both are tested; subclass 1 sets it apart from
// the pieces worn on the body.
bool IsShieldClass(int32_t itemClass, int32_t subclass) {
  return (itemClass == 2 || itemClass == 3) && subclass == 1;
}
}  // namespace

// Decides where an item goes without touching the player: ToggleEquip gathers the facts, then
// carries out the plan. A mainClass of 0 stands for an empty main hand. In the result, hand 1 is
// the off hand or second ring, and ask means the player must choose.
SStateInventory::WearPlan SStateInventory::PlanWear(int32_t itemClass, int32_t subclass, int32_t mainClass,
                                                    int32_t mainSubclass, bool leftTaken, bool firstRingTaken,
                                                    bool secondRingTaken) {
  WearPlan plan;
  const bool mainTaken = mainClass != 0;
  if (itemClass == 1 && subclass == 1) {
    // With the main hand free there is nothing to settle, so the default plan is enough.
    if (!mainTaken) return plan;
    // A weapon in the main hand and something in the other leaves no free place, so the choice
    // goes to the player.
    if (leftTaken) {
      plan.ask = true;
      return plan;
    }
    // Beside a bow the one-handed weapon takes the bow's place.
    plan.hand = IsBowClass(mainClass, mainSubclass) ? 0 : 1;
    return plan;
  }
  // A bow leaves no room for anything in the off hand, so the caller must take that item off
  // first.
  if (IsBowClass(itemClass, subclass)) {
    plan.emptyLeft = true;
    return plan;
  }
  if (IsShieldClass(itemClass, subclass)) {
    // A shield goes to the off hand, and it can share the hands with any main weapon except a bow,
    // which has to come off.
    plan.emptyMain = IsBowClass(mainClass, mainSubclass);
    plan.hand = 1;
    return plan;
  }
  // Rings fill the first place, then the second. Only when both are taken is the player asked
  // which one to replace.
  if (itemClass == 4 && subclass == 2) {
    if (!firstRingTaken) return plan;
    if (!secondRingTaken) {
      plan.hand = 1;
      return plan;
    }
    plan.ask = true;
  }
  return plan;
}

// The exception that the refusal text in ToggleEquip announces: weapons of any kind and shields
// may still be changed while a threat is near, armour and jewellery may not.
bool SStateInventory::MayWearUnderThreat(int32_t itemClass, int32_t subclass) {
  return itemClass == 1 || IsShieldClass(itemClass, subclass);
}

bool SStateInventory::SkipsConditionTest(int32_t itemClass, int32_t subclass) {
  // Among weapons these three subclasses are exempt from the condition test; 11 and 13 are the
  // ones ToggleEquip treats as ammunition. Outside class 1, only classes 2 and 3 are tested,
  // shields included.
  if (itemClass == 1) return subclass == 8 || subclass == 11 || subclass == 13;
  return itemClass != 2 && itemClass != 3;
}

// ---- The page's commands

int32_t SStateInventory::OnItemsCommand(int32_t command) {
  // The nine filter commands are consecutive numbers, so a range test handles them before the
  // switch. SetItemFilter turns the command into a filter number by subtracting the first one.
  if (command >= kCommandFirstFilter && command < kCommandFirstFilter + 9) {
    PlayClick(false);
    SetItemFilter(command);
    return 0;
  }
  switch (command) {
    case kCommandGrid:
      // No click is played here or for the pick-up, drop and use commands, since those handlers
      // choose a sound that fits the outcome.
      OnItemGridClick();
      break;
    case kCommandPickUp:
      PickUpItem();
      break;
    case kCommandDrop:
      DropItem();
      break;
    case kCommandDoll:
      PlayClick(false);
      SelectEquipmentSlot();
      break;
    case kCommandUse:
      UseItem();
      break;
    case kCommandGridPageDown:
    case kCommandGridPageUp:
      PlayClick(false);
      if (command == kCommandGridPageDown)
        itemGrid.PageDown();
      else
        itemGrid.PageUp();
      UpdateGridPageButtons();
      ShowItemDescription();
      break;
    case kCommandShowEquipment:
    case kCommandHideEquipment:
      PlayClick(false);
      // The flag has to be set before the layout call, because PlaceItemDescription reads it to
      // choose between the small and the enlarged box.
      equipmentHidden = command == kCommandHideEquipment;
      PlaceItemDescription();
      break;
    case kCommandDescriptionUp:
      PlayClick(false);
      // The page number is zero-based and held between 0 and PageCount() - 1 here and in the next
      // case, even if the command arrives while its arrow is hidden.
      if (itemDescription.page > 0) --itemDescription.page;
      UpdateDescriptionPageButtons();
      break;
    case kCommandDescriptionDown:
      PlayClick(false);
      if (itemDescription.page + 1 < itemDescription.PageCount()) ++itemDescription.page;
      UpdateDescriptionPageButtons();
      break;
    case kCommandOwnItems:
    case kCommandContainer:
      PlayClick(false);
      // ShownList follows this flag, so it must change before the refill or the grid would show
      // the old list again.
      containerView = command == kCommandContainer;
      RefillItemGrid(false);
      break;
    case kCommandWeaponSet1:
    case kCommandWeaponSet2:
      // Both commands do the same swap. That works because UpdateWeaponSetButtons enables only the
      // buttons of the set that is not in hand.
      Context().Sounds().Play("bsnd_wear", 10, false);
      Context().Player().SwapWeaponSet();
      UpdateWeaponSetButtons();
      break;
    default:
      break;
  }
  return 0;
}

// ---- Refreshing the page

const SItemList* SStateInventory::ShownList() const {
  // May be null when no container is attached; callers test for that before using the list. The
  // player's own inventory is never null.
  if (containerView) return containerItems;
  return &Context().Player().inventory;
}

// Rebuilds the grid from the shown list and brings every dependent control back in step. It ends
// any message in the description box, so callers that want to show one must do so afterwards.
void SStateInventory::RefillItemGrid(bool keepSelection) {
  // Selection and page are saved first, because the fill or the clearing below may change them.
  const int32_t selected = itemGrid.selection;
  const int32_t firstShown = itemGrid.pageStart;
  if (const SItemList* list = ShownList()) {
    itemGrid.Fill(*list, itemFilter, nullptr);
    // A container's items are not the player's to wear.
    if (containerView) {
      for (auto& cell : itemGrid.entries)
        cell->flags &=
            uint8_t(~(SItemGridEntry::kWearable | SItemGridEntry::kWorn | SItemGridEntry::kNotUsable));
    }
  } else {
    // With no list to fill from, the grid is emptied by hand. The selected cell pointer is cleared
    // too, since the cell it named has just been removed.
    itemGrid.entries.clear();
    itemGrid.selection = -1;
    itemGrid.selectedEntry = nullptr;
    itemGrid.pageStart = 0;
  }
  if (itemGrid.Count() > 0) {
    // A kept selection of -1 becomes 0, so a grid with cells has one selected after a refill.
    itemGrid.SetSelection(keepSelection ? std::max(selected, 0) : 0);
    // The old page returns only if the selection still lies on it. With 20 cells to a page and a
    // page start of 20, selection 25 keeps the page, but selection 12 does not.
    if (keepSelection && firstShown <= itemGrid.selection &&
        itemGrid.selection < firstShown + itemGrid.columns * itemGrid.rows)
      itemGrid.pageStart = firstShown;
  }
  UpdateGridPageButtons();
  UpdateFilterButtons();
  ShowItemDescription();
  // Cell indexes may now name other items, so a click from before the refill must not count as
  // half of a double click.
  lastClickIndex = -1;
  (containerView ? containerTab : ownItemsTab).state |= SCtrl::kHighlighted;
  (containerView ? ownItemsTab : containerTab).state &= uint16_t(~SCtrl::kHighlighted);
  // The container tab stays visible while its view is open, even if emptied, so the player can see
  // where they are. Picking up needs something in it.
  const bool pile = containerItems != nullptr && containerItems->Count() > 0;
  Show(containerTab, containerView || pile);
  Show(pickUpButton, containerView && pile);
  Show(dropButton, !containerView);
}

void SStateInventory::UpdateFilterButtons() {
  // One slot for each value FilterCategory can return. The whole list is scanned, not the filtered
  // grid, so a filter button stays enabled while another filter is active.
  bool present[9] = {};
  if (const SItemList* list = ShownList()) {
    for (const SItemEntry* entry : list->entries)
      if (entry->type != nullptr) present[FilterCategory(entry->type->itemClass)] = true;
  }
  // The first filter is always available, whatever the list holds, so the player has a way back
  // from an emptied category.
  Enable(filterButtons[0], true);
  for (int i = 0; i < 9; ++i) {
    if (i > 0) Enable(filterButtons[i], present[i]);
    if (i == 0 || present[i]) {
      if (itemFilter == i)
        filterButtons[i].state |= SCtrl::kHighlighted;
      else
        filterButtons[i].state &= uint16_t(~SCtrl::kHighlighted);
    }
  }
}

void SStateInventory::SetItemFilter(int32_t command) {
  // A command outside the nine filters is a programming error and stops the game, as the value
  // would otherwise index past the filter buttons.
  if (command < kCommandFirstFilter || command > kCommandFirstFilter + 8)
    FATAL_ERROR("States/SStateInventoryItems", 1491);
  itemFilter = command - kCommandFirstFilter;
  UpdateFilterButtons();
  RefillItemGrid(false);
}

void SStateInventory::UpdateGridPageButtons() {
  // The down arrow needs an item beyond the current page. With 20 cells to a page and 45 items, a
  // start of 20 gives 40 < 45 and shows it; a start of 40 gives 60 and hides it.
  Show(gridPageUpButton, itemGrid.pageStart > 0);
  Show(gridPageDownButton, itemGrid.pageStart + itemGrid.columns * itemGrid.rows < itemGrid.Count());
}

void SStateInventory::UpdateWeaponSetButtons() {
  // The buttons of the active set are disabled and those of the other set enabled, so a button
  // press always means a change of set.
  const bool setB = Context().Player().activeWeaponSet != 0;
  for (int i = 0; i < 2; ++i) {
    Enable(weaponSet1Buttons[i], setB);
    Enable(weaponSet2Buttons[i], !setB);
  }
}

// Must be called after anything that changes gold or the weight carried, since the label holds a
// finished text and does not follow the player by itself.
void SStateInventory::UpdateGoldLabel() {
  const SPlayer& player = Context().Player();
  std::string text = FormatGoldLine(player.gold, player.GetInventoryWeight(), player.GetCarryCapacity(),
                                    Context().ScreenLayoutCode());
  NumberText::UseNumberGlyphs(text);
  goldLabel.SetTextString(text);
}

// The cell's own flags plus kCellLocked, which comes from bit 0x10 of the item type. With nothing
// selected the result is 0, so callers may test bits without a null check.
uint8_t SStateInventory::SelectedCellFlags() const {
  const SItemGridEntry* cell = itemGrid.selectedEntry;
  if (cell == nullptr) return 0;
  uint8_t flags = cell->flags;
  if (cell->type != nullptr && (cell->type->flags & 0x10) != 0) flags |= kCellLocked;
  return flags;
}

// Shows the selected item, or an empty box if there is none. Since it also clears messageShown and
// replaces the text, it must run before ShowItemMessage, not after.
void SStateInventory::ShowItemDescription() {
  const SItemGridEntry* cell = itemGrid.selectedEntry;
  if (cell == nullptr || cell->type == nullptr) {
    itemDescription.SetText("", "", false, false);
  } else {
    std::string title;
    std::string text;
    cell->type->GetDisplayName(cell->item, title, false);
    cell->type->Describe(cell->item, text, true, 0, false);
    NumberText::UseNumberGlyphs(text);
    itemDescription.SetText(title.c_str(), text.c_str(), (cell->flags & SItemGridEntry::kMagic) != 0,
                            (cell->flags & SItemGridEntry::kTypeFlag4) != 0);
  }
  messageShown = false;
  UpdateUseButton();
  // Comes after the text is set, because the number of pages depends on it.
  UpdateDescriptionPageButtons();
}

// Picks the button's pictures by what the selected item can do. At most one of set and pair is
// filled; if neither is, the button hides, as it does in the container view. OnItemGridClick
// relies on that visibility for key presses.
void SStateInventory::UpdateUseButton() {
  const SItemGridEntry* cell = itemGrid.selectedEntry;
  SControlPictures& pictures = Context().Pictures();
  SMediaObject* const* set = nullptr;
  const Daxo::Image* const* pair = nullptr;
  const char* tip = "";
  if (!containerView && cell != nullptr) {
    const uint8_t flags = cell->flags;
    if (cell->itemClass == 5 && cell->itemSubclass == 1) {
      set = pictures.bookReadButton;
      tip = "Consulter";
    } else if (cell->itemClass == 5 && (cell->itemSubclass == 2 || cell->itemSubclass == 3)) {
      set = pictures.letterReadButton;
      tip = "Lire lettre/carte";
    } else if (cell->itemClass == 6) {
      set = pictures.alchemyButton;
      tip = "Mixer potion";
    } else if (cell->itemClass == 9 && cell->itemSubclass == 2) {
      set = pictures.bookReadButton;
      tip = "Lire le livre de magie";
    } else if (cell->itemClass == 12) {
      set = pictures.repairButton;
      tip = "R$parer objet";
    } else if ((flags & SItemGridEntry::kWearable) != 0 && (flags & SItemGridEntry::kNotUsable) == 0) {
      // The same button serves both ways: index 1 holds the pictures for taking a worn item off,
      // index 0 those for putting it on.
      const bool worn = (flags & SItemGridEntry::kWorn) != 0;
      pair = pictures.equipButtons[worn ? 1 : 0];
      tip = worn ? "Oter l'objet" : "Porter l'objet";
    }
  }
  if (set != nullptr)
    useButton.SetupIconSet(set, kCommandUse, 0);
  else if (pair != nullptr)
    useButton.SetupIconPair(pair[0], pair[1], kCommandUse, 0);
  const int32_t code = Context().ScreenLayoutCode();
  // Tooltips appear on layouts 19 and 20 only; elsewhere the text is emptied so that none remains
  // from an earlier item.
  useButton.tooltipText = code == 19 || code == 20 ? tip : "";
  Show(useButton, set != nullptr || pair != nullptr);
}

void SStateInventory::UpdateDescriptionPageButtons() {
  Show(descriptionUpButton, itemDescription.page > 0);
  Show(descriptionDownButton, itemDescription.page + 1 < itemDescription.PageCount());
}

// Places the description from the doll's box d and the frame's box f. The enlarged form starts at
// the doll's corner and takes over its space; the small one fits below or beside the doll,
// depending on the layout.
SStateInventory::Box SStateInventory::ComputeDescriptionBox(int32_t code, const Box& d, const Box& f,
                                                            bool enlarged) {
  switch (code) {
    case 19:
    case 20:
    case 22:
    case 23:
    case 25:
      // Under the doll the box ends where the enlarged one does, 5 inside the frame: 480 high it
      // would run over the frame's bottom line and the arrows below it.
      return enlarged ? Box{d.x, d.y, 420, 975} : Box{d.x, 562, 420, f.y + f.h - 5 - 562};
    case 21:
    case 24:
    case 26:
      // Beside the doll, the gap and the box add up to the enlarged width. In a frame 800 wide
      // with a doll of 300, the box is 485 wide, and 300 + 5 + 485 = 790 = 800 - 10.
      return enlarged ? Box{d.x, d.y, f.w - 10, d.h} : Box{d.x + d.w + 5, d.y, f.w - d.w - 15, d.h};
    case 27:
    case 29:
      return enlarged ? Box{d.x, d.y, f.w - 10, d.h} : Box{d.x + d.w + 2, d.y, f.w - d.w - 12, d.h};
    case 28:
    case 30:
      // Here the box lies directly below the doll with no gap, so the doll's height plus the box's
      // height equals the enlarged height, f.h - 10.
      return enlarged ? Box{d.x, d.y, 420, f.h - 10} : Box{d.x, d.y + d.h, 420, f.h - d.h - 10};
    default:
      FATAL_ERROR("States/SStateInventoryItems", 2355);
  }
}

void SStateInventory::PlaceItemDescription() {
  const int32_t code = Context().ScreenLayoutCode();
  // The container view uses the large box too, since the doll is of no use while looking at items
  // the player does not wear.
  const bool enlarged = equipmentHidden || containerView;
  const Box doll{equipment.x, equipment.y, equipment.width, equipment.height};
  const Box frame{equipmentFrame.x, equipmentFrame.y, equipmentFrame.width, equipmentFrame.height};
  const Box box = ComputeDescriptionBox(code, doll, frame, enlarged);
  itemDescription.AddToWindowAt(this, box.x, box.y, box.w, box.h, 322);
  itemDescription.Setup(0xffffffffu, 0xffc8c8c8u, 0xff000000u, false, 2, 2, 0xffff6464u, 0xff64c8c8u);
  // The five codes left out are the layouts with the box beside the doll. The others use a box 420
  // wide, and only there does the enlarged form get a gap after the title.
  const bool wide = code != 21 && code != 24 && code != 26 && code != 27 && code != 29;
  itemDescription.gapAfterTitle = enlarged && wide ? 1 : 0;
  Show(equipment, !enlarged);
  Show(hideEquipmentButton, !enlarged);
  for (int i = 0; i < 2; ++i) {
    Show(weaponSet1Buttons[i], !enlarged);
    Show(weaponSet2Buttons[i], !enlarged);
  }
  Show(showEquipmentButton, enlarged);
  // The text is set again last, so it is laid out for the new box and the page arrows match its
  // new page count.
  ShowItemDescription();
}

// Puts a message in place of the item description and notes an expiry one second ahead. Number
// glyphs are not applied here, so callers whose text holds digits convert it first.
void SStateInventory::ShowItemMessage(const std::string& text) {
  itemDescription.SetText("", text.c_str(), false, false);
  UpdateDescriptionPageButtons();
  messageShown = true;
  messageExpiry = Context().Milliseconds() + 1000;
}

void SStateInventory::Refuse(const char* text, bool refill) {
  // The refill comes first because it ends by showing the item description, which would wipe out
  // the refusal.
  if (refill) RefillItemGrid(true);
  ShowItemMessage(text);
  PlayClick(false);
}

// ---- Clicks on the grid and the doll

void SStateInventory::OnItemGridClick() {
  // A key press reaches this handler through the same command as a mouse click; the pending marks
  // tell them apart. It acts at once on the selected cell and skips the double-click timing.
  const bool byKey = itemGrid.usePending != 0 || itemGrid.equipPending != 0;
  if (byKey) {
    const bool wearable = (SelectedCellFlags() & SItemGridEntry::kWearable) != 0;
    if (containerView) {
      PickUpItem();
    } else if (wearable) {
      // Wearable items go straight to equipping; others are used only if the use button is
      // visible, so items without a use are ignored.
      ToggleEquip();
    } else if (useButton.IsVisible()) {
      UseItem();
    }
    UpdateGridPageButtons();
    return;
  }
  const uint32_t now = Context().Milliseconds();
  if (IsDoubleClick(itemGrid.selection, lastClickIndex, now, lastClickTime)) {
    if (containerView)
      PickUpItem();
    else
      UseItem();
    // Forgets the click, so a quick third one starts a new pair instead of acting a second time.
    lastClickIndex = -1;
    return;
  }
  PlayClick(false);
  lastClickIndex = itemGrid.selection;
  lastClickTime = now;
  ShowItemDescription();
  UpdateGridPageButtons();
}

void SStateInventory::SelectEquipmentSlot() {
  const int32_t slot = equipment.clickedSlot;
  // Slots count from 1, so 0 or a value past the last slot is ignored.
  if (slot < 1 || slot > SPlayer::kEquipmentSlots) return;
  const SPlayer& player = Context().Player();
  // Only the two hand slots have a second weapon set. All other slots are read from the main
  // equipment, whichever set is active.
  const bool hand = slot == SPlayer::kMainHandSlot || slot == SPlayer::kOffHandSlot;
  const SItemEntry* entry =
      hand && player.activeWeaponSet != 0 ? player.equipmentSetB[slot] : player.equipment[slot];
  if (entry == nullptr || entry->type == nullptr) return;
  int32_t filter = 0;
  switch (entry->type->itemClass) {
    case 1:
      filter = 311;
      break;
    case 2:
    case 3:
      filter = 312;
      break;
    case 4:
      filter = 313;
      break;
    default:
      // Only classes 1 to 4 are expected on the doll, so any other class there is treated as a
      // fatal error.
      FATAL_ERROR("States/SStateInventoryItems", 2308);
  }
  // The filter must change before the item is selected: its refill puts the selection back on the
  // first cell, and the worn item has to be in the grid to be found.
  SetItemFilter(filter);
  itemGrid.SelectItem(entry);
  ShowItemDescription();
}

// ---- Picking up and dropping

void SStateInventory::PickUpItem() {
  SItemGridEntry* cell = itemGrid.selectedEntry;
  if (!containerView || containerItems == nullptr || cell == nullptr || cell->item == nullptr) return;
  // Kept apart from the cell, which may be erased below while the type is still needed for the
  // message.
  const SItemType* type = cell->type;
  // Ownership passes to this function: the entry then either becomes gold or moves into the
  // player's inventory. If nothing was detached, the grid is left as it was.
  std::unique_ptr<SItemEntry> taken = containerItems->DetachEntry(cell->item);
  if (taken == nullptr) return;
  const int32_t index = itemGrid.selection;
  // The last one of a stack takes its cell with it. The next cell slides into the same index and
  // gets selected, or the new last one does: removing index 4 of 5 leaves 4 cells and selects
  // min(4, 3) = 3.
  if (cell->count <= 1) {
    itemGrid.entries.erase(itemGrid.entries.begin() + index);
    itemGrid.selection = -1;
    itemGrid.selectedEntry = nullptr;
    if (itemGrid.Count() > 0) itemGrid.SetSelection(std::min(index, itemGrid.Count() - 1));
  } else {
    --cell->count;
    cell->countText = cell->count > 1 ? std::to_string(cell->count) : std::string();
    NumberText::UseNumberGlyphs(cell->countText);
    // The cell pointed at the entry just taken, so it must be given another one of the same kind
    // that is still in the container.
    cell->item = containerItems->FindSameEntry(type, taken.get());
  }
  SPlayer& player = Context().Player();
  std::string message = "Vous r$cup$rez\r";
  if (type->itemClass == 10) {
    // Picked-up gold is added to the purse and never enters the inventory; its type's price is the
    // amount. The sum is made in 64 bits and capped at kGoldLimit, so it cannot wrap round to a
    // small number.
    const uint64_t sum = uint64_t(player.gold) + uint64_t(std::max(type->price, 0));
    player.gold = uint32_t(std::min<uint64_t>(sum, kGoldLimit));
    StatsAndAchievements::OnGoldChanged(int32_t(player.gold));
    Context().Sounds().Play("bsnd_money", 10, false);
    message += std::to_string(std::max(type->price, 0)) + " pi$ces d'or.";
    NumberText::UseNumberGlyphs(message);
    taken->FreeExtras();
    taken.reset();
  } else {
    std::string name;
    player.FormatItemName(type, 1, name);
    message += name + ".";
    NumberText::UseNumberGlyphs(message);
    Context().Sounds().Play("bsnd_pickup", 10, false);
    player.AddItemEntry(std::move(taken));
  }
  ShowItemDescription();
  ShowItemMessage(message);
  UpdateGoldLabel();
  lastClickIndex = -1;
  UpdateFilterButtons();
  UpdateGridPageButtons();
  // Hides the button once the grid shows nothing more to take.
  Show(pickUpButton, itemGrid.Count() > 0);
}

void SStateInventory::DropItem() {
  SItemGridEntry* cell = itemGrid.selectedEntry;
  // Dropping needs a container to receive the item, so nothing happens without one.
  if (containerView || containerItems == nullptr || cell == nullptr || cell->item == nullptr) return;
  SPlayer& player = Context().Player();
  const SItemType* type = cell->type;
  // The grid keeps pointers to const entries, while the player's inventory holds the real,
  // changeable ones; the cast only undoes that. The returned entry is owned here until it is
  // handed to the container.
  std::unique_ptr<SItemEntry> dropped = player.RemoveEntry(const_cast<SItemEntry*>(cell->item));
  if (dropped == nullptr) return;
  const int32_t index = itemGrid.selection;
  if (cell->count <= 1) {
    itemGrid.entries.erase(itemGrid.entries.begin() + index);
    itemGrid.selection = -1;
    itemGrid.selectedEntry = nullptr;
    if (itemGrid.Count() > 0) itemGrid.SetSelection(std::min(index, itemGrid.Count() - 1));
  } else {
    --cell->count;
    cell->countText = cell->count > 1 ? std::to_string(cell->count) : std::string();
    NumberText::UseNumberGlyphs(cell->countText);
    // The dropped entry serves as the model for finding its twin in the pack, so this must come
    // before it is moved into the container.
    cell->item = player.inventory.FindSameEntry(type, dropped.get());
  }
  containerItems->AddEntry(std::move(dropped));
  std::string name;
  player.FormatItemName(type, 1, name);
  std::string message = "Vous jetez " + name + ".";
  Context().Sounds().Play("bsnd_drop", 10, false);
  NumberText::UseNumberGlyphs(message);
  ShowItemDescription();
  ShowItemMessage(message);
  UpdateGoldLabel();
  UpdateFilterButtons();
  UpdateGridPageButtons();
  // The container now holds at least this item, so its tab must be reachable even if it was empty
  // before.
  Show(containerTab, true);
}

// ---- Using items

bool SStateInventory::UnderThreat() const {
  // Without a running game state there is no threat, so nothing is refused on that ground.
  const SStateGame* exploration = Context().GameState();
  return exploration != nullptr && exploration->threatCounter != 0;
}

void SStateInventory::UseItem() {
  const SItemGridEntry* cell = itemGrid.selectedEntry;
  if (containerView || cell == nullptr || cell->type == nullptr) return;
  const uint8_t flags = SelectedCellFlags();
  // Anything wearable is handled by ToggleEquip before the switch, so the cases below deal with
  // items that are read, mixed or used as tools.
  if ((flags & SItemGridEntry::kWearable) != 0) {
    ToggleEquip();
    return;
  }
  const bool locked = (flags & kCellLocked) != 0;
  const int32_t kind = cell->itemClass;
  const int32_t sub = cell->itemSubclass;
  switch (kind) {
    case 5: {
      // The threat test comes before the lock test in each case that has both, so a locked item
      // under threat gets the threat message.
      if (UnderThreat()) {
        const char* what = sub == 1   ? "Lecture"
                           : sub == 2 ? "Lire la lettre est"
                           : sub == 3 ? "Lire la carte est"
                                      : "Lire est";
        char text[160];
        std::snprintf(text, sizeof text, "%s impossible pendant une menace imm$diate.", what);
        Refuse(text, false);
        return;
      }
      if (locked) {
        const char* word = sub == 1 ? "ce livre." : sub == 3 ? "cette carte." : "ce document.";
        Refuse((std::string("Vous ne pouvez pas lire ") + word).c_str(), true);
        return;
      }
      // The dialog opens first because ReadBook may put a message box on it.
      if (sub >= 1 && sub <= 3) OpenItemRead(cell->type);
      if (sub == 1) ReadBook(*cell->type);
      return;
    }
    case 6:
      if (UnderThreat()) {
        Refuse("Impossible de faire une potion pendant une menace imm$diate.", false);
        return;
      }
      if (locked) {
        Refuse("Vous ne pouvez pas m$langer cet ingr$dient.", true);
        return;
      }
      PlayClick(false);
      OpenAlchemy(const_cast<SItemEntry*>(cell->item));
      return;
    case 7:
      // For this class and the next, only the refusal of a locked item is given here; an unlocked
      // one leaves the page unchanged.
      if (locked) Refuse("Vous ne pouvez pas utiliser cet objet.", true);
      return;
    case 8:
      if (locked) Refuse("Vous ne pouvez pas boire cette potion.", true);
      return;
    case 9:
      if (sub != 2) return;
      if (UnderThreat()) {
        Refuse("Vous ne pouvez pas lire un livre lorsqu'une menace est proche.", false);
        return;
      }
      if (locked) {
        Refuse("Vous ne pouvez pas lire ce livre de magie.", true);
        return;
      }
      OpenItemRead(cell->type);
      // Runs after the dialog is open, since the result of the lesson appears in that dialog's
      // message box.
      LearnFromSpellBook(*cell->type);
      return;
    case 12:
      if (UnderThreat()) {
        Refuse("La r$paration est impossible pendant une menace imm$diate.", false);
        return;
      }
      if (locked) {
        Refuse("Vous ne pouvez pas r$parer avec cet outil.", true);
        return;
      }
      PlayClick(false);
      OpenRepair(const_cast<SItemEntry*>(cell->item));
      return;
    default:
      return;
  }
}

void SStateInventory::OpenItemRead(const SItemType* type) {
  if (type == nullptr) return;
  mode = kModeReading;
  itemReadDialog.Attach(game);
  // The inner message box is attached as well, because ReadBook and LearnFromSpellBook may show it
  // right after this function returns.
  itemReadDialog.messageBox.Attach(game);
  const bool letterOrMap = type->itemClass == 5 && (type->subclass == 2 || type->subclass == 3);
  const bool spellBook = type->itemClass == 9 && type->subclass == 2;
  // Letters and maps share one kind of page, and anything that is neither these nor a spell book
  // is shown as a plain book.
  itemReadDialog.kind = letterOrMap ? SDialogItemRead::kKindLetter
                        : spellBook ? SDialogItemRead::kKindSpellBook
                                    : SDialogItemRead::kKindBook;
  itemReadDialog.Open();
  // The record's display name alone: the class line of the described name has no place on a page.
  const char* title = !letterOrMap && type->displayName != nullptr ? type->displayName : "";
  itemReadDialog.SetText(title, type->text4 != nullptr ? type->text4 : "");
  itemReadDialog.parent = this;
  // From here the dialog is the page's modal child. The hovered control is dropped so that none on
  // the page below stays marked under the mouse.
  modalChild = &itemReadDialog;
  hoveredControl = nullptr;
}

namespace {
// Reading is remembered by the type's name, not by the single entry, so a second copy of the same
// book counts as read. A missing name is compared as an empty one.
bool HasRead(const SPlayer& player, const SItemType& type) {
  const char* name = type.name.name != nullptr ? type.name.name : "";
  return std::find(player.readItems.begin(), player.readItems.end(), name) != player.readItems.end();
}
const SEnchantment* FirstEffect(const SItemType& type) {
  return type.effects != nullptr ? type.effects->First() : nullptr;
}
}  // namespace

void SStateInventory::ReadBook(const SItemType& type) {
  SPlayer& player = Context().Player();
  // A book teaches and counts once; later readings still open the text but change nothing.
  if (HasRead(player, type)) return;
  const char* typeName = type.name.name != nullptr ? type.name.name : "";
  const SEnchantment* effect = FirstEffect(type);
  // A book with no effect is plain reading, which counts for the statistics and is then remembered
  // so it is not counted twice.
  if (effect == nullptr) {
    StatsAndAchievements::OnBookRead();
    player.AddReadItem(typeName);
    return;
  }
  // A skill book: its first effect names the skill and how far it raises it.
  const int32_t skill = effect->key;
  const SSkill* row = Context().Skills().GetSkill(skill);
  const char* skillName = row != nullptr && row->name != nullptr ? row->name : "";
  char text[400];
  if (player.CanRaiseSkill(skill)) {
    // Marked as read only when the skill can be raised. After a refusal the player may therefore
    // come back and learn from the same book later.
    player.AddReadItem(typeName);
    std::snprintf(text, sizeof text, "Votre talent \"%s\" s'est am$lior$ de %u.", skillName,
                  unsigned(std::max<int32_t>(effect->strength, 0)));
    player.AddSkillValue(skill, effect->strength, false);
  } else if (player.race == 1 && skill == 8) {
    std::snprintf(text, sizeof text, "Les morts-vivants ne peuvent apprendre ce talent.");
  } else if (player.race != 1 && skill == 12) {
    std::snprintf(text, sizeof text, "Seuls les morts-vivants peuvent apprendre ces sorts.");
  } else {
    std::snprintf(
        text, sizeof text,
        "Vous ne pouvez utiliser ce livre\rVotre habilet$ %s ne peut <tre plus haute que le double de la "
        "valeur bas$e par son attribut (%s)",
        skillName, Context().GoverningAttributeName(skill));
  }
  itemReadDialog.ShowMessageBox(text);
}

void SStateInventory::LearnFromSpellBook(const SItemType& type) {
  SPlayer& player = Context().Player();
  const SEnchantment* effect = FirstEffect(type);
  if (effect == nullptr || HasRead(player, type)) return;
  // Unlike a skill book, a spell book is marked as read before the outcome is known, so its
  // message appears at the first reading only, even after a refusal.
  player.AddReadItem(type.name.name != nullptr ? type.name.name : "");
  const SSpell* spell = effect->name != nullptr ? SGameContext::Spells(*game).Find(effect->name) : nullptr;
  // An effect with no name or no matching spell teaches nothing; the page simply stays open.
  if (spell == nullptr) return;
  std::string text;
  if (player.CanLearnSpell(effect->name)) {
    // A spell already known is not added again; the player is just told so.
    if (player.KnowsSpell(effect->name)) {
      text = "Vous connaissez d$j# ce sort.";
    } else {
      text = std::string("Vous apprenez le sort \"") +
             (spell->displayName != nullptr ? spell->displayName : "") + "\".";
      player.AddSpell(effect->name, false);
    }
  } else if (player.race == 1 && spell->school == 1) {
    text = "Les morts-vivants ne peuvent apprendre cette magie.";
  } else {
    text = "Vous ne pouvez pas apprendre la magie r$serv$e aux morts-vivants.";
  }
  itemReadDialog.ShowMessageBox(text.c_str());
}

void SStateInventory::ToggleEquip() {
  SItemGridEntry* cell = itemGrid.selectedEntry;
  if (cell == nullptr || cell->type == nullptr || cell->item == nullptr) return;
  const uint8_t flags = SelectedCellFlags();
  if ((flags & SItemGridEntry::kNotUsable) != 0) return;
  const int32_t kind = cell->itemClass;
  const int32_t sub = cell->itemSubclass;
  // Shields are left out of armour here, so the texts speak of handling them like weapons. The
  // three groups decide both the verb in the refusals and the wording of the success message.
  const bool jewelleryOrArmour = kind == 4 || ((kind == 2 || kind == 3) && sub != 1);
  const bool ammunition = kind == 1 && (sub == 11 || sub == 13);
  const char* verb = jewelleryOrArmour ? "porter" : ammunition ? "s$lectionner" : "manier";
  // This also covers taking an item off, since the test comes before the worn flag is looked at.
  if (UnderThreat() && !MayWearUnderThreat(kind, sub)) {
    Refuse("Vous ne pouvez rien $quiper ou enlever (sauf armes et boucliers) pendant une menace imm$diate.",
           true);
    return;
  }
  char text[200];
  if ((flags & kCellLocked) != 0) {
    std::snprintf(text, sizeof text, "Vous ne pouvez pas %s cet objet.", verb);
    Refuse(text, true);
    return;
  }
  if (!SkipsConditionTest(kind, sub) && !IsWearableCondition(cell->item->value, cell->type->maxCondition)) {
    std::snprintf(text, sizeof text, "Cet objet est trop ab$m$ pour le %s.", verb);
    ShowItemMessage(text);
    PlayClick(false);
    return;
  }
  SPlayer& player = Context().Player();
  SItemEntry* entry = const_cast<SItemEntry*>(cell->item);
  std::string name;
  // The name is made while the cell is still there; the refill near the end rebuilds the cells,
  // after which the cell pointer must not be used.
  player.FormatItemName(cell->type, 1, name);
  std::string message;
  if ((flags & SItemGridEntry::kWorn) != 0) {
    player.Unequip(entry);
    message = (equipmentHidden ? "Vous avez retir$ " : "Enl*ve ") + name;
  } else {
    const bool setB = player.activeWeaponSet != 0;
    // The hands come from the active weapon set, whereas the ring places passed to PlanWear below
    // are read from the main equipment in either case.
    SItemEntry* const* hands = setB ? player.equipmentSetB : player.equipment;
    const SItemEntry* main = hands[SPlayer::kMainHandSlot];
    const SItemEntry* left = hands[SPlayer::kOffHandSlot];
    // An empty hand is passed on as class 0, which PlanWear takes to mean that the main hand is
    // free.
    const int32_t mainClass = main != nullptr && main->type != nullptr ? main->type->itemClass : 0;
    const int32_t mainSub = main != nullptr && main->type != nullptr ? main->type->subclass : 0;
    const WearPlan plan = PlanWear(kind, sub, mainClass, mainSub, left != nullptr,
                                   player.equipment[8] != nullptr, player.equipment[9] != nullptr);
    // Nothing has been changed yet at this point. The selected cell stays as it is, and
    // OnHandChoice finishes the job once the player has answered.
    if (plan.ask) {
      mode = kModeHandChoice;
      modalChild = &handChoiceBox;
      handChoiceBox.parent = this;
      hoveredControl = nullptr;
      PlayClick(false);
      return;
    }
    // Hands that the plan wants empty are cleared before the new item is put on, for example the
    // bow when a shield is taken up.
    if (plan.emptyLeft && left != nullptr) player.Unequip(left);
    if (plan.emptyMain && main != nullptr) player.Unequip(main);
    player.Equip(entry, plan.hand == 1, setB);
    const char* word = jewelleryOrArmour ? "Equipe " : ammunition ? "s$lectionn$" : "Equipe";
    if (equipmentHidden) {
      std::snprintf(text, sizeof text, "You have %s ", word);
      message = text + name;
    } else {
      std::string shown;
      cell->type->GetDisplayName(entry, shown, true);
      std::string capital = word;
      // The word now opens the sentence, so a small first letter is raised: 's' becomes 'S'. Only
      // plain a to z is changed.
      if (!capital.empty() && capital[0] >= 'a' && capital[0] <= 'z')
        capital[0] = char(capital[0] - 'a' + 'A');
      message = capital + ": " + shown;
    }
  }
  message += ".";
  NumberText::UseNumberGlyphs(message);
  // The refill updates the worn marks and the use button but also resets the description, so the
  // message has to follow it.
  RefillItemGrid(true);
  UpdateGoldLabel();
  ShowItemMessage(message);
  Context().Sounds().Play("bsnd_wear", 10, false);
}

int32_t SStateInventory::OnHandChoice(int32_t button) {
  // The left button stands for hand 1 and the right one for hand 0, the numbering PlanWear uses.
  // Any other answer closes the box and leaves the equipment alone.
  if (button == SMessageBox::kLeft)
    EquipInHand(1);
  else if (button == SMessageBox::kRight)
    EquipInHand(0);
  mode = kModeItems;
  modalChild = nullptr;
  hoveredControl = nullptr;
  return 0;
}

// Finishes what ToggleEquip began. The threat, lock and condition tests were passed before the box
// opened, so the item goes straight to the chosen place.
void SStateInventory::EquipInHand(int32_t hand) {
  SItemGridEntry* cell = itemGrid.selectedEntry;
  if (cell == nullptr || cell->item == nullptr) return;
  SPlayer& player = Context().Player();
  player.Equip(const_cast<SItemEntry*>(cell->item), hand == 1, player.activeWeaponSet != 0);
  // Taken before the refill, which replaces the cell that the name is read from.
  std::string name;
  player.FormatItemName(cell->type, 1, name);
  std::string message = "Vous $quipez\r" + name + " dans la main " + (hand == 1 ? "gauche" : "droite");
  NumberText::UseNumberGlyphs(message);
  RefillItemGrid(true);
  UpdateGoldLabel();
  ShowItemMessage(message);
  Context().Sounds().Play("bsnd_wear", 10, false);
}

// ---- Tools of the pack (h67): the alchemy and repair dialogs over the items page; each answers 26
// when it closes, which returns to the page.

void SStateInventory::OpenAlchemy(SItemEntry* mortar) {
  mode = kModeAlchemy;
  alchemyDialog.Attach(game);
  // The dialog is attached to the game before it opens and gets the mortar that was used on the
  // page. Making it the modal child comes last, once it is ready.
  alchemyDialog.Open(mortar);
  alchemyDialog.parent = this;
  modalChild = &alchemyDialog;
  hoveredControl = nullptr;
}

void SStateInventory::OpenRepair(SItemEntry* tool) {
  mode = kModeRepair;
  repairDialog.Attach(game);
  repairDialog.Open();
  // The tool the player used is looked up once the dialog is open and set as the selected one, so
  // the display and the item list that follow start from it.
  repairDialog.selectedTool = repairDialog.IndexOfItem(tool);
  repairDialog.ShowSelectedTool();
  repairDialog.FillItemList();
  repairDialog.parent = this;
  modalChild = &repairDialog;
  hoveredControl = nullptr;
}
// ---- End of the tools of the pack.
