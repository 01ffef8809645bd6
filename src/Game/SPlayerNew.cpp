// A new character from the creation choices: racial gifts, potions, food, gold, attributes and
// skills, the starting kit by the major skills, and the start time and program of the race.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Core/Random.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SCharacterCreationHost.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SRace.h"

namespace {

// Builds a starting character from the creation choices and a table with one row per race.
// NewCharacter sets the race first, because the ability, potions, food and gold depend on it, then
// fills in attributes and skills. Each major skill adds its items to the pack and may claim a
// place on the body, and equipping waits until all of them have been handled. The start time,
// program and world come last. Without a game or creation host nothing changes. StartProgram reads
// the same table for a race number alone.
struct RaceStart {
  const char* book;
  const char* package;
  const char* time;
  const char* program;
};

// Indexed directly by race number. Row 0 has no book, package or time and an empty program, which
// is why NewCharacter tests those pointers before using them.
constexpr RaceStart kRaceStarts[SPlayer::kRaceCount] = {
    {nullptr, nullptr, nullptr, ""},
    {"base_race_rasvim_book", "base_race_rasvim_start", "2am", "base_startgamerasvim"},
    {"base_race_etherim_book", "base_race_etherim_start", "3pm", "base_startgameetherim"},
    {"base_race_seiry_book", "base_race_seiry_start", "1130pm", "base_startgameseiry"},
    {"base_race_derth_book", "base_race_derth_start", "3pm", "base_startgamederth"},
    {"base_race_nogur_book", "base_race_nogur_start", "3pm", "base_startgamenogur"},
};

// The spell book of each magic skill (8 to 13) and the spell it teaches.
constexpr const char* kMagicKit[6][2] = {
    {"base_spbookcurelightwounds", "base_spellcurelightwounds"},
    {"base_spbookstoneskin", "base_spellstoneskin"},
    {"base_spbookburninghand", "base_spellburninghand"},
    {"base_spbookcurse", "base_spellcurse"},
    {"base_spbookdrainhealth", "base_spelldrainhealth"},
    {"base_spbookfeather", "base_spellfeather"},
};

// One of each is given to a character with major skill 16.
constexpr const char* kAlchemyKit[] = {
    "base_alc_mortarbeginner",   "base_alc_alkieberries", "base_alc_criminivulgaris", "base_alc_ladyslipper",
    "base_alc_moonshinemushies", "base_alc_powerberries", "base_alc_purplefairyring"};

constexpr uint8_t kPlayerNewClassFood = 14;
constexpr uint8_t kPlayerNewFoodSubclass = 1;
constexpr uint8_t kPlayerNewWaterSubclass = 2;
constexpr uint8_t kPlayerNewFlagUndeadFood = 8;

// Without a random source each draw is 0, which picks the first candidate and gives the lowest
// starting skills.
int32_t Draw(const SGame* game, int32_t n) {
  return game->random != nullptr ? game->random->Next(n) : 0;
}

bool IsBowEntry(const SItemEntry* entry) {
  return entry != nullptr && entry->type != nullptr && entry->type->IsWeapon() &&
         (entry->type->subclass == SItemType::kWeaponShortBow ||
          entry->type->subclass == SItemType::kWeaponLongBow ||
          entry->type->subclass == SItemType::kWeaponCrossbow);
}

// Shields are subclass 1 of both the heavy and the light armour class, so both have to be tested.
bool IsShieldEntry(const SItemEntry* entry) {
  return entry != nullptr && entry->type != nullptr &&
         (entry->type->itemClass == SItemType::kClassHeavyArmour ||
          entry->type->itemClass == SItemType::kClassLightArmour) &&
         entry->type->subclass == 1;
}

}  // namespace

// A race outside the table gives an empty string instead of null.
const char* SPlayer::StartProgram(int32_t race) {
  return race >= 0 && race < kRaceCount ? kRaceStarts[race].program : "";
}

void SPlayer::NewCharacter() {
  if (game == nullptr) return;
  const SCharacterCreationHost* creation = game->CharacterCreation();
  if (creation == nullptr) return;
  if (creation->race < 0 || creation->race >= kRaceCount)
    FATAL_ERROR_DETAIL("Game/SPlayer", 2101, "Race %d chosen for a new character", int(creation->race));
  race = creation->race;
  name = creation->characterName;

  if (const SRace* row = game->races.GetRace(race); row != nullptr && row->abilityName.name != nullptr)
    AddAbility(row->abilityName.name, false);
  portrait = creation->portraitName;
  male = creation->sex != 0 ? 1 : 0;

  // The range check above protects this lookup, as the race indexes the table directly.
  const RaceStart& start = kRaceStarts[race];
  if (start.book != nullptr) {
    ReceiveItem(start.book, 1, false);
    ReceiveItem(start.package, 1, false);
  }
  ReceiveItem(race == kUndeadRace ? "base_punholysmall" : "base_phealsmall", 2, false);
  ReceiveItem("base_pmanasmall", 1, false);

  // Four of one food and four of one water, drawn by frequency among the types the race may take;
  // without such a type that half gives nothing.
  std::vector<const SItemType*> acceptable;
  for (uint32_t index : game->itemTypes.RandomByLevelAndClass(1, kPlayerNewClassFood)) {
    // Guards the type table against an index beyond its end.
    if (index >= uint32_t(game->itemTypes.types.Size())) continue;
    const SItemType* type = game->itemTypes.types[int(index)];
    const bool forUndead = (type->flags & kPlayerNewFlagUndeadFood) != 0;
    // Food flagged for the undead goes only to the undead race, and unflagged food only to the
    // others.
    if (forUndead != (race == kUndeadRace)) continue;
    if (type->subclass == kPlayerNewFoodSubclass || type->subclass == kPlayerNewWaterSubclass)
      acceptable.push_back(type);
  }
  bool food = false;
  bool water = false;
  // Each round picks one type and closes its half, so there are at most two picks. If the first is
  // a water, the second round offers only foods. A type listed more than once keeps its extra
  // entries and so its greater chance.
  for (;;) {
    std::vector<const SItemType*> wanted;
    for (const SItemType* type : acceptable)
      if ((type->subclass == kPlayerNewFoodSubclass && !food) ||
          (type->subclass == kPlayerNewWaterSubclass && !water))
        wanted.push_back(type);
    if (wanted.empty()) break;
    const SItemType* pick = wanted[size_t(Draw(game, int32_t(wanted.size())))];
    AddItems(pick, 4);
    (pick->subclass == kPlayerNewFoodSubclass ? food : water) = true;
  }

  permanentPotions = 0;
  gold = race == 3 ? 600 : 500;
  for (int attribute = 1; attribute <= kAttributeCount; ++attribute) attributes[attribute] = 15;
  // The racial ability was added before the attributes were set to 15, so its effects are applied
  // again before the maximum health and mana are read.
  ReapplyAbilityEffects();
  health = uint16_t(std::clamp<int32_t>(GetMaxHealth(), 0, UINT16_MAX));
  mana = uint16_t(std::clamp<int32_t>(GetMaxMana(), 0, UINT16_MAX));

  // The six chosen skills lead; a repeated or unknown number is passed over.
  int majors = 0;
  for (int chosen : creation->skills)
    if (chosen >= 1 && chosen <= kSkillCount &&
        std::find(skillOrder, skillOrder + majors, chosen) == skillOrder + majors)
      skillOrder[majors++] = static_cast<uint8_t>(chosen);
  // Majors start at 15 plus a draw below 5, so 15 to 19; the remaining skills get 10 to 14 further
  // down.
  for (int i = 0; i < majors; ++i) skills[skillOrder[i]] = uint16_t(15 + Draw(game, 5));
  // Searches only the filled front of skillOrder, so old contents behind it do not count, nor do
  // the minor skills appended later.
  auto major = [&](int skill) {
    return std::find(skillOrder, skillOrder + majors, skill) != skillOrder + majors;
  };

  // The kit: a later skill's row replaces an earlier choice for the same place.
  SItemEntry* mainHand = nullptr;
  SItemEntry* offHand = nullptr;
  SItemEntry* quiver = nullptr;
  SItemEntry* body = nullptr;
  SItemEntry* cloak = nullptr;
  SItemEntry* boots = ReceiveItem("base_boots_fur", 1, false);
  // The small shield is a default for characters with neither skill 1, which brings its own
  // shield, nor skill 4, which puts a weapon in the off hand.
  if (!major(1) && !major(4)) offHand = ReceiveItem("base_shield_smallwooden", 1, false);
  for (int i = 0; i < majors; ++i) {
    const int skill = skillOrder[i];
    switch (skill) {
      case 1:
        // The shield is always given but claims the off hand only without skills 4 and 7;
        // otherwise it stays in the pack.
        if (SItemEntry* shield = ReceiveItem("base_shield_woodenround", 1, false); !major(4) && !major(7))
          offHand = shield;
        break;
      case 2: {
        SItemEntry* sword = ReceiveItem("base_weap_shortswordcheap", 1, false);
        // With skill 4 the sword goes to the off hand. With skill 3 but not 4 it stays in the
        // pack, because the cudgel takes the main hand.
        if (major(4))
          offHand = sword;
        else if (!major(3))
          mainHand = sword;
        break;
      }
      case 3:
        mainHand = ReceiveItem("base_weap_greatcudgel2", 1, false);
        break;
      case 4:
        // Skills 2 and 3 supply the off-hand and main-hand weapons themselves, so this row fills
        // only the places they leave open. With 2 and 4, the sword goes in the off hand and the
        // cudgel in the main hand.
        if (!major(2)) offHand = ReceiveItem("base_weap_dirkcheap", 1, false);
        if (!major(3)) mainHand = ReceiveItem("base_weap_greatcudgel2", 1, false);
        break;
      case 5:
        if (SItemEntry* mail = ReceiveItem("base_mail_frayedleather", 1, false); !major(6)) body = mail;
        break;
      case 6:
        body = ReceiveItem("base_mail_scalecheap", 1, false);
        break;
      case 7: {
        SItemEntry* bow = ReceiveItem("base_weap_shortbowcheap", 1, false);
        quiver = ReceiveItem("base_quiver_cheap", 1, false);
        // Against skill 2 or 3 the order of choice decides: 2 then 7 ends with the bow in hand, 7
        // then 2 with the sword. Skill 4 keeps the bow in the pack either way.
        if (!major(4)) mainHand = bow;
        break;
      }
      case 14:
        ReceiveItem("base_repair_hammerapprentice", 2, false);
        break;
      case 15:
        ReceiveItem("base_money_100", 1, false);
        ReceiveItem("base_gem_amethyst", 1, false);
        break;
      case 16:
        for (const char* ingredient : kAlchemyKit) ReceiveItem(ingredient, 1, false);
        break;
      case 17:
        ReceiveItem("base_money_100", 1, false);
        break;
      case 18:
        ReceiveItem("base_key_lockpickbeginner", 1, false);
        break;
      case 19:
        ReceiveItem("base_scrdisarm", 1, false);
        break;
      case 20:
        cloak = ReceiveItem("base_robe_clothcape", 1, false);
        break;
      default:
        // Skill 8 is row 0, so skill 10 reads row 2 and gives the burning hand book and spell.
        // AddSpell still applies the race rule, so a forbidden spell is silently left out while
        // its book is kept.
        if (skill >= 8 && skill <= 13) {
          ReceiveItem(kMagicKit[skill - 8][0], 1, false);
          AddSpell(kMagicKit[skill - 8][1], false);
        }
        break;
    }
  }
  if (mainHand != nullptr) Equip(mainHand, false, false);
  // A bow takes both hands: the shield stays in the pack.
  if (offHand != nullptr && !(IsBowEntry(mainHand) && IsShieldEntry(offHand))) Equip(offHand, true, false);
  for (SItemEntry* worn : {quiver, body, boots, cloak})
    if (worn != nullptr) Equip(worn, false, false);

  // The minors follow the majors in ascending order. As the majors are distinct and in range,
  // skillOrder ends up holding each skill number exactly once.
  int order = majors;
  for (int skill = 1; skill <= kSkillCount; ++skill) {
    if (major(skill)) continue;
    skillOrder[order++] = static_cast<uint8_t>(skill);
    skills[skill] = uint16_t(10 + Draw(game, 5));
  }
  // Has to come after both skill loops, which would otherwise give the excluded skill a value
  // again.
  skills[ExcludedSkill()] = 0;

  if (start.time != nullptr && game->engineManager != nullptr) game->engineManager->PassTimeTo(start.time);
  startGameProgram = start.program;
  experienceTotal = int32_t(std::min<uint32_t>(experience, INT32_MAX));
  // If there is no world named "base", the current world stays as it was.
  if (SDungeonWorld* base = game->worldList.FindWorld("base")) game->currentWorld = base;
}
