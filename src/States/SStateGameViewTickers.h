#pragma once

#include <cstdint>

#include "States/SStateGame.h"

// The passes that animate the view records, run by the update loop from the ticks each ticker owes.
namespace SStateGameViewTickers {

using Owed = int64_t[SStateGame::kTickerCount];

// Surfaces (G), lights (C or E) and light sources (D or F).
void RunLightPasses(SStateGame& state, const Owed& owed);
// Doors (I) and the drifting sky (J).
void RunDoorAndSkyPasses(SStateGame& state, const Owed& owed);
// Both of the above.
void RunViewAnimationPasses(SStateGame& state, const Owed& owed);

}  // namespace SStateGameViewTickers
