#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SAlchemyRecipe;
class SItemType;

// A potion that a choice of ingredients can make.
struct SAlchemyResult {
  std::string name;  // the potion's name, or the unknown-potion text
  const SAlchemyRecipe* recipe = nullptr;
  uint8_t unknown = 0;  // 1 when the name is hidden
  // Per matched condition, the ingredient whose effect matched it.
  std::vector<const SItemType*> ingredients;
};
