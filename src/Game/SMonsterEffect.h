#pragma once

#include <cstdint>
#include <string>

class SArchive;

// One active effect on a monster: a timed bonus or penalty, or a disease it carries.
class SMonsterEffect {
 public:
  static constexpr uint8_t kClassDisease = 1;
  static constexpr uint8_t kClassTimed = 2;
  // Saves before this version keep the duration in one byte.
  static constexpr int kFirstLongDurationVersion = 128;
  // Effect kinds the map treats on its own.
  static constexpr uint8_t kKindSkill = 1;
  static constexpr uint8_t kKindAttribute = 2;
  static constexpr uint8_t kKindPoison = 26;
  static constexpr uint8_t kKindParalysis = 28;

  // The amount an encoded strength stands for: past +-100 it is a percentage offset by 100.
  static int Decode(int strength);

  // The save form: class, kind, name (empty for none), strength, duration, key.
  void Save(SArchive& archive);
  void Load(SArchive& archive, int version);

  // The disease's name for class 1; for a timed effect an optional restriction. Empty for none.
  std::string name;
  int16_t strength = 0;
  uint32_t duration = 0;  // turns left; 0 never runs out
  uint8_t kind = 0;
  uint8_t effectClass = kClassTimed;
  uint8_t key = 0;
};
