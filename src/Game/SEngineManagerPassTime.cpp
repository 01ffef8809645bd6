// The game clock passed on to a time of day.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"

// Advances the exploration clock to the next moment that matches a time given as text, such as
// "7pm"; without a host, or with a time it cannot use, nothing happens.
void SEngineManager::PassTimeTo(const char* time) {
  if (time == nullptr || std::strlen(time) < 3) return;
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  if (exploration == nullptr) return;
  int64_t n = std::strtol(time, nullptr, 10);
  if (n < 0) return;
  if (n < 100) n *= 100;
  if (n >= 1300) return;
  const size_t length = std::strlen(time);
  const bool morning = (time[length - 2] == 'a' || time[length - 2] == 'A') &&
                       (time[length - 1] == 'm' || time[length - 1] == 'M');
  if (morning) {
    if (n >= 1200) n -= 1200;  // 12am is midnight
  } else if (n < 1200) {
    n += 1200;  // 12pm stays noon
  }
  // Turns hhmm into minutes of the day: 930pm is 2130 here, and 2130 - 21 * 40 = 1290.
  const int64_t target = n - (n / 100) * 40;
  const int64_t now = exploration->gameMinutes % 1440;
  // A time already past today is reached tomorrow: from 1320 to 1290 takes 1440 - 30 = 1410
  // minutes.
  const int64_t minutes = now < target ? target - now : now == target ? 0 : 1440 - (now - target);
  exploration->PassTime(0, int32_t(minutes / 60), int32_t(minutes % 60));
}
