/*
 * Draws a frame by passing its rectangle, colour and edge mask to SPanels, with the fill flag
 * folded into the mask as another bit.
 */
#include "Controls/SFrameCtrl.h"

#include "Controls/SPanels.h"
#include "Game/SGameContext.h"

void SFrameCtrl::Draw() {
  const int32_t mask = edgeMask | (fill != 0 ? SPanels::kEdgeFill : 0);
  if (borderSet != nullptr)
    SPanels::DrawBorderSet(Context().GetDisplay(), borderSet, x, y, width, height, mask, fillColour,
                           fillWhole != 0);
  else
    SPanels::DrawFrameEdges(Context().GetDisplay(), ninePatch, keyed != 0, x, y, width, height, mask,
                            fillColour);
}
