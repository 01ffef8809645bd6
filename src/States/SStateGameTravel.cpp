// Leaving a map: moves to map objects and stored positions, the transitions that lead to them, and jail.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SPlayer.h"
#include "Game/SWorldList.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SAttributes.h"
#include "Objects/SItemTypes.h"
#include "Objects/SSkills.h"
#include "Objects/SSounds.h"
#include "States/SStateGame.h"

namespace {

// Compared with a strict "greater than", so exactly 60 minutes is not yet a long absence.
constexpr int32_t kLongAbsenceMinutes = 60;
constexpr int32_t kTravelBootsSlot = 11;
constexpr int32_t kTeleportTicks = 20;

// Row 0 serves modes outside 1 to 7, so the row number has to match the move mode.
struct TransitionRow {
  int32_t ticks;
  const char* sound;      // null: none
  const char* bareSound;  // without footwear; null: the same
};
// By move mode 1..7; the fall's sound depends on the player's sex.
constexpr TransitionRow kTransitions[8] = {
    {0, nullptr, nullptr},
    {kTeleportTicks, nullptr, nullptr},
    {40, nullptr, nullptr},
    {40, nullptr, nullptr},
    {100, "bsnd_ladderdown", nullptr},
    {100, "bsnd_ladderup", nullptr},
    {80, "bsnd_stairdown", "bsnd_stairdownbare"},
    {80, "bsnd_stairup", "bsnd_stairupbare"},
};

// Absent means an entry that exists and is switched off.
SMapEntry* PresentEntry(SDungeonMap* source, uint8_t id) {
  if (id == 0 || source == nullptr) return nullptr;
  SMapEntry* entry = source->FindEntryById(id);
  // Both an unknown id and an entry without kFlagReleased give null, so the caller gets an entry
  // only when that flag is set.
  return entry != nullptr && (entry->flags & SMapEntry::kFlagReleased) != 0 ? entry : nullptr;
}

}  // namespace

// Turns the player as the object in the arrival cell asks, if it is of kind 25 or 39. It reads the
// cell at cellX and cellY, so the window has to be loaded and the position set before the call.
void SStateGame::FaceArrivalDirection() {
  const SMapCell* cell = GetCell(cellX, cellY);
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  if (centre == nullptr || (centre->kind != 25 && centre->kind != 39)) return;
  // Only the four directions turn; the other values leave the facing as it was.
  const int32_t d = cell->section3Extra & 7;
  // Directions run clockwise from 1 while facing runs the other way: 1 gives 0, 2 gives 270, 3
  // gives 180 and 4 gives 90. The remainder turns the 360 of direction 1 into 0.
  if (d >= 1 && d <= 4) facing = (5 - d) * 90 % 360;
}

void SStateGame::EndParalysis() {
  if (game == nullptr) return;
  SPlayer& player = SGameContext(game).Player();
  // Leaves early so that the message is shown only to a player who really was paralysed.
  if (player.effects[SPlayer::kCategoryParalysis].empty()) return;
  QueueMessage("You can move again.", 1, nullptr);
  player.RemoveTimedEffectsOfType(28);
  UpdateHandSprites();
}

// A mode other than 0 only queues the travel; mode 0 makes the move at once. TickTransition calls
// back with 0 when the countdown has run out, which keeps the move from being queued again.
void SStateGame::MoveToMapObject(const char* target, int mode) {
  if (target == nullptr) return;
  if (mode != 0) {
    QueueTravel(target, mode);
    return;
  }
  if (game == nullptr) return;
  const SGameContext context(game);
  SDungeonWorld* destinationWorld = IsCurrentWorldId(target) ? context.CurrentWorld() : nullptr;
  // The list of worlds is searched only if the target does not belong to the current world, or if
  // there is no current world.
  if (destinationWorld == nullptr) destinationWorld = context.Worlds().FindWorld(target);
  if (destinationWorld == nullptr) {
    QueueMessage("This world doesn't exist.", 1, nullptr);
    return;
  }
  SDungeonMap* destination = nullptr;
  SMapEntry* entry = destinationWorld->FindEntry(target, &destination);
  // An unknown object ends the move silently, before the world, window or position has changed.
  if (entry == nullptr || destination == nullptr) return;
  SDungeonMap* previous = map;
  const bool mapChanged = destination != previous;
  // True when the player comes up from a map that is no surface tile and the clock is more than 60
  // minutes past the destination world's partyTime. It is worked out here, before SetPartyPosition
  // is given the present time. The wide type keeps the subtraction from overflowing.
  const bool longAbsence = mapChanged && previous != nullptr && !previous->IsSurfaceTile() &&
                           destination->IsSurfaceTile() &&
                           int64_t(gameMinutes) - int64_t(destinationWorld->partyTime) > kLongAbsenceMinutes;
  destinationWorld->SetCurrentMap(destination);
  world = destinationWorld;
  context.SetCurrentWorld(destinationWorld);
  // The window is loaded after the world and its current map are set, and before the arrival cell
  // is read through GetCell.
  LoadWindow();
  int32_t x = 0, y = 0, side = -1, layer = 1;
  LocateMapObject(destination, entry, x, y, side, layer);
  cellX = x;
  cellY = y;
  if (destination->IsSurfaceTile())
    destinationWorld->SetPartyPosition(*destination, x, y, int32_t(gameMinutes), radius);
  FaceArrivalDirection();
  if (longAbsence) UpdateWeather(true);
  MarkExploredAround();
  RebuildTownsfolk();
  UpdateAmbientSounds(true);
  // No monster of the old place threatens or calls from the new one.
  ClearMonsterTurns();
  // Monsters get a new plan only when the player stays on the same map; after a change of map
  // their turns are just cleared.
  if (!mapChanged) PlanMonsterTurn(false, 0, 0);
  viewRefreshRequest = true;
  EndParalysis();
  UpdateOccupantPositions();
  UpdateTargetInfo();
  // Drops a movement under way, since Update would otherwise go on animating a step, bump or turn
  // that began at the old place.
  stepping = bumping = turning = false;
  subX = subY = 0x8000;
  footstepDelay = 0;
  SMapCell* cell = GetCell(cellX, cellY);
  SDungeonMap* cellMap = GetMapAt(cellX, cellY);
  // The arrival event comes last, when position, facing, townsfolk and targets already belong to
  // the new place. It needs a present entry in the cell.
  if (cell != nullptr && PresentEntry(cellMap, cell->section3Entry) != nullptr) {
    UpdateShelter();
    FireCellEvent(512, 1, cellMap, cell, cellX, cellY, -1, false, nullptr);
  }
}

int32_t SStateGame::TransitionTicks(int32_t mode) {
  // At least one tick, so a mode without a row of its own still passes through TickTransition
  // once: mode 0 gives 1, mode 1 gives 20.
  return std::max(kTransitions[mode >= 1 && mode <= 7 ? mode : 0].ticks, 1);
}

const char* SStateGame::TransitionSound(int32_t mode, bool male, bool barefoot) {
  if (mode < 1 || mode > 7) return nullptr;
  // Mode 3 is answered before the table is read, because its sound depends on the player's sex and
  // its row holds none.
  if (mode == 3) return male ? "bsnd_fallmale" : "bsnd_fallfemale";
  const TransitionRow& row = kTransitions[mode];
  // Only the stairs have a bare sound: mode 6 barefoot gives "bsnd_stairdownbare", while mode 4
  // gives "bsnd_ladderdown" either way.
  return barefoot && row.bareSound != nullptr ? row.bareSound : row.sound;
}

// Play mode 4 makes Update call TickTransition until the ticks are used up. The target's name is
// kept for that moment; an empty one means that the position stored by TeleportTo is used instead.
void SStateGame::StartTransition(const char* target, int32_t mode) {
  playMode = 4;
  transitionTarget = target != nullptr ? target : "";
  moveMode = mode;
  transitionTicks = TransitionTicks(mode);
  if (game == nullptr) return;
  const SGameContext context(game);
  const SPlayer& player = context.Player();
  const char* sound =
      TransitionSound(mode, player.male != 0, player.GetEquipped(kTravelBootsSlot) == nullptr);
  if (sound != nullptr) context.Sounds().Play(sound, 10, false);
  // The steps below are needed by mode 1 alone, the one mode for which TickTransition changes the
  // fog and the light.
  if (mode != 1) return;
  const int32_t fogEnd = dungeonView.fogEnd;
  fadeSteps[0] = 6 * fogEnd / 20;
  // Taken once from the fog at the start, so the distance shrinks evenly: a fogEnd of 2672 gives
  // (2672 - 672) / 20 = 100 for each tick.
  fadeSteps[1] = (fogEnd - 672) / 20;
  const uint16_t colour = dungeonView.ambientColour;
  fadeSteps[2] = (255 - (colour >> 11) * 8) / 20;
  fadeSteps[3] = (255 - ((colour >> 5) & 63) * 4) / 21;
  fadeSteps[4] = (255 - (colour & 31) * 8) / 20;
}

// Stores the destination and starts the countdown without a target name, which is how
// TickTransition knows to use the position. The world and map are kept as pointers, so they have
// to stay valid until the countdown ends.
void SStateGame::TeleportTo(SDungeonWorld* destinationWorld, SDungeonMap* destinationMap, int32_t x,
                            int32_t y, int32_t facingCode, int32_t mode) {
  transitionWorld = destinationWorld;
  transitionMap = destinationMap;
  transitionX = x;
  transitionY = y;
  transitionFacing = facingCode;
  StartTransition(nullptr, mode);
}

void SStateGame::TickTransition() {
  // The last tick makes the move and does not fade: a count of 20 gives 19 fading ticks.
  if (moveMode == 1 && transitionTicks > 1) {
    const uint16_t colour = dungeonView.ambientColour;
    const int32_t red = std::clamp(int32_t(colour >> 11) * 8 + fadeSteps[2], 0, 255);
    const int32_t green = std::clamp(int32_t((colour >> 5) & 63) * 4 + fadeSteps[3], 0, 255);
    const int32_t blue = std::clamp(int32_t(colour & 31) * 8 + fadeSteps[4], 0, 255);
    dungeonView.ambientColour = uint16_t((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
    dungeonView.fogStart -= fadeSteps[0];
    dungeonView.fogEnd -= fadeSteps[1];
  }
  // A count of 1 drops to 0 here, so the move happens within the same call.
  if (--transitionTicks > 0) return;
  // Normal play is set before the move, so that a mode set during the arrival is not overwritten
  // afterwards.
  playMode = 1;
  if (!transitionTarget.empty())
    MoveToMapObject(transitionTarget.c_str(), 0);
  else
    MoveToMapPosition(transitionWorld, transitionMap, transitionX, transitionY, transitionFacing, 0);
}

// The counterpart of MoveToMapObject for a known cell: it loads the map and refreshes what depends
// on the place, but fires no arrival event. The coordinates are window cells and are used without
// a shift.
void SStateGame::MoveToMapPosition(SDungeonWorld* destinationWorld, SDungeonMap* destinationMap, int32_t x,
                                   int32_t y, int32_t facingCode, int32_t mode) {
  if (mode != 0) {
    QueueTeleport(destinationWorld, destinationMap, x, y, facingCode, mode);
    return;
  }
  // A missing destination leaves the player where they are, with nothing changed yet.
  if (destinationWorld == nullptr || destinationMap == nullptr) return;
  SDungeonMap* previous = map;
  // Without a game object the move still goes ahead; only the shared current world and the random
  // item tables are left alone.
  if (game != nullptr) {
    const SGameContext context(game);
    context.SetCurrentWorld(destinationWorld);
    context.EditItemTypes().BuildRandomTables();
  }
  destinationWorld->SetCurrentMap(destinationMap);
  world = destinationWorld;
  LoadWindow();
  // A mark keeps the window cell it was made on; the recall returns to it unchanged.
  cellX = x;
  cellY = y;
  // Only the low two bits count, so the angle stays within 0 to 270: code 1 gives 90 and code 5
  // does too. FaceArrivalDirection may replace it below.
  facing = (facingCode & 3) * 90;
  if (destinationMap->IsSurfaceTile())
    destinationWorld->SetPartyPosition(*destinationMap, x, y, int32_t(gameMinutes), radius);
  FaceArrivalDirection();
  MarkExploredAround();
  RebuildTownsfolk();
  UpdateAmbientSounds(true);
  threatCounter = 0;
  if (destinationMap == previous)
    PlanMonsterTurn(false, 0, 0);
  else
    ClearMonsterTurns();
  viewRefreshRequest = true;
  EndParalysis();
  UpdateOccupantPositions();
  // The target panels named what stood before the old cell.
  UpdateTargetInfo();
  stepping = bumping = turning = false;
  subX = subY = 0x8000;
}

// Moves within the map already loaded, so no world is set and no window is loaded, and the facing
// stays. On a surface tile the coordinates count from the tile's own corner; elsewhere they are
// window cells.
void SStateGame::MoveToPosition(int32_t x, int32_t y) {
  int32_t wx = x, wy = y;
  if (map != nullptr && map->IsSurfaceTile()) {
    wx = x + radius;
    wy = y + radius;
    // Only a cell of the current tile: the window's other sections are the neighbours'.
    const int32_t low = radius, high = windowSize - radius - 1;
    if (wx < low || wx > high || wy < low || wy > high) return;
  } else if (x < 0 || y < 0 || x >= windowSize || y >= windowSize) {
    return;
  }
  // Tested before the position is assigned, so a refused move changes nothing.
  if (GetCell(wx, wy) == nullptr || IsBeyondTheWorld(wx, wy)) return;
  cellX = wx;
  cellY = wy;
  if (map != nullptr && map->IsSurfaceTile() && world != nullptr)
    world->SetPartyPosition(*map, wx, wy, int32_t(gameMinutes), radius);
  MarkExploredAround();
  RebuildTownsfolk();
  UpdateAmbientSounds(true);
  PlanMonsterTurn(false, 0, 0);
  viewRefreshRequest = true;
  EndParalysis();
  UpdateOccupantPositions();
  UpdateTargetInfo();
}

// ---- Jail

void SStateGame::SendToJail(const char* prison) {
  if (game == nullptr || world == nullptr) return;
  const SGameContext context(game);
  // An empty name counts as none given, and the current map's name is used instead.
  const bool explicitPrison = prison != nullptr && prison[0] != 0;
  const std::string name = explicitPrison ? prison : (map != nullptr ? map->name : std::string());
  std::string jailMap = name + SDungeonMap::kJailMapSuffix;
  std::string entry = name + SDungeonMap::kJailEntrySuffix;
  char text[256];
  SDungeonMap* found = nullptr;
  // The prison is looked up by name in the current world. If it is not there and the player is on
  // the surface, the loaded tiles are tried in their order and the first with a jail entry is
  // taken.
  if (world->FindEntry(entry.c_str(), &found) == nullptr) {
    bool located = false;
    if (map != nullptr && map->IsSurfaceTile()) {
      for (SDungeonMap* tile : sectionMaps) {
        if (tile == nullptr ||
            world->FindEntry((tile->name + SDungeonMap::kJailEntrySuffix).c_str(), &found) == nullptr)
          continue;
        // Both names change together, because the release later builds the exit's name from the
        // jail map of the same tile.
        jailMap = tile->name + SDungeonMap::kJailMapSuffix;
        entry = tile->name + SDungeonMap::kJailEntrySuffix;
        std::snprintf(text, sizeof text, "You are being transported to the prison of %s.",
                      tile->title.c_str());
        AppendToLastMessage(text, 0);
        located = true;
        break;
      }
    }
    if (!located) {
      AppendToLastMessage("There is no prison nearby - you are free - at least for the time being.", 1);
      // Leaves before jailFlag is set, so the player is neither moved nor held.
      return;
    }
  }
  if (explicitPrison) {
    // The map is looked up only for its title; if it is not found, the message names no place and
    // the transport goes on.
    const SDungeonMap* named = context.Worlds().FindMap(name.c_str());
    if (named != nullptr)
      std::snprintf(text, sizeof text, "You are being transported to the prison of %s.",
                    named->title.c_str());
    else
      std::snprintf(text, sizeof text, "You are being transported to a prison.");
    AppendToLastMessage(text, 0);
  }
  // ReleaseFromJail needs this name to find the exit.
  jailMapName = jailMap;
  jailStart = int32_t(gameMinutes);
  jailFlag = 1;
  // The move is not made here: mode 3 runs its 40 ticks with the falling sound, and then
  // TickTransition moves the player to the entry.
  StartTransition(entry.c_str(), 3);
}

// Ends the sentence: the player is moved out at once, the clock jumps ahead, and some attributes
// and skills drop by a point. Both the time and the number of losses follow from the crime.
void SStateGame::ReleaseFromJail() {
  jailFlag = 0;
  jailStart = 0;
  MoveToMapObject((jailMapName + SDungeonMap::kJailExitSuffix).c_str(), 0);
  if (game == nullptr) return;
  const SGameContext context(game);
  SPlayer& player = context.Player();
  // A tenth of the crime, at least 1, is the sentence in days: crime 57 gives 5, and so 120 hours.
  const int64_t k = std::max<int64_t>(int64_t(player.crime) / 10, 1);
  // The clock's range ends far sooner than any crime could take it.
  AdvanceHours(int32_t(std::min<int64_t>(k * 24, 0x7FFFFFFF / 60)));
  // Crime below 100 costs one attribute and one skill, crime from 100 to 199 two of each, and more
  // than that three: crime 120 gives 12 and so 2.
  const int32_t count = k <= 9 ? 1 : k <= 19 ? 2 : 3;
  Random* random = context.GetRandom();
  // Without a random source each draw is 0, so the candidate is 1 every time; the bounded tries
  // then end the search for a second one.
  auto draw = [random](int32_t n) { return random != nullptr ? random->Next(n) : 0; };
  // Draws are bounded: with no other candidate the list just ends.
  constexpr int kDraws = 64;
  std::string message = "Your sentence is over.\n";
  char text[128];
  int32_t firstAttribute = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t attribute = 0;
    for (int tries = 0; tries < kDraws && attribute == 0; ++tries) {
      const int32_t candidate = draw(5) + 1;
      bool changed = false;
      int32_t base = 0;
      // Skips the first pick, so that the second differs from it, and values already at 0 or
      // below, so that a loss never starts from there.
      if (candidate == firstAttribute || player.GetAttributeValueEx(candidate, changed, base, false) <= 0)
        continue;
      attribute = candidate;
    }
    // If no candidate turned up in 64 draws, the player loses fewer than count.
    if (attribute == 0) break;
    if (firstAttribute == 0) firstAttribute = attribute;
    player.AddAttributeValue(attribute, -1, false);
    const char* attributeName = context.Attributes().GetName(attribute);
    std::snprintf(text, sizeof text, count == 1 ? "%s " : "%s,",
                  attributeName != nullptr ? attributeName : "");
    message += text;
  }
  // The exempt skill can be drawn like the others, but its value is not lowered.
  const int32_t exempt = player.race == 1 ? 7 : 11;
  int32_t firstSkill = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t skill = 0;
    for (int tries = 0; tries < kDraws && skill == 0; ++tries) {
      // Draws from 1 to 20, so that 0 can stand for no skill found.
      const int32_t candidate = draw(20) + 1;
      if (candidate == firstSkill || player.GetSkillValue(candidate) <= 0) continue;
      skill = candidate;
    }
    if (skill == 0) break;
    if (firstSkill == 0) firstSkill = skill;
    if (skill != exempt) player.AddSkillValue(skill, -1, false);
    const char* skillName = context.Skills().GetName(skill);
    // Every skill but the last is preceded by the word for skill, in the game font's signs.
    std::snprintf(text, sizeof text, i + 1 == count ? "et^ %s " : "l'habilet$ %s, ",
                  skillName != nullptr ? skillName : "");
    message += text;
  }
  message += "sont en diminution.^";
  QueueMessage(message.c_str(), 1, nullptr);
  // Cleared only after the sentence has been worked out from it, and also when the loops above
  // found nothing to lower.
  player.ClearCrime();
  // Leaves the player as the sole subject of the engine's call context, so that it keeps no
  // pointer to a monster, map, object or cell from before the release.
  if (SEngineManager* engine = context.EngineManager()) {
    engine->callContextKind = SEngineManager::kContextGame;
    engine->contextEntry = &player;
    engine->contextMonster = nullptr;
    engine->contextMap = nullptr;
    engine->contextObject = nullptr;
    engine->contextCell = nullptr;
  }
}
