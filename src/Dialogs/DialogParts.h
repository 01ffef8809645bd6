#pragma once

#include <cstdint>

class SBorderLinesCtrl;
class SButtonCtrl;
class SFrameCtrl;
class SLabelCtrl;
class SWindow;

// What the modal pickers and the text entry build their screens from: a centred window on the tiled
// background in a stone frame, gradient labels, the OK and Cancel picture buttons, separator lines,
// and the two interface clicks.
namespace DialogParts {

constexpr int32_t kCommandOk = 25;
constexpr int32_t kCommandCancel = 26;
constexpr int32_t kButtonWidth = 96;
constexpr int32_t kButtonHeight = 76;
constexpr uint32_t kTitleTop = 0xFFFFFFFFu;
constexpr uint32_t kTextTop = 0xFFC8C8C8u;
constexpr uint32_t kShade = 0xFF161616u;
constexpr uint32_t kListFill = 0xA0000000u;

// The four shapes that the pickers lay themselves out in, by screen layout code: wide (19, 20, 22, 23,
// 25), tall (21, 24, 26), narrow (27, 29) and low (28, 30).
enum class Shape { kWide, kTall, kNarrow, kLow };
Shape ShapeOf(int32_t layoutCode);

// Sizes the window, centres it on the logical screen and gives it the tiled background.
void Centre(SWindow& window, int32_t width, int32_t height);
// The stone border around the whole window, no fill.
void PlaceStoneFrame(SFrameCtrl& frame, SWindow& window);
// A left-aligned label in the gradient from `top` to the shade.
void PlaceLabel(SLabelCtrl& label, SWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t top, const char* text);
// A label as wide as its one-line text.
void PlaceTitle(SLabelCtrl& label, SWindow& window, int32_t x, int32_t y, const char* text);
// The OK (command 25) and Cancel (command 26, key 10) picture buttons; a hotkey of 0 is none.
void PlaceOk(SButtonCtrl& button, SWindow& window, int32_t x, int32_t y, int32_t hotkey);
void PlaceCancel(SButtonCtrl& button, SWindow& window, int32_t x, int32_t y);
// A separator over the rectangle: one line in the thin border pieces from its top-left corner to
// (endX, endY).
void PlaceLine(SBorderLinesCtrl& line, SWindow& window, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t endX, int32_t endY);
// The height of the stone border's top-left piece.
int32_t StoneCornerHeight(const SWindow& window);

// The first interface click (a selection), at level 8 while clicks are on.
void PlaySelectionClick(const SWindow& window);
// The selection click, or with `second` the result click.
void PlayClick(const SWindow& window, bool second);
// OK and Cancel: the second interface click, then the owner's answer to the same command (0 without
// an owner).
int32_t Close(SWindow& window, int32_t command);

// ---- Confirming before a question or a message (h51): the second click alone.
void PlayConfirmClick(const SWindow& window);

}  // namespace DialogParts
