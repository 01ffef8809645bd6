#include <string>

#include "Core/String.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "States/SStateGame.h"

void SStateGame::QueueTalkToNpc(const char* npc) {
  pendingTalk = npc != nullptr ? npc : "";
}

void SStateGame::SetSkyName(const char* name, int32_t cloud) {
  skyName = name != nullptr ? name : "";
  cloudLevel = cloud;
  UpdateSky();
}

void SStateGame::UpdateSky() {
  ++skyUpdates;
  UpdateSky(false);
}

int32_t SStateGame::GetMapX() const {
  return map != nullptr ? WindowToMapX(cellX, cellY) : cellX;
}

int32_t SStateGame::GetMapY() const {
  return map != nullptr ? WindowToMapY(cellX, cellY) : cellY;
}

void SStateGame::FormatDayAndTime(std::string& text) const {
  const uint32_t hour = gameMinutes / 60 % 24;
  String::Format(text, "Jour: %u, %u:%02u %s", gameMinutes / 1440 + 1, hour % 12 == 0 ? 12 : hour % 12,
                 gameMinutes % 60, hour < 12 ? "am" : "pm");
}

void SStateGame::PassTime(int32_t days, int32_t hours, int32_t minutes) {
  const int64_t total = int64_t(days) * 1440 + int64_t(hours) * 60 + minutes;
  if (total > 0) gameMinutes += static_cast<uint32_t>(total);
  UpdateSky();
}

int32_t SStateGame::SetMonstersAggressive(int32_t, bool) {
  return 0;
}
