#pragma once

#include <cstdint>
#include <optional>

#include "Core/SName.h"
#include "Game/SItemList.h"
#include "Objects/SEnchantmentList.h"

class SArchive;
class SDungeonMap;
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
  // Makes the type a look alone describes (scripts use it when no monster is at hand).
  void SetAppearance(const SMonsterAppearance* look);

  // The sum of the type's own constant effects of one type, decoded as a whole.
  int32_t SumOwnEffects(uint8_t effectType) const;
  // Resistance to magic in percent, -100..100.
  int32_t GetMagicResistance(const SDungeonMap* map, const SMonster& monster) const;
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

  // ---- Script methods: a script function (index = id - 109) on a monster entry; the interpreter's
  // outcome. The monster may be null (the entry has none on its map).
  int ScriptMethod(SMapEntry* entry, SDungeonMap* map, SMonster* monster, SScriptValue& first,
                   SScriptValue& second, std::optional<SScriptValue>& result, bool& changed, int index) const;
  // ---- End of the script methods.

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
};
