// The exploration state's keys: the active dialog first, then held movement keys and the actions.
#include "Core/Preferences.h"
#include "Game/SGameContext.h"
#include "States/SStateGame.h"

namespace {

bool IsRepeatable(int32_t key) {
  return (key >= 1 && key <= 6) || key == 8;
}

}  // namespace

int32_t SStateGame::StartKeyAction(int32_t key) {
  switch (key) {
    case 1:
      return StepForward();
    case 2:
      return StepBackward();
    case 3:
      return StrafeLeft();
    case 4:
      return StrafeRight();
    case 5:
      TurnLeft();
      return 0;
    case 6:
      TurnRight();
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
  if (IsBusy()) return 0;
  if (gameKey >= 1 && gameKey <= 6) return StartKeyAction(gameKey);
  if (gameKey == 8) {  // combat (h43)
    Attack();
    return 0;
  }
  if (gameKey == 7) {
    UseFront(-1, selectedTarget);
    return SWindow::OnKeyDown(gameKey);
  }
  return SWindow::OnKeyDown(gameKey);
}

int32_t SStateGame::OnKeyUp(int32_t gameKey) {
  if (IsRepeatable(gameKey)) heldKeys[gameKey] = 0;
  // A strafe started with the modifier must not stay held when the modifier goes up first.
  if (gameKey == 5) heldKeys[3] = 0;
  if (gameKey == 6) heldKeys[4] = 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnKeyUp(gameKey));
  return 0;
}

// The boxes' answers go to the answer handling of the play mode; the dialogs that close by command
// (the spellbook and its kin) keep their results.
int32_t SStateGame::RouteDialogResult(int32_t result) {
  if (result == 0) return 0;
  switch (playMode) {
    case 2:
    case 3:
    case 9:
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
      return OnDialogResult(result);
    default:
      return activeDialog == &messageBox ? OnDialogResult(result) : result;
  }
}

int32_t SStateGame::OnPointerDown(int32_t x, int32_t y) {
  if (gameRunning == 0) return 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnPointerDown(x, y));
  return SWindow::OnPointerDown(x, y);
}

int32_t SStateGame::OnPointerUp(int32_t x, int32_t y) {
  if (gameRunning == 0) return 0;
  if (activeDialog != nullptr) return RouteDialogResult(activeDialog->OnPointerUp(x, y));
  return SWindow::OnPointerUp(x, y);
}

int32_t SStateGame::RepeatPressedArrow() {
  if (pressedArrow == 0 || IsBusy()) return 0;
  const int32_t key = pressedArrow;
  if (key >= 1 && key <= 6) return StartKeyAction(key);
  return 0;
}

int32_t SStateGame::RepeatHeldKey() {
  if (IsBusy()) return 0;
  for (int32_t key = 1; key <= 6; ++key)
    if (heldKeys[key] != 0) return StartKeyAction(key);
  return 0;
}
