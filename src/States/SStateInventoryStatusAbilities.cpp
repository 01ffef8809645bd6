// The abilities sub-page: the abilities the player has gained, in the order gained, and the selected
// one's effects.
#include <string>

#include "Daxo/Memory/FatalError.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SAbilities.h"
#include "Objects/SAbility.h"
#include "States/PageArrows.h"
#include "States/SStateInventory.h"

namespace {

constexpr const char* kAbilitiesTitle = "Dons:";

}  // namespace

// Picks the numbers for the screen code and lets PlaceSheetList create the controls. They equal
// those of the effects sub-page for the same code, except for 25, where the effects sub-page uses
// a wider list and text. The list stays unfilled until FillAbilityList runs.
void SStateInventory::LayoutAbilitiesPage() {
  SheetListLayout at{};
  switch (Context().ScreenLayoutCode()) {
    case 19:
    case 20:
    case 22:
    case 23:
    case 25:
      at = {170, 170, 10, 400, 5, 52, 64, 10, 20, 1000, 500};
      break;
    case 21:
    case 24:
    case 26:
      at = {20, 280, 10, 400, 5, 52, 64, 10, 20, 940, 570};
      break;
    case 27:
      at = {10, 260, 10, 400, 5, 76, 91, 5, 20, 650, 570};
      break;
    case 28:
    case 30:
      at = {140, 150, 5, 400, 4, 76, 91, 5, 10, 850, 290};
      break;
    case 29:
      at = {10, 215, 5, 400, 5, 76, 91, 5, 10, 650, 460};
      break;
    default:
      FATAL_ERROR("States/SStateInventoryStatusAbilities", 49);
  }
  // In each pair the down button and its command come before the up ones, so a swapped pair would
  // reverse the paging.
  PlaceSheetList(at, {&abilityTitle, kAbilitiesTitle, &abilityListFrame, &abilityList, kCommandAbilityList,
                      &abilityListDown, &abilityListUp, kCommandAbilityListDown, kCommandAbilityListUp,
                      &abilityTextFrame, &abilityText, &abilityTextDown, &abilityTextUp,
                      kCommandAbilityTextDown, kCommandAbilityTextUp});
}

// Each row keeps the ability's internal name as its key and shows the display name. Needs the list
// to be laid out already, since its height is read below.
void SStateInventory::FillAbilityList() {
  abilityList.Clear();
  for (const SAbility* ability : Context().Player().abilities) {
    if (ability == nullptr) continue;
    const char* name = ability->name.name != nullptr ? ability->name.name : "";
    abilityList.AddItem(name, ability->displayName != nullptr ? ability->displayName : "", 0);
  }
  // Whole rows only: a height of 120 with rows of 25 gives 4. A row height of zero gives 0 and
  // avoids the division.
  abilityList.visibleRows = abilityList.rowHeight > 0 ? abilityList.height / abilityList.rowHeight : 0;
  abilityList.top = 0;
  // -1 stands for no selection, which ShowAbilityDescription answers with an empty text.
  abilityList.selection = abilityList.rows.empty() ? -1 : 0;
  ShowAbilityDescription();
  UpdateAbilityListArrows();
  // Needed here because ShowAbilityDescription returns before updating the text arrows when there
  // is no ability to show.
  UpdateAbilityDescriptionArrows();
}

void SStateInventory::ShowAbilityDescription() {
  UpdateAbilityListArrows();
  // The key is looked up again instead of indexing the player's list, because skipped null entries
  // can shift the row numbers.
  const SAbility* ability =
      abilityList.HasValidSelection()
          ? Context().Abilities().Find(abilityList.rows[size_t(abilityList.selection)].key.c_str())
          : nullptr;
  if (ability == nullptr) {
    abilityText.SetText("", "", false, false);
    return;
  }
  std::string effects;
  ability->DescribeEffects(*game, effects);
  abilityText.SetText(ability->displayName != nullptr ? ability->displayName : "", effects.c_str(), false,
                      false);
  UpdateAbilityDescriptionArrows();
}

void SStateInventory::UpdateAbilityListArrows() {
  PageArrows::ForList(abilityList, abilityListUp, abilityListDown);
}

void SStateInventory::UpdateAbilityDescriptionArrows() {
  PageArrows::ForText(abilityText, abilityTextUp, abilityTextDown);
}

// Returns true when the command belongs to this sub-page, which tells OnCharacterCommand to stop
// looking.
bool SStateInventory::OnAbilitiesCommand(int32_t command) {
  switch (command) {
    case kCommandAbilityList:
      ShowAbilityDescription();
      return true;
    case kCommandAbilityListUp:
    case kCommandAbilityListDown:
      if (command == kCommandAbilityListUp)
        abilityList.PageUp();
      else
        abilityList.PageDown();
      UpdateAbilityListArrows();
      // The description follows the selection, so it is rebuilt in case paging has moved it.
      ShowAbilityDescription();
      return true;
    case kCommandAbilityTextUp:
      // Pages count from 0, so the first page stays put.
      if (abilityText.page > 0) --abilityText.page;
      UpdateAbilityDescriptionArrows();
      return true;
    case kCommandAbilityTextDown:
      // The last page is PageCount() - 1: with 3 pages the step from 1 to 2 is taken and the one
      // from 2 is not.
      if (abilityText.page + 1 < abilityText.PageCount()) ++abilityText.page;
      UpdateAbilityDescriptionArrows();
      return true;
    default:
      return false;
  }
}
