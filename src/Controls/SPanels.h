#pragma once

#include <cstdint>

class DialogText;
class Display;
class SGameContext;
class SMessageBox;
struct SBorderSet;
struct SNinePatch;
struct SThreePatch;

// Frames, panels and message boxes drawn from the control pictures; nothing without a display.
class SPanels {
 public:
  // Edge mask bits of the frame routines.
  static constexpr int32_t kEdgeTop = 1;
  static constexpr int32_t kEdgeLeft = 2;
  static constexpr int32_t kEdgeBottom = 4;
  static constexpr int32_t kEdgeRight = 8;
  static constexpr int32_t kEdgeFill = 0x80;
  static constexpr int32_t kAllEdges = kEdgeTop | kEdgeLeft | kEdgeBottom | kEdgeRight;

  // Corners at their own size, the edges and the centre tiled between them; `keyed` draws the pieces
  // colour-keyed.
  static void DrawNinePatch(Display* display, const SNinePatch* pieces, bool keyed, int32_t x, int32_t y,
                            int32_t width, int32_t height);
  // The left and right piece at the ends, the middle tiled between them.
  static void DrawThreePatch(Display* display, const SThreePatch* pieces, bool keyed, int32_t x, int32_t y,
                             int32_t width, int32_t height);
  // The edges of the mask with their corners, each corner once; with kEdgeFill the inside is filled
  // first. The centre piece is never drawn.
  static void DrawFrameEdges(Display* display, const SNinePatch* pieces, bool keyed, int32_t x, int32_t y,
                             int32_t width, int32_t height, int32_t mask, uint32_t fillColour);
  // The same from the first eight images of a border set; `fillWhole` fills the whole rectangle
  // instead of the inside.
  static void DrawBorderSet(Display* display, const SBorderSet* border, int32_t x, int32_t y, int32_t width,
                            int32_t height, int32_t mask, uint32_t fillColour, bool fillWhole);
  // Fills the body with the text and shows the box centred on the screen with the buttons of the
  // mask; the caller then makes the box its modal child and itself the box's parent.
  static void ShowMessageBox(const SGameContext& game, const char* text, int32_t mask, DialogText* body,
                             SMessageBox* box);
};
