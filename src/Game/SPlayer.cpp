#include "Game/SPlayer.h"

#include "Core/SArchive.h"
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
  if (game == nullptr || game->currentWorld == nullptr) return;
  name = "Adventurer";
  portrait = "bres_head34";
  hitPoints = 100;
}

void SPlayer::NewCharacter() {}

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
