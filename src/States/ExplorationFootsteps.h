#pragma once

#include <cstdint>

class SStateGame;

// The footstep of the player's cell: level 10, or 6 for the quiet second one of a dungeon step.
void PlayFootstep(SStateGame& state, bool quiet);
