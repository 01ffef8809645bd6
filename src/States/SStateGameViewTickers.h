#pragma once

#include <cstdint>

#include "States/SStateGame.h"

// The passes that animate the view records, run by the update loop from the ticks each ticker owes:
// the idle frames before the monsters move, the rest after them and before the event queue.
namespace SStateGameViewTickers {

using Owed = int64_t[SStateGame::kTickerCount];

void RunIdleFramePass(SStateGame& state, const Owed& owed);
void RunViewAnimationPasses(SStateGame& state, const Owed& owed);

}  // namespace SStateGameViewTickers
