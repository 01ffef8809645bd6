/*
 * Copies a constant table into the class objects and looks them up by number. The table counts
 * from 0 and the classes from 1, so row 0 keeps its defaults. Init has to run first, because both
 * lookups check only the number and would hand out blank rows before it. The texts are pointers to
 * string literals, so nothing frees them.
 */
#include "Objects/SClasses.h"

#include "Daxo/Memory/FatalError.h"

namespace {

struct CompiledClass {
  const char* key;
  const char* name;
  const char* description;
  uint8_t skills[SClass::kSkillCount];
};

constexpr CompiledClass kClasses[SClasses::kCount] = {
    {"base_fighter", "Fighter", "fighter description", {3, 6, 2, 4, 1, 14}},
    {"base_thief", "Thief", "thief description", {2, 5, 7, 20, 18, 19}},
    {"base_mage", "Mage", "mage description", {2, 8, 9, 10, 13, 16}},
    {"base_battlemage", "Battle Mage", "battlemage description", {2, 5, 1, 10, 9, 11}},
    {"base_ranger", "Ranger", "ranger description", {2, 5, 7, 14, 8, 16}},
    {"base_priest", "Priest", "priest description", {2, 5, 8, 9, 16, 17}},
};

}  // namespace

void SClasses::Init(SGame* owner) {
  SetGame(owner);
  for (int number = 1; number <= kCount; ++number) {
    const CompiledClass& compiled = kClasses[number - 1];
    SClass& row = rows[number];
    row.key.SetName(compiled.key);
    row.name = compiled.name;
    row.description = compiled.description;
    for (int i = 0; i < SClass::kSkillCount; ++i) row.skills[i] = compiled.skills[i];
    row.flag = 1;
  }
}

SClass* SClasses::GetClass(int number) {
  return number >= 1 && number <= kCount ? &rows[number] : nullptr;
}

SClass& SClasses::Get(int number) {
  // Row 0 exists in the array, so 0 needs refusing as much as 7 does.
  if (number < 1 || number > kCount) FATAL_ERROR("Objects/SClasses", 43);
  return rows[number];
}
