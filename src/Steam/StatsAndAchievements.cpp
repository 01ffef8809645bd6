#include "Steam/StatsAndAchievements.h"

StatsAndAchievements* StatsAndAchievements::instance = nullptr;

StatsAndAchievements::StatsAndAchievements() = default;

StatsAndAchievements::~StatsAndAchievements() = default;

void StatsAndAchievements::StoreStats() {}

void StatsAndAchievements::QueryWorkshopItems(const uint64_t*, uint32_t) {}
