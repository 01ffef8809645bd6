/*
 * Builds frames and panels from picture pieces: corner pieces set the column widths and row
 * heights, and the edges and centre are tiled into what remains. DrawFrameEdges and DrawBorderSet
 * share DrawEdges, which works out the positions, while each hands in its own way to draw a piece.
 * The drawing routines return at once without a set or a display. ShowMessageBox does not draw; it
 * fills a dialog text and lets the box lay itself out around it.
 */
#include "Controls/SPanels.h"

#include "Controls/DialogText.h"
#include "Controls/SMessageBox.h"
#include "Daxo/Graphics/Image.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"

namespace {

// The eight frame pieces in border-set order; nine-patches keep their centre between top and bottom.
enum Piece {
  // The values index the pieces of a border set and the slot table below, so the order must not
  // change.
  kPanelsTopLeft,
  kLeft,
  kPanelsBottomLeft,
  kTop,
  kBottom,
  kPanelsTopRight,
  kRight,
  kPanelsBottomRight
};
// Nine-patch slots run down the columns, and slot 4 is the centre. From kBottom on, the slots are
// therefore one higher: kBottom is 4 here and slot 5 there.
constexpr int kNinePatchSlot[8] = {0, 1, 2, 3, 5, 6, 7, 8};

// Column widths from the top corners, row heights from the left corners.
struct FrameMetrics {
  int32_t left;
  int32_t right;
  int32_t top;
  int32_t bottom;
};

// The edges of `mask` with their corners, each corner once. `corner` (piece, x, y) draws a piece at
// its own size, `tile` (piece, x, y, width, height) tiles one over an area.
template <class Corner, class Tile>
void DrawEdges(const FrameMetrics& m, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mask, Corner corner,
               Tile tile) {
  // A width of 200 with corners of 20 and 30 leaves 150 for the tiled edge.
  const int32_t innerWidth = w - m.left - m.right;
  const int32_t innerHeight = h - m.top - m.bottom;
  const bool top = (mask & SPanels::kEdgeTop) != 0;
  const bool bottom = (mask & SPanels::kEdgeBottom) != 0;
  if (top) {
    corner(kPanelsTopLeft, x, y);
    tile(kTop, x + m.left, y, innerWidth, m.top);
    corner(kPanelsTopRight, x + w - m.right, y);
  }
  if (bottom) {
    corner(kPanelsBottomLeft, x, y + h - m.bottom);
    tile(kBottom, x + m.left, y + h - m.bottom, innerWidth, m.bottom);
    corner(kPanelsBottomRight, x + w - m.right, y + h - m.bottom);
  }
  // The side edges add just the corners that the top and bottom edges have not drawn. For top and
  // left together, the top draws both upper corners and the left adds only the lower left one;
  // drawing a corner twice would show in pieces that blend.
  if (mask & SPanels::kEdgeLeft) {
    if (!top) corner(kPanelsTopLeft, x, y);
    tile(kLeft, x, y + m.top, m.left, innerHeight);
    if (!bottom) corner(kPanelsBottomLeft, x, y + h - m.bottom);
  }
  if (mask & SPanels::kEdgeRight) {
    if (!top) corner(kPanelsTopRight, x + w - m.right, y);
    tile(kRight, x + w - m.right, y + m.top, m.right, innerHeight);
    if (!bottom) corner(kPanelsBottomRight, x + w - m.right, y + h - m.bottom);
  }
}

// Pictures of the media store, drawn opaque or colour-keyed. A missing piece is reported by the
// drawing call.
struct PictureDrawer {
  Display& display;
  bool keyed;

  void AtOwnSize(const SMediaObject* picture, int32_t x, int32_t y) const {
    if (keyed)
      display.DrawKeyed(picture, x, y);
    else
      display.Draw(picture, x, y);
  }
  void Tiled(const SMediaObject* picture, int32_t x, int32_t y, int32_t w, int32_t h) const {
    if (keyed)
      display.DrawTiledKeyed(picture, x, y, w, h);
    else
      display.DrawTiled(picture, x, y, w, h);
  }
};

int32_t WidthOf(const SMediaObject* picture) {
  // A missing piece counts as 0 wide, so the tiled part reaches to the border.
  return picture != nullptr ? picture->GetWidth() : 0;
}
int32_t HeightOf(const SMediaObject* picture) {
  return picture != nullptr ? picture->GetHeight() : 0;
}
int32_t WidthOf(const Daxo::Image* image) {
  // Border sets hold engine images instead of media objects; the overloads let both kinds of set
  // fill FrameMetrics alike.
  return image != nullptr ? image->width : 0;
}
int32_t HeightOf(const Daxo::Image* image) {
  return image != nullptr ? image->height : 0;
}

}  // namespace

void SPanels::DrawNinePatch(Display* display, const SNinePatch* set, bool keyed, int32_t x, int32_t y,
                            int32_t w, int32_t h) {
  if (set == nullptr || display == nullptr) return;
  // Slots 0 to 2 are the left column from top to bottom, 3 to 5 the middle and 6 to 8 the right.
  SMediaObject* const* p = set->pieces;
  // Four sizes serve the whole frame: the lower right corner is placed by the upper right one's
  // width and the lower left one's height, so corners in a column need equal widths and those in a
  // row equal heights.
  const int32_t left = WidthOf(p[0]);
  const int32_t right = WidthOf(p[6]);
  const int32_t top = HeightOf(p[0]);
  const int32_t bottom = HeightOf(p[2]);
  const int32_t innerWidth = w - left - right;
  const int32_t innerHeight = h - top - bottom;
  const PictureDrawer draw{*display, keyed};
  draw.AtOwnSize(p[0], x, y);
  draw.Tiled(p[3], x + left, y, innerWidth, top);
  draw.AtOwnSize(p[6], x + w - right, y);
  draw.Tiled(p[1], x, y + top, left, innerHeight);
  draw.Tiled(p[4], x + left, y + top, innerWidth, innerHeight);
  draw.Tiled(p[7], x + w - right, y + top, right, innerHeight);
  draw.AtOwnSize(p[2], x, y + h - bottom);
  draw.Tiled(p[5], x + left, y + h - bottom, innerWidth, bottom);
  draw.AtOwnSize(p[8], x + w - right, y + h - bottom);
}

void SPanels::DrawThreePatch(Display* display, const SThreePatch* set, bool keyed, int32_t x, int32_t y,
                             int32_t w, int32_t h) {
  if (set == nullptr || display == nullptr) return;
  SMediaObject* const* p = set->pieces;
  const int32_t left = WidthOf(p[0]);
  const int32_t right = WidthOf(p[2]);
  const PictureDrawer draw{*display, keyed};
  draw.AtOwnSize(p[0], x, y);
  // Only the middle piece is tiled to the height h; the ends keep their own height, so h should be
  // that of the end pieces. A width of 185 with ends of 20 leaves 145 for the middle.
  draw.Tiled(p[1], x + left, y, w - left - right, h);
  draw.AtOwnSize(p[2], x + w - right, y);
}

void SPanels::DrawFrameEdges(Display* display, const SNinePatch* set, bool keyed, int32_t x, int32_t y,
                             int32_t w, int32_t h, int32_t mask, uint32_t fillColour) {
  if (set == nullptr || display == nullptr) return;
  SMediaObject* const* p = set->pieces;
  // The values must follow the field order: left, right, top, bottom.
  const FrameMetrics m{WidthOf(p[0]), WidthOf(p[6]), HeightOf(p[0]), HeightOf(p[2])};
  // Filled before the edges, so the frame pieces lie on top of the colour.
  if (mask & kEdgeFill)
    display->FillRect(fillColour, x + m.left, y + m.top, w - m.left - m.right, h - m.top - m.bottom);
  const PictureDrawer draw{*display, keyed};
  DrawEdges(
      m, x, y, w, h, mask,
      [&](Piece piece, int32_t px, int32_t py) { draw.AtOwnSize(p[kNinePatchSlot[piece]], px, py); },
      [&](Piece piece, int32_t px, int32_t py, int32_t pw, int32_t ph) {
        // DrawEdges speaks in Piece values, and the table turns them into nine-patch slots. Both
        // lambdas are used only during the call, so capturing locals by reference holds.
        draw.Tiled(p[kNinePatchSlot[piece]], px, py, pw, ph);
      });
}

void SPanels::DrawBorderSet(Display* display, const SBorderSet* border, int32_t x, int32_t y, int32_t w,
                            int32_t h, int32_t mask, uint32_t fillColour, bool fillWhole) {
  if (border == nullptr || display == nullptr) return;
  const Daxo::Image* const* p = border->pieces;
  // Border sets are indexed by Piece directly, without the slot table.
  const FrameMetrics m{WidthOf(p[kPanelsTopLeft]), WidthOf(p[kPanelsTopRight]), HeightOf(p[kPanelsTopLeft]),
                       HeightOf(p[kPanelsBottomLeft])};
  if (mask & kEdgeFill) {
    // Filling the whole rectangle also puts the colour under the frame, where it shows wherever a
    // piece is left out.
    if (fillWhole)
      display->FillRect(fillColour, x, y, w, h);
    else
      display->FillRect(fillColour, x + m.left, y + m.top, w - m.left - m.right, h - m.top - m.bottom);
  }
  // Eight-piece sets may leave pieces out; a missing image draws nothing.
  DrawEdges(
      m, x, y, w, h, mask,
      [&](Piece piece, int32_t px, int32_t py) {
        if (p[piece] != nullptr) display->DrawImage(px, py, p[piece], false);
      },
      [&](Piece piece, int32_t px, int32_t py, int32_t pw, int32_t ph) {
        if (p[piece] != nullptr) display->DrawImageTiled(px, py, p[piece], pw, ph, 0, 0);
      });
}

// Needs a body and a box, and the box must already be attached or it finds no buttons. The body is
// filled before Show because the box measures it, and Show then replaces the body's width and
// height.
void SPanels::ShowMessageBox(const SGameContext& game, const char* text, int32_t mask, DialogText* body,
                             SMessageBox* box) {
  constexpr uint32_t kTop = 0xff151c34;
  constexpr uint32_t kBottom = 0xff94d6e7;
  const SExplorationHost* exploration = game.Exploration();
  // The same width that SMessageBox::Show passes to MeasureLines, so text and box agree on where
  // lines wrap.
  body->width = exploration != nullptr
                    ? exploration->GetMessageWidth()
                    : SExplorationHost::MessageWidth(game.LogicalWidth(), game.ScreenLayoutCode());
  const SNinePatch& scrollFrame = game.Pictures().scrollFrame;
  body->Attach(box);
  // A body can be used again; without this the new text would join the old.
  body->Clear();
  body->AddText(text, 1, false);
  body->Setup(kTop, kTop, 0xff2e3d6e, kBottom, scrollFrame.pieces[4], true);
  body->bulletWidth = 0;
  box->Show(body, mask, true);
  // Sized by the box now: the rows follow its height.
  body->Setup(kTop, kTop, 0xff455ca5, kBottom, scrollFrame.pieces[4], true);
  body->bulletWidth = 0;
  // Comes last, once size, position and colours are final.
  body->Start();
}
