#pragma once

#include <cstdint>
#include <string>

#include "States/SStateGame.h"

// The passes that animate the view records, run by the update loop from the ticks each ticker owes;
// each answers the letters of the tickers it ran.
namespace SStateGameViewTickers {

using Owed = int64_t[SStateGame::kTickerCount];

// Surfaces (G), lights (C or E) and light sources (D or F).
std::string RunLightPasses(SStateGame& state, const Owed& owed);
// Doors (I) and the drifting sky (J).
std::string RunDoorAndSkyPasses(SStateGame& state, const Owed& owed);
// Both of the above.
std::string RunViewAnimationPasses(SStateGame& state, const Owed& owed);

}  // namespace SStateGameViewTickers
