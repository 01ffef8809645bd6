#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Game/SMapEntry.h"
#include "Game/SMarkSlot.h"
#include "Game/SPlayerEffect.h"
#include "Game/SPlayerJournalEntry.h"
#include "Objects/SItemList.h"

class SAbility;
class SArchive;
class SDiseaseType;
class SDungeonMap;
class SDungeonWorld;
class SItemEntry;
class SItemList;
class SItemType;
class SMonster;
class SGame;
class SItemEntry;
class SSaveManager;
class SScriptValue;
class SSpell;

// The player character; also a map entry that scripts can target.
class SPlayer : public SMapEntry {
 public:
  // Where an active effect comes from.
  static constexpr uint8_t kSourceWorn = 1;
  static constexpr uint8_t kSourceUsed = 2;
  static constexpr uint8_t kSourceSpell = 3;
  static constexpr uint8_t kSourceDisease = 4;
  static constexpr uint8_t kSourceAbility = 5;
  static constexpr uint8_t kSourceMonster = 6;

  // A draw of 0 .. n - 1 from the game's generator; 0 without a game, a generator or a range.
  static int32_t RandomBelow(const SGame* game, int64_t n);

  // Effect categories: one list each, 1 to 24 (0 is never filled).
  static constexpr int kEffectCategories = 25;
  static constexpr int kEffectTypes = 59;
  static constexpr int kCategorySkill = 1;
  static constexpr int kCategoryAttribute = 2;
  static constexpr int kCategoryHealth = 3;
  static constexpr int kCategoryUndeadHealth = 4;
  static constexpr int kCategoryMana = 5;
  static constexpr int kCategoryPoisonResistance = 7;
  static constexpr int kCategoryParalysisResistance = 8;
  static constexpr int kCategoryNamedDiseaseResistance = 9;
  static constexpr int kCategoryMagicResistance = 11;
  static constexpr int kCategoryDiseaseResistance = 12;
  static constexpr int kCategoryFortifyMagic = 15;
  static constexpr int kCategoryDamageBonus = 16;
  static constexpr int kCategoryAlcohol = 19;
  static constexpr int kCategoryWorkmanship = 20;
  static constexpr int kCategoryParalysis = 21;
  static constexpr int kCategoryCurse = 22;
  static constexpr int kCategoryPoison = 23;

  static constexpr int kAttributeStrength = 1;
  static constexpr int kAttributeDexterity = 2;
  static constexpr int kAttributeEndurance = 3;
  static constexpr int kAttributeIntelligence = 4;
  static constexpr int kAttributePersonality = 5;
  static constexpr int kAttributeCount = 5;
  static constexpr int kSkillCount = 20;
  static constexpr int kMajorSkills = 6;
  static constexpr int kSpellSchoolLists = 8;
  static constexpr int kEquipmentSlots = 13;
  static constexpr int kMainHandSlot = 5;
  static constexpr int kOffHandSlot = 6;
  static constexpr int kQuiverSlot = 12;
  static constexpr int kLastLevel = 99;
  // The schools a character learns spells of.
  static constexpr int kFirstSpellSchool = 1;
  static constexpr int kLastSpellSchool = 6;
  static constexpr int32_t kUndeadRace = 1;
  static constexpr int32_t kRaceCount = 6;
  static constexpr int kPracticeLimit = 255;

  SPlayer();
  ~SPlayer() override;

  // Stores the game object and marks the entry as the player's for scripts.
  void AttachGame(SGame* owner);
  // The new-game defaults; nothing without a current world.
  void Reset();
  // Takes the character-creation choices: name, portrait, sex, race and major skills.
  void NewCharacter();
  // The program a new character of the race runs once it stands on the start; "" for none.
  static const char* StartProgram(int32_t race);

  // Record 3003 of a save: written in the current format, read in that of any version. A checking
  // archive refuses what the game cannot take (see the reader).
  void Save(SArchive& archive, SSaveManager& saveManager);
  void Load(SArchive& archive, int version, SSaveManager& saveManager);

  // ---- Effects
  // Adds an effect, or strengthens the one the same source gave before (worn items always add).
  void AddEffect(uint8_t sourceKind, const void* source, int16_t value, uint32_t minutes, uint8_t type,
                 uint8_t parameter, const char* name);
  // The first effect of the category from that source with that parameter and name, or null.
  SPlayerEffect* FindEffect(int category, const void* source, uint8_t parameter, const char* name) const;
  // The total of a category by its rule; `changed` is set when an effect counted. 0 outside 1..24.
  int32_t GetEffectTotal(int category, int parameter, const char* name, bool& changed) const;
  // The category of an effect type; 0 for types that are never stored.
  static int GetEffectCategory(int type);
  // The display name of a category: the effect-type name of its type; empty for 0 and outside.
  const char* GetCategoryName(int category) const;
  void RemoveEffectsBySource(uint8_t sourceKind);
  // Deletes the timed effects (kinds 2, 3, 6) of the type's category.
  void RemoveTimedEffectsOfType(int type);
  // Counts the timed effects down by the minutes that passed; deletes those that ran out.
  void TickEffects(uint32_t minutes);
  void ClearEffects();
  void ReapplyEquipmentEffects();
  void ReapplyDiseaseEffects();
  void ReapplyAbilityEffects();
  void DispelEffects();
  void AddAlcohol(int32_t strength, const void* source);
  // The sum of every alcohol effect's strength above 100.
  int32_t GetAlcoholLevel() const;
  bool IsDrunk() const;

  // ---- Attributes, skills and resistances
  int32_t GetAttributeValueEx(int attribute, bool& changed, int32_t& base, bool withAlcohol) const;
  int32_t GetAttributeValue(int attribute) const;
  // The base value plus its fortify effects, without alcohol; at least 1.
  int32_t GetAttributeWithoutAlcohol(int attribute) const;
  int32_t RaiseAttribute(int attribute);
  void AddAttributeValue(int attribute, int32_t delta, bool showMessage);
  // The base value plus its fortify effects; 0 outside 1..20 and for the skill the race lacks.
  int32_t GetSkillValue(int skill) const;
  int32_t GetSkillValueEx(int skill, bool& changed, int32_t& base) const;
  // The skill the race cannot have.
  int ExcludedSkill() const;
  bool IsMajorSkill(int skill) const;
  bool CanRaiseSkill(int skill) const;
  int32_t RaiseSkill(int skill);
  void AddSkillValue(int skill, int32_t delta, bool showMessage);
  void PracticeSkill(int skill);
  void PracticeWeaponSkills();
  // The level-up practice reward: raises up to three skills and gives their numbers (0 for none).
  void PickPractisedSkills(int (&chosen)[3]);
  // The key of the listed skill (names separated by commas) with the highest value; empty for none.
  std::string GetHighestSkill(const char* list) const;
  int32_t GetMagicResistance(int32_t& attributePart, bool& changed) const;
  int32_t GetPoisonResistance(int32_t& attributePart, bool& changed) const;
  int32_t GetParalysisResistance(int32_t& attributePart, bool& changed) const;
  int32_t GetDiseaseResistance(int32_t& attributePart, bool& changed) const;
  int32_t GetDiseaseResistanceFor(const char* disease, int32_t& attributePart, bool& changed) const;
  int32_t GetFortifyMagic(bool& changed) const;
  int32_t GetDamageBonus(bool& changed) const;

  // ---- Health, mana, experience and levels
  int32_t GetMaxHealth() const;
  int32_t GetMaxHealthShown(bool& changed) const;
  int32_t GetMaxMana() const;
  int32_t GetMaxManaShown(bool& changed) const;
  int32_t GetHealthPercent() const;
  int32_t GetManaPercent() const;
  void SetHealth(int32_t value, bool showMessage);
  void SetMana(int32_t value, bool showMessage);
  void AddHealth(int32_t delta, bool showMessage);
  void AddMana(int32_t delta, bool showMessage);
  void RestoreHealth(bool showMessage);
  void RestoreMana(bool showMessage);
  void AddExperience(int32_t delta, bool showMessage);
  void RemoveExperience(int32_t amount, bool restorable);
  void RestoreSavedExperience();
  void UpdateLevel();
  void InitLevelTable();

  // ---- Outfit
  // The worn items' workmanship (body armour counting most) and the workmanship effects, lowered by
  // alcohol; at least 1.
  int32_t GetOutfitRating(bool& changed) const;

  // ---- Fame and crime
  void AddFame(int32_t delta);
  void AddCrime(int32_t delta);
  void ClearCrime();
  const char* GetFameTitle() const;

  // ---- Moves and recall marks
  int32_t GetPosX() const;
  int32_t GetPosY() const;
  void Turn(const char* direction);
  void MoveBack();
  void MovePos(int32_t x, int32_t y);
  void MoveByShip(const char* target, const char* text);
  void UpdateMarkSlots();
  void SetMark(int slot, const SDungeonWorld& world, const SDungeonMap& map, int32_t x, int32_t y,
               uint8_t facing);
  // A mark keeps the window cell it was made on: after a load at another draw distance, a mark of a
  // surface tile moves by the difference, as the party's own cell does.
  void MoveSurfaceMarks(int32_t by);

  // ---- Spells
  // Learns the named spell when the world has it and the race may learn its school; a spell outside
  // the six schools is fatal here and in the other spell tests.
  void AddSpell(const char* spellName, bool showMessage);
  void RemoveSpell(const char* spellName);
  // The undead cannot learn healing, the living cannot learn darkness.
  bool CanLearnSpellRecord(const SSpell& spell) const;
  bool CanLearnSpell(const char* spellName) const;
  bool KnowsAllNecromancySpells() const;
  bool KnowsAllAttackSpells() const;

  // ---- The quest journal
  void AddQuest(const char* key);
  // Solved or failed, with its message; a quest counts for the stats only when newly solved.
  void EndQuest(const char* key, bool solved);
  bool HasQuest(const char* key) const;
  bool IsQuestSolved(const char* key) const;
  bool IsQuestFailed(const char* key) const;
  void RemoveQuest(const char* key);
  SPlayerJournalEntry* FindJournalEntry(const char* key) const;

  // ---- Abilities and diseases
  void AddAbility(const char* abilityName, bool showMessage);
  void RemoveAbility(const char* abilityName);
  bool HasAbility(const char* abilityName) const;
  void InfectDisease(const char* diseaseName);
  void CureDisease(const char* diseaseName);
  // Without a name (or an empty one): whether the character has any disease.
  bool IsDiseased(const char* diseaseName) const;
  void GetDiseaseName(std::string& text) const;
  bool IsSeriouslyIll() const;
  int32_t GetIllnessDamage() const;
  // The index of the item type among the books read, appended when new.
  int32_t AddReadItem(const char* typeName);

  // ---- Potions and spells on the player
  void UseItemEffects(const SItemEntry& entry);
  // A spell reaching the player at a caster's level; beneficial ones meet no resistance, splashOnly
  // keeps the effects that reach beyond their target.
  void ReceiveSpell(const SSpell& spell, int32_t level, bool beneficial, int32_t direction, bool splashOnly);
  void CastSpell(const char* spellName, int32_t level);

  // ---- A monster's strike
  void ReceiveMonsterAttack(SDungeonMap& map, SMonster& monster, int32_t direction, bool ranged);
  void TryInfect(const char* diseaseName);

  // The worn entry of a slot 1..13, slots 5 and 6 from the active weapon set; null when empty.
  SItemEntry* GetEquipped(int slot) const;

  int32_t experienceTotal = 0;
  std::string name;
  std::string portrait;
  uint8_t male = 1;
  uint16_t health = 40;
  uint16_t mana = 40;
  uint8_t level = 1;
  uint32_t experience = 0;
  uint32_t peakExperience = 0;
  uint32_t savedExperience = 0;
  uint32_t nextLevelExperience = 400;
  int32_t levelTable[kLastLevel + 1] = {};
  uint8_t permanentPotions = 0;
  uint32_t gold = 0;
  uint16_t attributes[kAttributeCount + 1] = {};  // base values of attributes 1..5
  uint16_t attributePoints = 0;
  uint16_t attributeRaisesLeft[kAttributeCount + 1] = {};
  uint8_t skillOrder[kSkillCount] = {};  // the first six are the major skills
  uint16_t skillPoints = 0;
  uint16_t skillRaisesLeft[kSkillCount + 1] = {};
  uint16_t skills[kSkillCount + 1] = {};  // base values of skills 1..20
  uint16_t practice[kSkillCount + 1] = {};
  std::vector<const SSpell*> spellsBySchool[kSpellSchoolLists];  // not owned
  std::vector<std::unique_ptr<SPlayerJournalEntry>> quests;
  SItemList inventory;
  // Worn entries by slot 1..13 (index 0 unused); they belong to the inventory.
  SItemEntry* equipment[kEquipmentSlots + 1] = {};
  SItemEntry* equipmentSetB[kEquipmentSlots + 1] = {};  // only slots 5 and 6
  uint8_t activeWeaponSet = 0;                          // 0 set A, 1 set B
  std::vector<const SAbility*> abilities;               // not owned
  std::vector<const SDiseaseType*> diseases;            // not owned
  std::vector<std::string> readItems;                   // item-type names of books read, each once
  int16_t fame = 0;
  uint32_t crime = 0;
  int32_t race = 1;
  std::vector<std::unique_ptr<SMarkSlot>> marks;
  SGame* game = nullptr;
  std::string message;  // where messages are formatted
  std::vector<std::unique_ptr<SPlayerEffect>> effects[kEffectCategories];

  // ---- What doors ask of the carried items.
  int32_t CountItems(const char* typeName) const;
  // Removes `count` items of the type with the lost message, only when that many are carried.
  void RemoveItem(const char* typeName, int32_t count);
  bool HasItemOfClass(uint8_t itemClass, uint8_t subclass) const;
  // A lockpick with uses left.
  bool HasUsableLockpick() const;

  // ---- The item rules the item screens read.
  static constexpr int kEquipmentEntries = kEquipmentSlots + 1;  // slots 1..13, 0 unused
  // The spell exists and the player knows it.
  bool KnowsSpell(const char* spellName) const;
  bool HasSpell(const SSpell& spell) const;
  // Whether the race may use the spells the entry's effects cast; with charges the entry must have some.
  bool CanUseItem(const SItemEntry& entry) const;
  bool CanUseItemCharges(const SItemEntry& entry) const;
  // The price moved down (lower) or up by personality, persuasion and mercantile; 1 .. 1,000,000,000.
  int32_t GetTradePrice(int32_t price, bool lower) const;
  std::string startGameProgram;

  // ---- Inventory, equipment, gold and outfit
  static constexpr uint32_t kMaxGold = 1000000000;
  // Gives n items of the type (gold adds gold); the last entry made or the stack that grew, or null.
  SItemEntry* AddItems(const SItemType* type, int32_t n);
  // Takes an entry from elsewhere: gold becomes gold, ammunition joins an equal stack.
  void AddItemEntry(std::unique_ptr<SItemEntry> entry);
  SItemEntry* FindItem(const char* typeName, int32_t n, bool showMessage);
  SItemEntry* ReceiveItem(const char* typeName, int32_t n, bool showMessage);
  // Deletes n entries of the type, the last first, unequipping them.
  void DestroyItems(const SItemType* type, int32_t n);
  // The entry at the index; outside the inventory, fatal.
  SItemEntry* GetInventoryEntry(int index) const;
  // Unequips the entry and takes it out of the inventory without deleting it.
  [[nodiscard]] std::unique_ptr<SItemEntry> RemoveEntry(SItemEntry* entry);
  // Removes and deletes an entry whose count, charges or condition ran out.
  void DiscardIfEmpty(SItemEntry* entry);
  // The name of n items of the type for messages.
  void FormatItemName(const SItemType* type, int32_t count, std::string& text) const;
  // Whether the race may eat or drink the type (the undead all, the living those not meant for the undead).
  bool CanConsume(const SItemType& type) const;
  void CreateFood();
  bool HasFoodAndWater() const;
  void ConsumeFoodAndWater();
  bool HasEnchantableItem() const;
  // Puts a weapon, armour piece or accessory in its slot (overwriting it) and rebuilds the worn effects.
  void Equip(SItemEntry* entry, bool offHand, bool setB);
  // Whether Equip ever puts an item of the type into that slot of set A, or of set B.
  static bool CanHold(const SItemType& type, int slot, bool setB);
  void Unequip(const SItemEntry* entry);
  void SwapWeaponSet();
  int32_t GetInventoryWeight() const;
  int32_t GetCarryCapacity() const;
  void AddGold(int64_t amount, bool showMessage, bool found);
  void RemoveGold(uint32_t amount, bool showMessage);
  const char* GetOutfitTitle() const;

  // ---- Combat: armour, weapon damage, wear and special attacks
  // The worn armour graded by the armour skills, plus dexterity and the armour effects.
  int32_t GetArmorClass(bool& changed, int32_t shieldFactor) const;
  // The armour class against one blow, the shield counting two or three times when it blocks.
  int32_t TryShieldBlock(bool shieldWasHit);
  // With wear the wielded weapons take a roll of their range as damage.
  void GetWeaponDamageRange(int32_t& min, int32_t& max, bool wear);
  // Against a monster (with wear, less its armour), or the plain roll without one.
  int32_t RollWeaponDamage(const SMonster* monster);
  // The quiver for a bow or crossbow, else the off-hand weapon; null without.
  SItemEntry* GetSecondaryWeapon() const;
  void WearBoots();
  void WearArmorOnHit(int32_t damage, int direction, bool& shieldWasHit);
  // Lowers the condition; below 10 per cent the item breaks: unequipped, still carried.
  void DamageItem(SItemEntry* entry, int32_t amount);
  void DamageWeapon(SItemEntry* entry, int32_t amount) { DamageItem(entry, amount); }
  void TryPoison(int32_t amount);
  void TrySicken(int32_t minutes);
  void TryParalyze(int32_t minutes);
  // The amount lost (0 when resisted): what the attacker heals by.
  int32_t TryDrainHealth(int32_t amount);
  int32_t TryDrainMana(int32_t amount);
  void TryDrainExperience();
  int32_t GetPoisonDamage() const;
  void ApplyPoison();

 private:
  // Gold up by the amount, capped, and the gold achievement asked.
  void RaiseGold(int64_t amount);
  bool HoldsEquipped(const SItemEntry* entry) const;
  void ClearEquipped(const SItemEntry* entry);
  // Formats into the message buffer and shows it through the script-engine manager.
  void ShowFormatted(bool highlight, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Queues a message box on the exploration state.
  void QueueBox(const char* text, const char* sound);
  void RefreshHealth(bool withMaximum);
  void RefreshMana();
  void TestAttributeAchievements() const;

 public:
  // ---- Script functions on the player: the function id, up to three arguments and the result (none
  // for functions that give nothing and for ids the player does not know); always 0.
  int CallScriptFunction(int id, SScriptValue& first, SScriptValue& second, SScriptValue& third,
                         std::optional<SScriptValue>& result);
  // ---- End of the script functions.
};
