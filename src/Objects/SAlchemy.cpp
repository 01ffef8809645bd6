/*
 * Finds what a choice of ingredients can brew and makes the potion. FindPotions tests each recipe
 * separately and returns a result with a recipe pointer for those that are met; MakePotion takes a
 * recipe and builds the item, with the numbers of its first effect worked out from the skill. Both
 * look the product up by name through the game object, but FindPotions passes over a missing one.
 */
#include "Objects/SAlchemy.h"

#include <cstring>

#include "Core/Saturate.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"

namespace {

// An ingredient offers its first three effects.
constexpr int kOfferedEffects = 3;
// The second and third effects stay hidden from alchemists below these skills.
constexpr int kSecondEffectSkill = 30;
constexpr int kThirdEffectSkill = 60;

// The type has to agree first. Types 1 and 2 must also share the key, and type 17 the name, where
// a null name on either side is no match; for the rest the type alone is enough.
bool Matches(const SAlchemyRecipe::Condition& condition, const SEnchantment& effect) {
  if (effect.type != condition.type) return false;
  if (condition.type == 1 || condition.type == 2) return effect.key == condition.key;
  if (condition.type == 17)
    return condition.name != nullptr && effect.name != nullptr &&
           std::strcmp(condition.name, effect.name) == 0;
  return true;
}

}  // namespace

void SAlchemy::FindPotions(std::vector<SAlchemyResult>& results, int alchemySkill, const SItemType* first,
                           const SItemType* second, const SItemType* third) const {
  // Ingredients without effects are dropped here, so the index i below counts usable ingredients
  // and not argument positions.
  std::vector<const SItemType*> chosen;
  for (const SItemType* ingredient : {first, second, third}) {
    if (ingredient != nullptr && ingredient->effects != nullptr && !ingredient->effects->Empty())
      chosen.push_back(ingredient);
  }
  for (const SAlchemyRecipe* recipe : records) {
    // Marks the effects already spent on this recipe, so two equal conditions need two separate
    // matching effects. It starts clear for each recipe.
    bool used[3][kOfferedEffects] = {};
    SAlchemyResult result;
    bool hidden = false;
    bool satisfied = true;
    for (const SAlchemyRecipe::Condition& condition : recipe->conditions) {
      if (condition.type == 0) continue;
      bool found = false;
      for (size_t i = 0; i < chosen.size() && !found; ++i) {
        const SEnchantmentList& effects = *chosen[i]->effects;
        for (int place = 0; place < kOfferedEffects && place < effects.Size(); ++place) {
          if (used[i][place] || !Matches(condition, *effects.entries[place])) continue;
          used[i][place] = true;
          result.ingredients.push_back(chosen[i]);
          // One effect the alchemist cannot see is enough to hide what the mix makes.
          hidden = hidden || (place == 1 && alchemySkill < kSecondEffectSkill) ||
                   (place == 2 && alchemySkill < kThirdEffectSkill);
          found = true;
          break;
        }
      }
      if (!found) {
        satisfied = false;
        break;
      }
    }
    if (!satisfied) continue;
    const SItemType* product = game != nullptr ? game->FindItemType(recipe->productName) : nullptr;
    if (product == nullptr) continue;
    result.unknown = hidden ? 1 : 0;
    result.name = hidden ? kUnknownPotion : (product->displayName != nullptr ? product->displayName : "");
    result.recipe = recipe;
    results.push_back(std::move(result));
  }
}

std::unique_ptr<SItemEntry> SAlchemy::MakePotion(const SAlchemyRecipe& recipe, int alchemySkill) const {
  const SItemType* product = game != nullptr ? game->FindItemType(recipe.productName) : nullptr;
  if (product == nullptr)
    FATAL_ERROR_DETAIL("Objects/SAlchemy", 242, "Recipe \"%s\" makes \"%s\", which no world has",
                       recipe.name.name != nullptr ? recipe.name.name : "",
                       recipe.productName != nullptr ? recipe.productName : "");
  std::unique_ptr<SItemEntry> entry = product->CreateItem(0);
  if (product->effects == nullptr || product->effects->Empty()) return entry;
  entry->effects = product->effects->Clone();
  SEnchantment& effect = *entry->effects->entries[0];
  // The skill is widened to 64 bits so that the products cannot overflow. The division drops the
  // fraction before the base is added: skill 50 with 33 per skill and base 5 gives 1650 / 100 + 5
  // = 21.
  const int64_t skill = alchemySkill;
  const int64_t strength = skill * recipe.strengthPerSkill / 100 + recipe.strengthBase;
  const int64_t duration = skill * recipe.durationPerSkill / 100 + recipe.durationBase;
  switch (effect.type) {
    case 2:
    case 5:
    case 8:
    case 10:
    case 20:
      effect.strength = Core::Saturate16(strength);
      effect.duration = Core::Saturate16(duration);
      break;
    // These types take the strength alone and get no duration.
    case 3:
    case 6:
    case 9:
    case 26:
    case 56:
    case 57:
      effect.strength = Core::Saturate16(strength);
      effect.duration = 0;
      break;
    // Percentages.
    case 15:
    case 16:
    case 17:
    case 22:
    case 33:
    case 36:
    case 38:
      // The strength is stored on top of 100, so a computed 21 becomes 121.
      effect.strength = Core::Saturate16(strength + 100);
      effect.duration = Core::Saturate16(duration);
      break;
    // Other types get zeros, whatever the recipe's numbers are.
    default:
      effect.strength = 0;
      effect.duration = 0;
      break;
  }
  return entry;
}
