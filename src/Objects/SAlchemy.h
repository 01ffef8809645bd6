#pragma once

#include <memory>
#include <vector>

#include "Objects/SAlchemyRecipe.h"
#include "Objects/SAlchemyResult.h"
#include "Objects/SItemEntry.h"
#include "Objects/STypeTable.h"

class SItemType;

// The alchemy recipes of the loaded worlds (chunk 14), and brewing.
class SAlchemy : public STypeTableOf<SAlchemyRecipe, 14> {
 public:
  static constexpr const char* kUnknownPotion = "? Inconnu";

  // Appends, in recipe order, a result for every recipe that up to three ingredients satisfy.
  // Effects an alchemist of less skill cannot see hide the potion's name.
  void FindPotions(std::vector<SAlchemyResult>& results, int alchemySkill, const SItemType* first,
                   const SItemType* second, const SItemType* third) const;
  // A new potion of the recipe's product, its first effect set by the skill; a missing product is
  // fatal.
  std::unique_ptr<SItemEntry> MakePotion(const SAlchemyRecipe& recipe, int alchemySkill) const;
};
