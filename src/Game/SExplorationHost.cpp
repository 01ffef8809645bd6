/*
 * Holds the parts of the exploration host that need no running exploration state. WriteBlock and
 * ReadBlock carry the save block through an archive field by field, and IsValidBlock and JailFault
 * then judge what was read. Other static helpers work out sizes and turn script words and table
 * indexes into numbers. The remaining virtual methods are the base's answers, which record nothing
 * and report that there is nothing to show.
 */
#include "Game/SExplorationHost.h"

#include <algorithm>
#include <cstdlib>

#include "Core/Preferences.h"
#include "Core/SArchive.h"
#include "Core/String.h"
#include "Game/SDungeonMap.h"

// The order of these calls is the save format, so a field added or moved here needs the same
// change in ReadBlock, with a version gate there for older saves. All fields are written, whatever
// their values.
void SExplorationHost::WriteBlock(SArchive& archive, SaveBlock& block) {
  archive.SerializeTag(kSaveTag);
  archive.SerializeInt(block.facing);
  archive.SerializeInt(block.cellX);
  archive.SerializeInt(block.cellY);
  archive.SerializeInt(block.previousCellX);
  archive.SerializeInt(block.previousCellY);
  archive.SerializeInt(block.drawDistance);
  archive.SerializeInt(block.lastStepDirection);
  archive.SerializeUInt(block.gameMinutes);
  archive.SerializeInt(block.cloudLevel);
  archive.SerializeString(block.skyName);
  archive.SerializeInt(block.rainStrength);
  archive.SerializeInt(block.rainTarget);
  archive.SerializeInt(block.rainCountdown);
  archive.SerializeInt(block.rainDirection);
  archive.SerializeInt(block.playMode);
  archive.SerializeInt(block.jailFlag);
  archive.SerializeInt(block.jailStart);
  archive.SerializeString(block.jailMapName);
}

void SExplorationHost::ReadBlock(SArchive& archive, int version, SaveBlock& block) {
  archive.SerializeTag(kSaveTag);
  // Kept as written for the save check to judge; the load turns it to a quarter.
  archive.SerializeInt(block.facing);
  archive.SerializeInt(block.cellX);
  archive.SerializeInt(block.cellY);
  archive.SerializeInt(block.previousCellX);
  archive.SerializeInt(block.previousCellY);
  // Saves before version 126 hold no draw distance, so the block gets 7 even if it was used
  // before.
  block.drawDistance = 7;
  if (version >= 126) archive.SerializeInt(block.drawDistance);
  archive.SerializeInt(block.lastStepDirection);
  archive.SerializeUInt(block.gameMinutes);
  archive.SerializeInt(block.cloudLevel);
  archive.SerializeString(block.skyName);
  archive.SerializeInt(block.rainStrength);
  // Older saves have no bytes for these three; reading them anyway would shift every field that
  // follows. The block then keeps the values it came with, 0 in a fresh one.
  if (version >= 99) {
    archive.SerializeInt(block.rainTarget);
    archive.SerializeInt(block.rainCountdown);
    archive.SerializeInt(block.rainDirection);
  }
  // The stored value is read only to move past it, so that the jail fields line up.
  archive.SerializeInt(block.playMode);
  block.playMode = 1;
  archive.SerializeInt(block.jailFlag);
  archive.SerializeInt(block.jailStart);
  archive.SerializeString(block.jailMapName);
}

bool SExplorationHost::IsValidBlock(const SaveBlock& block) {
  auto within = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
  // The cloud level is a map's weather byte or a roll up to 100; a dry spell waits 65,535 minutes.
  return within(block.lastStepDirection, 0, 3) && within(block.cloudLevel, 0, 255) &&
         within(block.rainStrength, 0, 999) && within(block.rainTarget, 0, 999) &&
         within(block.rainCountdown, 0, 65535) && within(block.rainDirection, -1, 1) &&
         within(block.jailFlag, 0, 1);
}

std::string SExplorationHost::JailFault(const SaveBlock& block) {
  if (block.jailFlag == 0) return "";
  // Going to jail names the prison, whose exit the release leads to, and starts the sentence on the
  // clock, which only goes forward.
  if (block.jailMapName.empty()) return "the jail flag is set without a jail map";
  // Compared as unsigned, so a negative start turns into a huge minute: -1 becomes 4,294,967,295
  // and is reported as later than the clock. A start equal to the clock is accepted.
  if (uint32_t(block.jailStart) > block.gameMinutes)
    return "the jail sentence began at minute " + std::to_string(uint32_t(block.jailStart)) +
           ", after the save's clock at " + std::to_string(block.gameMinutes);
  return "";
}

int32_t SExplorationHost::WindowEdge(int32_t drawDistance) {
  // The distance counts on both sides of the tile, so 7, when within the limits, adds 14 cells.
  // Clamping keeps an odd value from a save or setting from giving a window of another size.
  return 2 * std::clamp(drawDistance, Preferences::kLeastDrawDistance, Preferences::kLargestDrawDistance) +
         SDungeonMap::kSurfaceSize;
}

int32_t SExplorationHost::MessageWidth(int32_t width, int32_t layoutCode) {
  // Multiplies before dividing, since 4 / 5 alone would be 0 in whole numbers. A width of 1000
  // gives 800 here, 750 for the next pair and 666 otherwise.
  if (layoutCode == 27 || layoutCode == 29) return 4 * width / 5;
  if (layoutCode == 28 || layoutCode == 30) return 3 * width / 4;
  return 2 * width / 3;
}

int32_t SExplorationHost::GetProximityVolume(int32_t x, int32_t y) const {
  // Widened to 64 bits so that far apart coordinates cannot overflow. Three cells across and four
  // down give 10 - 7 = 3; from nine steps on the result stays at 1, never silent.
  const int64_t distance =
      std::llabs(static_cast<int64_t>(x) - cellX) + std::llabs(static_cast<int64_t>(y) - cellY);
  return static_cast<int32_t>(std::clamp<int64_t>(10 - distance, 1, 10));
}

void SExplorationHost::PlaceMonster(SMonster&, SDungeonMap&, int32_t, int32_t) {}

void SExplorationHost::PlaceItemList(SItemList&, SDungeonMap&, int32_t, int32_t) {}

uint16_t SExplorationHost::NextMonsterDisplaySlot() {
  return 0;
}

void SExplorationHost::MarkMonsterSprite(uint16_t, uint8_t, int32_t, const char*) {}
ViewMonster* SExplorationHost::GetMonsterDisplay(uint16_t) {
  return nullptr;
}
uint16_t* SExplorationHost::GetPictureFlags(uint32_t& count) {
  // Set along with the null result, so that a caller looping up to the count does not touch the
  // pointer.
  count = 0;
  return nullptr;
}
int32_t SExplorationHost::ParseDirection(const char* word) {
  if (word == nullptr) return 0;
  // Only the first letter counts. The results are quarter turns as in trapCorners, 0 north to 3
  // east, so an empty or unknown word reads as north.
  switch (word[0]) {
    case 'E':
    case 'e':
      return 3;
    case 'S':
    case 's':
      return 2;
    case 'W':
    case 'w':
      return 1;
    default:
      return 0;
  }
}

int64_t SExplorationHost::GetAmount(int index) {
  // Each step: the first amount, the last and the stride.
  struct Step {
    int64_t first, last, stride;
  };
  // The rows of all steps add up to kAmountCount, 228, which has to follow any change here. Each
  // last amount must lie a whole number of strides from its first, or the row count comes out
  // short.
  static constexpr Step kSteps[] = {
      {0, 20, 1},
      {25, 100, 25},
      {150, 500, 50},
      {600, 2000, 100},
      {2500, 5000, 500},
      {6000, 10000, 1000},
      {15000, 100000, 5000},
      {110000, 200000, 10000},
      {250000, 1000000, 50000},
      {1100000, 2000000, 100000},
      {2500000, 10000000, 500000},
      {11000000, 100000000, 1000000},
      {200000000, 1000000000, 100000000},
  };
  if (index < 0) return 0;
  for (const Step& step : kSteps) {
    const int64_t rows = (step.last - step.first) / step.stride + 1;
    // The index is counted down step by step: 30 less 21 rows is 9, less 4 is 5, and row 5 of the
    // third step is 150 + 5 * 50 = 400.
    if (index < rows) return step.first + index * step.stride;
    index -= static_cast<int>(rows);
  }
  return 0;
}

// ---- Script requests.
int32_t SExplorationHost::ParseMoveMode(const char* word) {
  if (word == nullptr) return 0;
  // The position in this list plus one is the mode's code, so the order is fixed, and kSpaced must
  // run parallel to it: "ladder up" matches at 4 and gives 5.
  static const char* const kModes[] = {"teleport", "hole",      "fall",   "ladderdown",
                                       "ladderup", "stairdown", "stairup"};
  static const char* const kSpaced[] = {"", "", "", "ladder down", "ladder up", "stair down", "stair up"};
  for (int32_t i = 0; i < 7; ++i) {
    // An empty kSpaced entry means the mode has no spaced spelling; testing its first character
    // keeps an empty word from matching it as a teleport.
    if (String::StrCmpNoCase(word, kModes[i]) == 0 ||
        (kSpaced[i][0] != 0 && String::StrCmpNoCase(word, kSpaced[i]) == 0))
      return i + 1;
  }
  return 0;
}
