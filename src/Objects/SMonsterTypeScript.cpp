// The script functions that scripts call on a monster entry.
#include <optional>

#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypeRules.h"
#include "Objects/SSpells.h"
#include "Script/SScriptValue.h"

// Dispatches on methodIndex + 109, so methodIndex 0 lands on case 109 and 68 on case 177. The
// returned int is 0 on every path; an answer travels in result instead. changed is set to true by
// the two cases that release or withdraw an entry and is left alone by the others, so the caller
// must initialise it.
int SMonsterType::ScriptMethod(SMapEntry* entry, SDungeonMap* map, SMonster* monster, SScriptValue& first,
                               SScriptValue& second, std::optional<SScriptValue>& result, bool& changed,
                               int methodIndex) const {
  // The map's host is preferred, and the type's game is asked only when no map is given. With
  // neither, host stays null, so the cases test it before use.
  SExplorationHost* host = map != nullptr    ? map->Exploration()
                           : game != nullptr ? game->Exploration()
                                             : nullptr;
  // A monster goes with its map; without one it is as good as absent.
  if (map == nullptr) monster = nullptr;
  // The one writer of result: a case that breaks without calling it leaves result as the caller
  // passed it.
  auto give = [&result](int32_t value) { result = SScriptValue(value); };
  // Testing monster covers map too, since monster was set to null above when there is no map.
  auto has = [&](uint8_t kind) {
    return monster != nullptr && MonsterRules::Carries(*map, monster->id, kind);
  };
  switch (methodIndex + 109) {
    case 109:
      give(entry != nullptr && (entry->flags & SMapEntry::kFlagReleased) != 0 ? 1 : 0);
      break;
    case 110:
      // A townsperson comes out only with its goods, which its tile's load needs.
      if (entry != nullptr && (entry->flags & SMapEntry::kFlagReleased) == 0 &&
          (monster == nullptr || map->EnsureGoods(*monster))) {
        // Set only once the goods are there. A second call finds the flag and skips the block, so
        // no further display slot is taken.
        entry->flags |= SMapEntry::kFlagReleased;
        // On a map outside the host's windows the entry is only flagged; nothing is placed on
        // display.
        if (monster != nullptr && host != nullptr && host->FindWindowMap(map)) {
          monster->displaySlot = host->NextMonsterDisplaySlot();
          // The monster keeps coordinates of its own map, and the window offset shifts them: x 5
          // with an offset of 20 is placed at 25.
          host->PlaceMonster(*monster, *map, monster->x + map->windowOffsetX,
                             monster->y + map->windowOffsetY);
          host->monstersChanged = 1;
        }
      }
      // Reported even when the entry was absent or already released.
      changed = true;
      break;
    case 111:
      if (entry != nullptr && (entry->flags & SMapEntry::kFlagReleased) != 0) {
        entry->flags &= static_cast<uint8_t>(~SMapEntry::kFlagReleased);
        if (monster != nullptr && host != nullptr) host->RemoveMonster(*map, *monster);
      }
      changed = true;
      break;
    case 115:
      give(entry != nullptr ? entry->scriptByte : 0);
      break;
    case 116:
      // Keeps the low eight bits and reads them as signed: 300 becomes 44 and 200 becomes -56.
      if (entry != nullptr) entry->scriptByte = static_cast<int8_t>(first.GetInt() & 0xFF);
      break;
    case 126:
      give(entry != nullptr && (entry->flags & SMapEntry::kFlagDead) != 0 ? 1 : 0);
      break;
    case 138:
    case 139:
    case 140:
    case 165:
      first.GetText();
      second.GetInt();
      break;
    case 141:
      if (monster != nullptr) give(CountCarriedItems(*map, *monster, first.GetText().c_str()));
      break;
    case 156: {
      const SSpell* spell = game != nullptr ? game->spells.Find(first.GetText().c_str()) : nullptr;
      // The type itself is asked, so the answer needs no monster; an unknown spell name gives 0.
      give(spell != nullptr && KnowsSpell(*spell) ? 1 : 0);
      break;
    }
    case 162:
    case 164:
      first.GetText();
      break;
    case 166:
      give(monster != nullptr ? monster->x : 0);
      break;
    case 167:
      give(monster != nullptr ? monster->y : 0);
      break;
    case 173:
      if (monster != nullptr) InfectDisease(*map, *monster, first.GetText().c_str());
      break;
    case 174:
      if (monster != nullptr) CureDisease(*map, *monster, first.GetText().c_str());
      break;
    case 175: {
      const std::string& disease = first.GetText();
      bool carries = false;
      if (monster != nullptr && game != nullptr) {
        // The empty name asks for any disease.
        const SDiseaseType* type = disease.empty() ? nullptr : game->diseaseTypes.Find(disease.c_str());
        // An unknown name also leaves type null, the value that stands for any disease. Testing
        // the text again keeps a misspelt name from matching whatever the monster carries.
        if (disease.empty() || type != nullptr) carries = map->MonsterHasDisease(monster->id, type);
      }
      give(carries ? 1 : 0);
      break;
    }
    case 177:
      give(monster != nullptr ? monster->hitPoints : 0);
      break;
    case 178:
      if (monster != nullptr) monster->SetHealth(first.GetInt());
      break;
    case 179:
      if (monster != nullptr) monster->AddHealth(first.GetInt());
      break;
    case 180:
      if (monster != nullptr) monster->hitPoints = monster->MaxHitPoints();
      break;
    case 181:
      // Read from the type, like level and armorClass below, so it is answered without a monster.
      give(maxHitPoints);
      break;
    case 194:
      give(monster != nullptr && category == kCategoryUndead ? 1 : 0);
      break;
    case 210:
      give(level);
      break;
    case 213:
      give(armorClass);
      break;
    case 214:
      // An absent monster counts as aggressive here, while the other yes or no queries give 0 for
      // it.
      give(monster == nullptr || monster->IsAggressive() ? 1 : 0);
      break;
    case 215:
    case 216:
      if (monster == nullptr) break;
      // Both aggression bits go first, so 215 ends with kFlagAggressive alone and 216 with
      // neither.
      monster->flags = static_cast<uint8_t>(monster->flags &
                                            ~(SMonster::kFlagAggressionFromType | SMonster::kFlagAggressive));
      if (methodIndex + 109 == 215) monster->flags |= SMonster::kFlagAggressive;
      if (host != nullptr) host->monstersChanged = 1;
      break;
    case 239:
      // Kind 28 is the effect SNpcCondition.cpp names kParalysisEffect; 27, asked for below, is
      // its kCurseEffect.
      give(has(28) ? 1 : 0);
      break;
    case 240:
      give(monster != nullptr && map->GetMonsterPoison(monster->id) > 0 ? 1 : 0);
      break;
    case 241:
      give(has(27) ? 1 : 0);
      break;
    default:
      // 112 to 114 and every id not listed: nothing and no result.
      break;
  }
  return 0;
}
