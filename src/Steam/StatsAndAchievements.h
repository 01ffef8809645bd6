#pragma once

#include <cstdint>

// The Steam stats and achievements; exists only when the Steam client initialised.
class StatsAndAchievements {
 public:
  // The single instance, or null without Steam.
  static StatsAndAchievements* instance;

  StatsAndAchievements();
  ~StatsAndAchievements();

  // The testing places of a won card game and of gold added; nothing while the pointer is null.
  static void OnCardGameWon();
  static void OnGoldChanged(int32_t gold);

  // Stores the stats when they are ready and changed; called before every save file is written.
  void StoreStats();
  // Asks for the details of the given published-file ids.
  void QueryWorkshopItems(const uint64_t* ids, uint32_t count);
};
