#pragma once

#include <cstdint>
#include <optional>

#include "Core/SName.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemList.h"

class SArchive;
class SDungeonMap;
class SItemEntry;
class SMapEntry;
class SScriptValue;
class SSpell;
class SExplorationHost;
class SGame;
class SMapEntry;
class SMonster;
class SScriptValue;
class SMonsterAppearance;
class SMonsterTypes;
struct ViewMonster;

// One placeable kind of monster or townsperson: its statistics, loot, effects and look.
class SMonsterType {
 public:
  static constexpr uint8_t kTag = 31;
  static constexpr uint8_t kCategoryUndead = 3;
  static constexpr uint8_t kCategoryPerson = 4;
  static constexpr uint8_t kFlagAggressive = 0x04;
  static constexpr uint8_t kFlagFromLook = 0x08;
  static constexpr uint8_t kFlagStationary = 0x10;
  // A monster's hit points are 16-bit signed.
  static constexpr uint16_t kMostHitPoints = 32767;
  // Version gates of the world form.
  static constexpr int kFirstWithoutDroppedTextVersion = 94;
  static constexpr int kFirstNpcVersion = 21;
  static constexpr int kFirstDroppedTextsVersion = 22;
  static constexpr int kLastDroppedTextsVersion = 104;
  static constexpr int kFirstAttackKindVersion = 79;
  static constexpr int kFirstMissileVersion = 80;
  static constexpr int kFirstPerceptionVersion = 88;
  static constexpr int kFirstWalkFlagBVersion = 96;
  static constexpr int kFirstWalkFlagCVersion = 97;

  SMonsterType() = default;
  SMonsterType(const SMonsterType&) = delete;
  SMonsterType& operator=(const SMonsterType&) = delete;

  // The world form in both directions; reading finds the look among the looks already read, and a
  // name no look has is fatal, naming the world and the type.
  void Serialize(SArchive& archive, int version, const SMonsterTypes& table);
  // Fatal when the type read is a person and its look is not a person's, or the other way round with a
  // look that walks: play could not draw it.
  void CheckLook(const SArchive& archive) const;
  // Makes the type a look alone describes (scripts use it when no monster is at hand).
  void SetAppearance(const SMonsterAppearance* look);

  // The sum of the type's own constant effects of one type, decoded as a whole.
  int32_t SumOwnEffects(uint8_t effectType) const;
  // ---- The monster rules: values of a monster of the type (its timed bonuses from the map).
  // Attribute values, never below 1.
  int32_t GetStrength(const SDungeonMap* map, const SMonster& monster) const;
  int32_t GetDexterity(const SDungeonMap* map, const SMonster& monster) const;
  int32_t GetEndurance(const SDungeonMap* map, const SMonster& monster) const;
  int32_t GetIntelligence(const SDungeonMap* map, const SMonster& monster) const;
  // 0..100.
  int32_t GetSpellPower(const SDungeonMap* map, const SMonster& monster) const;
  // Resistances in percent, -100..100.
  int32_t GetMagicResistance(const SDungeonMap* map, const SMonster& monster) const;
  int32_t GetPoisonResistance(const SDungeonMap* map, const SMonster& monster) const;
  int32_t GetParalysisResistance(const SDungeonMap* map, const SMonster& monster) const;
  int32_t GetDiseaseResistance(const SDungeonMap* map, const SMonster& monster) const;
  bool HasSpellShield(const SDungeonMap& map, const SMonster& monster) const;
  // One of the type's spells (effects of mode 2) names it.
  bool KnowsSpell(const SSpell& spell) const;
  int32_t RollDamage(const SDungeonMap& map, const SMonster& monster) const;

  // ---- The attack cycle, once per monster tick.
  void UpdateAttack(SDungeonMap& map, SMonster& monster, ViewMonster& display) const;
  void PerformAttack(SDungeonMap& map, SMonster& monster) const;
  void ShootMissile(SMonster& monster) const;
  void CastSpell(SMonster& monster, bool ranged) const;
  // The spell a monster standing at window cell (x, y) casts; null when none scores.
  const SSpell* ChooseSpell(int32_t x, int32_t y, const SDungeonMap& map, const SMonster& monster,
                            bool ranged) const;
  bool HasRangedSpell() const;

  // ---- Events, effects and death.
  static constexpr int kEventHit = 8;
  static constexpr int kEventSpell = 16;
  static constexpr int kEventUse = 32;
  static constexpr int kEventKilled = 64;
  // The hit's cell is (x, y); answers a state code (always 0).
  int OnEvent(int event, SDungeonMap& map, SMonster& monster, SMapEntry* entry, int32_t x, int32_t y,
              SMapEntry* pileEntry, bool& changed) const;
  void OnHit(SDungeonMap& map, SMonster& monster, SMapEntry* entry, int32_t x, int32_t y,
             bool& changed) const;
  void OnSpellHit(SDungeonMap& map, SMonster& monster, SMapEntry* entry, bool& changed) const;
  void OnUse(SDungeonMap& map, SMonster& monster, SMapEntry* entry) const;
  // The monster is deleted: nothing of it may be used afterwards.
  void OnKilled(SDungeonMap& map, SMonster& monster, SMapEntry* entry, SMapEntry* pileEntry, bool silent,
                bool& changed) const;
  void ApplyWeaponEffects(SDungeonMap& map, SMonster& monster, const SItemEntry& weapon,
                          int32_t damage) const;
  void ApplySpell(SDungeonMap& map, SMonster& monster, const SSpell& spell, int32_t level) const;
  void DispelEffects(SDungeonMap& map, SMonster& monster) const;
  void Calm(SDungeonMap& map, SMonster& monster) const;
  void AddTimedEffect(SDungeonMap& map, const SMonster& monster, int32_t strength, int32_t duration,
                      uint8_t effectType, uint8_t key, const char* name) const;
  void InfectDisease(SDungeonMap& map, const SMonster& monster, const char* disease) const;
  void CureDisease(SDungeonMap& map, const SMonster& monster, const char* disease) const;
  int32_t CountCarriedItems(const SDungeonMap& map, const SMonster& monster, const char* itemType) const;
  // The sound bank's channel, -1 when nothing played.
  int PlayVoice(int32_t level) const;
  // The hurt mark's size in percent for a hit of that damage.
  static int32_t MarkSize(int32_t damage);
  // The script functions 109 to 241 on a monster entry (index = id - 109); the monster may be absent.
  // Answers the interpreter's code (always 0).
  int ScriptMethod(SMapEntry* entry, SDungeonMap* map, SMonster* monster, SScriptValue& first,
                   SScriptValue& second, std::optional<SScriptValue>& result, bool& changed,
                   int methodIndex) const;
  // ---- End of the monster rules.
  // The facing column (0..2) a monster of the facing is seen from at the viewer's angle in degrees,
  // and whether it is drawn mirrored (column 3 is column 1 mirrored).
  static int32_t GetRelativeFacing(int32_t facing, int32_t viewerAngle, bool& mirror);

  // ---- The picture choice. The state's display record of the monster gets the picture, the media
  // variant (the paralysed one while the monster is paralysed on the map) and the mirror bit. A
  // monster without a display record is not in the window and is left alone.
  void UpdateSprite(SDungeonMap& map, SMonster& monster) const;
  // Townsfolk only; the viewer's angle is the state's facing.
  void UpdatePersonSprite(SExplorationHost& host, SMonster& monster, ViewMonster& display) const;
  // Any look but a person's.
  void UpdateCreatureSprite(SExplorationHost& host, SMonster& monster, ViewMonster& display) const;
  // One walk step on, then the creature's picture.
  void AdvanceFrame(SExplorationHost& host, SMonster& monster, ViewMonster& display) const;
  // The game's step periods in ticks and the attack-animation factor.
  int32_t MonsterStepPeriod() const;
  int32_t TownsfolkStepPeriod() const;
  int32_t AttackFactor() const;
  // ---- End of the picture choice.

  // The name the type's look goes by in the world form.
  const char* GetAppearanceName() const;

  SGame* game = nullptr;
  SName name;
  SItemList loot;
  SEnchantmentList effects;
  const SMonsterAppearance* appearance = nullptr;
  const char* appearanceName = nullptr;
  const char* displayName = nullptr;
  const char* variantName = nullptr;
  const char* npcName = nullptr;
  const char* missileVariantName = nullptr;
  uint16_t variantIndex = 0;
  uint16_t paralysedVariantIndex = 0;
  uint16_t minDamage = 0;
  uint16_t maxDamage = 0;
  uint16_t armorClass = 0;
  uint16_t maxHitPoints = 0;
  uint16_t experience = 0;
  uint16_t strength = 0;
  uint16_t dexterity = 0;
  uint16_t endurance = 0;
  uint16_t intelligence = 0;
  uint16_t personality = 0;
  uint8_t category = 0;
  uint8_t level = 0;
  uint8_t flags = 12;
  uint8_t attackKind = 1;
  uint8_t walkFlagB = 0;
  uint8_t walkFlagC = 0;
  uint8_t perception = 0;

 private:
  uint16_t* Stat(int index);
  // The attacks through the state the map reaches (the public forms take the game's).
  void ShootMissileVia(SExplorationHost* host, SMonster& monster) const;
  void CastSpellVia(SExplorationHost* host, SMonster& monster, bool ranged) const;
  // Random (n) of the game; 0 without one.
  int32_t Roll(int32_t n) const;
  // Not hostile and linked to an entry or waiting to talk: it must not be attacked.
  bool RefusesAttack(const SMonster& monster) const;
  void TurnHostile(SDungeonMap& map, SMonster& monster, bool& changed) const;
  int32_t ScoreSpellEffect(const SDungeonMap& map, const SMonster& monster, const SSpell& spell,
                           const SEnchantment& effect) const;
};
