#include "Game/SPlayer.h"

#include <algorithm>
#include <cstring>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"

namespace {

// The record's section tags.
constexpr uint8_t kTagStart = '2';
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
constexpr uint8_t kTagEffectsPotion = 'c';
constexpr uint8_t kTagEffectsSpell = 'd';
constexpr uint8_t kTagEffectsOther = 'e';
constexpr uint8_t kTagMarks = 'f';
constexpr uint32_t kCheckMask = 0x5A3C96E1u;
constexpr int kSchools = 7;
constexpr int kEquipmentSlots = 13;

void Skip16(SArchive& archive, int count) {
  for (int i = 0; i < count; ++i) {
    uint16_t value = 0;
    archive.SerializeShort(value);
  }
}

void Skip8(SArchive& archive, int count) {
  for (int i = 0; i < count; ++i) {
    uint8_t value = 0;
    archive.SerializeByte(value);
  }
}

void Skip32(SArchive& archive, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t value = 0;
    archive.SerializeUInt(value);
  }
}

void SkipText(SArchive& archive) {
  std::string text;
  archive.SerializeString(text);
}

void SkipNameList(SArchive& archive) {
  uint16_t count = 0;
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) SkipText(archive);
}

// Effects of the saved source kinds (2 potion, 3 spell, 6 other timed sources).
void SkipEffects(SArchive& archive, int version) {
  uint16_t count = 0;
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    uint8_t sourceKind = 0;
    archive.SerializeByte(sourceKind);
    // Worn items, diseases and abilities are rebuilt, never saved.
    if (sourceKind < 2 || sourceKind > 6 || sourceKind == 4 || sourceKind == 5) {
      archive.Reject();
      return;
    }
    Skip8(archive, 1);   // category
    Skip16(archive, 1);  // source index
    SkipText(archive);   // name
    Skip16(archive, 1);  // value
    if (version >= 128)
      Skip32(archive, 1);
    else
      Skip8(archive, 1);  // minutes
    Skip8(archive, 1);    // parameter
  }
}

// The inventory in an item list's save form. The player carries nothing yet: entries with added
// effects cannot be taken, the others are read and dropped.
void SkipInventory(SArchive& archive) {
  uint8_t id = 0, presence = 0;
  archive.SerializeByte(id);
  archive.SerializeByte(presence);
  if (presence & 1) Skip8(archive, 1);
  if (presence & 2) Skip8(archive, 2);
  if (!(presence & 4)) return;
  uint16_t count = 0;
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    Skip16(archive, 1);  // item-type index
    uint8_t flags = 0;
    archive.SerializeByte(flags);
    if (flags & 1) Skip16(archive, 1);
    if (flags & 4) archive.Reject();
  }
}

}  // namespace

void SPlayer::AttachGame(SGame* owner) {
  game = owner;
  scriptTargetKind = kScriptTargetPlayer;
}

void SPlayer::Reset() {
  ClearEffects();
  for (auto& list : spellsBySchool) list.clear();
  if (game == nullptr || game->currentWorld == nullptr) return;
  name = "Adventurer";
  portrait = "bres_head34";
  hitPoints = 100;
}

void SPlayer::NewCharacter() {
}

// What the player does not keep yet is written with its new-game value, so that the record has its
// full shape.
void SPlayer::Save(SArchive& archive, SSaveManager&) {
  archive.SerializeTag(kTagStart);
  archive.SerializeTag(kTagHeader);
  uint8_t reserved[2] = {0, 0};
  archive.SerializeBytes(reserved, 2);
  int32_t experienceTotal = 0;
  archive.SerializeInt(experienceTotal);
  archive.SerializeString(name);
  archive.SerializeString(portrait);
  uint8_t male = 1;
  archive.SerializeByte(male);
  archive.SerializeShort(hitPoints);
  uint16_t mana = 100;
  archive.SerializeShort(mana);
  uint8_t level = 1;
  archive.SerializeByte(level);
  uint32_t zero32 = 0;
  for (int i = 0; i < 4; ++i) archive.SerializeUInt(zero32);  // experience values
  archive.SerializeUInt(zero32);                              // gold
  uint16_t zero16 = 0;
  archive.SerializeShort(zero16);  // fame
  archive.SerializeUInt(zero32);   // crime
  int32_t race = 2;
  archive.SerializeInt(race);
  uint8_t zero8 = 0;
  archive.SerializeByte(zero8);  // permanent potions
  archive.SerializeTag(kTagAttributes);
  for (int i = 0; i < 12; ++i) archive.SerializeShort(zero16);
  archive.SerializeTag(kTagSkills);
  for (int i = 0; i < 20; ++i) archive.SerializeByte(zero8);
  for (int i = 0; i < 41 + 20; ++i) archive.SerializeShort(zero16);
  archive.SerializeTag(kTagSpells);
  for (int i = 0; i < kSchools; ++i) archive.SerializeShort(zero16);
  archive.SerializeTag(kTagQuests);
  archive.SerializeShort(zero16);
  archive.SerializeTag(kTagEquipment);
  uint16_t empty = 0xFFFF;
  for (int i = 0; i < 2 * kEquipmentSlots; ++i) archive.SerializeShort(empty);
  archive.SerializeByte(zero8);  // active weapon set
  uint32_t check = static_cast<uint32_t>(experienceTotal) ^ kCheckMask;
  archive.SerializeUInt(check);
  archive.SerializeTag(kTagInventory);
  archive.SerializeByte(zero8);  // list id
  archive.SerializeByte(zero8);  // presence: no flags, no position, no entries
  archive.SerializeTag(kTagAbilities);
  archive.SerializeShort(zero16);
  archive.SerializeTag(kTagDiseases);
  archive.SerializeShort(zero16);
  archive.SerializeTag(kTagReadItems);
  archive.SerializeShort(zero16);
  archive.SerializeTag(kTagMarks);
  archive.SerializeShort(zero16);
  for (uint8_t tag : {kTagEffectsPotion, kTagEffectsSpell, kTagEffectsOther}) {
    archive.SerializeTag(tag);
    archive.SerializeShort(zero16);
  }
}

void SPlayer::Load(SArchive& archive, int version, SSaveManager&) {
  archive.SerializeTag(kTagStart);
  archive.SerializeTag(kTagHeader);
  if (version >= 123) Skip8(archive, 2);
  if (version >= 124) Skip32(archive, 1);  // experience total
  std::string readName, readPortrait;
  archive.SerializeString(readName);
  archive.SerializeString(readPortrait);
  Skip8(archive, 1);  // male
  uint16_t health = 0;
  archive.SerializeShort(health);
  if (version < 87) Skip16(archive, 1);
  Skip16(archive, 1);  // mana
  if (version < 87) Skip16(archive, 1);
  Skip8(archive, 1);   // level
  Skip32(archive, 5);  // experience values, gold
  Skip16(archive, 1);  // fame
  Skip32(archive, 2);  // crime, race
  if (version >= 115) Skip8(archive, 1);
  archive.SerializeTag(kTagAttributes);
  if (version >= 116)
    Skip16(archive, 12);
  else
    Skip8(archive, 12);
  archive.SerializeTag(kTagSkills);
  Skip8(archive, 20);
  if (version >= 116)
    Skip16(archive, 41);
  else
    Skip8(archive, 41);
  Skip16(archive, 20);
  archive.SerializeTag(kTagSpells);
  for (int school = 0; school < kSchools && !archive.HasFailed(); ++school) {
    uint16_t count = 0;
    archive.SerializeShort(count);
    Skip16(archive, archive.HasFailed() ? 0 : count);
  }
  archive.SerializeTag(kTagQuests);
  uint16_t quests = 0;
  archive.SerializeShort(quests);
  for (uint16_t i = 0; i < quests && !archive.HasFailed(); ++i) {
    SkipText(archive);
    Skip8(archive, 1);
  }
  archive.SerializeTag(kTagEquipment);
  Skip16(archive, kEquipmentSlots);
  if (version >= 130) {
    Skip16(archive, kEquipmentSlots);
    Skip8(archive, 1);
  }
  if (version >= 124) Skip32(archive, 1);  // check copy
  archive.SerializeTag(kTagInventory);
  SkipInventory(archive);
  archive.SerializeTag(kTagAbilities);
  SkipNameList(archive);
  archive.SerializeTag(kTagDiseases);
  SkipNameList(archive);
  archive.SerializeTag(kTagReadItems);
  uint16_t readItems = 0;
  archive.SerializeShort(readItems);
  Skip16(archive, archive.HasFailed() ? 0 : readItems);
  if (version >= 90) {
    archive.SerializeTag(kTagMarks);
    uint16_t marks = 0;
    archive.SerializeShort(marks);
    for (uint16_t i = 0; i < marks && !archive.HasFailed(); ++i) {
      for (int text = 0; text < 4; ++text) SkipText(archive);
      Skip8(archive, 3);
    }
  }
  archive.SerializeTag(kTagEffectsPotion);
  SkipEffects(archive, version);
  archive.SerializeTag(kTagEffectsSpell);
  SkipEffects(archive, version);
  archive.SerializeTag(kTagEffectsOther);
  SkipEffects(archive, version);
  if (archive.HasFailed()) return;
  name = std::move(readName);
  portrait = std::move(readPortrait);
  hitPoints = health == 0 ? 1 : health;
}

namespace {

// The category of each effect type 0..58; types not listed have none.
struct CategoryTable {
  uint8_t of[59] = {};
  constexpr CategoryTable() {
    constexpr uint8_t kTypeOfCategory[SPlayer::kEffectCategories] = {
        0, 1, 2, 5, 8, 10, 11, 15, 16, 17, 20, 22, 33, 34, 35, 36, 38, 39, 42, 57, 58, 28, 27, 26, 25};
    for (int category = 1; category < SPlayer::kEffectCategories; ++category)
      of[kTypeOfCategory[category]] = static_cast<uint8_t>(category);
  }
};
constexpr CategoryTable kCategories;
static_assert(kCategories.of[25] == 24 && kCategories.of[57] == 19 && kCategories.of[3] == 0);

enum class Sum { kRaw, kFolded, kPresence, kAlcohol };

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

bool SameName(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

int32_t Folded(int32_t value) {
  if (value < -100) return value + 100;
  if (value > 100) return value - 100;
  return value;
}

}  // namespace

int SPlayer::GetEffectCategory(int type) {
  return type >= 0 && type <= 58 ? kCategories.of[type] : 0;
}

void SPlayer::AddEffect(uint8_t sourceKind, const void* source, int16_t value, uint32_t minutes, uint8_t type,
                        uint8_t parameter, const char* effectName) {
  if (minutes != 0) ++minutes;
  const int category = GetEffectCategory(type);
  if (category == 0) return;
  SPlayerEffect* existing = FindEffect(category, source, parameter, effectName);
  if (existing != nullptr && sourceKind != kSourceWorn) {
    if (value > existing->value || (value == existing->value && minutes > existing->minutes)) {
      existing->value = value;
      existing->minutes = minutes;
    }
    return;
  }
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

SPlayerEffect* SPlayer::FindEffect(int category, const void* source, uint8_t parameter,
                                   const char* effectName) const {
  if (category < 1 || category >= kEffectCategories) return nullptr;
  for (const auto& effect : effects[category]) {
    if (effect->source == source && effect->parameter == parameter && SameName(effect->name.name, effectName))
      return effect.get();
  }
  return nullptr;
}

int32_t SPlayer::GetEffectTotal(int category, int parameter, const char* effectName, bool& changed) const {
  if (category < 1 || category >= kEffectCategories) return 0;
  const Sum sum = SumOf(category);
  int32_t total = 0;
  bool counted = false;
  for (const auto& effect : effects[category]) {
    if (MatchesParameter(category) && effect->parameter != parameter) continue;
    if (MatchesName(category) && !SameName(effect->name.name, effectName)) continue;
    counted = true;
    switch (sum) {
      case Sum::kRaw:
        total += effect->value;
        break;
      case Sum::kFolded:
        total += Folded(effect->value);
        break;
      case Sum::kPresence:
        total = 1;
        break;
      case Sum::kAlcohol:
        total += effect->value - 100;
        break;
    }
  }
  if (counted && category != 23 && category != 24) changed = true;
  return total;
}

void SPlayer::ClearEffects() {
  for (auto& list : effects) list.clear();
}

int SPlayer::ExcludedSkill() const {
  return race == kUndeadRace ? 8 : 12;
}

int32_t SPlayer::GetSkillValue(int skill) const {
  if (skill < 1 || skill > kSkillCount || skill == ExcludedSkill()) return 0;
  bool changed = false;
  return skills[skill] + GetEffectTotal(kCategorySkill, skill, nullptr, changed);
}

int32_t SPlayer::GetAttributeWithoutAlcohol(int attribute) const {
  if (attribute < 1 || attribute > 5) return 1;
  bool changed = false;
  const int32_t value =
      attributes[attribute] + GetEffectTotal(kCategoryAttribute, attribute, nullptr, changed);
  return value < 1 ? 1 : value;
}

int32_t SPlayer::GetAlcoholLevel() const {
  bool changed = false;
  return GetEffectTotal(kCategoryAlcohol, 0, nullptr, changed);
}

bool SPlayer::IsDrunk() const {
  return GetAlcoholLevel() > 2 * GetAttributeWithoutAlcohol(kAttributeEndurance);
}

bool SPlayer::CanLearnSpellRecord(const SSpell& spell) const {
  return race == kUndeadRace ? spell.school != SSpell::kSchoolHealing
                             : spell.school != SSpell::kSchoolDarkness;
}

void SPlayer::AddSpell(const char* spellName, bool /*showMessage*/) {
  if (game == nullptr) return;
  const SSpell* spell = game->spells.Find(spellName);
  if (spell == nullptr || !CanLearnSpellRecord(*spell)) return;
  if (spell->school < 1 || spell->school > 6)
    FATAL_ERROR_DETAIL("Game/SPlayer", 1291, "Spell \"%s\" has school %d", spellName, spell->school);
  std::vector<const SSpell*>& list = spellsBySchool[spell->school];
  if (std::find(list.begin(), list.end(), spell) == list.end()) list.push_back(spell);
}

// --- Items on screen ---

bool SPlayer::CanRaiseSkill(int skill) const {
  const SSkill* row = game->skills.GetSkill(skill);
  if (skill == ExcludedSkill()) return false;
  const int governing = row->attribute;
  const int32_t attribute = governing >= 1 && governing <= 5 ? attributes[governing] : 0;
  return skills[skill] < 2 * attribute;
}

bool SPlayer::HasSpell(const SSpell& spell) const {
  if (spell.school >= kSpellSchoolLists) return false;
  const auto& known = spellsBySchool[spell.school];
  return std::find(known.begin(), known.end(), &spell) != known.end();
}

bool SPlayer::KnowsSpell(const char* spellName) const {
  const SSpell* spell = game != nullptr ? game->spells.Find(spellName) : nullptr;
  return spell != nullptr && HasSpell(*spell);
}

bool SPlayer::CanUseItem(const SItemEntry& entry) const {
  const SEnchantmentList* list = entry.GetEffects();
  if (list == nullptr || game == nullptr) return true;
  return race == kUndeadRace ? !list->HasHealingSpell(*game) : !list->HasDarkSpell(*game);
}

bool SPlayer::CanUseItemCharges(const SItemEntry& entry) const {
  return CanUseItem(entry) && entry.value != 0;
}

int32_t SPlayer::GetTradePrice(int32_t price, bool lower) const {
  constexpr int kPersuade = 17;
  constexpr int kMercantile = 15;
  constexpr int kPersonality = 5;
  const int64_t personality = std::max<int64_t>(1, GetAttributeWithoutAlcohol(kPersonality));
  const int64_t factor =
      (personality + GetSkillValue(kPersuade) / 2 + int64_t(GetSkillValue(kMercantile)) * 2) / 14;
  const int64_t f = int64_t(price) * factor / 100;
  const int64_t result = lower ? int64_t(price) - f : int64_t(price) + f;
  return int32_t(std::clamp<int64_t>(result, 1, 1000000000));
}
