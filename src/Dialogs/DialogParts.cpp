/*
 * Gives dialogs their common look and click sounds. Centre has to run first, because the stone
 * frame copies the window's position and size and callers work out their control positions from
 * the window's corner. The Place functions attach a control that the caller owns to the window and
 * then set its looks, several of them from the context's pictures, so the window needs its context
 * beforehand and, for a title, its font. Close ends a dialog's part in a command: it plays a sound
 * and leaves the decision to the parent.
 */
#include "Dialogs/DialogParts.h"

#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SPanels.h"
#include "Controls/SWindow.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SSoundManager.h"

namespace DialogParts {

namespace {

constexpr int32_t kClickLevel = 8;
constexpr int32_t kAllEdges = SPanels::kAllEdges;

void PlaceButton(SButtonCtrl& button, SWindow& window, int32_t x, int32_t y, const char* picture,
                 const char* pressed, int32_t command, int32_t hotkey) {
  button.AddToWindowAt(&window, x, y, kButtonWidth, kButtonHeight, 0);
  button.SetupIconPair(Picture(picture), Picture(pressed), command, hotkey);
}

// Stays silent unless the context is valid, clicks are enabled, and both the sound manager and the
// sound exist.
void Play(const SWindow& window, SSound* sound) {
  const SGameContext game = window.Context();
  if (!game.IsValid() || !game.GetPreferences().clickSoundIsEnabled) return;
  if (game.Sound() != nullptr && sound != nullptr) game.Sound()->PlaySound(sound, kClickLevel, false, false);
}

}  // namespace

Shape ShapeOf(int32_t layoutCode) {
  switch (layoutCode) {
    case 21:
    case 24:
    case 26:
      return Shape::kTall;
    case 27:
    case 29:
      return Shape::kNarrow;
    case 28:
    case 30:
      return Shape::kLow;
    // A code without a case of its own gets the wide shape instead of failing.
    default:
      return Shape::kWide;
  }
}

void Centre(SWindow& window, int32_t width, int32_t height) {
  window.width = width;
  window.height = height;
  window.centreOnScreen = 1;
  // Integer halves of the space left over: a window 1650 wide on a logical screen of 1920 gets x =
  // (1920 - 1650) / 2 = 135.
  window.x = (window.Context().LogicalWidth() - width) / 2;
  window.y = (window.Context().LogicalHeight() - height) / 2;
  window.backgroundPicture = window.Context().Pictures().background;
  window.drawBackground = 1;
}

void PlaceStoneFrame(SFrameCtrl& frame, SWindow& window) {
  // Copies the window's rectangle as it is now, so a caller that moves the window after Centre
  // must do so before this call.
  frame.AddToWindowAt(&window, window.x, window.y, window.width, window.height, 0);
  frame.borderSet = &window.Context().Pictures().stoneBorder;
  frame.edgeMask = kAllEdges;
  frame.fill = 0;
}

void PlaceLabel(SLabelCtrl& label, SWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t top, const char* text) {
  label.AddToWindowAt(&window, x, y, width, height, 0);
  label.align = SLabelCtrl::kAlignLeft;
  label.topColour = top;
  label.bottomColour = kShade;
  label.SetText(text);
}

void PlaceTitle(SLabelCtrl& label, SWindow& window, int32_t x, int32_t y, const char* text) {
  PlaceLabel(label, window, x, y, window.font->GetTextWidth(text), window.font->GetTextHeight(), kTitleTop,
             text);
}

void PlaceOk(SButtonCtrl& button, SWindow& window, int32_t x, int32_t y, int32_t hotkey) {
  PlaceButton(button, window, x, y, "controls/inventory/ok"_picture, "controls/inventory/okp"_picture,
              kCommandOk, hotkey);
}

void PlaceCancel(SButtonCtrl& button, SWindow& window, int32_t x, int32_t y) {
  PlaceButton(button, window, x, y, "controls/inventory/exit"_picture, "controls/inventory/exitp"_picture,
              kCommandCancel, 10);
}

void PlaceLine(SBorderLinesCtrl& line, SWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t endX, int32_t endY) {
  line.AddToWindowAt(&window, x, y, width, height, 0);
  line.borderSet = &window.Context().Pictures().borderSet8;
  // Old segments and joints go first, so that laying out the same control again does not pile up
  // lines. The joints are computed last, from the new segment.
  line.segments.clear();
  line.joints.clear();
  line.AddSegment(x, y, endX, endY);
  line.ComputeJoints();
}

int32_t StoneCornerHeight(const SWindow& window) {
  const Daxo::Image* corner = window.Context().Pictures().stoneBorder.pieces[0];
  return corner != nullptr ? corner->height : 0;
}

void PlaySelectionClick(const SWindow& window) {
  // The game is tested here as well as in Play, because the sound argument reads the window's
  // pictures before Play can check anything.
  if (window.game != nullptr) Play(window, window.Context().Pictures().clickSound.get());
}

void PlayClick(const SWindow& window, bool second) {
  if (second)
    PlayConfirmClick(window);
  else
    PlaySelectionClick(window);
}

int32_t Close(SWindow& window, int32_t command) {
  if (window.game != nullptr) Play(window, window.Context().Pictures().resultClickSound.get());
  // The parent's result is passed on unchanged, so the caller sees what the parent made of the
  // command.
  return window.parent != nullptr ? window.parent->OnCommand(command) : 0;
}

// ---- Confirming before a question or a message (h51)
void PlayConfirmClick(const SWindow& window) {
  if (window.game != nullptr) Play(window, window.Context().Pictures().resultClickSound.get());
}

}  // namespace DialogParts
