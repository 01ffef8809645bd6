#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/SPlayerEffect.h"
#include "Objects/StringList.h"

class SArchive;
class SItemEntry;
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
  // --- Items on screen: equipment sets, fame, read books and the item rules the screens read ---
  static constexpr int kEquipmentEntries = 14;  // slots 1..13, 0 unused
  // False for the race's excluded skill; fatal outside 1..20; true while the base value is below twice
  // its governing attribute's base value.
  bool CanRaiseSkill(int skill) const;
  // The spell exists and the player knows it.
  bool KnowsSpell(const char* spellName) const;
  bool HasSpell(const SSpell& spell) const;
  // Whether the race may use the spells the entry's effects cast; with charges the entry must have some.
  bool CanUseItem(const SItemEntry& entry) const;
  bool CanUseItemCharges(const SItemEntry& entry) const;
  // The price moved down (lower) or up by personality, persuasion and mercantile; 1 .. 1,000,000,000.
  int32_t GetTradePrice(int32_t price, bool lower) const;

  SItemEntry* equipment[kEquipmentEntries] = {};      // weapon set A and every other slot; not owned
  SItemEntry* equipmentSetB[kEquipmentEntries] = {};  // weapon set B: slots 5 and 6
  uint8_t activeWeaponSet = 0;                        // 0 set A, 1 set B
  StringList readItems;  // item types of the books already read
};
