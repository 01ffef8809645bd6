#include "Steam/StatsAndAchievements.h"

StatsAndAchievements* StatsAndAchievements::instance = nullptr;

StatsAndAchievements::StatsAndAchievements() = default;

StatsAndAchievements::~StatsAndAchievements() = default;

void StatsAndAchievements::StoreStats() {}

void StatsAndAchievements::QueryWorkshopItems(const uint64_t*, uint32_t) {}

void StatsAndAchievements::OnCardGameWon() {
  if (instance == nullptr) return;
}

void StatsAndAchievements::OnGoldChanged(int32_t) {
  if (instance == nullptr) return;
}
