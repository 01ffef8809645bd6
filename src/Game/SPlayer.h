#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/SPlayerEffect.h"

class SArchive;
class SItemList;
class SGame;
class SSaveManager;
class SSpell;

// The player character; also a map entry that scripts can target.
class SPlayer {
 public:
  static constexpr uint8_t kScriptTargetPlayer = 17;

  // Where an active effect comes from.
  static constexpr uint8_t kSourceWorn = 1;
  static constexpr uint8_t kSourceUsed = 2;
  static constexpr uint8_t kSourceSpell = 3;
  static constexpr uint8_t kSourceDisease = 4;
  static constexpr uint8_t kSourceAbility = 5;
  static constexpr uint8_t kSourceMonster = 6;

  // Effect categories: one list each, 1 to 24 (0 is never filled).
  static constexpr int kEffectCategories = 25;
  static constexpr int kCategorySkill = 1;
  static constexpr int kCategoryAttribute = 2;
  static constexpr int kCategoryAlcohol = 19;
  static constexpr int kCategoryCurse = 22;

  static constexpr int kAttributeStrength = 1;
  static constexpr int kAttributeDexterity = 2;
  static constexpr int kAttributeEndurance = 3;
  static constexpr int kSkillCount = 20;
  static constexpr int kSpellSchoolLists = 8;
  static constexpr int32_t kUndeadRace = 1;

  // Stores the game object and marks the entry as the player's for scripts.
  void AttachGame(SGame* owner);
  // The new-game defaults; nothing without a current world.
  void Reset();
  // Sets the player up from the character-creation data.
  void NewCharacter();

  // Record 3003 of a save: written in the current format, read in that of any version into a
  // player that Reset has just cleared.
  void Save(SArchive& archive, SSaveManager& saveManager);
  void Load(SArchive& archive, int version, SSaveManager& saveManager);

  // Adds an effect, or strengthens the one the same source gave before (worn items always add).
  void AddEffect(uint8_t sourceKind, const void* source, int16_t value, uint32_t minutes, uint8_t type,
                 uint8_t parameter, const char* name);
  // The first effect of the category from that source with that parameter and name, or null.
  SPlayerEffect* FindEffect(int category, const void* source, uint8_t parameter, const char* name) const;
  // The total of a category by its rule; `changed` is set when an effect counted. 0 outside 1..24.
  int32_t GetEffectTotal(int category, int parameter, const char* name, bool& changed) const;
  // The category of an effect type; 0 for types that are never stored.
  static int GetEffectCategory(int type);
  void ClearEffects();

  // The base value plus its fortify effects; 0 outside 1..20 and for the skill the race lacks.
  int32_t GetSkillValue(int skill) const;
  // The skill the race cannot have.
  int ExcludedSkill() const;
  // The base value plus its fortify effects, without alcohol; at least 1.
  int32_t GetAttributeWithoutAlcohol(int attribute) const;
  // The sum of every alcohol effect's strength above 100.
  int32_t GetAlcoholLevel() const;
  bool IsDrunk() const;

  // Learns the named spell when the world has it and the race may learn its school.
  void AddSpell(const char* spellName, bool showMessage);
  // The undead cannot learn healing, the living cannot learn darkness.
  bool CanLearnSpellRecord(const SSpell& spell) const;

  SGame* game = nullptr;
  uint8_t scriptTargetKind = 0;
  std::string name;
  std::string portrait;
  uint16_t hitPoints = 0;
  uint32_t gold = 0;
  uint16_t attributes[6] = {};            // base values of attributes 1..5
  uint16_t skills[kSkillCount + 1] = {};  // base values of skills 1..20
  int32_t race = 0;
  std::vector<const SSpell*> spellsBySchool[kSpellSchoolLists];  // not owned
  std::vector<std::unique_ptr<SPlayerEffect>> effects[kEffectCategories];

  // Standing and personality, as NPC attitudes read them.
  static constexpr int kAttributePersonality = 5;
  int16_t fame = 0;    // -100..100
  uint32_t crime = 0;  // 0..1000
  // ---- What doors ask of the carried items (the least of it until the inventory's rules land).
  int32_t CountItems(const char* typeName) const;
  // Removes up to `count` items of the type.
  void RemoveItem(const char* typeName, int32_t count);
  bool HasItemOfClass(uint8_t itemClass, uint8_t subclass) const;
  // A lockpick with uses left.
  bool HasUsableLockpick() const;
  std::shared_ptr<SItemList> carried;
  // ---- End of the doors' block.
};
