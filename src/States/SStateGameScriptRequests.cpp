/*
 * Gives the party's cell in map coordinates, or the plain window cell while no map is set, and
 * forwards the sky update with false.
 */
#include <string>

#include "Core/String.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "States/SStateGame.h"

void SStateGame::UpdateSky() {
  UpdateSky(false);
}

int32_t SStateGame::GetMapX() const {
  return map != nullptr ? WindowToMapX(cellX, cellY) : cellX;
}

int32_t SStateGame::GetMapY() const {
  return map != nullptr ? WindowToMapY(cellX, cellY) : cellY;
}
