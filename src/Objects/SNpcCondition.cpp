/*
 * Decides whether a stored condition holds in the present game. Evaluate turns kind, with text or
 * key as its argument, into one number, and Compare sets that number against value by op. Yes or
 * no kinds yield 1 or 0, so op 1 with value 0 asks for the opposite. A missing script engine,
 * world or context monster usually yields 0, which is still compared and can therefore satisfy a
 * condition.
 */
#include "Objects/SNpcCondition.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Core/Random.h"
#include "Core/SArchive.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerJournalEntry.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcType.h"
#include "Script/SScriptGlobals.h"

void SNpcCondition::Serialize(SArchive& archive) {
  archive.SerializeTag(kTag);
  archive.SerializeCString(text);
  archive.SerializeShort(value);
  archive.SerializeByte(kind);
  archive.SerializeByte(op);
  archive.SerializeByte(key);
}

void SNpcCondition::SerializeOptional(SArchive& archive, std::unique_ptr<SNpcCondition>& condition) {
  // One byte tells whether a condition follows. Reading overwrites it; when it is 0 the caller's
  // pointer is left as it was.
  uint8_t present = condition != nullptr ? 1 : 0;
  archive.SerializeByte(present);
  if (present == 0 || archive.HasFailed()) return;
  if (!archive.IsWriting()) condition = std::make_unique<SNpcCondition>();
  // condition is non-null in both directions here: writing got past present only with one, and
  // reading has just made one.
  condition->Serialize(archive);
}

// Covers the kinds whose key Evaluate hands to a lookup. Kind 12 uses key too, but only compares
// it with the player's race. Evaluate does not call this, so the range has to be checked
// beforehand.
bool SNpcCondition::HasValidKey() const {
  switch (kind) {
    case 14:
      return key >= 1 && key <= SPlayer::kAttributeCount;
    case 15:
      // Skill numbers start at 1, so kSkillCount itself is valid; key 0 is let through because
      // Evaluate answers it with 0.
      return key <= SPlayer::kSkillCount;
    case 25:
      return key < SExplorationHost::kAmountCount;
    default:
      return true;
  }
}

// The game's number stands on the left: op 3 with value 10 holds for 11 but not for 10. An unknown
// op fails whatever the numbers are.
bool SNpcCondition::Compare(int32_t gameValue) const {
  switch (op) {
    case 1:
      return gameValue == value;
    case 2:
      return gameValue != value;
    case 3:
      return gameValue > value;
    case 4:
      return gameValue >= value;
    case 5:
      return gameValue < value;
    case 6:
      return gameValue <= value;
    default:
      return false;
  }
}

namespace {

// The monster effect kinds of the states conditions ask about.
constexpr uint8_t kCurseEffect = 27;
constexpr uint8_t kParalysisEffect = 28;

// text must not be null, while a null other simply does not match.
bool TextIs(const char* text, const char* other) {
  return other != nullptr && std::strcmp(text, other) == 0;
}

// The first quest with the key decides. state is a mask of which one shared bit is enough, and 0
// asks only that the quest is in the list.
bool HasQuestState(const SPlayer& player, const char* key, int state) {
  for (const auto& quest : player.quests)
    if (quest->key.Equals(key)) return state == 0 || (quest->state & state) != 0;
  return false;
}

}  // namespace

bool SNpcCondition::Evaluate(const SNpcType* npc, SGame& game) const {
  if (kind == 0) return true;
  // Never null from here on, so the string calls below need no test of their own.
  const char* name = text != nullptr ? text : "";
  const SPlayer& player = game.player;
  const SEngineManager* engine = game.engineManager.get();
  const SExplorationHost* exploration = game.Exploration();
  SDungeonWorld* world = game.currentWorld;
  // The named entries and monsters are the script-engine manager's to look up.
  SMonster* contextMonster = engine != nullptr ? engine->contextMonster : nullptr;
  SDungeonMap* contextMap = engine != nullptr ? engine->contextMap : nullptr;
  // The effect, disease and poison kinds ask the map about the monster and need both; kinds 54 and
  // 60 get by with the monster alone.
  const bool hasContext = contextMonster != nullptr && contextMap != nullptr;
  // Only receives what GetOutfitRating and GetArmorClass report; it does not affect the outcome.
  bool changed = false;
  int32_t g = 0;
  switch (kind) {
    case 2:
      g = engine != nullptr ? engine->currentAnswer : 0;
      break;
    case 3:
      // crime is capped before it becomes signed: 3000000000 turns into 2147483647 instead of a
      // negative number.
      g = static_cast<int32_t>(std::min<uint32_t>(player.crime, INT32_MAX));
      break;
    case 4:
      // Asks for 100 gold per point of crime: 250 gold covers a crime of 2 but not of 3. The
      // 64-bit product matters, as a crime of 50000000 needs 5000000000, more than 32 bits hold.
      g = int64_t(player.gold) >= int64_t(player.crime) * 100;
      break;
    case 6:
      // Fame 0 falls on this side, so exactly one of kinds 6 and 7 yields 1.
      g = player.fame >= 0;
      break;
    case 7:
      g = player.fame < 0;
      break;
    case 8:
      g = player.fame;
      break;
    case 9:
      g = player.GetOutfitRating(changed);
      break;
    case 10:
      g = player.GetHealthPercent();
      break;
    case 11:
      g = player.level;
      break;
    case 12:
      g = player.race == key;
      break;
    case 13:
      g = player.GetArmorClass(changed, 1);
      break;
    case 21:
      g = player.GetPoisonDamage();
      break;
    case 47:
      g = !player.effects[SPlayer::kCategoryParalysis].empty();
      break;
    case 49:
      g = !player.effects[SPlayer::kCategoryCurse].empty();
      break;
    case 14:
      g = player.GetAttributeValue(key);
      break;
    case 15:
      g = key == 0 ? 0 : player.GetSkillValue(key);
      break;
    case 16:
      g = player.race == SPlayer::kUndeadRace;
      break;
    case 17:
      // npc may be null, and then this kind and kind 29 yield 0.
      g = npc != nullptr && player.race == npc->race;
      break;
    case 18:
      g = player.CountItems(name);
      break;
    case 19:
      // An empty name matches any disease, but the player must carry at least one.
      g = std::any_of(player.diseases.begin(), player.diseases.end(),
                      [&](const SDiseaseType* disease) { return *name == 0 || disease->name.Equals(name); });
      break;
    case 20:
      g = engine != nullptr && engine->NamedMonsterHasDisease(name);
      break;
    case 22:
      g = engine != nullptr ? engine->GetNamedMonsterPoison(name) : 0;
      break;
    case 23:
      g = player.KnowsSpell(name);
      break;
    case 24:
      g = player.savedExperience > 0;
      break;
    case 25:
      g = int64_t(player.gold) >= SExplorationHost::GetAmount(key);
      break;
    case 26:
      g = std::any_of(player.abilities.begin(), player.abilities.end(),
                      [&](const SAbility* ability) { return ability->name.Equals(name); });
      break;
    case 27:
      g = 0;
      break;
    case 28: {
      // Finds the entry by name in the current world, where kind 52 takes the script engine's
      // context entry.
      const SMapEntry* entry = world != nullptr ? world->FindEntry(name, nullptr) : nullptr;
      g = entry != nullptr ? entry->scriptByte : 0;
      break;
    }
    case 29:
      g = npc != nullptr ? npc->willing : 0;
      break;
    case 30:
      // Drawn anew at each evaluation, so the same condition can hold once and fail the next time.
      g = game.random != nullptr ? game.random->Next(100) : 0;
      break;
    case 31:
      g = exploration != nullptr ? exploration->cloudLevel : 0;
      break;
    case 32:
      g = exploration != nullptr ? exploration->rainStrength : 0;
      break;
    case 33:
      g = exploration != nullptr ? exploration->GetHour() : 0;
      break;
    case 34:
      // Days count from 1: minutes 0 to 1439 are day 1, and 1440 begins day 2. Without an
      // exploration host it is day 1.
      g = static_cast<int32_t>((exploration != nullptr ? exploration->gameMinutes : 0) / 1440 + 1);
      break;
    case 35:
      g = engine != nullptr ? engine->GetHoursSinceGlobal(name) : 0;
      break;
    case 36:
      g = engine != nullptr ? engine->GetDaysSinceGlobal(name) : 0;
      break;
    case 37:
    case 38: {
      const int32_t hour = exploration != nullptr ? exploration->GetHour() : 0;
      // Hours 6 to 21 are day, both ends included, and 22 to 5 are night. Without a host the hour
      // is 0, so kind 38 yields 1.
      const bool day = hour >= 6 && hour <= 21;
      g = kind == 37 ? day : !day;
      break;
    }
    case 39:
      g = engine != nullptr ? engine->GetGlobalInt(name) : 0;
      break;
    case 40:
      g = engine != nullptr && engine->IsNamedEntryDead(name);
      break;
    case 41:
      g = engine != nullptr && engine->IsNamedMonsterAggressive(name);
      break;
    case 48:
      g = engine != nullptr && engine->IsNamedMonsterParalysed(name);
      break;
    case 50:
      g = engine != nullptr && engine->IsNamedMonsterCursed(name);
      break;
    case 55:
      g = hasContext && contextMap->SumMonsterEffect(contextMonster->id, kParalysisEffect) != 0;
      break;
    case 57:
      g = hasContext && contextMap->SumMonsterEffect(contextMonster->id, kCurseEffect) != 0;
      break;
    case 42:
      g = HasQuestState(player, name, 0);
      break;
    case 43:
      g = HasQuestState(player, name, SPlayerJournalEntry::kSolved);
      break;
    case 44:
      g = HasQuestState(player, name, SPlayerJournalEntry::kFailed);
      break;
    case 45:
      g = world != nullptr && world->currentMap != nullptr && TextIs(name, world->currentMap->name.c_str());
      break;
    case 46:
      // The id is compared as four bytes and needs no terminator. The length test comes first, so
      // memcmp does not read past a shorter name.
      g = world != nullptr && std::strlen(name) == 4 && std::memcmp(world->id, name, 4) == 0;
      break;
    case 51:
      g = engine != nullptr && !engine->objectListChoice.empty();
      break;
    case 52: {
      const SMapEntry* entry = engine != nullptr ? engine->contextEntry : nullptr;
      g = entry != nullptr ? entry->scriptByte : 0;
      break;
    }
    case 53:
      g = player.male != 0;
      break;
    case 54:
      g = contextMonster != nullptr && contextMonster->IsAggressiveByFlags();
      break;
    case 56:
      // A null disease asks for any disease, as it does in SMonsterType::ScriptMethod.
      g = hasContext && contextMap->MonsterHasDisease(contextMonster->id, nullptr);
      break;
    case 58:
      g = hasContext ? contextMap->GetMonsterPoison(contextMonster->id) : 0;
      break;
    case 59:
      g = engine != nullptr && engine->IsPartnerSpriteSet(name);
      break;
    case 60:
      g = contextMonster != nullptr && contextMonster->type != nullptr &&
          contextMonster->type->name.Equals(name);
      break;
    default:
      // Leaves without comparing, so an unknown kind fails even with op 2, which a plain 0 could
      // satisfy.
      return false;
  }
  return Compare(g);
}
