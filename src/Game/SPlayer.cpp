/*
 * Holds the player character's rules and save record: attributes, skills, pools, experience, worn
 * items and the effects that alter them. Effective values are computed on demand as a base plus
 * the active effects of one category, so removing an effect needs no recalculation of them. Used,
 * spell and monster effects travel in the record; those of worn items, abilities and diseases are
 * rebuilt by Load from the restored lists. Save and Load share one field order, with the version
 * gates in Load. Moves and boxes go to the game's exploration host and are dropped when there is
 * none.
 */
#include "Game/SPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SCharacterCreationHost.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMediaStore.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// The record's section tags.
constexpr uint8_t kTagStart = '2';
// The letters do not give the order of the record: the marks, tagged 'f', come before the three
// effect sections 'c', 'd' and 'e'. Save and Load must agree on that order.
constexpr uint8_t kTagHeader = 'Y';
constexpr uint8_t kTagAttributes = 'Z';
constexpr uint8_t kTagSkills = '[';
constexpr uint8_t kTagSpells = '\\';
constexpr uint8_t kTagQuests = ']';
constexpr uint8_t kTagEquipment = '^';
constexpr uint8_t kTagInventory = '_';
constexpr uint8_t kTagAbilities = '`';
constexpr uint8_t kTagDiseases = 'a';
constexpr uint8_t kTagReadItems = 'b';
constexpr uint8_t kTagEffectsUsed = 'c';
constexpr uint8_t kTagEffectsSpell = 'd';
constexpr uint8_t kTagEffectsMonster = 'e';
constexpr uint8_t kTagMarks = 'f';
// Combined by exclusive or with the experience total to give its check word. Save and Load both
// use it, so changing the value makes existing records fail the check.
constexpr uint32_t kCheckMask = 0x5A3C96E1u;
// Marks an empty equipment slot in the record. 0 cannot serve, because it is the position of the
// first inventory entry.
constexpr uint16_t kEmptySlot = 0xFFFF;
constexpr int kSavedSchools = 7;  // lists 1..7
// The most raises a level-up leaves for an attribute or a skill.
constexpr uint16_t kRaisesCap = 254;

// Version gates of the record.
constexpr int kFirstWideHealthVersion = 87;
// Each gate is the first version whose record has the field or its wider form. A record of version
// 120, for example, has marks, the potion count and wide values, but no reserved bytes, total or
// second weapon set.
constexpr int kFirstMarksVersion = 90;
constexpr int kFirstPotionCountVersion = 115;
constexpr int kFirstWideValuesVersion = 116;
constexpr int kFirstReservedVersion = 123;
constexpr int kFirstTotalVersion = 124;
constexpr int kFirstWideMinutesVersion = 128;
constexpr int kFirstWeaponSetsVersion = 130;

// A level the table has no row for: experience never reaches it.
constexpr uint32_t kUnreachable = std::numeric_limits<uint32_t>::max();

// The experience that takes a player of the level to the next one.
uint32_t ThresholdAfter(const int32_t (&table)[SPlayer::kLastLevel + 1], int level) {
  // The table ends at the last level, so reading one row further would leave the array. Level 1
  // gives the row of level 2, which is 400.
  return level >= SPlayer::kLastLevel ? kUnreachable : static_cast<uint32_t>(table[level + 1]);
}

// A portrait shows only as a face of the loaded worlds whose picture is there.
bool IsShownHead(SGame& tables, const std::string& name) {
  return tables.faces.Find(name.c_str()) != nullptr && tables.mediaStore.FindImage(name.c_str()) != nullptr;
}

// The portrait character creation shows first for the race, else the first head it offers; empty when
// the loaded worlds show none of them.
std::string OfferedPortrait(SGame& tables, int32_t race) {
  const std::string head = SCharacterCreationHost::RaceHead(race, tables.races.GetName(race));
  if (IsShownHead(tables, head)) return head;
  std::vector<std::string> heads(std::begin(SCharacterCreationHost::kRaceHeads),
                                 std::end(SCharacterCreationHost::kRaceHeads));
  // The numbered heads come after the fixed race heads, so they are offered when none of those can
  // be shown.
  for (int i = SCharacterCreationHost::kFirstHead; i <= SCharacterCreationHost::kLastHead; ++i)
    heads.push_back(SCharacterCreationHost::NumberedHead(i));
  for (const std::string& name : heads)
    if (IsShownHead(tables, name)) return name;
  // Load takes the empty answer as a sign to leave the saved portrait as it is.
  return std::string();
}

// The category of each effect type 0..58; types not listed have none.
struct CategoryTable {
  uint8_t of[SPlayer::kEffectTypes] = {};
  // The effect type behind each category, by position. Save writes the category number itself, and
  // SumOf and the matching rules below go by it too, so a new type belongs at the end: moving an
  // entry would turn saved effects into different ones.
  uint8_t typeOf[SPlayer::kEffectCategories] = {0,  1,  2,  5,  8,  10, 11, 15, 16, 17, 20, 22, 33,
                                                34, 35, 36, 38, 39, 42, 57, 58, 28, 27, 26, 25};
  // Inverts typeOf at compile time, so the two directions cannot drift apart: typeOf[3] is 5 and
  // therefore of[5] becomes 3. The loop starts at 1, which leaves 0, no category, for each type
  // that is not listed.
  constexpr CategoryTable() {
    for (int category = 1; category < SPlayer::kEffectCategories; ++category)
      of[typeOf[category]] = static_cast<uint8_t>(category);
  }
};
constexpr CategoryTable kCategories;
static_assert(kCategories.of[25] == 24 && kCategories.of[57] == 19 && kCategories.of[3] == 0);

// How GetEffectTotal adds up a category: the values as they are, the values with their offset of
// 100 removed, a plain 1 however many effects there are, or each value less 100. Values 130 and 20
// give 150 raw, 50 folded, 1 as presence and -50 as alcohol.
enum class Sum { kRaw, kFolded, kPresence, kAlcohol };

// Categories 1 to 6, 10, 20, 23 and 24 fall to the default and add their values unchanged. A new
// category lands there too unless it gets a case.
Sum SumOf(int category) {
  switch (category) {
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
      return Sum::kFolded;
    case 17:
    case 18:
    case 21:
    case 22:
      return Sum::kPresence;
    case 19:
      return Sum::kAlcohol;
    default:
      return Sum::kRaw;
  }
}

// Categories whose effects count only when their parameter (1, 2) or name (9, 13, 14) matches.
bool MatchesParameter(int category) {
  return category == 1 || category == 2;
}
bool MatchesName(int category) {
  return category == 9 || category == 13 || category == 14;
}

// Null equals just another null, not an empty string. Load depends on this difference when it
// restores effects without a name.
bool SameNameText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

// Removes the offset of 100 from an encoded amount: 130 gives 30, -130 gives -30, and anything
// from -100 to 100 passes unchanged.
int32_t Folded(int32_t value) {
  if (value < -100) return value + 100;
  if (value > 100) return value - 100;
  return value;
}

// These kinds count down in TickEffects and can be dispelled. Worn, ability and disease effects
// last as long as their source does.
bool IsTimed(uint8_t sourceKind) {
  return sourceKind == SPlayer::kSourceUsed || sourceKind == SPlayer::kSourceSpell ||
         sourceKind == SPlayer::kSourceMonster;
}

// The remaining kinds must stay out of the record: Load builds them anew from equipment, abilities
// and diseases, and a saved copy would count a second time.
bool IsSavedKind(uint8_t sourceKind) {
  return IsTimed(sourceKind);
}

// The attribute and skill values: bytes before the wide form.
void SerializeValue(SArchive& archive, uint16_t& value, bool wide) {
  if (wide) {
    archive.SerializeShort(value);
    return;
  }
  // The local gives the archive a byte to fill, and assigning it back clears the high byte of the
  // 16-bit field.
  uint8_t narrow = static_cast<uint8_t>(value);
  archive.SerializeByte(narrow);
  value = narrow;
}

// The 64-bit parameter lets callers add before clamping without overflow: 65535 + 1 stays 65535
// and 3 - 5 gives 0.
uint16_t ClampU16(int64_t value) {
  return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 0xFFFF));
}

// The most level-ups that can have paid points to a character who reached the experience (the higher of
// experience and peak). One pays only at an experience above the peak, and a drain lifts the peak to the
// experience it drains, so each pays at a higher experience than the one before, from level 2's
// threshold up to the experience reached; one pays at most for each level up to that experience's. A
// level lost and regained pays again, so the level alone bounds nothing.
uint64_t MostPayingLevelUps(const int32_t (&table)[SPlayer::kLastLevel + 1], uint32_t reached) {
  // With 950 experience the loop stops at level 3 (900 reached, 1500 not), so the bound is (950 -
  // 400 + 1) * 2 = 1102 level-ups. The 64-bit arithmetic leaves room for the caller to multiply by
  // the points each one pays.
  const uint32_t first = static_cast<uint32_t>(table[2]);
  if (reached < first) return 0;
  int level = 2;
  while (level < SPlayer::kLastLevel && reached >= static_cast<uint32_t>(table[level + 1])) ++level;
  return (uint64_t(reached) - first + 1) * uint64_t(level - 1);
}

}  // namespace

// ---- Record

SPlayer::SPlayer() {
  // The table has to exist before a threshold can be read from it.
  InitLevelTable();
  nextLevelExperience = static_cast<uint32_t>(levelTable[2]);
}

SPlayer::~SPlayer() = default;

void SPlayer::AttachGame(SGame* owner) {
  game = owner;
  // Assigned rather than added, so any other flag set before is cleared.
  flags = kFlagReleased | kFlagPlayer;
}

void SPlayer::Reset() {
  // Without a game and a current world the player is left exactly as it was.
  if (game == nullptr || game->currentWorld == nullptr) return;
  name = "Adventurer";
  male = 1;
  health = 100;
  mana = 100;
  level = 1;
  experience = experienceTotal = 0;
  peakExperience = savedExperience = 0;
  InitLevelTable();
  nextLevelExperience = static_cast<uint32_t>(levelTable[2]);
  gold = 100;
  permanentPotions = 0;
  std::fill(std::begin(attributes), std::end(attributes), uint16_t{15});
  std::fill(std::begin(attributeRaisesLeft), std::end(attributeRaisesLeft), uint16_t{0});
  attributePoints = 0;
  // The order begins as 1, 2, 3 and so on. IsMajorSkill looks at the front of this list, so the
  // lowest skill numbers start out as the major skills.
  for (int i = 0; i < kSkillCount; ++i) skillOrder[i] = static_cast<uint8_t>(i + 1);
  skillPoints = 0;
  std::fill(std::begin(skills), std::end(skills), uint16_t{10});
  std::fill(std::begin(practice), std::end(practice), uint16_t{0});
  std::fill(std::begin(skillRaisesLeft), std::end(skillRaisesLeft), uint16_t{0});
  race = 2;
  fame = 0;
  crime = 0;
  abilities.clear();
  diseases.clear();
  quests.clear();
  // The slots point at entries of the inventory, so they are emptied before those entries are
  // deleted.
  std::fill(std::begin(equipment), std::end(equipment), nullptr);
  std::fill(std::begin(equipmentSetB), std::end(equipmentSetB), nullptr);
  inventory.DeleteEntries();
  readItems.clear();
  marks.clear();
  ClearEffects();
  for (auto& list : spellsBySchool) list.clear();
  activeWeaponSet = 0;
  portrait = "bres_head34";
  startGameProgram.clear();
}

// Writes the current layout and takes no version, so a new field here needs a gate in Load. Lists
// are written as a 16-bit count followed by that many entries; both come from the same clamped
// number, so they agree even for an oversized list.
void SPlayer::Save(SArchive& archive, SSaveManager& saveManager) {
  archive.SerializeTag(kTagStart);
  archive.SerializeTag(kTagHeader);
  uint8_t reserved[2] = {0, 0};
  archive.SerializeBytes(reserved, 2);
  archive.SerializeInt(experienceTotal);
  archive.SerializeString(name);
  archive.SerializeString(portrait);
  archive.SerializeByte(male);
  archive.SerializeShort(health);
  archive.SerializeShort(mana);
  archive.SerializeByte(level);
  archive.SerializeUInt(experience);
  archive.SerializeUInt(peakExperience);
  archive.SerializeUInt(savedExperience);
  archive.SerializeUInt(nextLevelExperience);
  archive.SerializeUInt(gold);
  archive.SerializeShort(fame);
  archive.SerializeUInt(crime);
  archive.SerializeInt(race);
  archive.SerializeByte(permanentPotions);
  archive.SerializeTag(kTagAttributes);
  for (int i = 1; i <= kAttributeCount; ++i) archive.SerializeShort(attributes[i]);
  archive.SerializeShort(attributePoints);
  // Unlike the attributes above, this covers the whole array including the unused entry 0, and
  // Load reads it the same way.
  for (uint16_t& left : attributeRaisesLeft) archive.SerializeShort(left);
  archive.SerializeTag(kTagSkills);
  archive.SerializeBytes(skillOrder, kSkillCount);
  archive.SerializeShort(skillPoints);
  for (int i = 1; i <= kSkillCount; ++i) archive.SerializeShort(skillRaisesLeft[i]);
  for (int i = 1; i <= kSkillCount; ++i) archive.SerializeShort(skills[i]);
  for (int i = 1; i <= kSkillCount; ++i) {
    archive.SerializeShort(practice[i]);
    // The same limit Load applies, so a record that could not be read back is refused while it is
    // being written.
    if (practice[i] > kPracticeLimit) archive.Reject();
  }
  archive.SerializeTag(kTagSpells);
  for (int school = 1; school <= kSavedSchools; ++school) {
    const std::vector<const SSpell*>& list = spellsBySchool[school];
    uint16_t count = static_cast<uint16_t>(std::min<size_t>(list.size(), 0xFFFF));
    archive.SerializeShort(count);
    for (uint16_t i = 0; i < count; ++i) {
      // Spells and item types are stored as indexes that the save manager hands out by name, so
      // Load can find them again in worlds that have changed.
      uint16_t index = saveManager.GetSpellIndex(list[i]->name.name, list[i]);
      archive.SerializeShort(index);
    }
  }
  archive.SerializeTag(kTagQuests);
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(quests.size(), 0xFFFF));
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count; ++i) {
    const char* key = quests[i]->key.name != nullptr ? quests[i]->key.name : "";
    archive.SerializeCString(key);
    archive.SerializeByte(quests[i]->state);
  }
  archive.SerializeTag(kTagEquipment);
  for (SItemEntry** set : {equipment, equipmentSetB}) {
    for (int slot = 1; slot <= kEquipmentSlots; ++slot) {
      // A worn item is stored as its position in the inventory. The inventory must therefore keep
      // its order between this point and its own section further down. An item not found there is
      // written as an empty slot.
      const int position = set[slot] != nullptr ? inventory.entries.IndexOf(set[slot]) : -1;
      uint16_t written = position >= 0 ? static_cast<uint16_t>(position) : kEmptySlot;
      archive.SerializeShort(written);
    }
  }
  archive.SerializeByte(activeWeaponSet);
  // Written well after the total itself; Load computes the word again from the total it read and
  // refuses the record when they differ.
  uint32_t check = static_cast<uint32_t>(experienceTotal) ^ kCheckMask;
  archive.SerializeUInt(check);
  archive.SerializeTag(kTagInventory);
  inventory.SaveState(archive, saveManager);
  archive.SerializeTag(kTagAbilities);
  count = static_cast<uint16_t>(std::min<size_t>(abilities.size(), 0xFFFF));
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count; ++i) {
    const char* abilityName = abilities[i]->name.name != nullptr ? abilities[i]->name.name : "";
    archive.SerializeCString(abilityName);
  }
  archive.SerializeTag(kTagDiseases);
  count = static_cast<uint16_t>(std::min<size_t>(diseases.size(), 0xFFFF));
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count; ++i) {
    const char* diseaseName = diseases[i]->name.name != nullptr ? diseases[i]->name.name : "";
    archive.SerializeCString(diseaseName);
  }
  archive.SerializeTag(kTagReadItems);
  count = static_cast<uint16_t>(std::min<size_t>(readItems.size(), 0xFFFF));
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count; ++i) {
    // A name the game has no type for still goes to the dictionary, with a null type beside it.
    const void* type = game != nullptr ? game->FindItemType(readItems[i].c_str()) : nullptr;
    uint16_t index = saveManager.GetItemTypeIndex(readItems[i].c_str(), type);
    archive.SerializeShort(index);
  }
  archive.SerializeTag(kTagMarks);
  count = static_cast<uint16_t>(std::min<size_t>(marks.size(), 0xFFFF));
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count; ++i) {
    SMarkSlot& mark = *marks[i];
    archive.SerializeString(mark.worldId);
    archive.SerializeString(mark.worldName);
    archive.SerializeString(mark.mapName);
    archive.SerializeString(mark.mapTitle);
    // The coordinates travel as one byte each, which is how Load reads them back.
    uint8_t bytes[3] = {static_cast<uint8_t>(mark.x), static_cast<uint8_t>(mark.y), mark.facing};
    archive.SerializeBytes(bytes, 3);
  }
  const std::pair<uint8_t, uint8_t> groups[] = {
      {kTagEffectsUsed, kSourceUsed}, {kTagEffectsSpell, kSourceSpell}, {kTagEffectsMonster, kSourceMonster}};
  // Gathers the effects by source kind across the categories, because the record groups them by
  // kind. Kinds without a group here are the ones Load rebuilds.
  for (const auto& [tag, kind] : groups) {
    archive.SerializeTag(tag);
    std::vector<SPlayerEffect*> group;
    for (int category = 1; category < kEffectCategories; ++category)
      for (const auto& effect : effects[category])
        if (effect->sourceKind == kind) group.push_back(effect.get());
    count = static_cast<uint16_t>(std::min<size_t>(group.size(), 0xFFFF));
    archive.SerializeShort(count);
    for (uint16_t i = 0; i < count; ++i) {
      SPlayerEffect& effect = *group[i];
      archive.SerializeByte(effect.sourceKind);
      archive.SerializeByte(effect.category);
      // Monster effects keep 0 here: they have no dictionary, and Load reads the number without
      // resolving it for that kind.
      uint16_t source = 0;
      if (effect.sourceKind == kSourceUsed && effect.source != nullptr) {
        const auto* type = static_cast<const SItemType*>(effect.source);
        source = saveManager.GetItemTypeIndex(type->name.name, type);
      } else if (effect.sourceKind == kSourceSpell && effect.source != nullptr) {
        const auto* spell = static_cast<const SSpell*>(effect.source);
        source = saveManager.GetSpellIndex(spell->name.name, spell);
      }
      archive.SerializeShort(source);
      const char* effectName = effect.name.name != nullptr ? effect.name.name : "";
      archive.SerializeCString(effectName);
      archive.SerializeShort(effect.value);
      archive.SerializeUInt(effect.minutes);
      archive.SerializeByte(effect.parameter);
    }
  }
}

// Every list is replaced, so the read does not depend on a Reset (which needs a current world).
// What a checking read refuses beyond the tags: an effect of a kind that is never saved or of a
// category outside 1..24, a race outside 0..5, a level outside 1..99, a skill number above 20, more
// than one permanent potion, unspent points no level-up paid and a total its check word does not match.
void SPlayer::Load(SArchive& archive, int version, SSaveManager& saveManager) {
  // The archive's owner comes before the player's own game. When both are null, quests, abilities
  // and diseases cannot be looked up and are reported as dropped.
  SGame* tables = archive.GetOwner() != nullptr ? archive.GetOwner() : game;
  archive.SerializeTag(kTagStart);
  archive.SerializeTag(kTagHeader);
  if (version >= kFirstReservedVersion) {
    uint8_t reserved[2] = {};
    archive.SerializeBytes(reserved, 2);
  }
  // Set first because records before version 124 do not hold the total, and the object may still
  // carry one from earlier.
  experienceTotal = 0;
  if (version >= kFirstTotalVersion) archive.SerializeInt(experienceTotal);
  archive.SerializeString(name);
  archive.SerializeString(portrait);
  archive.SerializeByte(male);
  archive.SerializeShort(health);
  // Records before version 87 have an extra 16-bit value after health and another after mana. Both
  // are read and discarded to keep the following fields aligned.
  uint16_t dropped = 0;
  if (version < kFirstWideHealthVersion) archive.SerializeShort(dropped);
  archive.SerializeShort(mana);
  if (version < kFirstWideHealthVersion) archive.SerializeShort(dropped);
  archive.SerializeByte(level);
  archive.SerializeUInt(experience);
  archive.SerializeUInt(peakExperience);
  archive.SerializeUInt(savedExperience);
  archive.SerializeUInt(nextLevelExperience);
  archive.SerializeUInt(gold);
  archive.SerializeShort(fame);
  archive.SerializeUInt(crime);
  archive.SerializeInt(race);
  permanentPotions = 0;
  if (version >= kFirstPotionCountVersion) archive.SerializeByte(permanentPotions);
  // Stops before the values are judged, since after a failed read they may be leftovers and the
  // report would name the wrong cause.
  if (archive.HasFailed()) return;
  // Drinking one sets the count to 1 and a paying level-up clears it.
  if (permanentPotions > 1) {
    archive.Reject(std::to_string(permanentPotions) +
                   " permanent potions are counted since the last level-up, where one is the most");
    return;
  }
  // Values past what the rules let them reach were never written by the game.
  if (race < 0 || race >= kRaceCount || level < 1 || level > kLastLevel || male > 1 || gold > kMaxGold ||
      fame < -100 || fame > 100 || crime > 1000) {
    archive.Reject("race " + std::to_string(race) + ", level " + std::to_string(level) + ", sex " +
                   std::to_string(male) + ", gold " + std::to_string(gold) + ", fame " +
                   std::to_string(fame) + " or crime " + std::to_string(crime) +
                   " is past what the rules reach");
    return;
  }
  // The threshold check needs a filled table and a level already known to lie within it, so it
  // follows the range check. A level 2 character must carry 900, the row of level 3.
  InitLevelTable();
  // The game keeps the next threshold as the level table gives it.
  if (nextLevelExperience != ThresholdAfter(levelTable, level)) {
    archive.Reject("the next level's experience " + std::to_string(nextLevelExperience) + " is not level " +
                   std::to_string(level) + "'s");
    return;
  }
  // A later version of the worlds may have taken the portrait's picture or its face away: the character
  // takes the one creation shows first for its race (a world that opens only with the load is not asked
  // before).
  if (tables != nullptr && saveManager.tablesComplete && !IsShownHead(*tables, portrait)) {
    const std::string offered = OfferedPortrait(*tables, race);
    // When the worlds can show no head at all, the saved name stays and nothing is noted.
    if (!offered.empty()) {
      // Looked up just for the note: a picture that exists but is no longer a face is reported
      // differently from one that is gone.
      const bool pictured = tables->mediaStore.FindImage(portrait.c_str()) != nullptr;
      saveManager.NoteChanged("the portrait \"" + portrait + "\" is no " + (pictured ? "face" : "picture") +
                              " of the loaded worlds and becomes \"" + offered + "\"");
      portrait = offered;
    }
  }

  const bool wide = version >= kFirstWideValuesVersion;
  archive.SerializeTag(kTagAttributes);
  attributes[0] = 0;
  for (int i = 1; i <= kAttributeCount; ++i) SerializeValue(archive, attributes[i], wide);
  SerializeValue(archive, attributePoints, wide);
  // Entry 0 is part of the record here, though it is not for the attributes themselves; it is
  // checked to be 0 further down.
  for (uint16_t& left : attributeRaisesLeft) SerializeValue(archive, left, wide);
  archive.SerializeTag(kTagSkills);
  archive.SerializeBytes(skillOrder, kSkillCount);
  // The order holds every skill once, or nothing at all in a player never reset for a game.
  const bool unset =
      std::all_of(std::begin(skillOrder), std::end(skillOrder), [](uint8_t s) { return s == 0; });
  // One longer than the skill count so that skill numbers index it directly. An order never set
  // marks entry 0 again and again, which the unset test lets pass.
  bool listed[kSkillCount + 1] = {};
  for (uint8_t skill : skillOrder) {
    // The range tests come before the lookup in listed, because a byte from the record may exceed
    // the array.
    if (!unset && (skill < 1 || skill > kSkillCount || listed[skill])) {
      archive.Reject("the skill order holds skill " + std::to_string(skill) +
                     (skill >= 1 && skill <= kSkillCount ? " twice" : ""));
      return;
    }
    listed[skill] = true;
  }
  SerializeValue(archive, skillPoints, wide);
  for (int i = 1; i <= kSkillCount; ++i) SerializeValue(archive, skillRaisesLeft[i], wide);
  for (int i = 1; i <= kSkillCount; ++i) SerializeValue(archive, skills[i], wide);
  for (int i = 1; i <= kSkillCount; ++i) {
    // The practice counters are 16 bits wide in every version, so they do not go through
    // SerializeValue like the values around them.
    archive.SerializeShort(practice[i]);
    if (practice[i] > kPracticeLimit)
      archive.Reject("skill " + std::to_string(i) + " has " + std::to_string(practice[i]) +
                     " uses of practice");
  }
  // Points come only from paying level-ups, 5 and 10 at each.
  const uint32_t reached = std::max(experience, peakExperience);
  // Taken from the higher of current and peak experience, so a character who was drained after
  // earning points is not refused for still holding them.
  const uint64_t levelUps = MostPayingLevelUps(levelTable, reached);
  struct Unspent {
    uint16_t held;
    uint64_t each;
    const char* kind;
  };
  for (const Unspent& points :
       {Unspent{attributePoints, 5, "attribute"}, Unspent{skillPoints, 10, "skill"}}) {
    // At exactly 400 experience one level-up is possible, so up to 5 attribute and 10 skill points
    // pass. The ceiling of 0xFFFF matches the clamp UpdateLevel puts on both counters.
    const uint64_t most = std::min<uint64_t>(levelUps * points.each, 0xFFFF);
    if (points.held <= most) continue;
    archive.Reject(std::to_string(points.held) + " " + points.kind +
                   " points are unspent, where the level-ups of a character who reached " +
                   std::to_string(reached) + " experience give at most " + std::to_string(most));
    break;
  }
  // A level-up adds raises only below the cap; attribute 0 has none.
  if (attributeRaisesLeft[0] != 0) archive.Reject("raises are left for attribute 0");
  for (int i = 1; i <= kAttributeCount; ++i)
    if (attributeRaisesLeft[i] > kRaisesCap)
      archive.Reject(std::to_string(attributeRaisesLeft[i]) + " raises are left for attribute " +
                     std::to_string(i));
  for (int i = 1; i <= kSkillCount; ++i)
    if (skillRaisesLeft[i] > kRaisesCap)
      archive.Reject(std::to_string(skillRaisesLeft[i]) + " raises are left for skill " + std::to_string(i));

  archive.SerializeTag(kTagSpells);
  for (auto& list : spellsBySchool) list.clear();
  // Learning adds a spell once and the writer enters each name once; the worlds find a spell by a name
  // of its own, so no later version makes two saved names one spell.
  std::vector<const SSpell*> read;
  // Only the names found so far span the schools: a spell listed under two of them is caught as
  // well as one listed twice in a single school.
  for (int school = 1; school <= kSavedSchools && !archive.HasFailed(); ++school) {
    uint16_t count = 0;
    archive.SerializeShort(count);
    for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
      uint16_t index = 0;
      archive.SerializeShort(index);
      const auto* spell =
          static_cast<const SSpell*>(SSaveManager::ResolveSavedIndex(saveManager.spells, index, archive));
      if (spell == nullptr) {
        // A null answer on a healthy archive means the spell is gone from the loaded worlds. That
        // is counted for the player's report, and the remaining spells are still read.
        if (!archive.HasFailed())
          saveManager.CountDropped(saveManager.spells, index, "among the spells known");
        continue;
      }
      const std::string spellName = spell->name.name != nullptr ? spell->name.name : "";
      if (std::find(read.begin(), read.end(), spell) != read.end()) {
        archive.Reject("the spell \"" + spellName + "\" is known twice, the second time under school " +
                       std::to_string(school));
        break;
      }
      read.push_back(spell);
      if (spell->school == school) {
        spellsBySchool[school].push_back(spell);
        continue;
      }
      // A later version of the worlds moved the spell to another school: it is known under its own.
      const std::string known =
          "the spell \"" + spellName + "\" known under school " + std::to_string(school);
      // This check also guards the index below, since the school number comes from the world's
      // spell and selects the list to add to.
      if (spell->school < kFirstSpellSchool || spell->school > kLastSpellSchool) {
        saveManager.NoteChanged(known + " is forgotten: its school, " + std::to_string(spell->school) +
                                ", is none a character learns from");
        continue;
      }
      spellsBySchool[spell->school].push_back(spell);
      saveManager.NoteChanged(known + " is filed under its own school, " + std::to_string(spell->school));
    }
  }

  archive.SerializeTag(kTagQuests);
  quests.clear();
  uint16_t count = 0;
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    std::string key;
    archive.SerializeString(key);
    uint8_t state = 0;
    archive.SerializeByte(state);
    // Known, solved or failed.
    if (state > 2) archive.Reject("the quest \"" + key + "\" has the state " + std::to_string(state));
    // Key and state have both been read by now, so skipping the entry leaves the archive at the
    // start of the next one.
    if (tables == nullptr || tables->quests.Find(key.c_str()) == nullptr) {
      saveManager.NoteDropped("the quest \"" + key + "\" (1 in the quest log)");
      continue;
    }
    // Each quest once: a later entry with the key of an earlier one goes, and the log says so.
    const bool known = std::any_of(quests.begin(), quests.end(),
                                   [&](const auto& entry) { return entry->key.Equals(key.c_str()); });
    if (known) {
      saveManager.NoteChanged("the quest \"" + key + "\" is listed twice: a later entry, of state " +
                              std::to_string(state) + ", is dropped");
      continue;
    }
    auto entry = std::make_unique<SPlayerJournalEntry>();
    entry->key.SetName(key.c_str());
    entry->state = state;
    quests.push_back(std::move(entry));
  }

  archive.SerializeTag(kTagEquipment);
  // One flat array for both sets: index 0 is slot 1 of the first set and index kEquipmentSlots is
  // slot 1 of the second. It starts out empty, so a record before version 130 simply has no second
  // set.
  uint16_t positions[2 * kEquipmentSlots];
  std::fill(std::begin(positions), std::end(positions), kEmptySlot);
  for (int i = 0; i < kEquipmentSlots; ++i) archive.SerializeShort(positions[i]);
  activeWeaponSet = 0;
  if (version >= kFirstWeaponSetsVersion) {
    for (int i = kEquipmentSlots; i < 2 * kEquipmentSlots; ++i) archive.SerializeShort(positions[i]);
    archive.SerializeByte(activeWeaponSet);
    // Any value other than 0 selects the second set, and it is stored as 1 from here on.
    activeWeaponSet = activeWeaponSet != 0 ? 1 : 0;
  }
  if (version >= kFirstTotalVersion) {
    uint32_t check = 0;
    archive.SerializeUInt(check);
    // The writer derives the check word from the total: a total changed alone was edited.
    if (!archive.HasFailed() && check != (static_cast<uint32_t>(experienceTotal) ^ kCheckMask))
      archive.Reject("the experience total " + std::to_string(experienceTotal) +
                     " does not match its check word");
  }
  // Equipping puts an entry into one slot, and taking it off clears only that one: an entry worn in
  // two places was never written.
  for (int i = 0; i < 2 * kEquipmentSlots && !archive.HasFailed(); ++i) {
    for (int j = i + 1; j < 2 * kEquipmentSlots; ++j) {
      // Empty slots share one marker and must not count as the same item worn twice.
      if (positions[i] == kEmptySlot || positions[j] != positions[i]) continue;
      auto slotText = [](int at) {
        return "slot " + std::to_string(at % kEquipmentSlots + 1) +
               (at >= kEquipmentSlots ? " of the second set" : "");
      };
      archive.Reject("carried item " + std::to_string(positions[i]) + " is worn in " + slotText(i) +
                     " and in " + slotText(j));
      break;
    }
  }
  archive.SerializeTag(kTagInventory);
  // The old pointers go before the inventory they refer to is replaced. The saved positions had to
  // be read earlier, because LoadState turns them into entry pointers while it reads the items.
  std::fill(std::begin(equipment), std::end(equipment), nullptr);
  std::fill(std::begin(equipmentSetB), std::end(equipmentSetB), nullptr);
  SItemEntry* slots[2 * kEquipmentSlots] = {};
  std::vector<uint16_t> unknown;
  inventory.LoadState(archive, saveManager, positions, slots, &unknown);
  for (const uint16_t index : unknown) saveManager.CountDropped(saveManager.itemTypes, index, "in the pack");
  // Converts the flat array to slots numbered from 1: slot 3 comes from index 2 for the first set
  // and from kEquipmentSlots + 2 for the second.
  for (int slot = 1; slot <= kEquipmentSlots; ++slot) {
    equipment[slot] = slots[slot - 1];
    equipmentSetB[slot] = slots[kEquipmentSlots + slot - 1];
    // The game's own equipping puts an item nowhere else than where it is worn; one whose type a later
    // version of the worlds changed is taken off and stays carried.
    for (bool setB : {false, true}) {
      // A reference to the slot itself, so setting it to null below takes the item off while the
      // inventory keeps it.
      SItemEntry*& held = setB ? equipmentSetB[slot] : equipment[slot];
      if (held == nullptr || CanHold(*held->type, slot, setB)) continue;
      saveManager.NoteChanged(std::string("the item \"") +
                              (held->type->name.name ? held->type->name.name : "") + "\" worn in slot " +
                              std::to_string(slot) + (setB ? " of the second set" : "") +
                              ", where it cannot go any more, is taken off");
      held = nullptr;
    }
  }

  // Gaining an ability or a disease adds it only when it is not had, and reading a book notes it once;
  // the worlds find each by its name, so no later version makes two saved names one.
  std::vector<std::string> names;
  // Records a name and answers whether it is new; a repeat refuses the archive. The list of names
  // is shared by the next three sections, each of which has to start with it empty.
  auto once = [&](const std::string& name, const char* kind) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
      return true;
    }
    archive.Reject(std::string("the ") + kind + " \"" + name + "\" is listed twice");
    return false;
  };
  archive.SerializeTag(kTagAbilities);
  abilities.clear();
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    std::string abilityName;
    archive.SerializeString(abilityName);
    if (archive.HasFailed() || !once(abilityName, "ability")) break;
    const SAbility* ability = tables != nullptr ? tables->abilities.Find(abilityName.c_str()) : nullptr;
    if (ability != nullptr)
      abilities.push_back(ability);
    else
      saveManager.NoteDropped("the ability \"" + abilityName + "\"");
  }
  archive.SerializeTag(kTagDiseases);
  diseases.clear();
  // Emptied so that a disease may have the same name as an ability.
  names.clear();
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    std::string diseaseName;
    archive.SerializeString(diseaseName);
    if (archive.HasFailed() || !once(diseaseName, "disease")) break;
    const SDiseaseType* disease =
        tables != nullptr ? tables->diseaseTypes.Find(diseaseName.c_str()) : nullptr;
    if (disease != nullptr)
      diseases.push_back(disease);
    else
      saveManager.NoteDropped("the disease \"" + diseaseName + "\"");
  }
  archive.SerializeTag(kTagReadItems);
  readItems.clear();
  names.clear();
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    uint16_t index = 0;
    archive.SerializeShort(index);
    // Each name has one index, but a full dictionary writes its last index for every further name.
    const bool full = saveManager.itemTypes.count == 0xFFFF && index == 0xFFFF;
    // An index of 0 or one past the dictionary is not looked up here; it is left to
    // ResolveSavedIndex, which also sees the archive.
    if (!archive.HasFailed() && index != 0 && index < saveManager.itemTypes.entries.size() && !full) {
      const char* read = saveManager.itemTypes.entries[index]->name.name;
      if (!once(read != nullptr ? read : "", "read item")) break;
    }
    const auto* type =
        static_cast<const SItemType*>(SSaveManager::ResolveSavedIndex(saveManager.itemTypes, index, archive));
    // Read items are kept by name rather than by type pointer.
    if (type != nullptr && type->name.name != nullptr) readItems.emplace_back(type->name.name);
    if (type == nullptr && !archive.HasFailed())
      saveManager.CountDropped(saveManager.itemTypes, index, "among the books read");
  }
  // Records before version 90 have no marks, so the list stays empty until UpdateMarkSlots adds
  // slots.
  marks.clear();
  if (version >= kFirstMarksVersion) {
    archive.SerializeTag(kTagMarks);
    archive.SerializeShort(count);
    for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
      auto mark = std::make_unique<SMarkSlot>();
      archive.SerializeString(mark->worldId);
      archive.SerializeString(mark->worldName);
      archive.SerializeString(mark->mapName);
      archive.SerializeString(mark->mapTitle);
      uint8_t bytes[3] = {};
      archive.SerializeBytes(bytes, 3);
      mark->x = bytes[0];
      mark->y = bytes[1];
      mark->facing = bytes[2];
      marks.push_back(std::move(mark));
    }
  }

  ClearEffects();
  // The tags only separate the sections; what kind an effect is comes from its own first byte.
  for (uint8_t tag : {kTagEffectsUsed, kTagEffectsSpell, kTagEffectsMonster}) {
    archive.SerializeTag(tag);
    archive.SerializeShort(count);
    for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
      auto effect = std::make_unique<SPlayerEffect>();
      archive.SerializeByte(effect->sourceKind);
      archive.SerializeByte(effect->category);
      uint16_t source = 0;
      archive.SerializeShort(source);
      std::string effectName;
      archive.SerializeString(effectName);
      archive.SerializeShort(effect->value);
      if (version >= kFirstWideMinutesVersion) {
        archive.SerializeUInt(effect->minutes);
      } else {
        // Older records keep the minutes in a single byte, read through a local to fill the 32-bit
        // field.
        uint8_t minutes = 0;
        archive.SerializeByte(minutes);
        effect->minutes = minutes;
      }
      archive.SerializeByte(effect->parameter);
      if (archive.HasFailed()) break;
      if (!IsSavedKind(effect->sourceKind) || effect->category < 1 || effect->category >= kEffectCategories) {
        // A checking read reports the damage and returns to its caller; an ordinary load treats it
        // as fatal. The category is about to index the effects array, so it must not go on with a
        // bad one.
        if (!archive.IsChecking())
          FATAL_ERROR_DETAIL("Game/SPlayer", 402, "An effect of kind %u in category %u in \"%s\"",
                             unsigned(effect->sourceKind), unsigned(effect->category),
                             archive.GetRecordName().c_str());
        archive.Reject("an effect of kind " + std::to_string(effect->sourceKind) + " in category " +
                       std::to_string(effect->category));
        return;
      }
      if (effect->sourceKind == kSourceUsed || effect->sourceKind == kSourceSpell) {
        SSaveManager::Dictionary& dictionary =
            effect->sourceKind == kSourceUsed ? saveManager.itemTypes : saveManager.spells;
        // The pointer matters beyond the report: FindEffect compares sources by address, so a
        // later use of the same item or spell refreshes this effect instead of adding another.
        effect->source = SSaveManager::ResolveSavedIndex(dictionary, source, archive);
        if (effect->source == nullptr) {
          if (!archive.HasFailed()) saveManager.CountDropped(dictionary, source, "in the player's effects");
          continue;
        }
      }
      // Save writes a missing name as an empty string. Setting that would make the name empty
      // rather than missing, and SameNameText would no longer match it.
      if (!effectName.empty()) effect->name.SetName(effectName.c_str());
      // Stored directly and not through AddEffect, which would add a minute to the time left and
      // announce poison or paralysis again.
      effects[effect->category].push_back(std::move(effect));
    }
  }
  if (archive.HasFailed()) return;

  // The rebuilt effects depend on the equipment, the active weapon set and the lists of abilities
  // and diseases, so this has to come after all of them are restored.
  ReapplyEquipmentEffects();
  ReapplyAbilityEffects();
  ReapplyDiseaseEffects();
  // A character saved without health comes back with 1.
  if (health == 0) health = 1;
}

// Only the two hand slots change with the active weapon set. The other slots come from the first
// set whichever is active, and a slot number out of range gives null.
SItemEntry* SPlayer::GetEquipped(int slot) const {
  if (slot < 1 || slot > kEquipmentSlots) return nullptr;
  if ((slot == kMainHandSlot || slot == kOffHandSlot) && activeWeaponSet != 0) return equipmentSetB[slot];
  return equipment[slot];
}

// ---- Messages

void SPlayer::ShowFormatted(bool highlight, const char* format, ...) {
  // Text beyond 511 characters is cut off by vsnprintf.
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof(buffer), format, arguments);
  va_end(arguments);
  // Kept in the member, so the text handed on stays valid after this call, until the next message
  // replaces it.
  message = buffer;
  if (game != nullptr && game->engineManager != nullptr)
    game->engineManager->ShowMessage(message.c_str(), highlight);
}

void SPlayer::QueueBox(const char* text, const char* sound) {
  if (game == nullptr) return;
  if (SExplorationHost* exploration = game->Exploration()) exploration->QueueMessage(text, 0, sound);
}

// ---- Effects

int SPlayer::GetEffectCategory(int type) {
  // 0 stands for a type without a category as well as one outside the table, and callers treat it
  // as no effect.
  return type >= 0 && type < kEffectTypes ? kCategories.of[type] : 0;
}

const char* SPlayer::GetCategoryName(int category) const {
  if (category < 1 || category >= kEffectCategories || game == nullptr) return "";
  const char* typeName = game->enchantments.GetTypeName(kCategories.typeOf[category]);
  return typeName != nullptr ? typeName : "";
}

void SPlayer::AddEffect(uint8_t sourceKind, const void* source, int16_t value, uint32_t minutes, uint8_t type,
                        uint8_t parameter, const char* effectName) {
  // A timed effect gets one minute on top, so 10 becomes 11. A value of 0 must stay 0, because
  // TickEffects reads it as having no time limit.
  if (minutes != 0) ++minutes;
  // The numbers here are effect types, not categories. The announcement is decided before the
  // effect is stored, as afterwards the lists would no longer show whether the player was already
  // affected.
  if (type == 26) {
    bool changed = false;
    if (effects[kCategoryPoison].empty() || GetEffectTotal(kCategoryPoison, 0, nullptr, changed) == 0)
      QueueBox("You are poisoned!", nullptr);
  } else if (type == 28 && effects[kCategoryParalysis].empty()) {
    QueueBox("You are paralysed!", nullptr);
  }
  const int category = GetEffectCategory(type);
  if (category == 0) return;
  SPlayerEffect* existing = FindEffect(category, source, parameter, effectName);
  // Worn effects are added each time, so two worn items of one type both count. Anything else from
  // the same source does not stack: value 12 for 6 minutes replaces value 10 for 31, while a
  // second 10 for 21 minutes changes nothing.
  if (existing != nullptr && sourceKind != kSourceWorn) {
    if (value > existing->value || (value == existing->value && minutes > existing->minutes)) {
      existing->value = value;
      existing->minutes = minutes;
    }
  } else {
    auto effect = std::make_unique<SPlayerEffect>();
    effect->sourceKind = sourceKind;
    effect->category = static_cast<uint8_t>(category);
    effect->source = source;
    effect->value = value;
    effect->minutes = minutes;
    effect->parameter = parameter;
    effect->name.SetName(effectName);
    effects[category].push_back(std::move(effect));
  }
  // A raised effect may lift the outfit as much as a new one.
  StatsAndAchievements* stats = StatsAndAchievements::instance;
  // Rating the outfit walks all the equipment, so it is skipped once the achievement is held.
  if (stats != nullptr && !stats->achieved[StatsAndAchievements::kALaMode]) {
    bool changed = false;
    StatsAndAchievements::OnOutfitRated(GetOutfitRating(changed));
  }
}

// Finds the first effect with the same source, parameter and name; the source kind is not
// compared. The list keeps ownership, so the pointer is good only until that effect is removed.
SPlayerEffect* SPlayer::FindEffect(int category, const void* source, uint8_t parameter,
                                   const char* effectName) const {
  if (category < 1 || category >= kEffectCategories) return nullptr;
  for (const auto& effect : effects[category]) {
    if (effect->source == source && effect->parameter == parameter &&
        SameNameText(effect->name.name, effectName))
      return effect.get();
  }
  return nullptr;
}

// Sums one category by the rule SumOf gives it. The changed flag is set but not cleared here, so a
// caller can pass one flag through several totals and learn whether any of them counted an effect.
// It must be initialised by the caller.
int32_t SPlayer::GetEffectTotal(int category, int parameter, const char* effectName, bool& changed) const {
  if (category < 1 || category >= kEffectCategories) return 0;
  const Sum sum = SumOf(category);
  int32_t total = 0;
  bool counted = false;
  for (const auto& effect : effects[category]) {
    if (MatchesParameter(category) && effect->parameter != parameter) continue;
    if (MatchesName(category) && !SameNameText(effect->name.name, effectName)) continue;
    counted = true;
    switch (sum) {
      case Sum::kRaw:
        total += effect->value;
        break;
      case Sum::kFolded:
        total += Folded(effect->value);
        break;
      case Sum::kPresence:
        // Several effects of such a category still give 1.
        total = 1;
        break;
      case Sum::kAlcohol:
        // Alcohol is stored with an offset of 100: drinks of 130 and 120 make a level of 50.
        total += effect->value - 100;
        break;
    }
  }
  // Categories 23 and 24, the types 26 and 25, add to the total without marking the value as
  // changed.
  if (counted && category != 23 && category != 24) changed = true;
  return total;
}

void SPlayer::RemoveEffectsBySource(uint8_t sourceKind) {
  for (int category = 1; category < kEffectCategories; ++category) {
    auto& list = effects[category];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& effect) { return effect->sourceKind == sourceKind; }),
               list.end());
  }
}

// Worn, ability and disease effects of the type stay, since their source is still there.
void SPlayer::RemoveTimedEffectsOfType(int type) {
  const int category = GetEffectCategory(type);
  if (category == 0) return;
  auto& list = effects[category];
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const auto& effect) { return IsTimed(effect->sourceKind); }),
             list.end());
}

void SPlayer::TickEffects(uint32_t minutes) {
  for (int category = 1; category < kEffectCategories; ++category) {
    auto& list = effects[category];
    // Runs backwards so that erasing an effect does not move one that is still to be visited.
    for (size_t i = list.size(); i-- > 0;) {
      SPlayerEffect& effect = *list[i];
      if (!IsTimed(effect.sourceKind) || effect.minutes == 0) continue;
      // Prevents unsigned subtraction from wrapping: with 3 minutes left and 5 passed the effect
      // ends at 0. When both are 5 the subtraction gives 0 as well, and the effect goes in the
      // same call.
      if (int64_t(int32_t(effect.minutes)) < int64_t(minutes))
        effect.minutes = 0;
      else
        effect.minutes -= minutes;
      if (effect.minutes != 0) continue;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      // The hands are drawn anew once a paralysis has run out.
      if (category == kCategoryParalysis && game != nullptr)
        if (SExplorationHost* exploration = game->Exploration()) exploration->UpdateHandSprites();
    }
  }
}

void SPlayer::ClearEffects() {
  for (auto& list : effects) list.clear();
}

void SPlayer::ReapplyEquipmentEffects() {
  // The old worn effects are removed first because AddEffect adds worn ones without looking for an
  // existing one; otherwise every call would count them again.
  RemoveEffectsBySource(kSourceWorn);
  for (int slot = 1; slot <= kEquipmentSlots; ++slot) {
    if (slot == kQuiverSlot) continue;
    // Going through GetEquipped means only the weapons of the active set contribute, so a switch
    // of sets calls for this method again. The quiver slot contributes nothing.
    const SItemEntry* entry = GetEquipped(slot);
    if (entry == nullptr) continue;
    if (const SEnchantmentList* list = entry->GetEffects()) list->ApplyWornEffects(*this, entry->type);
  }
}

void SPlayer::ReapplyDiseaseEffects() {
  // Removing and applying again lets the method be called after any change to the list, without
  // working out what changed.
  RemoveEffectsBySource(kSourceDisease);
  for (const SDiseaseType* disease : diseases) disease->ApplyToPlayer(*this);
}

void SPlayer::ReapplyAbilityEffects() {
  RemoveEffectsBySource(kSourceAbility);
  for (const SAbility* ability : abilities) ability->ApplyToPlayer(*this);
}

void SPlayer::DispelEffects() {
  // Effect types, not categories. Types 1, 25, 26, 42 and 57 have a category but are absent here,
  // so poison (26), for one, outlasts a dispel.
  static constexpr int kDispelled[] = {2,  5,  8,  10, 11, 15, 16, 17, 20, 22,
                                       27, 28, 33, 34, 35, 36, 38, 39, 58};
  for (int type : kDispelled) RemoveTimedEffectsOfType(type);
  if (game != nullptr)
    if (SExplorationHost* exploration = game->Exploration()) exploration->UpdateHandSprites();
}

void SPlayer::AddAlcohol(int32_t strength, const void* source) {
  bool changed = false;
  int32_t base = 0;
  // Measured before the drink is added, and the same figure serves for both drunk tests, so the
  // box depends on this drink and not on the endurance it changes.
  const int32_t endurance = GetAttributeValueEx(kAttributeEndurance, changed, base, true);
  const bool wasDrunk = GetAlcoholLevel() > 2 * endurance;
  // Strength 110 gives 22 * 60 = 1320 minutes. Endurance 90 takes off 90 percent and leaves 132;
  // endurance 20 leaves 1056, which is capped at 240. From endurance 100 on nothing remains and
  // the drink has no effect.
  int32_t minutes = (strength / 5) * 60;
  minutes -= endurance * minutes / 100;
  minutes = std::min(minutes, 240);
  // At 0 it would never count down and change the attributes for good.
  if (minutes <= 0) return;
  // Built here rather than through AddEffect, so that every drink counts and runs out by itself;
  // AddEffect would merge a second drink from the same source into the first.
  auto effect = std::make_unique<SPlayerEffect>();
  effect->sourceKind = kSourceUsed;
  effect->category = kCategoryAlcohol;
  effect->source = source;
  effect->value = static_cast<int16_t>(std::clamp(strength, -32768, 32767));
  effect->minutes = static_cast<uint32_t>(minutes);
  effects[kCategoryAlcohol].push_back(std::move(effect));
  // The box appears when this drink crosses the line. With endurance 20 the line is 40: a first
  // drink of 130 gives level 30, a second one 60, and only the second announces it.
  if (GetAlcoholLevel() > 2 * endurance && !wasDrunk) QueueBox("You are drunk.", "bsnd_ambientman4");
}

int32_t SPlayer::GetAlcoholLevel() const {
  bool changed = false;
  return GetEffectTotal(kCategoryAlcohol, 0, nullptr, changed);
}

bool SPlayer::IsDrunk() const {
  // Must use the endurance without alcohol. GetAttributeValueEx asks this method when it includes
  // alcohol, so including it here would call back and forth without end.
  return GetAlcoholLevel() > 2 * GetAttributeWithoutAlcohol(kAttributeEndurance);
}

// ---- Attributes and skills

int32_t SPlayer::GetAttributeValueEx(int attribute, bool& changed, int32_t& base, bool withAlcohol) const {
  // An invalid number gives 1, the same lowest value that valid attributes can have.
  if (attribute < 1 || attribute > kAttributeCount) {
    base = 0;
    return 1;
  }
  base = attributes[attribute];
  int32_t value = base + GetEffectTotal(kCategoryAttribute, attribute, nullptr, changed);
  const int32_t alcohol = withAlcohol ? GetAlcoholLevel() : 0;
  // With a base of 20 and an alcohol level of 50 the player is drunk (above 40): strength gains 50
  // / 8 + 1 = 7 and becomes 27, while intelligence loses 50 / 5 + 1 = 11 and becomes 9. At level
  // 30 both shift by 4, to 24 and 16.
  if (alcohol != 0) {
    const bool drunk = IsDrunk();
    if (attribute == kAttributeStrength || attribute == kAttributeEndurance)
      value += drunk ? alcohol / 8 + 1 : alcohol / 10 + 1;
    else
      value += drunk ? -(alcohol / 5) - 1 : -(alcohol / 10) - 1;
    changed = true;
  }
  return std::max(value, 1);
}

int32_t SPlayer::GetAttributeValue(int attribute) const {
  bool changed = false;
  int32_t base = 0;
  return GetAttributeValueEx(attribute, changed, base, true);
}

int32_t SPlayer::GetAttributeWithoutAlcohol(int attribute) const {
  bool changed = false;
  int32_t base = 0;
  return GetAttributeValueEx(attribute, changed, base, false);
}

int32_t SPlayer::RaiseAttribute(int attribute) {
  // Callers must make sure that a raise and a point are left, since asking without them is fatal.
  if (attribute < 1 || attribute > kAttributeCount || attributeRaisesLeft[attribute] == 0 ||
      attributePoints == 0)
    FATAL_ERROR_DETAIL("Game/SPlayer", 611, "Attribute %d cannot be raised", attribute);
  --attributePoints;
  --attributeRaisesLeft[attribute];
  attributes[attribute] = ClampU16(int64_t(attributes[attribute]) + 1);
  // The sheet may still take the point back: its close counts the attributes.
  return 1;
}

void SPlayer::TestAttributeAchievements() const {
  // The base values are reported, so effects and alcohol play no part.
  const int32_t values[5] = {attributes[1], attributes[2], attributes[3], attributes[4], attributes[5]};
  StatsAndAchievements::OnAttributesChanged(values);
}

void SPlayer::AddAttributeValue(int attribute, int32_t delta, bool showMessage) {
  if (attribute < 1 || attribute > kAttributeCount) return;
  // One call moves an attribute by at most 10 either way.
  delta = std::clamp(delta, -10, 10);
  const int32_t old = attributes[attribute];
  int32_t value = old + delta;
  // A decrease stops at 1, and an attribute already at 0 stays there: 3 lowered by 5 becomes 1.
  if (delta < 0) value = std::max(value, std::min(old, 1));
  attributes[attribute] = ClampU16(value);
  // The change that really took place, which is what the message names: 3 lowered by 5 reports 2,
  // and no change gives no message.
  const int32_t applied = int32_t(attributes[attribute]) - old;
  TestAttributeAchievements();
  if (applied == 0 || !showMessage) return;
  const char* attributeName = game != nullptr ? game->attributes.GetName(attribute) : nullptr;
  ShowFormatted(true, "%s %s by %d.", attributeName != nullptr ? attributeName : "",
                applied > 0 ? "increased" : "decreased", applied > 0 ? applied : -applied);
}

int SPlayer::ExcludedSkill() const {
  // One skill is closed to the character, 8 for the undead race and 12 for the others. It reads as
  // 0, gains no practice and gets no raises at a level-up.
  return race == kUndeadRace ? 8 : 12;
}

bool SPlayer::IsMajorSkill(int skill) const {
  // Major skills are the first kMajorSkills entries of the player's order; RaiseSkill charges them
  // half of what others cost.
  return std::find(skillOrder, skillOrder + kMajorSkills, skill) != skillOrder + kMajorSkills;
}

int32_t SPlayer::GetSkillValue(int skill) const {
  if (skill < 1 || skill > kSkillCount || skill == ExcludedSkill()) return 0;
  bool changed = false;
  // There is no lower limit as there is for attributes, so a large penalty can make the result
  // negative.
  return skills[skill] + GetEffectTotal(kCategorySkill, skill, nullptr, changed);
}

// Clears the changed flag on entry, unlike GetAttributeValueEx, so it cannot gather the flag over
// several calls.
int32_t SPlayer::GetSkillValueEx(int skill, bool& changed, int32_t& base) const {
  changed = false;
  base = 0;
  if (skill < 1 || skill > kSkillCount || skill == ExcludedSkill()) return 0;
  base = skills[skill];
  return base + GetEffectTotal(kCategorySkill, skill, nullptr, changed);
}

namespace {
int GoverningAttribute(const SGame* game, int skill) {
  if (game == nullptr) return SPlayer::kAttributeStrength;
  // The skill number indexes the row directly, so callers have to check its range first. Without a
  // game, or with an attribute outside the valid range, strength governs.
  const int attribute = game->skills.rows[skill].attribute;
  return attribute >= 1 && attribute <= SPlayer::kAttributeCount ? attribute : SPlayer::kAttributeStrength;
}
}  // namespace

bool SPlayer::CanRaiseSkill(int skill) const {
  if (skill < 1 || skill > kSkillCount) FATAL_ERROR_DETAIL("Game/SPlayer", 702, "Skill %d", skill);
  if (skill == ExcludedSkill()) return false;
  // The limit is twice the base attribute, without effects: with 15, a skill at 29 can still go to
  // 30 but not beyond.
  return skills[skill] < 2 * attributes[GoverningAttribute(game, skill)];
}

int32_t SPlayer::RaiseSkill(int skill) {
  if (skill < 1 || skill > kSkillCount) FATAL_ERROR_DETAIL("Game/SPlayer", 716, "Skill %d", skill);
  const int32_t cost = IsMajorSkill(skill) ? 1 : 2;
  // Covers the raises and the points; whether the governing attribute allows the raise is answered
  // by CanRaiseSkill, which the caller has to ask.
  if (skillRaisesLeft[skill] == 0 || skillPoints < cost)
    FATAL_ERROR_DETAIL("Game/SPlayer", 719, "Skill %d cannot be raised", skill);
  skills[skill] = ClampU16(int64_t(skills[skill]) + 1);
  --skillRaisesLeft[skill];
  skillPoints = static_cast<uint16_t>(skillPoints - cost);
  // The points spent, 1 or 2, so the caller can keep its own account.
  return cost;
}

void SPlayer::AddSkillValue(int skill, int32_t delta, bool showMessage) {
  if (skill < 1 || skill > kSkillCount || skill == ExcludedSkill()) return;
  const int32_t old = skills[skill];
  // A decrease stops at 0 rather than wrapping round.
  skills[skill] = ClampU16(int64_t(old) + delta);
  if (!showMessage) return;
  const char* skillName = game != nullptr ? game->skills.GetName(skill) : nullptr;
  ShowFormatted(true, "%s %s by %d.", skillName != nullptr ? skillName : "",
                delta >= 0 ? "increased" : "decreased", delta >= 0 ? delta : -delta);
}

void SPlayer::PracticeSkill(int skill) {
  if (skill < 1 || skill > kSkillCount || skill == ExcludedSkill()) return;
  // Stops at the limit, because Save and Load both refuse a counter above it.
  if (practice[skill] < kPracticeLimit) ++practice[skill];
}

void SPlayer::PracticeWeaponSkills() {
  const SItemEntry* main = GetEquipped(kMainHandSlot);
  const SItemEntry* off = GetEquipped(kOffHandSlot);
  auto practise = [&](const SItemEntry* entry) {
    if (entry == nullptr || entry->type == nullptr) return;
    // An item can train two skills at once; a number of 0 or less means there is none.
    const SItemType::GoverningSkills governing = entry->type->GetGoverningSkills();
    if (governing.skill > 0) PracticeSkill(governing.skill);
    if (governing.secondSkill > 0) PracticeSkill(governing.secondSkill);
  };
  practise(main);
  const bool mainWeapon = main != nullptr && main->type != nullptr && main->type->IsWeapon();
  const bool offWeapon = off != nullptr && off->type != nullptr && off->type->IsWeapon();
  // With a main-hand weapon of one of these subclasses, the off-hand item earns no practice.
  const bool bow =
      mainWeapon && (main->type->subclass == 9 || main->type->subclass == 10 || main->type->subclass == 12);
  if (offWeapon && !bow) practise(off);
  // Weapons in both hands also train skill 4. That number is not excluded for any race, so testing
  // the limit is enough here.
  if (mainWeapon && offWeapon && practice[4] < kPracticeLimit) ++practice[4];
}

// Raises up to three practised skills by one and puts their numbers in chosen, with 0 in unused
// places, which callers must skip.
void SPlayer::PickPractisedSkills(int (&chosen)[3]) {
  chosen[0] = chosen[1] = chosen[2] = 0;
  std::vector<int> candidates;
  for (int skill = 1; skill <= kSkillCount; ++skill) {
    if (skill == ExcludedSkill() || practice[skill] == 0) continue;
    // A skill at its attribute limit is passed over and keeps its practice, so it can be chosen at
    // a later level once the attribute has grown.
    if (skills[skill] >= 2 * attributes[GoverningAttribute(game, skill)]) continue;
    candidates.push_back(skill);
  }
  // The most practised first; on equal counters the lower number.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](int a, int b) { return practice[a] > practice[b]; });
  // With skills 2, 5, 9 and 11 practised 40, 70, 70 and 10 times, 5, 9 and 2 rise and restart at
  // 0, while 11 keeps its 10 uses.
  for (size_t i = 0; i < candidates.size() && i < 3; ++i) {
    const int skill = candidates[i];
    skills[skill] = ClampU16(int64_t(skills[skill]) + 1);
    practice[skill] = 0;
    chosen[i] = skill;
  }
}

// Reads a comma-separated list of skill names and answers the key of the one with the highest
// effective value. Names the game does not know are skipped.
std::string SPlayer::GetHighestSkill(const char* list) const {
  if (list == nullptr) FATAL_ERROR("Game/SPlayer", 803);
  if (game == nullptr) return {};
  std::string text = list;
  std::string best;
  int32_t bestValue = 0;
  size_t start = 0;
  // Including the end of the text lets the last item through, even when it is empty; after it,
  // start is one past the size and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    // Spaces around a name are trimmed. An item of nothing but spaces becomes empty, since there
    // is no first character to cut from.
    const size_t first = item.find_first_not_of(' ');
    item = first == std::string::npos ? std::string()
                                      : item.substr(first, item.find_last_not_of(' ') - first + 1);
    const int skill = game->skills.FindByName(item.c_str());
    if (skill != 0) {
      const int32_t value = GetSkillValue(skill);
      // The strict comparison keeps the first of equal skills. With the best starting at 0, skills
      // at 0 or below never win and the answer may be empty.
      if (value > bestValue) {
        bestValue = value;
        const char* key = game->skills.rows[skill].key.name;
        best = key != nullptr ? key : "";
      }
    }
    start = end + 1;
  }
  return best;
}

int32_t SPlayer::GetMagicResistance(int32_t& attributePart, bool& changed) const {
  int32_t base = 0;
  attributePart = GetAttributeValueEx(kAttributeIntelligence, changed, base, true) / 2;
  // Intelligence 60 gives 30, and effects of 70 would make 100, so 80 is returned. The attribute's
  // share is handed back separately and uncapped.
  return std::min(attributePart + GetEffectTotal(kCategoryMagicResistance, 0, nullptr, changed), 80);
}

int32_t SPlayer::GetPoisonResistance(int32_t& attributePart, bool& changed) const {
  int32_t base = 0;
  attributePart = GetAttributeValueEx(kAttributeEndurance, changed, base, true) / 2;
  return std::min(attributePart + GetEffectTotal(kCategoryPoisonResistance, 0, nullptr, changed), 95);
}

int32_t SPlayer::GetParalysisResistance(int32_t& attributePart, bool& changed) const {
  int32_t base = 0;
  // Each fifth is rounded down by itself: three attributes of 19 give 3 + 3 + 3 = 9, not 57 / 5 =
  // 11.
  attributePart = GetAttributeValueEx(kAttributePersonality, changed, base, true) / 5 +
                  GetAttributeValueEx(kAttributeEndurance, changed, base, true) / 5 +
                  GetAttributeValueEx(kAttributeIntelligence, changed, base, true) / 5;
  return std::min(attributePart + GetEffectTotal(kCategoryParalysisResistance, 0, nullptr, changed), 80);
}

int32_t SPlayer::GetDiseaseResistance(int32_t& attributePart, bool& changed) const {
  int32_t base = 0;
  attributePart = GetAttributeValueEx(kAttributeEndurance, changed, base, true) / 2;
  return std::min(attributePart + GetEffectTotal(kCategoryDiseaseResistance, 0, nullptr, changed), 95);
}

int32_t SPlayer::GetDiseaseResistanceFor(const char* disease, int32_t& attributePart, bool& changed) const {
  int32_t base = 0;
  attributePart = GetAttributeValueEx(kAttributeEndurance, changed, base, true) / 2;
  const int32_t named = attributePart + GetEffectTotal(kCategoryNamedDiseaseResistance, 0, disease, changed);
  int32_t generalPart = 0;
  // The resistance to the named disease and the general one do not add up; the better counts. With
  // an attribute part of 10, a named 50 and a general 20 give 60.
  return std::min(std::max(named, GetDiseaseResistance(generalPart, changed)), 95);
}

int32_t SPlayer::GetFortifyMagic(bool& changed) const {
  return GetEffectTotal(kCategoryFortifyMagic, 0, nullptr, changed);
}

int32_t SPlayer::GetDamageBonus(bool& changed) const {
  return GetEffectTotal(kCategoryDamageBonus, 0, nullptr, changed);
}

// ---- Health, mana, experience and levels

int32_t SPlayer::GetMaxHealthShown(bool& changed) const {
  int32_t base = 0;
  const int32_t endurance = GetAttributeValueEx(kAttributeEndurance, changed, base, true);
  // The undead race has a health category of its own, so ordinary health effects do nothing for it
  // and the reverse.
  const int category = race == kUndeadRace ? kCategoryUndeadHealth : kCategoryHealth;
  // Endurance 15 gives 60 before effects. Penalties can push the result to 0 or below, which
  // Percent and the gauge label allow for.
  return std::max(1, endurance) * 4 + GetEffectTotal(category, 0, nullptr, changed);
}

int32_t SPlayer::GetMaxHealth() const {
  bool changed = false;
  return GetMaxHealthShown(changed);
}

int32_t SPlayer::GetMaxManaShown(bool& changed) const {
  int32_t base = 0;
  const int32_t intelligence = GetAttributeValueEx(kAttributeIntelligence, changed, base, true);
  return std::max(1, intelligence) * 5 + GetEffectTotal(kCategoryMana, 0, nullptr, changed);
}

int32_t SPlayer::GetMaxMana() const {
  bool changed = false;
  return GetMaxManaShown(changed);
}

namespace {
int32_t Percent(int32_t current, int32_t maximum) {
  // Avoids a division by zero when penalties have used up the maximum. The cap at 100 covers a
  // pool standing above its maximum, for instance after an effect that raised it has ended.
  if (maximum <= 0) return 0;
  return std::min<int32_t>(100, static_cast<int32_t>(int64_t(current) * 100 / maximum));
}
}  // namespace

int32_t SPlayer::GetHealthPercent() const {
  return Percent(health, GetMaxHealth());
}

int32_t SPlayer::GetManaPercent() const {
  return Percent(mana, GetMaxMana());
}

void SPlayer::RefreshHealth(bool withMaximum) {
  if (game == nullptr) return;
  SExplorationHost* exploration = game->Exploration();
  if (exploration == nullptr) return;
  char label[64];
  // The flag changes only the label, as in "Health 45/60" against "45"; the gauge is filled by
  // percentage in both cases.
  if (withMaximum)
    std::snprintf(label, sizeof(label), "Health %u/%u", unsigned(health),
                  unsigned(std::max(0, GetMaxHealth())));
  else
    std::snprintf(label, sizeof(label), "%u", unsigned(health));
  exploration->SetHealthGauge(GetHealthPercent(), label);
}

void SPlayer::RefreshMana() {
  if (game == nullptr) return;
  SExplorationHost* exploration = game->Exploration();
  if (exploration == nullptr) return;
  exploration->SetManaGauge(GetManaPercent(), std::to_string(mana));
}

void SPlayer::SetHealth(int32_t value, bool showMessage) {
  // Limited to what 16 bits hold, not to the maximum, so a caller may set more than the character
  // could regain.
  health = ClampU16(value);
  if (showMessage) ShowFormatted(true, "Your health is now %u.", unsigned(health));
  RefreshHealth(true);
}

void SPlayer::SetMana(int32_t value, bool showMessage) {
  mana = ClampU16(value);
  if (showMessage) ShowFormatted(true, "Your mana is now %u.", unsigned(mana));
  RefreshMana();
}

namespace {
// Adds to a pool and gives the delta to report.
int32_t AddToPool(uint16_t& pool, int32_t delta, int32_t maximum) {
  // Changes the pool within 0 and the maximum: with 50 of 60, adding 20 gives 60 and reports 10,
  // and taking 70 gives 0 and reports -50. A pool already above the maximum is not lowered to it.
  if (delta < 0) {
    // Negated in 64 bits, as the lowest 32-bit number has no positive counterpart.
    if (-int64_t(delta) > pool) {
      delta = -int32_t(pool);
      pool = 0;
    } else {
      pool = static_cast<uint16_t>(pool + delta);
    }
  } else if (delta > 0 && pool < maximum) {
    if (int64_t(pool) + delta > maximum) delta = maximum - pool;
    pool = static_cast<uint16_t>(std::min<int64_t>(int64_t(pool) + delta, 0xFFFF));
  }
  return delta;
}
}  // namespace

void SPlayer::AddHealth(int32_t delta, bool showMessage) {
  delta = AddToPool(health, delta, GetMaxHealth());
  if (showMessage)
    ShowFormatted(true, "Your health %s by %d.", delta >= 0 ? "improves" : "worsens",
                  delta >= 0 ? delta : -delta);
  RefreshHealth(false);
}

void SPlayer::AddMana(int32_t delta, bool showMessage) {
  delta = AddToPool(mana, delta, GetMaxMana());
  if (showMessage)
    ShowFormatted(true, "Your mana %s by %d.", delta >= 0 ? "improves" : "worsens",
                  delta >= 0 ? delta : -delta);
  RefreshMana();
}

void SPlayer::RestoreHealth(bool showMessage) {
  const int32_t maximum = GetMaxHealth();
  // Only ever raises the pool, so healing does not take away health above the maximum.
  if (health < maximum) health = ClampU16(maximum);
  if (showMessage) ShowFormatted(true, "You are fully healed.");
  RefreshHealth(false);
}

void SPlayer::RestoreMana(bool showMessage) {
  const int32_t maximum = GetMaxMana();
  if (mana < maximum) mana = ClampU16(maximum);
  if (showMessage) ShowFormatted(true, "Your mana is fully restored.");
  RefreshMana();
}

void SPlayer::AddExperience(int32_t delta, bool showMessage) {
  if (delta > 0) {
    // The total counts gains and is not reduced by losses. It saturates at the largest 32-bit
    // number instead of turning negative.
    experienceTotal = static_cast<int32_t>(std::min<int64_t>(int64_t(experienceTotal) + delta, INT32_MAX));
    // Stops one below kUnreachable, so experience cannot meet the threshold used for the last
    // level.
    experience =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t(experience) + uint32_t(delta), kUnreachable - 1));
  } else if (delta < 0) {
    const uint32_t loss = static_cast<uint32_t>(-int64_t(delta));
    experience = loss > experience ? 0 : experience - loss;
  }
  if (showMessage)
    ShowFormatted(true, "You %s %lld experience.", delta >= 0 ? "gain" : "lose",
                  static_cast<long long>(delta >= 0 ? int64_t(delta) : -int64_t(delta)));
  UpdateLevel();
}

void SPlayer::RemoveExperience(int32_t amount, bool restorable) {
  if (amount <= 0) return;
  // The peak has to be noted before the loss. UpdateLevel compares against it, so that winning the
  // lost levels back does not pay points a second time.
  peakExperience = std::max(peakExperience, experience);
  uint32_t lost = static_cast<uint32_t>(amount);
  if (experience >= lost) {
    experience -= lost;
  } else {
    // Only what was there counts as lost: taking 300 from 200 reports 200, and the same 200 is
    // kept for restoring.
    lost = experience;
    experience = 0;
  }
  ShowFormatted(true, "You lose %u experience.", unsigned(lost));
  if (restorable) {
    ShowFormatted(true, "The lost experience can be restored.");
    savedExperience =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t(savedExperience) + lost, kUnreachable - 1));
  }
  UpdateLevel();
}

void SPlayer::RestoreSavedExperience() {
  if (savedExperience == 0) {
    ShowFormatted(true, "There is no lost experience to restore.");
    return;
  }
  ShowFormatted(true, "%u experience restored.", unsigned(savedExperience));
  experience =
      static_cast<uint32_t>(std::min<uint64_t>(uint64_t(experience) + savedExperience, kUnreachable - 1));
  savedExperience = 0;
}

void SPlayer::InitLevelTable() {
  static constexpr int32_t kFirst[31] = {
      0,       0,       400,     900,     1500,    2500,    4000,    7000,    11000,  17000,  25000,
      40000,   60000,   90000,   130000,  180000,  240000,  320000,  420000,  570000, 730000, 920000,
      1150000, 1410000, 1700000, 2020000, 2370000, 2750000, 3170000, 3630000, 4130000};
  std::copy(std::begin(kFirst), std::end(kFirst), levelTable);
  // Rows from 31 on are computed with a growing step: 4570000, then 5150000 (+580000), then
  // 5770000 (+620000). The growth itself rises by 20000 after every tenth level.
  int32_t value = 4570000, step = 580000, growth = 40000;
  for (int level = 31; level <= kLastLevel; ++level) {
    levelTable[level] = value;
    value += step;
    step += growth;
    if (level % 10 == 0) growth += 20000;
  }
}

void SPlayer::UpdateLevel() {
  if (level < 1 || level > kLastLevel) level = std::clamp<uint8_t>(level, 1, kLastLevel);
  // Rows 0 and 1 are both 0 and experience is unsigned, so a level 1 character cannot fall
  // further. One call takes away a single level.
  if (experience < static_cast<uint32_t>(levelTable[level])) {
    --level;
    nextLevelExperience = ThresholdAfter(levelTable, level);
    message = "You have lost a level. You are now level " + std::to_string(level) + ".";
    QueueBox(message.c_str(), "bsnd_loselevel");
    return;
  }
  if (experience < nextLevelExperience) return;
  std::vector<int> raised;
  // A large gain can pass several levels: from level 1, an experience of 1000 passes 400 and 900
  // and ends at level 3. If the peak is lower, that pays 10 attribute and 20 skill points in all.
  while (level < kLastLevel && experience >= nextLevelExperience) {
    ++level;
    nextLevelExperience = ThresholdAfter(levelTable, level);
    // A level regained below the old peak counts as a level but pays no points, raises or
    // practice.
    if (peakExperience >= experience) continue;
    attributePoints = ClampU16(int64_t(attributePoints) + 5);
    permanentPotions = 0;
    // Testing for less than 253 before adding 2 keeps the counter at 254 at most, the cap above
    // which Load refuses a record.
    for (int attribute = 1; attribute <= kAttributeCount; ++attribute)
      if (attributeRaisesLeft[attribute] < 253) attributeRaisesLeft[attribute] += 2;
    skillPoints = ClampU16(int64_t(skillPoints) + 10);
    for (int skill = 1; skill <= kSkillCount; ++skill) {
      if (skill == ExcludedSkill())
        skillRaisesLeft[skill] = 0;
      else if (skillRaisesLeft[skill] < 253)
        skillRaisesLeft[skill] += 2;
    }
    int chosen[3];
    // Runs once for each paid level. The counters of the chosen skills are back at 0, so a second
    // level in the same call goes to other practised skills.
    PickPractisedSkills(chosen);
    for (int skill : chosen)
      if (skill != 0 && std::find(raised.begin(), raised.end(), skill) == raised.end())
        raised.push_back(skill);
  }
  if (level >= kLastLevel) nextLevelExperience = kUnreachable;
  message = "You have reached level " + std::to_string(level) + "!";
  if (!raised.empty()) {
    message += "\r-----------------\r";
    auto skillName = [&](int skill) {
      if (skill < 1 || skill > kSkillCount) FATAL_ERROR_DETAIL("Game/SPlayer", 1090, "Skill %d", skill);
      const char* text = game != nullptr ? game->skills.GetName(skill) : nullptr;
      return "\"" + std::string(text != nullptr ? text : "") + "\"";
    };
    if (raised.size() == 1) {
      message += "Practice has raised your skill " + skillName(raised[0]) + ".";
    } else {
      for (size_t i = 0; i < raised.size(); ++i) {
        // Joins the names as "A", "B" and "C", with the word before the last one.
        if (i > 0) message += i + 1 == raised.size() ? " and " : ", ";
        message += skillName(raised[i]);
      }
      message += " have risen through practice.";
    }
  }
  // Points left from earlier levels count too, so the reminder can also appear with a level that
  // paid none.
  if (attributePoints != 0 || skillPoints != 0)
    message += "\rYou have points to spend on the character screen.";
  QueueBox(message.c_str(), "bsnd_newlevel");
}

// ---- Outfit

int32_t SPlayer::GetOutfitRating(bool& changed) const {
  int64_t sum = 0;
  for (int slot = 1; slot <= kEquipmentSlots; ++slot) {
    if (slot == kQuiverSlot) continue;
    const SItemEntry* entry = GetEquipped(slot);
    if (entry == nullptr || entry->type == nullptr) continue;
    // Slot 4 weighs 20 and every other slot 8, and the sum is divided by 10 below. Workmanship 50
    // in slot 4 and 30 elsewhere make (1000 + 240) / 10 = 124.
    sum += int64_t(entry->type->GetWorkmanship(entry->value)) * (slot == 4 ? 20 : 8);
  }
  int64_t rating = sum / 10 + GetEffectTotal(kCategoryWorkmanship, 0, nullptr, changed);
  const int32_t alcohol = GetAlcoholLevel();
  if (alcohol != 0) {
    // Alcohol takes its level as a percentage: a rating of 124 at level 30 loses 37 and becomes
    // 87.
    rating -= rating * alcohol / 100;
    changed = true;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(rating, 1, INT32_MAX));
}

// ---- Fame and crime

void SPlayer::AddFame(int32_t delta) {
  // Load refuses a fame outside these bounds, so they have to stay the same in both places.
  fame = static_cast<int16_t>(std::clamp<int64_t>(int64_t(fame) + delta, -100, 100));
  StatsAndAchievements::OnFameChanged(fame);
  ShowFormatted(true, "Your reputation %s.", delta >= 0 ? "rises" : "falls");
}

void SPlayer::AddCrime(int32_t delta) {
  // The upper limit of 1000 is the one Load checks. Adding in 64 bits lets a large negative change
  // end at 0 instead of wrapping.
  crime = static_cast<uint32_t>(std::clamp<int64_t>(int64_t(crime) + delta, 0, 1000));
  if (delta > 0)
    ShowFormatted(true, "You have committed a crime.");
  else if (crime > 0)
    ShowFormatted(true, "Your crimes weigh less.");
  else
    ShowFormatted(true, "Your crimes are forgotten.");
}

void SPlayer::ClearCrime() {
  // A character without crimes gets no message.
  if (crime == 0) return;
  crime = 0;
  ShowFormatted(true, "Your crimes are forgotten.");
}

const char* SPlayer::GetFameTitle() const {
  // The order matters, since each test relies on the ones before it: 79 is a Champion and 80 a
  // Hero, -19 falls through to the last line and -20 is a Rogue.
  if (fame == 100) return "Legend of the Realm";
  if (fame >= 80) return "Hero";
  if (fame >= 50) return "Champion";
  if (fame >= 20) return "Respected";
  if (fame > 0) return "Well Liked";
  if (fame == 0) return "Unknown";
  if (fame == -100) return "Scourge of the Realm";
  if (fame <= -80) return "Villain";
  if (fame <= -50) return "Outlaw";
  if (fame <= -20) return "Rogue";
  return "Shady";
}

// ---- Moves and recall marks

namespace {
constexpr uint16_t kSurfaceMapFlag = 0x80;
}  // namespace

// On a surface map the view radius is taken off the cell: cell 25 with a radius of 5 gives 20.
// Other maps give the cell as it is, and without an exploration host the answer is 0.
int32_t SPlayer::GetPosX() const {
  const SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  if (exploration == nullptr) return 0;
  const bool surface = exploration->map != nullptr && (exploration->map->flags & kSurfaceMapFlag) != 0;
  return surface ? exploration->cellX - game->viewRadius : exploration->cellX;
}

int32_t SPlayer::GetPosY() const {
  const SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  if (exploration == nullptr) return 0;
  const bool surface = exploration->map != nullptr && (exploration->map->flags & kSurfaceMapFlag) != 0;
  return surface ? exploration->cellY - game->viewRadius : exploration->cellY;
}

// Turning and moving only queue an event with the exploration host, and do nothing when the game
// has none.
void SPlayer::Turn(const char* direction) {
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  if (exploration == nullptr) return;
  SGameEvent event;
  event.kind = SGameEvent::kTurn;
  event.facing = SExplorationHost::ParseDirection(direction);
  exploration->QueueEvent(event);
}

void SPlayer::MoveBack() {
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  if (exploration == nullptr) return;
  SGameEvent event;
  event.kind = SGameEvent::kStepBack;
  exploration->QueueEvent(event);
}

// The coordinates go into the event unchanged; the view radius that GetPosX and GetPosY take off
// is not added here.
void SPlayer::MovePos(int32_t x, int32_t y) {
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  if (exploration == nullptr) return;
  SGameEvent event;
  event.kind = SGameEvent::kMoveTo;
  event.x = x;
  event.y = y;
  exploration->QueueEvent(event);
}

void SPlayer::MoveByShip(const char* target, const char* text) {
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  if (exploration == nullptr) return;
  std::string destination = target != nullptr ? target : "";
  std::string voyage = text != nullptr ? text : "";
  // This target means the way home. The current world's start location decides the city, so
  // location 2 gives base_city2, and the caller's text is replaced.
  if (destination == "expback") {
    const SDungeonWorld* world = game->currentWorld;
    if (world == nullptr) return;
    // The length is bounded because the id is a fixed-size array that may be filled without a
    // terminating zero.
    const std::string id(world->id, strnlen(world->id, sizeof(world->id)));
    // From these worlds there is no voyage home, so nothing is queued.
    if (id == "base" || id == "bres" || id == "bmus" || id == "bsnd") return;
    if (world->startLocation >= 1 && world->startLocation <= 3)
      destination = "base_city" + std::to_string(world->startLocation);
    voyage = "The ship carries you back home across the sea.";
  }
  exploration->QueueShipTravel(destination.c_str(), voyage.c_str());
}

void SPlayer::UpdateMarkSlots() {
  // One slot for every five points of intelligence, effects included, and at least one: 27 gives
  // 5. Slots are only added, so a later fall in intelligence does not cost a mark.
  const size_t wanted = static_cast<size_t>(std::max(1, GetAttributeValue(kAttributeIntelligence) / 5));
  while (marks.size() < wanted) marks.push_back(std::make_unique<SMarkSlot>());
}

void SPlayer::SetMark(int slot, const SDungeonWorld& world, const SDungeonMap& map, int32_t x, int32_t y,
                      uint8_t facing) {
  // Slots count from 0 and must already exist; UpdateMarkSlots creates them.
  if (slot < 0 || static_cast<size_t>(slot) >= marks.size())
    FATAL_ERROR_DETAIL("Game/SPlayer", 1402, "Mark slot %d of %zu", slot, marks.size());
  SMarkSlot& mark = *marks[static_cast<size_t>(slot)];
  // The mark keeps the world and map by name rather than by pointer, which lets it be saved and
  // looked up again later.
  mark.worldId.assign(world.id, strnlen(world.id, sizeof(world.id)));
  mark.worldName = world.title;
  mark.mapName = map.name;
  mark.mapTitle = map.title;
  mark.x = x;
  mark.y = y;
  mark.facing = facing;
}

void SPlayer::MoveSurfaceMarks(int32_t by) {
  if (game == nullptr || by == 0) return;
  for (const auto& mark : marks) {
    // An empty world id is a slot without a mark.
    if (mark->worldId.empty()) continue;
    const SDungeonWorld* world = game->worldList.FindWorld(mark->worldId.c_str());
    const SDungeonMap* map = world != nullptr ? world->FindMap(mark->mapName.c_str()) : nullptr;
    // Marks whose world or map is not found, and those on other maps, keep their coordinates. Both
    // axes shift by the same amount.
    if (map == nullptr || !map->IsSurfaceTile()) continue;
    mark->x += by;
    mark->y += by;
  }
}

// --- Items on screen ---

bool SPlayer::KnowsSpell(const char* spellName) const {
  // Answers false without a game, since the name cannot be turned into a spell.
  const SSpell* spell = game != nullptr ? game->spells.Find(spellName) : nullptr;
  return spell != nullptr && HasSpell(*spell);
}

bool SPlayer::CanUseItem(const SItemEntry& entry) const {
  const SEnchantmentList* list = entry.GetEffects();
  if (list == nullptr || game == nullptr) return true;
  // The undead race is refused items with a healing spell and the others those with a dark spell.
  // An item without effects is open to everyone.
  return race == kUndeadRace ? !list->HasHealingSpell(*game) : !list->HasDarkSpell(*game);
}

bool SPlayer::CanUseItemCharges(const SItemEntry& entry) const {
  // The entry's value is read as its remaining charges, so 0 makes it unusable.
  return CanUseItem(entry) && entry.value != 0;
}

int32_t SPlayer::GetTradePrice(int32_t price, bool lower) const {
  constexpr int kPersuade = 17;
  constexpr int kMercantile = 15;
  constexpr int kPersonality = 5;
  // Personality counts as at least 1, while the two skills enter with their effects and may be
  // negative.
  const int64_t personality = std::max<int64_t>(1, GetAttributeValue(kPersonality));
  const int64_t factor =
      (personality + GetSkillValue(kPersuade) / 2 + int64_t(GetSkillValue(kMercantile)) * 2) / 14;
  const int64_t f = int64_t(price) * factor / 100;
  const int64_t result = lower ? int64_t(price) - f : int64_t(price) + f;
  // The result is at least 1, so nothing is ever free, and the upper bound keeps it within 32
  // bits.
  return int32_t(std::clamp<int64_t>(result, 1, 1000000000));
}
