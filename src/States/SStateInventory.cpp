/*
 * Runs a visit to the inventory screen, from entry through its tabs and dialogs to closing. Enter
 * turns its numbers into a pile, a container and a map, and Open resets the visit and draws the
 * first page. From then on `mode` decides which handler gets a command and which page RefreshPage
 * builds. A dialog takes over `mode` and `modalChild`, and its closing command must put a tab mode
 * back before the page is drawn again. Close settles the visit, and its callers then return
 * kStateBack to leave the screen.
 */
#include "States/SStateInventory.h"

#include <algorithm>
#include <cstdio>

#include "Controls/GameKey.h"
#include "Core/Preferences.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SSounds.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"

SStateInventory::SStateInventory() = default;

SStateInventory::~SStateInventory() {
  // What the default Leave does: the children go before the members they point to.
  suspended = 0;
  ClearChildren();
}

// Sets the starting view for a newly attached state. Open does not reset the character sub-page,
// effect filter or spell page, so these carry over from one visit to the next.
void SStateInventory::Attach(SGame* owner) {
  SState::Attach(owner);
  hoveredControl = nullptr;
  mode = kModeItems;
  characterSubPage = 0;
  effectFilter = 0;
  spellPage = 1;
}

// ---- Entering

int32_t SStateInventory::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  // p2 names the pile by id, p3 the container's entry and p4 its map (1-based; 0 none).
  SDungeonMap* where = nullptr;
  SDungeonWorld* world = Context().CurrentWorld();
  // Map numbers count from 1, so p4 = 1 takes maps[0]. The test for a positive value comes before
  // the cast because a negative number would become a huge size_t. A number past the end leaves
  // `where` null.
  if (world != nullptr && p4 > 0 && size_t(p4) <= world->maps.size())
    where = world->maps[size_t(p4 - 1)].get();
  // Without a usable map number, the pile and the container are looked up on the map being
  // explored.
  if (where == nullptr && Context().Exploration() != nullptr) where = Context().Exploration()->map;
  SItemList* items = nullptr;
  // Pile ids are one byte wide. The upper bound keeps a larger p2 from wrapping in the cast: 257
  // would otherwise find pile 1.
  if (where != nullptr && p2 > 0 && p2 <= 0xFF) items = where->FindItemPileById(uint8_t(p2));
  SMapEntry* container = nullptr;
  if (where != nullptr && p3 > 0 && size_t(p3) <= where->entries.size())
    container = where->entries[size_t(p3 - 1)].get();
  Open(p1 != 0, items, container, where);
  return 0;
}

void SStateInventory::Open(bool own, SItemList* items, SMapEntry* container, SDungeonMap* map) {
  ownItems = own;
  containerItems = items;
  containerObject = container;
  containerMap = map;
  modalChild = nullptr;
  hoveredControl = nullptr;
  containerView = !own;
  // A container or pile view starts on the items page. The player's own visit returns to the tab
  // remembered in the game state, and a remembered value outside 0..3 leaves `mode` as it was.
  if (containerView) {
    mode = kModeItems;
  } else if (SStateGame* exploration = Context().GameState()) {
    if (exploration->inventoryPage >= kModeItems && exploration->inventoryPage <= kModeSpells)
      mode = exploration->inventoryPage;
  }
  itemFilter = 0;
  ClearSpending();
  RefreshPage();
  messageShown = false;
}

// Zeroes the records of points spent in this visit without touching the player. Once they are gone
// there is nothing left to undo from, so calling this makes the spending final.
void SStateInventory::ClearSpending() {
  attributePointsSpent = 0;
  std::fill(std::begin(attributePointsSpentBy), std::end(attributePointsSpentBy), 0);
  skillSpending = SkillSpending{};
  pendingSkillRaises = PendingSkillRaises{};
}

void SStateInventory::SetInventoryPage(int32_t page) {
  if (SStateGame* exploration = Context().GameState()) exploration->inventoryPage = page;
}

// Expects `mode` to be one of the four tabs, since a dialog mode ends in the fatal default.
// Callers coming from a dialog therefore restore the tab first.
void SStateInventory::RefreshPage() {
  LayoutCommon();
  switch (mode) {
    case kModeItems:
      UpdateGoldLabel();
      RefillItemGrid(false);
      break;
    case kModeCharacter:
      // The sub-pages that can be laid out are 0, 1, 2 and 4.
      if (characterSubPage == 3 || characterSubPage < 0 || characterSubPage > 4)
        FATAL_ERROR("States/SStateInventory", 345);
      LayoutCharacterTab();
      break;
    case kModeQuests:
      RefreshQuestsPage();
      break;
    case kModeSpells:
      RefreshSpellsPage();
      break;
    default:
      FATAL_ERROR("States/SStateInventory", 357);
  }
  HighlightTab();
}

// Lays out the tab beneath an open dialog by switching `mode` for the length of RefreshPage, then
// puts the dialog's mode back. With the name entry (5) opened over the character tab (1), page 1
// is built and `mode` ends at 5 again.
void SStateInventory::Relayout() {
  const int32_t shown = mode;
  // A dialog lays out the page under it.
  if (mode == kModePortrait || mode == kModeNameEntry) mode = previousMode;
  if (mode >= kModeReading && mode <= kModeHandChoice) mode = kModeItems;
  // RefreshPage refills the grid without keeping the selection, so the row is remembered here and
  // selected again afterwards.
  const int32_t selected = itemGrid.selection;
  RefreshPage();
  mode = shown;
  if (selected >= 0 && itemGrid.Count() > 0) itemGrid.SetSelection(selected);
  if (mode == kModeItems) ShowItemDescription();
  if (modalChild != nullptr) modalChild->Relayout();
}

// ---- Commands, keys and the right button

void SStateInventory::PlayClick(bool second) {
  if (!Context().GetPreferences().clickSoundIsEnabled || Context().Sound() == nullptr) return;
  SSound* sound =
      second ? Context().Pictures().resultClickSound.get() : Context().Pictures().clickSound.get();
  if (sound != nullptr) Context().Sound()->PlaySound(sound, 8, false, false);
}

// Stores the tab in the game state as well, which is where Open finds it on the next visit. The
// mode and filter must be set before RefreshPage, which builds the page from them.
void SStateInventory::SwitchTab(int32_t tab, bool secondSound) {
  PlayClick(secondSound);
  mode = tab;
  SetInventoryPage(tab);
  if (tab == kModeItems) itemFilter = 0;
  RefreshPage();
}

int32_t SStateInventory::OnCommand(int32_t command) {
  // The page of the new tab sees the tab's command too.
  if (command >= kCommandItemsTab && command < kCommandItemsTab + 4)
    SwitchTab(command - kCommandItemsTab, false);
  if (command == kCommandClose) {
    Close();
    return SGameContext::kStateBack;
  }
  // A tab command has already changed `mode` by now: 326 - 325 = 1 selects the character tab, and
  // the same 326 then goes to that tab's handler.
  if (mode == kModeCharacter) return OnCharacterCommand(command);
  if (mode == kModeQuests) return OnQuestsCommand(command);
  // The two name commands are held back from the spells handler so that the switch below can open
  // the name entry.
  if (mode == kModeSpells && command != kCommandName && command != kCommandNameLabel)
    return OnSpellsCommand(command);
  if (mode == kModePortrait) return OnPortraitDialogResult(command);
  switch (mode) {
    case kModeItems:
      return OnItemsCommand(command);
    case kModeCharacter:
    case kModeQuests:
    case kModeSpells:
      if (command == kCommandName || command == kCommandNameLabel) OpenNameEntry();
      return 0;
    case kModePortrait:
      return 0;
    case kModeNameEntry:
      return OnNameEntryCommand(command);
    case kModeReading:
    case kModeAlchemy:
    case kModeRepair:
      // The reading dialog closes with 25, the alchemy and repair dialogs with 26. Any other
      // command in these modes is ignored and the dialog stays open.
      if ((mode == kModeReading && command == kCommandReadClosed) ||
          (mode != kModeReading && command == kCommandToolClosed)) {
        mode = kModeItems;
        modalChild = nullptr;
        hoveredControl = nullptr;
        // Reading, mixing and repairing change the inventory.
        RefillItemGrid(true);
      }
      return 0;
    case kModeHandChoice:
      return OnHandChoice(command);
    default:
      FATAL_ERROR("States/SStateInventory", 170);
  }
}

int32_t SStateInventory::OnKeyDown(int32_t gameKey) {
  if (modalChild != nullptr) return modalChild->OnKeyDown(gameKey);
  if (gameKey >= kKeyItemsTab && gameKey < kKeyItemsTab + 4) {
    const int32_t tab = gameKey - kKeyItemsTab;
    // The key of the tab already shown closes the screen, so one key both opens and leaves a tab.
    if (mode == tab) {
      Close();
      return SGameContext::kStateBack;
    }
    SwitchTab(tab, true);
  }
  if (mode == kModeItems && (gameKey == kKeyPageUp || gameKey == kKeyPageDown)) {
    const int32_t before = itemGrid.selection;
    if (gameKey == kKeyPageUp)
      itemGrid.PageUp();
    else
      itemGrid.PageDown();
    // Paging that does not move the selection, as at either end of the list, makes no click and
    // redraws nothing.
    if (itemGrid.selection != before) {
      UpdateGridPageButtons();
      ShowItemDescription();
      PlayClick(false);
    }
  }
  if (mode == kModeItems && gameKey == kKeySwitchWeapons) {
    Context().Sounds().Play("bsnd_wear", 10, false);
    Context().Player().SwapWeaponSet();
    UpdateWeaponSetButtons();
  }
  if (mode == kModeSpells) TurnSpellPage(gameKey);
  return SWindow::OnKeyDown(gameKey);
}

int32_t SStateInventory::OnRightDown(int32_t x, int32_t y) {
  if (modalChild != nullptr) return modalChild->OnRightDown(x, y);
  Close();
  return SGameContext::kStateBack;
}

int32_t SStateInventory::OnDoubleClick(int32_t px, int32_t py) {
  // A double click is one more click; the page tells double clicks apart by the clock.
  return OnPointerDown(px, py);
}

int32_t SStateInventory::Update() {
  // The signed difference keeps working when the millisecond clock wraps: with an expiry of
  // 0xFFFFFFF0 and a time of 0x10 it gives 32, so the message has expired.
  if (messageShown && int32_t(Context().Milliseconds() - messageExpiry) > 0) {
    messageShown = false;
    if (mode == kModeItems) ShowItemDescription();
  }
  return SWindow::Update();
}

// ---- Closing

const char* SStateInventory::LoadMessage(int32_t weight, int32_t capacity) {
  if (weight <= capacity) return nullptr;
  // For a capacity of 1000, a weight up to 1000 gives no message, 1001 to 1500 the heavy one, and
  // 1501 or more the overload one. Multiplying before dividing keeps the half: a capacity of 5
  // puts the limit at 7, not 5.
  return weight > capacity * 3 / 2 ? kOverloadMessage : kHeavyMessage;
}

void SStateInventory::Close() {
  ClearSpending();
  // The attribute achievements count what the visit settled, not each point while it could be taken back.
  const SPlayer& base = Context().Player();
  const int32_t attributes[5] = {base.attributes[1], base.attributes[2], base.attributes[3],
                                 base.attributes[4], base.attributes[5]};
  StatsAndAchievements::OnAttributesChanged(attributes);
  Context().Sounds().Play("bsnd_bagclose", 10, false);
  // ---- The container-closed event and the visit's empty floor pile (h60)
  if (SStateGame* exploration = Context().GameState()) {
    // A list with a map entry is a container and one without is a floor pile; each reports its own
    // event. With no list neither event fires, but DropVisitPile still runs.
    if (containerItems != nullptr && containerObject != nullptr)
      exploration->FireContainerClosed(containerMap);
    else if (containerItems != nullptr)
      exploration->FirePileClosed(containerMap);
    exploration->DropVisitPile();
  }
  // The list may not outlive the visit, so the pointer is dropped after the events that test it.
  containerItems = nullptr;
  // ---- End of the container-closed event.
  const SPlayer& player = Context().Player();
  const char* message = LoadMessage(player.GetInventoryWeight(), player.GetCarryCapacity());
  if (message != nullptr && Context().Exploration() != nullptr)
    Context().Exploration()->QueueMessage(message, 1, "");
}

// ---- The rename

void SStateInventory::OpenNameEntry() {
  // The tab must be saved before `mode` is overwritten, because OnNameEntryCommand and Relayout
  // return to it through previousMode.
  previousMode = mode;
  mode = kModeNameEntry;
  textEdit.Attach(game);
  textEdit.Open(SDialogTextEdit::kNamePrompt);
  // The name may come from a save: the entry cuts it to its field.
  textEdit.SetText(Context().Player().name.c_str());
  modalChild = &textEdit;
  textEdit.parent = this;
  hoveredControl = nullptr;
}

int32_t SStateInventory::OnNameEntryCommand(int32_t command) {
  if (command != SDialogTextEdit::kCommandOk && command != SDialogTextEdit::kCommandCancel)
    FATAL_ERROR("States/SStateInventoryStatus", 507);
  if (command == SDialogTextEdit::kCommandOk) Context().Player().name = textEdit.GetText();
  // Cancel skips the rename but shares this path. The tab mode has to be back before RefreshPage,
  // which is fatal in name entry mode.
  mode = previousMode;
  modalChild = nullptr;
  hoveredControl = nullptr;
  // The sheet's name label shows the new name at once.
  RefreshPage();
  return 0;
}

// ---- The save block

void SStateInventory::SaveState(SArchive& archive) {
  SaveBlock block{mode,       previousMode, characterSubPage, equipmentHidden ? 1 : 0,
                  itemFilter, effectFilter, questFilter,      spellPage};
  SerializeBlock(archive, block);
}

void SStateInventory::LoadState(SArchive& archive) {
  SaveBlock block;
  SerializeBlock(archive, block);
  // The whole block is read before any member changes, so a failed read leaves the state as it
  // was.
  if (archive.HasFailed()) return;
  previousMode = block.previousMode;
  // A dialog open when the game was saved is not: the load shows the page it belongs to.
  mode = block.mode;
  // A name entry (5) saved over the quests tab (2) loads as 2. The items page dialogs, such as
  // repair (8), fall to 0 in the next test.
  if (mode == kModePortrait || mode == kModeNameEntry) mode = previousMode;
  if (mode > kModeSpells) mode = kModeItems;
  modalChild = nullptr;
  hoveredControl = nullptr;
  // Comes after the corrections so that the game state remembers a tab and not a dialog. The page
  // itself is not laid out here.
  SetInventoryPage(mode);
  characterSubPage = block.characterSubPage > 4 ? 0 : block.characterSubPage;
  equipmentHidden = block.equipmentHidden != 0;
  itemFilter = block.itemFilter;
  effectFilter = block.effectFilter;
  questFilter = block.questFilter;
  spellPage = block.spellPage;
}
