// The game clock, day and night, and the weather that follows it: cloud level, rain strength and its
// drift, thunder, the rain loop and the roof over the player.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "Core/Random.h"
#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSounds.h"
#include "States/SStateGame.h"

namespace {

constexpr uint32_t kClockMinutesPerDay = 1440;
constexpr uint16_t kSnowFlag = 0x800;
constexpr uint8_t kRandomWeather = 255;
constexpr uint8_t kClockPersonCategory = 4;
// The map objects a player stands in that keep a roof's shelter: doors and gates.
constexpr int32_t kShelterDoorKind = 20;
constexpr int32_t kShelterGateKind = 22;
constexpr uint16_t kRoofViewFlag = 1u << 3;
constexpr int32_t kHeavyRain = 500;
// A target that keeps landing on the strength (clamped at an end of the range) counts as reached.
constexpr int kTargetDraws = 16;

// The clock only grows: it stops at its largest value.
uint32_t AddMinutes(uint32_t clock, uint64_t minutes) {
  // The sum is taken in 64 bits so that an overflow shows before the cap: 4294967290 plus 10
  // minutes gives 4294967295, where a 32-bit sum would wrap to 4.
  const uint64_t sum = uint64_t(clock) + minutes;
  return sum > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(sum);
}

// Hours 0 and 12 both read as 12, and 13 reads as 1; the callers add am or pm from the 24-hour
// value.
uint32_t TwelveHour(uint32_t hour) {
  return hour % 12 == 0 ? 12 : hour % 12;
}

}  // namespace

// ---- Texts

void SStateGame::FormatDayAndTime(std::string& text) const {
  // Minute 0 is day 1, 12:00 am. At 2225 minutes the day is 2225 / 1440 + 1 = 2, the hour 37 % 24
  // = 13 and the minute 5, so the text is "Jour: 2, 1:05 pm".
  const uint32_t hour = gameMinutes / 60 % 24;
  String::Format(text, "Jour: %u, %u:%02u %s", gameMinutes / kClockMinutesPerDay + 1, TwelveHour(hour),
                 gameMinutes % 60, hour < 12 ? "am" : "pm");
}

void SStateGame::FormatTime(std::string& text) const {
  const uint32_t hour = gameMinutes / 60 % 24;
  String::Format(text, "%u:%02u %s", TwelveHour(hour), gameMinutes % 60, hour < 12 ? "am" : "pm");
}

// ---- Passing time

void SStateGame::AdvanceMinute() {
  // Kept from before the step, so that the last line can tell whether midnight was crossed.
  const uint32_t day = gameMinutes / kClockMinutesPerDay;
  gameMinutes = AddMinutes(gameMinutes, 1);
  if (game != nullptr) {
    SPlayer& player = SGameContext(game).Player();
    player.ApplyPoison();
    const int32_t illness = player.GetIllnessDamage();
    if (illness != 0) {
      // Damage equal to or above the remaining health sets it to exactly 0 instead of going below.
      if (illness < player.health)
        player.AddHealth(-illness, false);
      else
        player.SetHealth(0, false);
      ShowTimedDamage(illness);
    }
    player.WearBoots();
    player.TickEffects(1);
  }
  TickMonsterEffectsAround(1);
  OnClockMinute();
  UpdateWeather(false);
  if (gameMinutes / kClockMinutesPerDay != day) ClearAllEntryMarks();
}

void SStateGame::OnClockMinute() {
  // The release comes once ten game minutes have passed since jailStart. AdvanceHours and PassTime
  // do not call this method themselves, so after such a jump the release waits for the next
  // AdvanceMinute.
  if (jailFlag != 0 && int64_t(gameMinutes) >= int64_t(jailStart) + 10) {
    ReleaseFromJail();
  }
  // Everything below runs once an hour, on minute 0.
  if (gameMinutes % 60 != 0) return;
  const int32_t hour = GetHour();
  if (hour == 0) ClearAllEntryMarks();
  if (hour == 6 || hour == 8 || hour == 20 || hour == 22) {
    UpdateSky(true);
    InvalidateView();
  }
}

// Jumps the clock in one step instead of looping over AdvanceMinute: effects get the whole span in
// one tick and illness is multiplied by it, while ApplyPoison and WearBoots are not called.
void SStateGame::AdvanceHours(int32_t hours) {
  if (hours <= 0) return;
  const uint64_t minutes = uint64_t(hours) * 60;
  const uint32_t day = gameMinutes / kClockMinutesPerDay;
  // Must be read before the clock moves, since IsDay is asked again afterwards to find a change
  // between day and night.
  const bool wasDay = IsDay();
  gameMinutes = AddMinutes(gameMinutes, minutes);
  if (game != nullptr) {
    SPlayer& player = SGameContext(game).Player();
    player.TickEffects(uint32_t(minutes));
    const int64_t illness = player.GetIllnessDamage();
    if (illness != 0) {
      // An illness of 3 over 8 hours is 3 * 480 = 1440 damage; a player with 2000 health keeps
      // 560, one with 1440 or less drops to 0. The product is 64-bit because a long span could
      // overflow 32 bits.
      const int64_t damage = illness * int64_t(minutes);
      if (damage < player.health)
        player.AddHealth(-int32_t(damage), false);
      else
        player.SetHealth(0, false);
      ShowTimedDamage(int32_t(std::min<int64_t>(damage, std::numeric_limits<int32_t>::max())));
    }
  }
  TickMonsterEffectsAround(uint32_t(minutes));
  const bool newDay = gameMinutes / kClockMinutesPerDay != day;
  if (newDay) ClearAllEntryMarks();
  UpdateWeather(true);
  if (newDay || wasDay != IsDay()) {
    UpdateSky(true);
    InvalidateView();
  }
}

void SStateGame::PassTime(int32_t days, int32_t hours, int32_t minutes) {
  // Parts may be negative as long as the total is not: 1 day, 2 hours and 30 minutes make 1590. A
  // total of 0 leaves the clock alone but still rolls new weather and refreshes the sky. No
  // illness damage is dealt on this path.
  const int64_t total = int64_t(days) * kClockMinutesPerDay + int64_t(hours) * 60 + minutes;
  if (total < 0) return;
  const uint32_t day = gameMinutes / kClockMinutesPerDay;
  gameMinutes = AddMinutes(gameMinutes, uint64_t(total));
  const uint32_t ticks = uint32_t(std::min<int64_t>(total, std::numeric_limits<uint32_t>::max()));
  if (game != nullptr) SGameContext(game).Player().TickEffects(ticks);
  TickMonsterEffectsAround(ticks);
  if (gameMinutes / kClockMinutesPerDay != day) ClearAllEntryMarks();
  UpdateWeather(true);
  UpdateSky(true);
  InvalidateView();
}

void SStateGame::TickMonsterEffectsAround(uint32_t minutes) {
  // Without a cell at the origin there is no window to walk, and the loop below dereferences its
  // cells unchecked.
  if (GetCell(0, 0) == nullptr) return;
  // The area is up to 15 by 15 cells around the player, cut at the window's edges: with cellY at 3
  // the rows run from 0 to 10.
  const int32_t top = std::max(cellY - 7, 0), bottom = std::min(cellY + 7, windowSize - 1);
  const int32_t left = std::max(cellX - 7, 0), right = std::min(cellX + 7, windowSize - 1);
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      const SMapCell& cell = *GetCell(x, y);
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = Occupant(cell, slot);
        if (id == 0) continue;
        SDungeonMap* holder = GetMapAt(x, y);
        if (holder == nullptr) {
          // An occupant in a cell without a map is tolerated in a surface window and fatal in any
          // other.
          if (surfaceWindow == 0) FATAL_ERROR("States/SStateGameMap", 2140);
          continue;
        }
        // Monster ids fit in a byte, so an occupant of 256 or more is not looked up; the cast
        // would otherwise turn it into another monster's id.
        SMonster* monster = id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        if (monster == nullptr) continue;
        if (monster->type != nullptr && monster->type->category == kClockPersonCategory) continue;
        const SMapEntry* entry = monster->entryId != 0 ? holder->FindEntryById(monster->entryId) : nullptr;
        // A monster whose entry is found is ticked only once that entry is flagged released; one
        // without an entry is ticked as it is.
        if (entry != nullptr && (entry->flags & SMapEntry::kFlagReleased) == 0) continue;
        holder->TickMonsterEffects(monster->id, minutes);
      }
    }
  }
}

// ---- Sky and weather

void SStateGame::SetSkyName(const char* name, int32_t cloud) {
  skyName = name != nullptr ? name : "";
  cloudLevel = std::clamp(cloud, 0, 100);
  UpdateSky(true);
}

// Draws come from weatherDrawSource if it is set, then the state's own random, then the game's.
// With none of them each draw is 0. Results of weatherDrawSource are clamped to 0 to n - 1, so
// callers can rely on the range.
int32_t SStateGame::WeatherDraw(int32_t n) {
  if (weatherDrawSource) return std::clamp(weatherDrawSource(n), 0, std::max(n - 1, 0));
  Random* source = random != nullptr ? random : game != nullptr ? SGameContext(game).GetRandom() : nullptr;
  return source != nullptr ? source->Next(n) : 0;
}

int32_t SStateGame::DrawRainTarget(int32_t lowest) {
  for (int i = 0; i < kTargetDraws; ++i) {
    // The target lies from 100 below to 99 above the strength, within lowest and 999. At strength
    // 950 a draw of 180 gives 1030, cut to 999; at 350 with lowest 300 a draw of 20 gives 270,
    // raised to 300.
    const int32_t target = std::clamp(rainStrength + WeatherDraw(200) - 100, lowest, 999);
    if (target != rainStrength) return target;
  }
  return rainStrength;
}

void SStateGame::RollWeather(int32_t lowestTarget) {
  // A map with its own cloud level overrides the draw; kRandomWeather, or no map at all, leaves it
  // to chance.
  const bool weatherByte = map != nullptr && map->byteE != kRandomWeather;
  cloudLevel = weatherByte ? map->byteE : WeatherDraw(100);
  if (cloudLevel > 80) {
    // Rain starts between 11 * 25 = 275 and 40 * 25 = 1000, the latter cut to 999.
    rainStrength = std::min((WeatherDraw(30) + 11) * 25, 999);
    rainTarget = DrawRainTarget(lowestTarget);
    rainCountdown = WeatherDraw(60) + 60;
    rainDirection = rainStrength < rainTarget ? 1 : rainStrength > rainTarget ? -1 : 0;
  } else {
    // Strength and target are both 0 here, so when the countdown ends UpdateWeather finds the
    // target reached and may roll again.
    rainStrength = rainTarget = rainDirection = 0;
    rainCountdown = WeatherDraw(60) + 60;
  }
}

void SStateGame::UpdateWeather(bool newRoll) {
  // A jump in time replaces the weather at once, with no drift and no thunder check; the path
  // below expects one call per game minute.
  if (newRoll) {
    RollWeather(0);
    UpdateRain(rainStrength == 0);
    return;
  }
  // While the countdown runs the rain holds its strength, and thunder and the UpdateRain call are
  // skipped too.
  if (rainCountdown > 0) {
    --rainCountdown;
    return;
  }
  rainCountdown = 0;
  // A loaded direction that points away from the target would run off the range.
  const int32_t toward = rainStrength < rainTarget ? 1 : rainStrength > rainTarget ? -1 : 0;
  if (rainDirection != toward) rainDirection = toward;
  // One step per call: from 400 to a target of 460 takes 60 game minutes.
  rainStrength = std::clamp(rainStrength + rainDirection, 0, 999);
  if (rainStrength == rainTarget) {
    // At the target, half the draws roll entirely new weather. Otherwise rain drifts on to a new
    // target of at least 300, and dry weather waits for another countdown.
    if (WeatherDraw(4) < 2) {
      RollWeather(300);
    } else if (rainStrength > 0) {
      rainTarget = DrawRainTarget(300);
      rainDirection = rainStrength < rainTarget ? 1 : rainStrength > rainTarget ? -1 : 0;
      rainCountdown = WeatherDraw(60) + 60;
    } else {
      rainDirection = 0;
      rainCountdown = WeatherDraw(60) + 60;
    }
  }

  const bool surface = map != nullptr && map->IsSurfaceTile();
  // Thunder needs a surface map without the snow flag, rain of at least kHeavyRain, a gap of 10 in
  // tickTime / 1000 since the last one, and a draw of 85 to 99 out of 100.
  if (!surface) {
    thunderFlash = 0;
    UpdateSky(false);
  } else if ((map->flags & kSnowFlag) == 0 && rainStrength >= kHeavyRain &&
             int64_t(tickTime / 1000) - lastThunderSecond >= 10 && WeatherDraw(100) > 84) {
    // Draws of 51 to 99 make it far, which plays no sound here; 0 to 50 make it close.
    if (WeatherDraw(100) > 50) {
      farThunder = 1;
    } else {
      if (game != nullptr) SGameContext(game).Sounds().Play("bsnd_thunderclose", 10, false);
      farThunder = 0;
    }
    thunderFlash = 1;
    lastThunderSecond = int32_t(tickTime / 1000);
    UpdateSky(false);
  }
  UpdateRain(rainStrength == 0);
}

// ---- The rain loop and the roof

void SStateGame::UpdateRainSound() {
  const bool raining =
      map != nullptr && map->IsSurfaceTile() && (map->flags & kSnowFlag) == 0 && rainStrength > 0;
  if (!raining) {
    StopRainSound();
    return;
  }
  const uint8_t heavy = rainStrength >= kHeavyRain ? 1 : 0;
  // A loop that already fits the strength is left running, so it restarts only when the rain
  // crosses kHeavyRain.
  if (rainChannel >= 0 && rainHeavy == heavy) return;
  StopRainSound();
  if (game == nullptr) return;
  const int channel = SGameContext(game).Sounds().Play(heavy != 0 ? "bsnd_rainheavy" : "bsnd_rain", 10, true);
  // A failed start is stored as -1, so the next call tries again.
  rainChannel = channel >= 0 ? channel : -1;
  rainHeavy = heavy;
}

void SStateGame::StopRainSound() {
  if (rainChannel >= 0 && game != nullptr) {
    if (SSoundManager* sound = SGameContext(game).Sound()) sound->StopChannel(rainChannel);
  }
  rainChannel = -1;
}

void SStateGame::UpdateShelter() {
  // Cleared first, so that every path that finds no roof ends with 0.
  roofFlag = 0;
  if (map == nullptr || !map->IsSurfaceTile()) return;
  const SMapCellLayer* layer = GetLayerCell(cellX, cellY);
  if (layer != nullptr && layer->section1Object != SMapCellLayer::kNone) {
    if (SMapEntry::IsPresent(CellEntry(cellX, cellY, layer->section3Entry))) {
      roofFlag = 1;
    } else {
      // A roof taken away still shelters a player standing in a door or gate that is there.
      const SMapCell* cell = GetCell(cellX, cellY);
      const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
      const bool doorway =
          centre != nullptr && (centre->kind == kShelterDoorKind || centre->kind == kShelterGateKind);
      roofFlag = doorway && SMapEntry::IsPresent(CellEntry(cellX, cellY, cell->section3Entry)) ? 1 : 0;
    }
  }
  // The view keeps its own copy of the result in one bit; its other flags are preserved.
  if (roofFlag != 0)
    dungeonView.flags = uint16_t(dungeonView.flags | kRoofViewFlag);
  else
    dungeonView.flags = uint16_t(dungeonView.flags & ~kRoofViewFlag);
}
