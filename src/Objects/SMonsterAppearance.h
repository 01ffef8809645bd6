#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Objects/SNamedRecord.h"

class SArchive;
class SGame;

// The look of one kind of creature or townsperson: pictures, sounds and default statistics.
class SMonsterAppearance : public SNamedRecord {
 public:
  static constexpr uint8_t kTag = 29;
  static constexpr uint8_t kCategoryPerson = 4;
  // Version gates of the world form.
  static constexpr int kFirstParalysedVariantVersion = 16;
  static constexpr int kFirstSoundsVersion = 22;
  static constexpr int kFirstDeathSoundVersion = 105;
  static constexpr int kFirstUsageByteVersion = 45;
  static constexpr int kFirstUsageWordVersion = 131;
  static constexpr int kFirstElevationVersion = 46;
  static constexpr int kFirstWalkFlagBVersion = 95;
  static constexpr int kFirstWalkFlagCVersion = 97;
  static constexpr int kFirstAttackKindVersion = 79;
  static constexpr int kFirstMissileVersion = 80;
  static constexpr int kStats = 10;

  // The world form in both directions. Reading appends the frame names the creature sprite table
  // holds for the look's name and sets the walk frames from the total.
  void Serialize(SArchive& archive, int version);
  // Loads every picture of the look into its slot and the look's media variants.
  void LoadImages(SGame& game);
  // Puts the pictures already loaded back into their slots and unloads the media variants.
  void RebindImages(SGame& game);
  // Marks the look's four sounds as needed for the current map.
  void MarkSounds(SGame& game) const;
  // A person's picture slot for a walk frame seen from a facing column; other looks are fatal.
  int32_t GetPersonFrameIndex(int32_t frame, int32_t column) const;
  // A person's standing slot for a facing column; other looks are fatal.
  int32_t GetPersonStandIndex(int32_t column) const;
  // A walking creature's slot for a walk frame; a person is fatal.
  int32_t GetCreatureFrameIndex(int32_t frame) const;

  // The picture slot a portrait shows: 9 for a person, 6 for any other look.
  int32_t GetPortraitSlot() const { return category == kCategoryPerson ? 9 : 6; }
  // The name of the portrait picture, or null when the look has no such slot.
  const char* GetPortraitName() const;
  // The picture index in a slot; 0 for a slot past the look's pictures.
  uint16_t GetImageIndex(int32_t slot) const;
  int32_t GetImageCount() const { return static_cast<int32_t>(imageNames.size()); }
  bool HasWalkFrames() const { return frameCount > 0; }
  // The walk frames of a look of that many pictures, its own and the creature sprite table's.
  static int32_t WalkFramesOf(size_t pictures) { return pictures == 12 || pictures == 28 ? 8 : 0; }
  // What play would miss when it draws a look of the category from these pictures (its own first,
  // `stored` of them, then the creature sprite table's): the first slot it draws from that holds no
  // picture, with the slots it draws. Empty when every such slot holds one. The game's open and the
  // world tool both ask it.
  static std::string SlotFault(uint8_t category, const std::vector<const char*>& pictures, size_t stored);
  std::string SlotFault() const { return SlotFault(category, imageNames, size_t(storedImageCount)); }

  const char* textA = nullptr;
  const char* textB = nullptr;
  std::vector<const char*> imageNames;  // the stored ones point into the world's record
  int32_t storedImageCount = 0;         // the names the record itself holds
  std::vector<uint16_t> imageIndexes;
  int32_t frameCount = 0;
  uint8_t largeSet = 0;
  uint8_t loaded = 0;
  const char* paralysedVariantName = nullptr;
  const char* attackSound = nullptr;
  const char* hurtSound = nullptr;
  const char* deathSound = nullptr;
  const char* idleSound = nullptr;
  // Hundredths: minimum and maximum damage, armour class, hit points, experience, strength,
  // dexterity, endurance, intelligence, personality.
  uint16_t baseStats[kStats] = {300, 600, 200, 2000, 10000, 200, 300, 300, 300, 300};
  uint8_t category = 1;
  uint16_t imageUsage = 0;
  uint8_t attackKind = 1;
  uint8_t elevation = 1;
  uint8_t walkFlagB = 0;
  uint8_t walkFlagC = 0;
  const char* missileAnimation = nullptr;
};
