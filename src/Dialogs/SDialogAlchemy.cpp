/*
 * Runs potion brewing: the player fills up to three slots with ingredients, sees which potions
 * they can make and tries one. The inventory is reduced to a list of tools and a list of
 * ingredients, and a slot holds an index into the latter, or -1 when empty, so slots must be
 * looked up again after the lists are rebuilt. Slot changes are followed by ShowSlot and
 * RefreshPotionList, which keep icons, texts and potion rows in step. The picker and the message
 * box answer through OnCommand, where mode tells whose answer it is.
 */
#include "Dialogs/SDialogAlchemy.h"

#include <algorithm>
#include <climits>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/Random.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SMediaStore.h"
#include "Game/SPlayer.h"
#include "Objects/SAlchemy.h"
#include "Objects/SAlchemyRecipe.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// A bit in an item type's flags that keeps the item out of both lists.
constexpr uint8_t kNoAlchemy = 0x10;
constexpr int32_t kIngredientContext = 7;
constexpr int32_t kAlchemyNamedSoundLevel = 10;

// Equal ingredients in two slots count once in a search.
void DropDuplicates(const SItemType* (&types)[3]) {
  // Slots holding A, A, B become A, null, B. The array is the caller's local copy, so the slots
  // themselves keep their duplicates.
  if (types[0] != nullptr) {
    if (types[1] == types[0]) types[1] = nullptr;
    if (types[2] == types[0]) types[2] = nullptr;
  }
  // Needed on its own because the first slot may be empty: null, B, B becomes null, B, null.
  if (types[1] != nullptr && types[2] == types[1]) types[2] = nullptr;
}

}  // namespace

SDialogAlchemy::SDialogAlchemy() {
  pickerSource.borrowed = 1;
}

SDialogAlchemy::~SDialogAlchemy() {
  // The list points at items that belong to the player's inventory, so it is marked as borrowing
  // before its entries are dropped.
  pickerSource.borrowed = 1;
  pickerSource.DeleteEntries();
}

const char* SDialogAlchemy::GradeWord(const SItemEntry& item) {
  const int32_t max = item.type != nullptr ? item.type->maxCondition : 0;
  // A type without a maximum has no percentage: it counts as whole.
  const int32_t percent = max > 0 ? int32_t(item.value) * 100 / max : 100;
  // The first limit above the percentage wins, and the division rounds down: 45 of 60 is 75,
  // "bonne", while 199 of 200 is 99 and still "bonne". With a positive maximum, "parfaite" needs
  // the full value.
  if (percent < 10) return "cass$e";
  if (percent < 30) return "ab=m$e";
  if (percent < 70) return "moyenne";
  if (percent < 100) return "bonne";
  return "parfaite";
}

std::string SDialogAlchemy::EffectsText(const SWindow& window, const SItemEntry& item, int32_t skill) {
  std::string text;
  const SEnchantmentList* effects = item.GetEffects();
  if (effects != nullptr && window.game != nullptr)
    effects->Describe(*window.game, kIngredientContext, skill, text);
  // The descriptions separate effects with carriage returns, and commas let them run on as one
  // paragraph. An item without effects gives an empty text.
  String::ReplaceAll(text, "\r", ", ");
  String::ReplaceAll(text, "Effet inconnu", "?");
  // The effect descriptions word a hidden effect in their own language.
  String::ReplaceAll(text, "Unknown effect", "?");
  return text;
}

bool SDialogAlchemy::TitleLess(const std::unique_ptr<AlchemyListEntry>& a,
                               const std::unique_ptr<AlchemyListEntry>& b) {
  return a->title < b->title;
}

void SDialogAlchemy::Open(SItemEntry* used) {
  messageBox.Attach(game);
  picker.Attach(game);
  pickerSource.borrowed = 1;
  mode = kIdle;
  alchemySkill = Context().Player().GetSkillValue(kAlchemySkill);
  // Layout comes before BuildLists, which wraps titles to the width of a slot's text panel. The
  // tool can be looked up only once the lists exist.
  Layout();
  BuildLists();
  chosenTool = FindIndexByEntry(used);
  slots = {-1, -1, -1};
  ShowTool();
  for (int32_t k = 0; k < kSlots; ++k) ShowSlot(k);
  RefreshPotionList();
}

void SDialogAlchemy::BuildLists() {
  tools.clear();
  ingredients.clear();
  const SItemList& inventory = Context().Player().inventory;
  for (int i = 0; i < inventory.Count(); ++i) {
    SItemEntry* item = inventory.GetEntry(i);
    const SItemType* type = item->type;
    if (type == nullptr || (type->flags & kNoAlchemy) != 0) continue;
    if (type->itemClass == SItemType::kClassAlchemyEquipment ||
        type->itemClass == SItemType::kClassIngredient)
      AddToLists(item);
  }
  // Ingredients are sorted by title, which fixes the order in which the plus and minus buttons
  // step through them. Tools stay in inventory order.
  std::sort(ingredients.begin(), ingredients.end(), TitleLess);
  // The picker's list is refilled with one entry per unit: a count of 3 adds the same item pointer
  // three times. The list must therefore never own its items.
  pickerSource.DeleteEntries();
  for (const std::unique_ptr<AlchemyListEntry>& entry : ingredients)
    for (int16_t n = 0; n < entry->count; ++n)
      pickerSource.entries.Add(std::unique_ptr<SItemEntry>(entry->item));
}

void SDialogAlchemy::AddToLists(SItemEntry* item) {
  const SItemType* type = item->type;
  const bool ingredient = type->itemClass == SItemType::kClassIngredient;
  // Ingredients of one type share an entry, whose item is the first one found and stands for the
  // rest. Each tool gets its own entry, as its condition is shown.
  if (ingredient) {
    for (const std::unique_ptr<AlchemyListEntry>& entry : ingredients)
      if (entry->type == type) {
        // Stops at 32767, which also lets the 16-bit counter in BuildLists reach its end without
        // overflowing.
        if (entry->count < INT16_MAX) ++entry->count;
        return;
      }
  }
  auto entry = std::make_unique<AlchemyListEntry>();
  entry->type = type;
  entry->item = item;
  entry->picture = Context().FindItemPicture(type->className);
  if (type->iconVariantName != nullptr) entry->variant = Context().Media().FindVariant(type->iconVariantName);
  font->WrapText(type->ShownName(), slotTexts[0].width, entry->title);
  while (!entry->title.empty() && entry->title.back() == '\r') entry->title.pop_back();
  (ingredient ? ingredients : tools).push_back(std::move(entry));
}

int32_t SDialogAlchemy::FindIndexByType(const SItemType* type) const {
  if (type == nullptr) return -1;
  // The type's class selects the list, so the index returned means something only together with
  // that class. FindEntryByType makes the same choice again.
  const auto& list = type->itemClass == SItemType::kClassAlchemyEquipment ? tools : ingredients;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->type == type) return int32_t(i);
  return -1;
}

int32_t SDialogAlchemy::FindIndexByEntry(const SItemEntry* item) const {
  return item != nullptr ? FindIndexByType(item->type) : -1;
}

AlchemyListEntry* SDialogAlchemy::FindEntryByType(const SItemEntry* item) const {
  const int32_t index = FindIndexByEntry(item);
  if (index < 0) return nullptr;
  return (item->type->itemClass == SItemType::kClassAlchemyEquipment ? tools : ingredients)[size_t(index)]
      .get();
}

const SItemType* SDialogAlchemy::SlotType(int32_t slot) const {
  const int32_t position = slots[size_t(slot)];
  // An empty slot and an index past the end both give null, which callers treat as no ingredient.
  if (position < 0 || size_t(position) >= ingredients.size()) return nullptr;
  return ingredients[size_t(position)]->type;
}

void SDialogAlchemy::ShowTool() {
  if (chosenTool < 0 || size_t(chosenTool) >= tools.size()) {
    toolIcon.SetItem(nullptr, nullptr, 0, 1, 0);
    toolText.SetText("", "", false, false);
  } else {
    const AlchemyListEntry& tool = *tools[size_t(chosenTool)];
    toolIcon.SetItem(tool.picture, tool.variant, 0, 1, 0);
    const std::string body = std::string("Durabilit$: ") + GradeWord(*tool.item);
    toolText.SetText(tool.type->ShownName(), body.c_str(), false, false);
  }
  // Hiding the buttons at the ends keeps chosenTool in range, as PreviousTool and NextTool do not
  // check it. With three tools, Next shows at 0 and 1 but not at 2; from -1 it leads to 0.
  Show(previousToolButton, chosenTool > 0);
  Show(nextToolButton, chosenTool < int32_t(tools.size()) - 1);
}

void SDialogAlchemy::PreviousTool() {
  --chosenTool;
  ShowTool();
}

void SDialogAlchemy::NextTool() {
  ++chosenTool;
  ShowTool();
}

void SDialogAlchemy::ShowSlot(int32_t slot) {
  const int32_t position = slots[size_t(slot)];
  if (position < 0 || size_t(position) >= ingredients.size()) {
    slotIcons[size_t(slot)].SetItem(nullptr, nullptr, 0, 1, 0);
    slotTexts[size_t(slot)].SetText("", "", false, false);
  } else {
    const AlchemyListEntry& entry = *ingredients[size_t(position)];
    slotIcons[size_t(slot)].SetItem(entry.picture, entry.variant, 0, entry.count, 0);
    const std::string body = EffectsText(*this, *entry.item, alchemySkill);
    slotTexts[size_t(slot)].SetText(entry.title.c_str(), body.c_str(), false, false);
  }
  // Refreshes the buttons of all slots, not just this one.
  UpdateSlotButtons();
}

void SDialogAlchemy::UpdateSlotButtons() {
  for (int32_t k = 0; k < kSlots; ++k) {
    // Minus is still shown at index 0, because one more step back to -1 empties the slot. With
    // four ingredients the range is -1 to 3; with none, both buttons are hidden.
    Show(slotMinusButtons[size_t(k)], slots[size_t(k)] > -1);
    Show(slotPlusButtons[size_t(k)], slots[size_t(k)] < int32_t(ingredients.size()) - 1);
  }
}

void SDialogAlchemy::RefreshPotionList() {
  potionList.Clear();
  const SItemType* types[3] = {SlotType(0), SlotType(1), SlotType(2)};
  DropDuplicates(types);
  matches.clear();
  Context().Alchemy().FindPotions(matches, alchemySkill, types[0], types[1], types[2]);
  // Rows are added in the order of matches, so a row number serves as an index into matches.
  // MarkUsedIngredients and TryMakePotion depend on this.
  for (const SAlchemyResult& match : matches) potionList.AddItem("", match.name.c_str(), 0);
  potionList.Refresh(false);
  MarkUsedIngredients();
}

void SDialogAlchemy::UpdateListButtons() {
  Show(listUpButton, potionList.top > 0);
  // With 12 rows and 5 visible, Down shows at top 5 (12 > 10) but not at top 10 (12 < 15).
  Show(listDownButton, int32_t(potionList.rows.size()) > potionList.top + potionList.visibleRows);
}

void SDialogAlchemy::MarkUsedIngredients() {
  UpdateListButtons();
  for (SItemIconCtrl& icon : slotIcons) icon.mark = 0;
  const int32_t row = potionList.selection;
  if (row < 0 || size_t(row) >= matches.size()) return;
  const SAlchemyResult& match = matches[size_t(row)];
  // An unknown potion, or one whose recipe level in lastByte exceeds the skill, leaves the icons
  // unmarked, so they do not reveal which ingredients count.
  if (match.unknown != 0 || match.recipe == nullptr || match.recipe->lastByte > alchemySkill) return;
  for (int32_t k = 0; k < kSlots; ++k) {
    const SItemType* type = SlotType(k);
    if (type == nullptr) continue;
    // The comparison is by type, so two slots holding the same ingredient are both marked.
    if (std::find(match.ingredients.begin(), match.ingredients.end(), type) != match.ingredients.end())
      slotIcons[size_t(k)].mark = 1;
  }
}

void SDialogAlchemy::ShowMessage(const char* text, int32_t buttons, int32_t newMode) {
  SPanels::ShowMessageBox(Context(), text, buttons, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  // Makes the box's answer arrive at this dialog's OnCommand, where newMode decides how it is
  // read.
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
  mode = newMode;
}

void SDialogAlchemy::CloseModal() {
  mode = kIdle;
  modalChild = nullptr;
  hoveredControl = nullptr;
}

void SDialogAlchemy::TryMakePotion(bool force) {
  const int32_t row = potionList.selection;
  if (row < 0 || size_t(row) >= matches.size()) return;
  const SAlchemyResult match = matches[size_t(row)];
  // Without a recipe the level counts as 0, so only the unknown flag can raise the question, and
  // the attempt later fails whatever the roll.
  const int32_t l = match.recipe != nullptr ? match.recipe->lastByte : 0;
  const int32_t s = alchemySkill;
  // The first call stops here to ask. A Yes comes back through OnCommand with force set and passes
  // this test.
  if ((l > s || match.unknown != 0) && !force) {
    DialogParts::PlayConfirmClick(*this);
    ShowMessage(kTooLowQuestion, SMessageBox::kYes | SMessageBox::kNo, kQuestion);
    return;
  }
  // Types are remembered instead of indexes, because using up an ingredient shifts the list: if
  // the last A of A, B, C goes, C moves from 2 to 1.
  const SItemType* kept[kSlots] = {SlotType(0), SlotType(1), SlotType(2)};
  SPlayer& player = Context().Player();
  // The ingredients go whatever the roll; one that met two conditions goes twice.
  for (const SItemType* used : match.ingredients)
    if (used != nullptr) player.DestroyItems(used, 1);
  // The picker's list borrowed what may just have gone.
  pickerSource.DeleteEntries();

  // Below the recipe's level each missing point costs 5 percent: skill 40 against level 50 gives
  // (40 - 50 + 20) * 5 = 50. At 20 points short the chance is 0.
  const int32_t chance = s < l ? (s - l + 20) * 5 : (s == l ? 90 : 100);
  // Practice grows on failure too, up to a limit of 255.
  if (player.practice[kAlchemySkill] < 255) ++player.practice[kAlchemySkill];
  const int32_t roll = Context().GetRandom()->Next(100);
  // A roll equal to the chance still succeeds.
  if (roll > chance || match.recipe == nullptr) {
    ShowMessage(kFailedMessage, SMessageBox::kOk, kMessage);
    Context().Sounds().Play("bsnd_alchemyfailed", kAlchemyNamedSoundLevel, false);
  } else {
    std::unique_ptr<SItemEntry> potion = Context().Alchemy().MakePotion(*match.recipe, s);
    // Read before the potion is moved into the inventory, since the pointer is null afterwards.
    // The message needs the product's name.
    const SItemType* product = potion->type;
    player.AddItemEntry(std::move(potion));
    std::string text;
    String::Format(text, kMadeMessage, product != nullptr ? product->ShownName() : "");
    ShowMessage(text.c_str(), SMessageBox::kOk, kMessage);
    Context().Sounds().Play("bsnd_fillpotion", kAlchemyNamedSoundLevel, false);
    StatsAndAchievements::OnPotionMixed();
  }

  BuildLists();
  // A type that was used up is no longer found and gives -1, which empties its slot.
  for (int32_t k = 0; k < kSlots; ++k) slots[size_t(k)] = FindIndexByType(kept[k]);
  for (int32_t k = 0; k < kSlots; ++k) ShowSlot(k);
  RefreshPotionList();
  // Returns to the same row number, not necessarily the same potion, as the matches may have
  // changed. The marks are then redone for the new selection.
  if (!potionList.rows.empty()) potionList.SetSelection(row);
  MarkUsedIngredients();
}

void SDialogAlchemy::OpenPicker(int32_t slot) {
  if (ingredients.empty()) {
    ShowMessage(kNoIngredientMessage, SMessageBox::kOk, kMessage);
    return;
  }
  // Remembered so that OnCommand knows which slot the picker's answer belongs to.
  pickingSlot = slot;
  picker.parent = this;
  modalChild = &picker;
  hoveredControl = nullptr;
  // The picker selects the cell of the slot's ingredient by its type (the grid's order differs).
  picker.Open(&pickerSource, alchemySkill, -1);
  if (const SItemType* type = SlotType(slot)) {
    for (int32_t i = 0; i < picker.grid.Count(); ++i)
      if (picker.grid.entries[size_t(i)]->type == type) {
        picker.grid.SetSelection(i);
        break;
      }
    // The selection was set directly on the grid after Open had filled the picker, so its page
    // buttons, effects and preview are brought up to date here.
    picker.UpdatePageButtons();
    picker.ShowEffects();
    picker.ShowPreview();
  }
  mode = kPicker;
}

void SDialogAlchemy::Relayout() {
  const int32_t kept = potionList.selection;
  Layout();
  ShowTool();
  for (int32_t k = 0; k < kSlots; ++k) ShowSlot(k);
  RefreshPotionList();
  if (kept >= 0 && !potionList.rows.empty()) {
    potionList.SetSelection(kept);
    // At least 1, so that the division below cannot be by zero. With 5 visible rows, selection 12
    // gives top 12 / 5 * 5 = 10, the start of its page.
    const int32_t page = std::max(potionList.visibleRows, 1);
    if (potionList.selection < potionList.top || potionList.selection >= potionList.top + page)
      potionList.top = potionList.selection / page * page;
  }
  // Also updates the list's scroll buttons, which depend on the top row that may just have
  // changed.
  MarkUsedIngredients();
  if (modalChild != nullptr) modalChild->Relayout();
}

int32_t SDialogAlchemy::OnCommand(int32_t command) {
  switch (mode) {
    case kQuestion:
      // Closing comes before the attempt, because TryMakePotion opens its own result message; in
      // the other order that message would be closed at once.
      CloseModal();
      if (command == SMessageBox::kYes) TryMakePotion(true);
      return 0;
    case kMessage:
      // Any command dismisses a plain message.
      CloseModal();
      return 0;
    case kPicker:
      CloseModal();
      // Cancel leaves the slot as it was. OK without a selected cell yields a null type, hence -1,
      // and so empties the slot just as Clear does.
      if (command == AlchemyIngredient::kCommandOk || command == AlchemyIngredient::kCommandClear) {
        slots[size_t(pickingSlot)] =
            command == AlchemyIngredient::kCommandOk ? FindIndexByType(picker.SelectedType()) : -1;
        ShowSlot(pickingSlot);
        RefreshPotionList();
      }
      return 0;
    default:
      break;
  }
  switch (command) {
    case kCommandOk:
      TryMakePotion(false);
      return 0;
    case kCommandCancel:
      return DialogParts::Close(*this, kCommandCancel);
    case kCommandListUp:
    case kCommandListDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandListUp)
        potionList.PageUp();
      else
        potionList.PageDown();
      // Paging leaves the selection to the list, so only the scroll buttons are refreshed here.
      UpdateListButtons();
      return 0;
    case kCommandList:
      DialogParts::PlaySelectionClick(*this);
      MarkUsedIngredients();
      return 0;
    case kCommandPreviousTool:
    case kCommandNextTool:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandPreviousTool)
        PreviousTool();
      else
        NextTool();
      return 0;
    default:
      break;
  }
  for (int32_t k = 0; k < kSlots; ++k) {
    if (command == kCommandSlotMinus[k] || command == kCommandSlotPlus[k]) {
      DialogParts::PlaySelectionClick(*this);
      // There is no range check: UpdateSlotButtons hides the button that would step past either
      // end.
      slots[size_t(k)] += command == kCommandSlotPlus[k] ? 1 : -1;
      ShowSlot(k);
      RefreshPotionList();
      return 0;
    }
    if (command == kCommandSlotIcon[k]) {
      DialogParts::PlaySelectionClick(*this);
      OpenPicker(k);
      return 0;
    }
  }
  return 0;
}
