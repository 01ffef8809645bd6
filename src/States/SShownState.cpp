/*
 * Draws a state only while its flag is set; leaving clears it.
 */
#include "States/SShownState.h"

void SShownState::Draw() {
  if (shown != 0) SState::Draw();
}

void SShownState::Leave() {
  shown = 0;
  SState::Leave();
}
