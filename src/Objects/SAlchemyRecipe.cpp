/*
 * Moves a recipe to or from an archive in one fixed field order, then checks the conditions it has
 * read, where an impossible one is fatal.
 */
#include "Objects/SAlchemyRecipe.h"

#include <string>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Objects/SEnchantment.h"

void SAlchemyRecipe::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  for (Condition& condition : conditions) {
    archive.SerializeByte(condition.type);
    archive.SerializeByte(condition.key);
    archive.SerializeCString(condition.name);
  }
  archive.SerializeCString(productName);
  archive.SerializeShort(strengthBase);
  archive.SerializeShort(strengthPerSkill);
  archive.SerializeShort(durationBase);
  archive.SerializeShort(durationPerSkill);
  archive.SerializeByte(lastByte);
  // The check is for a completed read: after a failure the fields may not hold a whole record.
  if (archive.IsWriting() || archive.HasFailed()) return;
  // A condition names an effect type, and for a skill or an attribute its row.
  for (const Condition& condition : conditions) {
    const std::string wrong = condition.WrongValue();
    if (!wrong.empty())
      FATAL_ERROR_DETAIL("Objects/SAlchemy", 243, "%s: a condition of recipe \"%s\" has %s",
                         archive.GetRecordName().c_str(), name.name ? name.name : "", wrong.c_str());
  }
}

// Fills a temporary effect and lets SEnchantment judge it. The key counts just for the skill and
// attribute types; another type within the range passes with whatever key it has.
std::string SAlchemyRecipe::Condition::WrongValue() const {
  SEnchantment effect;
  effect.type = type;
  effect.key = key;
  const bool keyed = type == SEnchantment::kTypeFortifySkill || type == SEnchantment::kTypeFortifyAttribute;
  return keyed || type > SEnchantment::kLastType ? effect.WrongValue() : std::string();
}
