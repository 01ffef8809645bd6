// The script functions that need no target: globals, time, events, messages and questions, the
// conversation's answer list, fog and weather, monsters on the current map, and a few more.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "Core/Random.h"
#include "Core/String.h"
#include "Game/SConversationHost.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"

namespace {

// Expects low not above high; the upper bound is applied last and would win otherwise.
int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return std::min(std::max(value, low), high);
}

// Channels scaled to 5, 6 and 5 bits, truncated, as the drawing code packs them.
uint16_t PackRgb565(uint8_t r, uint8_t g, uint8_t b) {
  // Red 255, green 128 and blue 0 scale to 31, 31 and 0, which pack to 0xFBE0. Each product is
  // divided before the shift, so a channel can't spill into its neighbour.
  return static_cast<uint16_t>((r * 31 / 255) << 11 | (g * 63 / 255) << 5 | (b * 31 / 255));
}

// How far a facing steps: north, west, south, east as the state's direction words give them.
constexpr int32_t kFacingDx[4] = {0, -1, 0, 1};
// Read together with kFacingDx: y shrinks to the north and grows to the south. Index 1, west, is
// the step (-1, 0).
constexpr int32_t kFacingDy[4] = {-1, 0, 1, 0};

}  // namespace

// Performs one call that needs no target. It returns 0 in all cases; what differs is whether the
// result is set, which commands leave untouched. When the exploration state is missing, the clock
// and weather queries read 0 and the commands that need it are skipped.
int SEngineManager::CallGlobalFunction(int id, SScriptValue& first, SScriptValue& second, SScriptValue& third,
                                       std::optional<SScriptValue>& result) {
  SExplorationHost* exploration = Exploration();
  // Fetched in a conversation context only, so the list and control functions below have no effect
  // when an ordinary map script calls them.
  SConversationHost* conversation = callContextKind == kContextConversation ? Conversation() : nullptr;
  const uint32_t clock = exploration != nullptr ? exploration->gameMinutes : 0;
  // The clock counts minutes from the start of the game: 2000 leaves 560 within the day, which is
  // hour 9.
  const int32_t hour = static_cast<int32_t>(clock % 1440 / 60);
  // Differences to an earlier time; 0 for one that lies ahead.
  const auto since = [clock](SScriptValue& time) -> int64_t {
    // Widened before subtracting, because the clock is unsigned and would wrap for a later time.
    // At clock 100, a time of 300 gives -200 and therefore 0.
    const int64_t difference = int64_t(clock) - int64_t(time.GetInt());
    return difference > 0 ? difference : 0;
  };
  const auto truth = [&result](bool value) { result = SScriptValue(value ? 1 : 0); };
  const auto number = [&result](int64_t value) {
    // Script integers are 32 bits wide, so a larger value stops at the limit instead of turning
    // negative.
    result = SScriptValue(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
  };

  switch (id) {
    // ---- Globals
    case 100:
      number(GetGlobal(first.GetText().c_str()).GetInt());
      break;
    case 101:
      SetGlobalInt(first.GetText().c_str(), second.GetInt());
      break;
    case 252:
      result = GetGlobal(first.GetText().c_str());
      break;
    case 253:
      SetGlobalString(first.GetText().c_str(), second.GetText().c_str());
      break;

    // ---- Time
    case 117:
      // Day lasts from 6:00 to 21:59. "isnight" tests the exact opposite, so one of the two is
      // true at any hour.
      truth(hour >= 6 && hour <= 21);
      break;
    case 118:
      truth(hour < 6 || hour > 21);
      break;
    case 119:
      number(clock);
      break;
    case 120:
      // Days count from 1: minutes 0 to 1439 are day 1, and minute 1440 begins day 2.
      number(clock / 1440 + 1);
      break;
    case 121:
      number(hour);
      break;
    case 122:
      number(clock % 60);
      break;
    case 123:
      // Full 24-hour spans since the given time, so crossing midnight alone does not make a day.
      number(since(first) / 1440);
      break;
    case 124:
      number(since(first) / 60);
      break;
    case 125:
      number(since(first));
      break;
    case 244:
      if (exploration != nullptr) exploration->PassTime(first.GetInt(), second.GetInt(), third.GetInt());
      break;
    case 249:
      PassTimeTo(first.GetText().c_str());
      break;

    // ---- Events
    case 221:
      truth(eventCode == kEventStepOn);
      break;
    case 222:
      truth(eventCode == kEventStepOff);
      break;
    case 223:
      truth(eventCode == kEventItemChange);
      break;
    case 224:
      truth(eventCode == kEventHit);
      break;
    case 225:
      truth(eventCode == kEventSpell);
      break;
    case 226:
      truth(eventCode == kEventUse);
      break;
    case 227:
      truth(eventCode == kEventDie);
      break;
    case 243:
    case 245:
      // Nothing fires equip and remove events, so these are false in every script.
      truth(false);
      break;
    case 247:
      truth(eventCode == kEventArrive);
      break;
    case 127:
      number(eventDamage);
      break;
    case 128:
      // Replaces the damage of the running event, so a later "getdamage" reads the new value.
      eventDamage = first.GetInt();
      break;
    case 129:
      // The spell's name is kept after its event, so the event code has to be tested as well.
      truth(eventCode == kEventSpell && eventSpellText == first.GetText());
      break;
    case 130:
      truth(IsEventWeapon(first.GetText().c_str()));
      break;
    case 229:
      // Lets a script run the built-in behaviour at a point of its choosing, before or after its
      // own steps.
      RunDefaultHandler();
      break;

    // ---- Messages and questions
    case 187:
      ShowMessage(first.GetText().c_str(), false);
      break;
    case 230:
    case 231:
      // A question does not wait: the state runs the program again once it is answered.
      if (callContextKind == kContextGame && exploration != nullptr) {
        // The two questions differ only in the value passed here, 12 for "questionyesno" and 3 for
        // "questionokcancel". Outside the game context the question is dropped.
        exploration->QueueMessage(first.GetText().c_str(), id == 230 ? 12 : 3, nullptr);
      }
      break;
    case 232:
      number(currentAnswer);
      break;
    case 189:
      if (exploration != nullptr) exploration->QueueTalkToNpc(first.GetText().c_str());
      break;
    case 219:
      if (exploration != nullptr) exploration->QueuePlayScene(first.GetText().c_str());
      break;
    case 220:
      first.GetInt();
      break;

    // ---- Conversation control
    case 233:
      // Only raises a request, as do the next two cases; the script itself runs on to its end.
      if (conversation != nullptr) conversation->endRequested = true;
      break;
    case 248:
      if (conversation != nullptr) conversation->nextRequested = true;
      break;
    case 250:
      if (conversation != nullptr) conversation->firstRequested = true;
      break;
    case 238:
      if (conversation != nullptr) conversation->ClearAnswers();
      break;
    case 170:
      AddObjectListItem(first.GetText().c_str(), second.GetText().c_str());
      break;
    case 171:
      ShowObjectList();
      break;
    case 172:
      result = SScriptValue::FromText(GetObjectListResult());
      break;
    case 255:
      number(GetObjectListSize());
      break;

    // ---- Map and weather
    case 168:
      truth(IsCurrentMap(first.GetText().c_str()));
      break;
    case 169:
      truth(IsCurrentWorld(first.GetText().c_str()));
      break;
    case 190:
      SetMapFog(first.GetText().c_str(), second.GetInt(), third.GetText().c_str());
      break;
    case 191:
      ResetMapFog(first.GetText().c_str());
      break;
    case 202:
      number(exploration != nullptr ? exploration->cloudLevel : 0);
      break;
    case 203:
      if (exploration != nullptr)
        exploration->SetSkyName(first.GetText().c_str(), Clamp(second.GetInt(), 0, 100));
      break;
    case 204:
      number(exploration != nullptr ? exploration->rainStrength : 0);
      break;
    case 205:
      SetRain(first.GetInt());
      break;

    // ---- Monsters on the current map
    case 206:
      RemoveMonsterType(first.GetText().c_str());
      break;
    case 207:
      CreateMonsterAtEntry(first.GetText().c_str(), second.GetText().c_str());
      break;
    case 208:
      CreateMonsterAt(first.GetText().c_str(), second.GetInt(), third.GetInt());
      break;
    case 209:
      CreateMonsterAhead(first.GetText().c_str(), second.GetText().c_str(), third.GetInt());
      break;
    case 217:
    case 218: {
      const bool attract = id == 217;
      // The number of monsters changed picks the message, so the player is told even when none was
      // in reach. It is shown highlighted.
      const int32_t changed =
          exploration != nullptr ? exploration->SetMonstersAggressive(first.GetInt(), attract) : 0;
      const char* text = attract ? (changed > 0 ? kAttractedText : kNothingAttractedText)
                                 : (changed > 0 ? kCalmedText : kNothingCalmedText);
      ShowMessage(text, true);
      break;
    }

    // ---- Other
    case 142:
      number(GetItemValue(first.GetText().c_str()));
      break;
    case 188: {
      const int32_t n = first.GetInt();
      // A maximum of zero or less gives 0 without asking the generator, as does a missing
      // generator.
      number(n > 0 && game != nullptr && game->random != nullptr ? game->random->Next(n) : 0);
      break;
    }
    case 211:
      if (game != nullptr) game->sounds.Play(first.GetText().c_str(), Clamp(second.GetInt(), 0, 10), false);
      break;
    case 212:
      if (game != nullptr) game->sounds.PlayMusic(first.GetText().c_str());
      break;
    default:
      break;
  }
  return 0;
}

// Advances the clock to the next occurrence of a twelve-hour time. A reading of 930 with "pm"
// becomes 2130, then minute 1290 of the day. Text that is too short or out of range leaves the
// clock alone.
void SEngineManager::PassTimeTo(const char* text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  if (length < 3) return;
  SScriptValue reading = SScriptValue::FromText(text);
  int32_t n = reading.GetInt();
  // A reading below 100 is a bare hour, so 9 becomes 900, the same form as a reading with minutes.
  if (n < 100) n *= 100;
  // Hours above 12 don't exist in this notation, so a reading such as 1500 is ignored.
  if (n >= 1300) return;
  const bool am = String::StrCmpNoCase(text + length - 2, "am") == 0;
  if (am) {
    // Twelve at night is hour 0: 1230 with "am" becomes 30. Text without "am" counts as afternoon,
    // where 1200 stays noon and 1000 becomes 2200.
    if (n >= 1200) n -= 1200;
  } else if (n < 1200) {
    n += 1200;
  }
  // A negative reading is no clock time.
  if (n < 0) return;
  SExplorationHost* exploration = Exploration();
  if (exploration == nullptr) return;
  // Hours are still worth 100 here, and taking off 40 for each makes them worth 60: 2130 - 21 * 40
  // = 1290.
  const int32_t target = n - n / 100 * 40;
  const int32_t now = static_cast<int32_t>(exploration->gameMinutes % 1440);
  // Stays 0 when the clock already shows the wanted time, so no full day passes. A time already
  // gone today is reached tomorrow: from 1320 to 540 takes 1440 - 780 = 660 minutes, or 11 hours.
  int32_t minutes = 0;
  if (now < target)
    minutes = target - now;
  else if (now > target)
    minutes = 1440 - (now - target);
  exploration->PassTime(0, minutes / 60, minutes % 60);
}

namespace {

// Searches the whole world list, so fog can be set on a map the player is not on. Surface tiles
// are left out, and for them both fog functions do nothing.
SDungeonMap* FogMap(SGame* game, const char* name) {
  if (game == nullptr || name == nullptr) return nullptr;
  SDungeonMap* map = game->worldList.FindMap(name);
  return map != nullptr && !map->IsSurfaceTile() ? map : nullptr;
}

// Fog on another map needs no redraw now; its values are stored on the map itself.
void RefreshSkyFor(SExplorationHost* exploration, const SDungeonMap* map) {
  if (exploration != nullptr && exploration->map == map) exploration->UpdateSky();
}

}  // namespace

// Changes the fog in use but not the map's own mapFog values, which ResetMapFog relies on.
void SEngineManager::SetMapFog(const char* mapName, int32_t distance, const char* colourText) {
  SDungeonMap* map = FogMap(game, mapName);
  if (map == nullptr) return;
  // Clamped before the cast, since the field has eight bits and 300 would otherwise wrap to 44.
  map->fogDistance = static_cast<uint8_t>(Clamp(distance, 0, 100));
  uint16_t colour = 0;
  // Expects exactly six hex digits, two per channel: "FF0000" gives 0xF800. Text of any other
  // length leaves the colour at 0, which is black.
  if (colourText != nullptr && std::strlen(colourText) == 6) {
    colour = PackRgb565(String::ParseHexByte(colourText[0], colourText[1]),
                        String::ParseHexByte(colourText[2], colourText[3]),
                        String::ParseHexByte(colourText[4], colourText[5]));
  }
  map->fogColour = colour;
  RefreshSkyFor(Exploration(), map);
}

void SEngineManager::ResetMapFog(const char* mapName) {
  SDungeonMap* map = FogMap(game, mapName);
  if (map == nullptr) return;
  // Copies back the map's own fog values, undoing however many SetMapFog calls came before.
  map->fogDistance = map->mapFogDistance;
  map->fogColour = map->mapFogColour;
  RefreshSkyFor(Exploration(), map);
}

namespace {

SDungeonMap* CurrentMap(SGame* game) {
  return game != nullptr && game->currentWorld != nullptr ? game->currentWorld->currentMap : nullptr;
}

}  // namespace

void SEngineManager::RemoveMonsterType(const char* typeName) {
  SDungeonMap* map = CurrentMap(game);
  // A map can only come from an existing game, so testing the map also covers the use of game
  // here. The monster functions below rely on the same check.
  const SMonsterType* type =
      map != nullptr && typeName != nullptr ? game->monsterTypes.FindType(typeName) : nullptr;
  if (type != nullptr) map->RemoveScriptMonsters(type);
}

void SEngineManager::CreateMonsterAtEntry(const char* typeName, const char* entryName) {
  SDungeonMap* map = CurrentMap(game);
  const SMonsterType* type =
      map != nullptr && typeName != nullptr ? game->monsterTypes.FindType(typeName) : nullptr;
  if (type == nullptr || entryName == nullptr) return;
  SDungeonMap* entryMap = nullptr;
  SMapEntry* entry = game->currentWorld->FindEntry(entryName, &entryMap);
  if (entry == nullptr || entryMap == nullptr) return;
  // The monster goes to the map that holds the entry, which need not be the current one, although
  // a current map is required to get this far.
  entryMap->SpawnMonster(type, entry->x, entry->y);
}

void SEngineManager::CreateMonsterAt(const char* typeName, int32_t x, int32_t y) {
  SDungeonMap* map = CurrentMap(game);
  const SMonsterType* type =
      map != nullptr && typeName != nullptr ? game->monsterTypes.FindType(typeName) : nullptr;
  // A monster off the map would stand outside the window.
  if (type == nullptr || x < 0 || y < 0 || x >= map->width || y >= map->height) return;
  // Spawning can fail and give null, so the mark for script-made monsters is set only on success.
  if (SMonster* monster = map->SpawnMonster(type, x, y)) monster->flags |= SMonster::kFlagCreatedByScript;
}

// Steps from the player state's map position in a fixed compass direction. From x 10, "west" with
// distance 4 gives x 6, and a negative distance goes the opposite way.
void SEngineManager::CreateMonsterAhead(const char* typeName, const char* direction, int32_t distance) {
  SExplorationHost* exploration = Exploration();
  if (exploration == nullptr) return;
  // Used directly as an index into the two step tables, so ParseDirection has to return 0 to 3.
  const int32_t facing = SExplorationHost::ParseDirection(direction);
  // Computed in 64 bits because the distance comes from a script and could overflow. Results that
  // don't fit 32 bits are rejected; CreateMonsterAt then checks the map's bounds.
  const int64_t x = int64_t(exploration->GetMapX()) + int64_t(kFacingDx[facing]) * distance;
  const int64_t y = int64_t(exploration->GetMapY()) + int64_t(kFacingDy[facing]) * distance;
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
  CreateMonsterAt(typeName, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void SEngineManager::AddObjectListItem(const char* id, const char* title) {
  SConversationHost* conversation = callContextKind == kContextConversation ? Conversation() : nullptr;
  if (conversation == nullptr || id == nullptr || title == nullptr) return;
  static const char* const kPacks[] = {"exppack1", "exppack2", "exppack3"};
  for (uint8_t kind = 1; kind <= 3; ++kind) {
    // Both the id and the title must equal the same pack name. Such a call hands out start items
    // and adds nothing to the list, whereas an id that matches with a different title becomes an
    // ordinary answer.
    if (std::strcmp(id, kPacks[kind - 1]) == 0 && std::strcmp(title, kPacks[kind - 1]) == 0) {
      game->worldList.AddStartGameItems(kind, nullptr);
      return;
    }
  }
  conversation->AddAnswer(id, title);
}

void SEngineManager::ShowObjectList() {
  SConversationHost* conversation = callContextKind == kContextConversation ? Conversation() : nullptr;
  // A conversation that is not accepting answers at the moment ignores the request; the collected
  // answers are not cleared here.
  if (conversation != nullptr && conversation->acceptsAnswers) conversation->ShowAnswers();
}

// The last choice stays stored after a conversation, so it is hidden from scripts running in other
// contexts.
std::string SEngineManager::GetObjectListResult() const {
  return callContextKind == kContextConversation ? objectListChoice : std::string();
}

int32_t SEngineManager::GetObjectListSize() const {
  SConversationHost* conversation = callContextKind == kContextConversation ? Conversation() : nullptr;
  return conversation != nullptr ? conversation->GetAnswerCount() : 0;
}

// Asks the type for its price with no particular item given. An unknown type is worth 0.
int32_t SEngineManager::GetItemValue(const char* typeName) const {
  const SItemType* type = game != nullptr && typeName != nullptr ? game->FindItemType(typeName) : nullptr;
  return type != nullptr ? type->GetPrice(nullptr) : 0;
}

// Compares with the map the exploration state shows, not with the world's currentMap, and the name
// must match exactly.
bool SEngineManager::IsCurrentMap(const char* name) const {
  const SExplorationHost* exploration = Exploration();
  return exploration != nullptr && exploration->map != nullptr && name != nullptr &&
         exploration->map->name == name;
}

bool SEngineManager::IsCurrentWorld(const char* id) const {
  if (game == nullptr || game->currentWorld == nullptr || id == nullptr) return false;
  // The id is a field of four characters that may fill it without a terminator, so the length is
  // bounded at 4. A longer name therefore can't match.
  return std::string(game->currentWorld->id, strnlen(game->currentWorld->id, 4)) == id;
}

// The comparison comes first because both values are unsigned and a later time would wrap to a
// huge difference. Clock 5000 and time 2000 give 3000 minutes, or 2 days.
int32_t SEngineManager::GetDaysSince(uint32_t time) const {
  const SExplorationHost* exploration = Exploration();
  const uint32_t clock = exploration != nullptr ? exploration->gameMinutes : 0;
  return time > clock ? 0 : static_cast<int32_t>((clock - time) / 1440);
}
