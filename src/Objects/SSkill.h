#pragma once

#include <cstdint>

#include "Core/SName.h"

class SArchive;

// One of the twenty skills: its key, texts, governing attribute and grade.
class SSkill {
 public:
  static constexpr uint8_t kTag = 'Q';
  static constexpr int kLastAttribute = 5;

  // The world form in both directions: tag, key, name, listName (version 74 on), shortName (110 on),
  // attribute, grade (83 on), description (86 on). Fields a version lacks keep their values.
  void Serialize(SArchive& archive, int version);

  SName key;
  const char* name = nullptr;
  const char* listName = nullptr;
  const char* shortName = nullptr;
  const char* description = nullptr;
  uint8_t attribute = 1;
  uint8_t grade = 10;  // kept; no rule reads it
};
