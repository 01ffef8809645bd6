// The state switch and the frame: the game object's side of the states, which it knows all of
// (part of the composition root with the start-up).
#include "Controls/SState.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Counter.h"
#include "Display/Display.h"
#include "Game/SGame.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"
#include "States/SStateLoadSave.h"
#include "States/SStateScene.h"

// Steps the clock and then the current state. A state asks for a change by returning a nonzero
// code, which goes to SwitchState; 0 means stay.
void SGame::Update() {
  if (preferences.fpsDisplayIsEnabled && frameCounter != nullptr) frameCounter->Start();
  TickClock();
  if (currentState != nullptr) {
    int32_t code = currentState->Update();
    if (code != 0) SwitchState(code);
  }
  // Holding the button over the first-person view repeats the click while the view is idle.
  SStateGame* view = stateGame.get();
  // Tested after the switch above, so a state that has just replaced the view gets no repeated
  // click. The bounds are half-open: a control at x 10 with width 100 takes 10 to 109.
  if (view != nullptr && currentState == static_cast<SState*>(view) && !view->IsBusy() && pointerHeld &&
      pointerX >= view->viewControlX && pointerX < view->viewControlX + view->viewControlWidth &&
      pointerY >= view->viewControlY && pointerY < view->viewControlY + view->viewControlHeight) {
    int32_t code = currentState->OnPointerDown(pointerX, pointerY);
    if (code != 0) SwitchState(code);
  }
}

void SGame::Render() {
  if (display == nullptr) return;
  DisplayDriver* driver = display->driver.get();
  if (!driver->HasDevice() || driver->IsResetting() || !display->BeginFrame()) return;
  if (currentState != nullptr) currentState->Draw();
  // Measured from the start of Update to the end of the state's drawing, before the limiter's
  // wait, so the sleep does not count. The slots form a ring, the oldest being overwritten.
  if (preferences.fpsDisplayIsEnabled && frameCounter != nullptr && !frameTimes.empty()) {
    frameTimes[size_t(frameTimeIndex)] = float(frameCounter->GetElapsedSeconds());
    frameTimeIndex = (frameTimeIndex + 1) % kFrameTimeSlots;
    DrawFrameStats();
  }
  if (preferences.fpsLimitIsEnabled) {
    driver->BeforeFrameWait();
    // Unsigned subtraction survives a wrap of the low 32 bits: from 0xFFFFFFF0 to 0x00000005 gives
    // 21 ms.
    int32_t elapsed = int32_t(uint32_t(Daxo::Counter::GetMilliseconds()) - uint32_t(lastFrameEnd));
    // A gap so long that the low 32 bits turn negative has waited long enough.
    if (elapsed >= 0 && elapsed < int32_t(kFrameLimitMs))
      Daxo::Counter::Sleep(kFrameLimitMs - uint32_t(elapsed));
  }
  display->EndFrame();
  // Taken after EndFrame, so the time spent there is not part of the next gap.
  if (preferences.fpsLimitIsEnabled) lastFrameEnd = Daxo::Counter::GetMilliseconds();
}

// An outgoing state with its suspended flag set is stacked for a later kStateBack; otherwise it is
// left for good. The incoming state gets Resume if it was suspended, or else Enter with the
// outgoing state's entryParams.
int32_t SGame::SwitchState(int32_t code) {
  SState* outgoing = currentState;
  int32_t params[4] = {0, 0, 0, 0};
  if (outgoing != nullptr) {
    for (int i = 0; i < 4; ++i) params[i] = outgoing->entryParams[i];
    if (outgoing->suspended == 0) {
      outgoing->Leave();
    } else {
      suspendedStates.push_back(outgoing);
    }
  }
  SState* incoming = nullptr;
  if (code == kStateBack) {
    if (suspendedStates.empty()) FATAL_ERROR("Core/PointerArray", 141);
    incoming = suspendedStates.back();
    suspendedStates.pop_back();
  } else {
    // Must run before currentState changes: AutoSave skips saving while the dialog or scene state
    // is current.
    if ((code == kStateDialog || code == kStateScene) && preferences.autosaveIsEnabled) AutoSave();
    incoming = StateForCode(code);
    if (incoming == nullptr) incoming = outgoing;
  }
  currentState = incoming;
  // Nothing to enter: no state was current and the code names none that exists.
  if (incoming == nullptr) return 0;
  if (incoming->suspended == 0) return incoming->Enter(params[0], params[1], params[2], params[3]);
  incoming->suspended = 0;
  return incoming->Resume();
}

void SGame::OnChar(uint32_t codePoint) {
  if (currentState == nullptr) return;
  int32_t code = currentState->OnChar(codePoint);
  if (code != 0) SwitchState(code);
}

// Leaves the newest first, each already off the list when its Leave runs. The current state is
// untouched.
void SGame::LeaveSuspendedStates() {
  while (!suspendedStates.empty()) {
    SState* top = suspendedStates.back();
    suspendedStates.pop_back();
    top->Leave();
  }
}

// Keeps the oldest entry: with three suspended, the top two are left.
void SGame::LeaveSuspendedStatesAboveBottom() {
  while (suspendedStates.size() >= 2) {
    SState* top = suspendedStates.back();
    suspendedStates.pop_back();
    top->Leave();
  }
}

void SGame::RelayoutStates() {
  if (stateLoadSave != nullptr) stateLoadSave->currentPage = 0;
  if (currentState != nullptr) currentState->Relayout();
  // Suspended states come back through Resume, not Enter, so they are laid out here too.
  for (SState* state : suspendedStates) state->Relayout();
}

// False only when the save itself fails; having nothing to save counts as success, so the exit
// report stays silent.
bool SGame::AutoSave() {
  if (stateGame == nullptr || stateGame->gameRunning == 0) return true;
  if (currentState != nullptr && (currentState == static_cast<SState*>(stateDialog.get()) ||
                                  currentState == static_cast<SState*>(stateScene.get()))) {
    return true;
  }
  if (player.health == 0) return true;
  return saveManager.SaveToSlot(0);
}

void SGame::RestoreDungeonViewRect() {
  if (stateGame == nullptr) return;
  SDungeonView& view = stateGame->dungeonView;
  view.viewX = stateGame->viewX;
  view.viewY = stateGame->viewY;
  view.viewWidth = stateGame->viewWidth;
  view.viewHeight = stateGame->viewHeight;
  // Comes last because the display holds a pointer to this same view.
  if (display != nullptr) display->UpdateViewRect();
}

void SGame::ReleasePictureTextures() {
  if (display != nullptr) display->driver->ReleaseAllTextures();
}
