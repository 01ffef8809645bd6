// The exploration state's input: the active dialog first, then held movement keys, the side panel's
// buttons, clicks into the view and the commands of the state's controls and dialogs.
#include "Controls/GameKey.h"
#include "Core/Preferences.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapCell.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemList.h"
#include "States/SStateGame.h"

namespace {

// Keys whose held flag repeats their action while the state is idle.
bool IsRepeatable(int32_t key) {
  return (key >= kKeyForward && key <= kKeyTurnRight) || key == kKeyHit;
}

// The side panel's controls that the pointer acts on directly, in the order a press tests them, with
// the game key each stands for.
struct DirectButton {
  SStateGame::Button button;
  int32_t key;
};
constexpr DirectButton kDirectButtons[] = {
    {SStateGame::kAttack, kKeyHit},
    {SStateGame::kTurnLeft, kKeyTurnLeft},
    {SStateGame::kForward, kKeyForward},
    {SStateGame::kTurnRight, kKeyTurnRight},
    {SStateGame::kStrafeLeft, kKeyStrafeLeft},
    {SStateGame::kBack, kKeyBack},
    {SStateGame::kStrafeRight, kKeyStrafeRight},
};

bool Live(const SCtrl& control) {
  constexpr uint16_t kLive = SCtrl::kVisible | SCtrl::kInWindow | SCtrl::kEnabled;
  return (control.state & kLive) == kLive;
}

bool Inside(const Rect& r, int32_t x, int32_t y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

bool SStateGame::GameRuns() const {
  return game != nullptr && world != nullptr && map != nullptr;
}

int32_t SStateGame::StartKeyAction(int32_t key) {
  switch (key) {
    case kKeyForward:
      return StepForward();
    case kKeyBack:
      return StepBackward();
    case kKeyStrafeLeft:
      return StrafeLeft();
    case kKeyStrafeRight:
      return StrafeRight();
    case kKeyTurnLeft:
      TurnLeft();
      return 0;
    case kKeyTurnRight:
      TurnRight();
      return 0;
    case kKeyHit:
      Attack();
      return 0;
    default:
      return 0;
  }
}

int32_t SStateGame::OnKeyDown(int32_t gameKey) {
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnKeyDown(gameKey));
  if (IsRepeatable(gameKey)) {
    heldKeys[gameKey] = 1;
    if (game != nullptr && SGameContext(game).GetPreferences().inputQueuingIsEnabled) pressedArrow = gameKey;
  }
  // Keys pressed during an animation are not lost: the held flag or the queued key starts them later.
  if (IsBusy()) return 0;
  switch (gameKey) {
    case kKeyForward:
    case kKeyBack:
    case kKeyStrafeLeft:
    case kKeyStrafeRight:
    case kKeyTurnLeft:
    case kKeyTurnRight:
      return StartKeyAction(gameKey);
    case kKeyUse:
      UseFront(-1, selectedTarget);
      break;
    case kKeyHit:
      Attack();
      break;
    case kKeyCast:
      OpenSpellbook();
      break;
    case kKeyInventory:
    case kKeyCharacter:
    case kKeyQuests:
    case kKeySpells:
      inventoryPage = gameKey - kKeyInventory;
      return OpenInventory();
    case kKeyDrink:
      OpenPotions();
      break;
    case kKeyMap:
      OpenGameMap();
      return 0;
    case kKeyQuickSave:
      return QuickSave();
    case kKeyQuickLoad:
      return QuickLoad();
    case kKeySwitchWeapons:
      SwitchWeapons();
      return 0;
    default:
      break;
  }
  // The controls' hotkeys, such as the cancel key on the menu button.
  return SWindow::OnKeyDown(gameKey);
}

int32_t SStateGame::OnKeyUp(int32_t gameKey) {
  if (IsRepeatable(gameKey)) heldKeys[gameKey] = 0;
  // A strafe started with the modifier must not stay held when the modifier goes up first.
  if (gameKey == kKeyTurnLeft) heldKeys[kKeyStrafeLeft] = 0;
  if (gameKey == kKeyTurnRight) heldKeys[kKeyStrafeRight] = 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnKeyUp(gameKey));
  return 0;
}

int32_t SStateGame::OnChar(uint32_t character) {
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnChar(character));
  return 0;
}

// Whatever the active dialog answers goes to the answer handling of the play mode.
int32_t SStateGame::RouteDialogResult(int32_t result) {
  if (result == 0) return 0;
  return OnDialogResult(result);
}

int32_t SStateGame::OnPointerDown(int32_t x, int32_t y) {
  if (!GameRuns()) return 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnPointerDown(x, y));
  const DirectButton* pressed = nullptr;
  for (const DirectButton& b : kDirectButtons)
    if (Live(buttons[b.button]) && buttons[b.button].HitTest(x, y)) {
      pressed = &b;
      break;
    }
  if (pressed != nullptr && SGameContext(game).GetPreferences().inputQueuingIsEnabled)
    pressedArrow = pressed->key;
  if (IsBusy()) return 0;
  if (pressed != nullptr) return StartKeyAction(pressed->key);
  const SButtonCtrl& menu = buttons[kMenu];
  if ((Live(menu) && menu.HitTest(x, y)) || !Inside(viewRect, x, y)) return SWindow::OnPointerDown(x, y);
  // The target panels over the view choose what the use action addresses.
  for (int32_t i = 0; i < 2; ++i) {
    const bool shown = i == 0 ? (target1 != nullptr || npcTarget != nullptr) : target2 != nullptr;
    if (!shown) continue;
    const TargetLayout& l = targetLayout;
    const bool tall = targetLines[i] >= 2;
    const Rect panel{l.panelX[i], tall ? l.tallY : l.shortY, l.panelWidth,
                     tall ? l.tallHeight : l.shortHeight};
    if (!Inside(panel, x, y)) continue;
    if (selectedTarget != i) {
      selectedTarget = i;
      UpdateTargetInfo();
    }
    return 0;
  }
  const Rect picture{dungeonView.viewX, dungeonView.viewY, dungeonView.viewWidth, dungeonView.viewHeight};
  if (!Inside(picture, x, y)) return 0;
  // Low in the picture is the floor under the player: its pile first.
  if (y >= picture.y + picture.height * 7 / 10 && OpenItemPileHere()) return 0;
  return UseFront(-1, x > picture.x + picture.width / 2 ? 1 : 0);
}

int32_t SStateGame::OnPointerUp(int32_t x, int32_t y) {
  if (!GameRuns()) return 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnPointerUp(x, y));
  return SWindow::OnPointerUp(x, y);
}

int32_t SStateGame::OnDoubleClick(int32_t x, int32_t y) {
  if (!GameRuns()) return 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnDoubleClick(x, y));
  return SWindow::OnDoubleClick(x, y);
}

int32_t SStateGame::OnRightDown(int32_t x, int32_t y) {
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnRightDown(x, y));
  if (!GameRuns() || IsBusy()) return 0;
  // The page shown last.
  return OpenInventory();
}

int32_t SStateGame::OnRightUp(int32_t x, int32_t y) {
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnRightUp(x, y));
  return 0;
}

int32_t SStateGame::OnPointerMove(int32_t x, int32_t y, bool leftHeld) {
  hoveredControl = nullptr;
  if (!GameRuns()) return 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnPointerMove(x, y, leftHeld));
  if (IsBusy()) return 0;
  const SButtonCtrl& menu = buttons[kMenu];
  if (Inside(viewRect, x, y) && !(menu.IsVisible() && menu.HitTest(x, y))) {
    // Over the view only the status icons show their tooltips.
    bool overIcon = false;
    for (const SImageCtrl& icon : statusIcons)
      overIcon = overIcon || (icon.IsVisible() && icon.HitTest(x, y));
    if (!overIcon) return 0;
  }
  return SWindow::OnPointerMove(x, y, leftHeld);
}

int32_t SStateGame::OnWheel(int32_t x, int32_t y, int32_t delta, bool leftHeld) {
  if (!GameRuns()) return 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnWheel(x, y, delta, leftHeld));
  if (IsBusy() || Inside(viewRect, x, y)) return 0;
  return SWindow::OnWheel(x, y, delta, leftHeld);
}

int32_t SStateGame::OnCommand(int32_t command) {
  // The dialogs that stay members of the state close back into play.
  auto backToPlay = [this] {
    playMode = 1;
    activeDialog = nullptr;
  };
  auto commonClose = [&] {
    backToPlay();
    UpdateAmbientSounds(true);
  };
  switch (command) {
    case 5:  // the rest dialog's close
      restDialog.ClearChildren();
      restDialog.isOpen = 0;
      commonClose();
      return 0;
    case 228:  // the ship-travel dialog's close
      shipTravelDialog.ClearChildren();
      shipTravelDialog.isOpen = 0;
      commonClose();
      return 0;
    case 279:  // the enchant-item dialog's close
      commonClose();
      return 0;
    case 36:  // the portrait and the two gauges
    case 544:
    case 545:
      return OpenInventory();
    case 48:   // the world map's close
    case 104:  // the lockpick dialog's close
    case 219:  // the spellbook's close
    case 225:  // the potion dialog's close
    case 232:  // mark and recall after a mark, a recall or a cancel
      backToPlay();
      return 0;
    case 103:  // lock picking failed: the lock's trap goes off
      backToPlay();
      FireTrap(lockEntry, lockObject);
      return 0;
    case 218:
      backToPlay();
      CastFromSpellbook();
      return 0;
    case 224:
      backToPlay();
      DrinkSelectedPotion();
      return 0;
    case 535:  // the automap
      OpenGameMap();
      return 0;
    case 543:
      OpenSpellbook();
      return 0;
    case 546:
      OpenPotions();
      return 0;
    case 547:
      TryRest();
      return 0;
    case 758:  // the menu button, also the cancel key
      return GoToMainMenu();
    case 884:
    case 885:
      SwitchWeapons();
      return 0;
    default:
      return 0;
  }
}

int32_t SStateGame::RepeatPressedArrow() {
  if (pressedArrow == 0 || IsBusy()) return 0;
  // A queued press runs once: a refused action (an attack where attacking is forbidden) must not come
  // back every frame.
  const int32_t key = pressedArrow;
  pressedArrow = 0;
  if (IsRepeatable(key)) return StartKeyAction(key);
  return 0;
}

int32_t SStateGame::RepeatHeldKey() {
  if (IsBusy()) return 0;
  if (heldKeys[kKeyHit] != 0) return StartKeyAction(kKeyHit);
  for (int32_t key = kKeyForward; key <= kKeyTurnRight; ++key)
    if (heldKeys[key] != 0) return StartKeyAction(key);
  return 0;
}

// ---- The inventory's close

void SStateGame::FireContainerClosed(SDungeonMap* containerMap) {
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  if (engine == nullptr || containerMap == nullptr) return;
  // The container's cell as the use that opened it left it in the script context; only while it is
  // still that window cell.
  const int32_t x = engine->callContextX, y = engine->callContextY;
  SMapCell* cell = GetCell(x, y);
  if (cell == nullptr || cell != engine->contextCell) return;
  FireCellEvent(4, 3, containerMap, cell, x, y, engine->callContextSide, false, nullptr);
}

void SStateGame::FirePileClosed(SDungeonMap* pileMap) {
  SMapCell* cell = GetCell(cellX, cellY);
  if (cell == nullptr || pileMap == nullptr) return;
  const SMapObject* centre = cell->GetSection3Object();
  if (centre == nullptr || centre->kind != 4 || cell->section3Entry == 0) return;
  if (FindMapObject(cellX, cellY, uint8_t(cell->section3Entry)) == nullptr) return;
  FireCellEvent(4, 3, pileMap, cell, cellX, cellY, -1, false, nullptr);
}

void SStateGame::DropVisitPile() {
  SDungeonMap* pileMap = visitPileMap;
  const uint8_t id = visitPileId;
  visitPileMap = nullptr;
  visitPileId = 0;
  SItemList* pile = pileMap != nullptr && id != 0 ? pileMap->FindItemPileById(id) : nullptr;
  if (pile == nullptr || pile->Count() != 0) return;
  int32_t x = 0, y = 0;
  if (MapToWindow(pileMap, pile->x, pile->y, x, y)) {
    SMapCell* cell = GetCell(x, y);
    if (cell != nullptr && cell->pileSlot == id) cell->pileSlot = 0;
  }
  pileMap->DeleteItemPile(id);
  viewRefreshRequest = true;
}
