// The script functions whose target is the player.
#include <cstring>
#include <optional>
#include <string>

#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SRace.h"
#include "Script/SScriptValue.h"

// Maps a script function's id to a call on the player. Ids that give a value set result; the
// others leave it as the caller passed it. Arguments are read as text or number only where an id
// uses them. Map moves and jail functions need the exploration host, and without it they do
// nothing or, for 237, give 0.
int SPlayer::CallScriptFunction(int id, SScriptValue& first, SScriptValue& second, SScriptValue& third,
                                std::optional<SScriptValue>& result) {
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  // The result holds 32 bits, so a larger value keeps only its low 32.
  const auto number = [&result](int64_t value) { result = SScriptValue(static_cast<int32_t>(value)); };
  // Scripts get truth values as the numbers 1 and 0.
  const auto truth = [&result](bool value) { result = SScriptValue(value ? 1 : 0); };
  const auto text = [](SScriptValue& value) { return value.GetText().c_str(); };
  // Receives an output that the getters below demand; no case reads it, and the same goes for
  // base.
  bool changed = false;
  int32_t base = 0;

  switch (id) {
    case 131:
      AddQuest(text(first));
      break;
    case 132:
      // Ids 132 and 133 share EndQuest and differ only in this flag.
      EndQuest(text(first), true);
      break;
    case 133:
      EndQuest(text(first), false);
      break;
    case 134:
      truth(HasQuest(text(first)));
      break;
    case 135:
      truth(IsQuestSolved(text(first)));
      break;
    case 136:
      truth(IsQuestFailed(text(first)));
      break;
    case 137:
      RemoveQuest(text(first));
      break;
    case 138:
      FindItem(text(first), second.GetInt(), true);
      break;
    case 139:
      ReceiveItem(text(first), second.GetInt(), true);
      break;
    case 140:
      RemoveItem(text(first), second.GetInt());
      break;
    case 141:
      // Entries are counted, not the pieces of a stack.
      truth(CountItems(text(first)) >= second.GetInt());
      break;
    case 143: {
      // The sign picks the call: -50 removes 50 experience, while 0 and above go to AddExperience.
      const int32_t amount = first.GetInt();
      if (amount < 0)
        RemoveExperience(-amount, true);
      else
        AddExperience(amount, true);
      break;
    }
    case 144:
      // The script chooses the flag that id 143 fixes to true.
      RemoveExperience(first.GetInt(), second.GetInt() != 0);
      break;
    case 145:
      RestoreSavedExperience();
      break;
    case 146:
      AddGold(first.GetInt(), true, true);
      break;
    case 147:
      AddGold(first.GetInt(), true, false);
      break;
    case 148:
      RemoveGold(static_cast<uint32_t>(first.GetInt()), true);
      break;
    case 149:
      number(gold);
      break;
    case 151:
      if (exploration != nullptr)
        exploration->QueueMoveToMapObject(text(first), SExplorationHost::ParseMoveMode(text(second)));
      break;
    case 152: {
      // Index 0 means that no skill has the name, or that there is no game. This id then gives 0,
      // and id 153 changes nothing.
      const int skill = game != nullptr ? game->skills.FindByName(text(first)) : 0;
      number(skill != 0 ? GetSkillValue(skill) : 0);
      break;
    }
    case 153: {
      const int skill = game != nullptr ? game->skills.FindByName(text(first)) : 0;
      if (skill != 0) AddSkillValue(skill, second.GetInt(), true);
      break;
    }
    case 154:
      AddSpell(text(first), true);
      break;
    case 155:
      RemoveSpell(text(first));
      break;
    case 156:
      truth(KnowsSpell(text(first)));
      break;
    case 157:
      AddAbility(text(first), true);
      break;
    case 158:
      RemoveAbility(text(first));
      break;
    case 159:
      truth(HasAbility(text(first)));
      break;
    case 160: {
      // Follows the same rule as the skills: 0 is no attribute, so reading gives 0 and id 161 adds
      // nothing.
      const int attribute = game != nullptr ? game->attributes.FindByName(text(first)) : 0;
      number(attribute != 0 ? GetAttributeValueEx(attribute, changed, base, true) : 0);
      break;
    }
    case 161: {
      const int attribute = game != nullptr ? game->attributes.FindByName(text(first)) : 0;
      if (attribute != 0) AddAttributeValue(attribute, second.GetInt(), true);
      break;
    }
    case 162:
      // The same move as id 151, with mode 0 instead of one parsed from a second argument.
      if (exploration != nullptr) exploration->QueueMoveToMapObject(text(first), 0);
      break;
    case 163:
      // Mode 0 again; id 228 asks the same question with the mode parsed from its third argument.
      if (exploration != nullptr) exploration->QueueMoveQuestion(text(first), text(second), 0, 0);
      break;
    case 228:
      if (exploration != nullptr)
        exploration->QueueMoveQuestion(text(first), text(second),
                                       SExplorationHost::ParseMoveMode(text(third)), 0);
      break;
    case 164:
      Turn(text(first));
      break;
    case 165:
      MovePos(first.GetInt(), second.GetInt());
      break;
    case 166:
      // Keeps the low byte, so scripts see 0 to 255; a position of -1 would read as 255.
      number(GetPosX() & 0xFF);
      break;
    case 167:
      number(GetPosY() & 0xFF);
      break;
    case 173:
      InfectDisease(text(first));
      break;
    case 174:
      CureDisease(text(first));
      break;
    case 175:
      truth(IsDiseased(text(first)));
      break;
    // Gives an empty text when there is no game or the race has no name, so a null pointer never
    // reaches FromText.
    case 176:
      // A race outside the table is fatal.
      result = SScriptValue::FromText(
          game != nullptr && game->races.Get(race).key.name != nullptr ? game->races.Get(race).key.name : "");
      break;
    case 177:
      number(health);
      break;
    case 178:
      SetHealth(first.GetInt(), true);
      break;
    case 179:
      // Scripts pass true here, where item and spell effects call the same method with false.
      // SetHealth, RestoreHealth, AddMana and RestoreMana follow the same split.
      AddHealth(first.GetInt(), true);
      break;
    case 180:
      RestoreHealth(true);
      break;
    case 181:
      number(GetMaxHealth());
      break;
    case 182:
      number(mana);
      break;
    case 183:
      SetMana(first.GetInt(), true);
      break;
    case 184:
      AddMana(first.GetInt(), true);
      break;
    case 185:
      RestoreMana(true);
      break;
    case 186:
      number(GetMaxMana());
      break;
    case 192:
      // A fame of 0 counts on this side, so exactly one of ids 192 and 193 is true at any time.
      truth(fame >= 0);
      break;
    case 193:
      truth(fame < 0);
      break;
    case 194:
      truth(race == kUndeadRace);
      break;
    case 195:
      // Reaches the exploration host through CastSpell, which ignores a name that is not in the
      // spell table.
      CastSpell(text(first), second.GetInt());
      break;
    case 196:
      number(fame);
      break;
    case 197:
      AddFame(first.GetInt());
      break;
    case 198:
      number(crime);
      break;
    case 199:
      ClearCrime();
      break;
    case 200:
      AddCrime(first.GetInt());
      break;
    case 201:
      number(GetOutfitRating(changed));
      break;
    case 210:
      number(level);
      break;
    case 213:
      number(GetArmorClass(changed, 1));
      break;
    case 234:
      if (exploration != nullptr) exploration->QueueMoveToJail(text(first));
      break;
    case 235:
      MoveBack();
      break;
    case 236:
      // Clears the flag and the start together, so no old start outlives the sentence. Id 237 goes
      // by the flag alone, as does the load when it decides whether to look up the jail map's
      // exit.
      if (exploration != nullptr) {
        exploration->jailFlag = 0;
        exploration->jailStart = 0;
      }
      break;
    case 237:
      truth(exploration != nullptr && exploration->jailFlag != 0);
      break;
    case 242:
      // Reads the saved total without changing it; id 145 is the one that restores it.
      number(savedExperience);
      break;
    case 246:
      truth(male != 0);
      break;
    case 251:
      result = SScriptValue::FromText(GetHighestSkill(text(first)));
      break;
    case 254:
      MoveByShip(text(first), text(second));
      break;
    default:
      // Ids outside the table give nothing.
      break;
  }
  // The same 0 comes back for known and unknown ids, so it tells the caller nothing about whether
  // a function ran.
  return 0;
}
