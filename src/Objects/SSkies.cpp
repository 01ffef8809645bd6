/*
 * Picks the sky preset for the outdoor view, by hour and cloud level or by name, and copies it
 * into the caller's Choice. Both ways end in Apply, which looks the picture up in the media store
 * and so needs a game. ResolveImageIndexes makes the same check for all presets at once.
 */
#include "Objects/SSkies.h"

#include <cstdlib>
#include <string>

#include "Daxo/Memory/FatalError.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"

namespace {

// " in <source>", or nothing for a sky made otherwise.
std::string SkyInSource(const SSky& sky) {
  return sky.source.empty() ? std::string() : " in " + sky.source;
}

}  // namespace

uint8_t SSkies::PeriodOfHour(int32_t hour) {
  if (hour >= 8 && hour <= 19) return SSky::kDay;
  if (hour == 6 || hour == 7 || hour == 20 || hour == 21) return SSky::kDawnOrDusk;
  // Hours 22 to 5 end here, as does any number outside the day: callers get no wrapping, so 32 is
  // night and not 8.
  return SSky::kNight;
}

void SSkies::Apply(const SSky& sky, Choice& choice) const {
  const SMediaStore& store = SGameContext::Media(*game);
  const SMediaObject* picture = store.FindImage(sky.name);
  if (picture == nullptr)
    FATAL_ERROR_DETAIL("Objects/SSkies", 112, "Sky \"%s\"%s names a picture the worlds lack",
                       sky.name ? sky.name : "", SkyInSource(sky).c_str());
  choice.drifting = sky.drifting != 0 ? 1 : 0;
  choice.colour = sky.colour;
  choice.light = sky.light;
  choice.pictureIndex = picture->tableIndex;
  SMediaObject* second = store.FindImage(sky.secondPicture);
  // The second picture is optional: when the store finds none, the choice is already complete.
  if (second == nullptr) return;
  second->Load();
  SMediaStore& slots = SGameContext(game).Media();
  // The loaded bitmap goes into the raw header slot of the same table index; an index past the
  // slots is skipped.
  if (second->tableIndex < slots.rawHeaders.size()) slots.rawHeaders[second->tableIndex] = second->rawBitmap;
}

void SSkies::SelectForHour(int32_t hour, int32_t cloudLevel, Choice& choice) const {
  const uint8_t period = PeriodOfHour(hour);
  // This is also a limit: a preset 1000 or more levels away is never taken.
  int32_t best = 1000;
  for (const SSky* sky : records) {
    if (sky->period != period) continue;
    const int32_t distance = std::abs(cloudLevel - int32_t(sky->cloudLevel));
    // For cloud level 50 and presets at 20, 60 and 40 the distances are 30, 10 and 10: the first
    // two are applied in turn and the third is skipped.
    if (distance >= best) continue;
    Apply(*sky, choice);
    best = distance;
  }
}

bool SSkies::SelectByName(const char* name, Choice& choice) const {
  const SSky* sky = records.FindItemByName(name);
  if (sky == nullptr) return false;
  Apply(*sky, choice);
  return true;
}

void SSkies::ResolveImageIndexes() const {
  // Without a game there is no media store to check against. No index is kept here; Apply looks it
  // up for each choice.
  if (game == nullptr) return;
  const SMediaStore& store = SGameContext::Media(*game);
  for (const SSky* sky : records) {
    if (store.FindImage(sky->name) == nullptr)
      FATAL_ERROR_DETAIL("Objects/SSkies", 112, "Sky \"%s\"%s names a picture the worlds lack",
                         sky->name ? sky->name : "", SkyInSource(*sky).c_str());
  }
}
