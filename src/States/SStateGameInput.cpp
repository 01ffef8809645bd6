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
  if (activeDialog != nullptr) return activeDialog->OnKeyDown(gameKey);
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
  if (activeDialog != nullptr) return activeDialog->OnKeyUp(gameKey);
  return 0;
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
