// The game object's panel drawing, kept for its callers: the drawing itself is the controls'
// (Controls/SPanels).
#include "Controls/SPanels.h"
#include "Display/Display.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"

static_assert(SGame::kEdgeTop == SPanels::kEdgeTop && SGame::kEdgeLeft == SPanels::kEdgeLeft &&
                  SGame::kEdgeBottom == SPanels::kEdgeBottom && SGame::kEdgeRight == SPanels::kEdgeRight &&
                  SGame::kEdgeFill == SPanels::kEdgeFill,
              "one set of edge bits");

void SGame::DrawNinePatch(const SNinePatch* pieces, bool keyed, int32_t x, int32_t y, int32_t width,
                          int32_t height) {
  SPanels::DrawNinePatch(display.get(), pieces, keyed, x, y, width, height);
}

void SGame::DrawThreePatch(const SThreePatch* pieces, bool keyed, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
  SPanels::DrawThreePatch(display.get(), pieces, keyed, x, y, width, height);
}

void SGame::DrawFrameEdges(const SNinePatch* pieces, bool keyed, int32_t x, int32_t y, int32_t width,
                           int32_t height, int32_t mask, uint32_t fillColour) {
  SPanels::DrawFrameEdges(display.get(), pieces, keyed, x, y, width, height, mask, fillColour);
}

void SGame::DrawBorderSet(const SBorderSet* border, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t mask, uint32_t fillColour, bool fillWhole) {
  SPanels::DrawBorderSet(display.get(), border, x, y, width, height, mask, fillColour, fillWhole);
}

void SGame::ShowMessageBox(const char* text, int32_t mask, DialogText* body, SMessageBox* box) {
  SPanels::ShowMessageBox(SGameContext(this), text, mask, body, box);
}
