#include "Controls/SFrameCtrl.h"

#include "Game/SGame.h"

void SFrameCtrl::Draw() {
  const int32_t mask = edgeMask | (fill != 0 ? SGame::kEdgeFill : 0);
  if (borderSet != nullptr)
    game->DrawBorderSet(borderSet, x, y, width, height, mask, fillColour, fillWhole != 0);
  else
    game->DrawFrameEdges(ninePatch, keyed != 0, x, y, width, height, mask, fillColour);
}
