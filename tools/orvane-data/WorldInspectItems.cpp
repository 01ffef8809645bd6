// The inspectors of the effect-bearing tables: abilities, alchemy recipes, diseases and the item
// tables, each read by the table's own chunk reader.
#include <cstdio>
#include <string>

#include "Objects/SAbilities.h"
#include "Objects/SAlchemy.h"
#include "Objects/SDiseaseTypes.h"
#include "Objects/SItemTypes.h"
#include "WorldInspector.h"

namespace OrvaneData {
namespace {

// A flag byte in hexadecimal.
std::string Flags(uint8_t flags) {
  // The longest text, " flags=0xFF", takes 11 characters and the terminator, so 16 are enough. Two
  // digits are always written: 5 gives " flags=0x05". The leading space lets the result be joined
  // to other fields as it is.
  char text[16];
  std::snprintf(text, sizeof(text), " flags=0x%02X", unsigned(flags));
  return text;
}

// Lists the effects of an ability, a disease or an item type. An effect line does not name its
// owner, so callers write the owner's line first and call this straight after it; the spaces in
// the key set the effects in below that line. An empty list adds nothing.
void Effects(WorldInspection& inspection, const SEnchantmentList& effects) {
  for (const SEnchantment* effect : effects.entries) {
    inspection.Line("  effect", effect->name,
                    Field("type", effect->type) + Field("strength", effect->strength) +
                        Field("perLevel", effect->strengthPerLevel) + Field("duration", effect->duration) +
                        Field("durationPerLevel", effect->durationPerLevel) + Field("key", effect->key) +
                        Field("mode", effect->mode) + Field("range", effect->range));
  }
}

void InspectAbilities(WorldInspection& inspection) {
  SAbilities abilities;
  inspection.Load(abilities);
  inspection.elements = abilities.records.Size();
  for (const SAbility* ability : abilities.records) {
    inspection.Line("ability", ability->name.name,
                    Field("name", ability->displayName) + Field("effects", ability->effects.Size()));
    Effects(inspection, ability->effects);
  }
}

void InspectDiseases(WorldInspection& inspection) {
  SDiseaseTypes diseases;
  inspection.Load(diseases);
  inspection.elements = diseases.records.Size();
  for (const SDiseaseType* disease : diseases.records) {
    inspection.Line("disease", disease->name.name,
                    Field("name", disease->displayName) + Field("costFactor", disease->costFactor) +
                        Field("secondByte", disease->secondByte) + Field("effects", disease->effects.Size()));
    Effects(inspection, disease->effects);
  }
}

void InspectAlchemy(WorldInspection& inspection) {
  SAlchemy alchemy;
  inspection.Load(alchemy);
  inspection.elements = alchemy.records.Size();
  for (const SAlchemyRecipe* recipe : alchemy.records) {
    // Built up in steps, unlike the other records here, because the number of fields depends on
    // which conditions are in use.
    std::string fields = Field("product", recipe->productName);
    // Every slot is shown, used or not, and numbered from 1. A slot of type 0 gives its type
    // alone; any other adds a key and a name. Those two carry no slot number, so they belong to
    // the condition printed just before them and must stay in that order.
    for (int i = 0; i < SAlchemyRecipe::kConditions; ++i) {
      const SAlchemyRecipe::Condition& condition = recipe->conditions[i];
      const std::string which = "condition" + std::to_string(i + 1);
      fields += Field(which.c_str(), condition.type);
      if (condition.type != 0) fields += Field("key", condition.key) + Field("name", condition.name);
    }
    fields += Field("strengthBase", recipe->strengthBase) +
              Field("strengthPerSkill", recipe->strengthPerSkill) +
              Field("durationBase", recipe->durationBase) +
              Field("durationPerSkill", recipe->durationPerSkill) + Field("lastByte", recipe->lastByte);
    inspection.Line("recipe", recipe->name.name, fields);
  }
}

void InspectItemTypes(WorldInspection& inspection) {
  SItemTypes items;
  items.Init(nullptr);
  // Has to be set before Load, since the records are read there and the flag cannot affect them
  // afterwards.
  items.requireEarlierRecords = false;
  inspection.Load(items);
  // Counts the item types alone. Pictures, animations and classes are listed too, so the chunk
  // usually has more lines than its total suggests.
  inspection.elements = items.types.Size();
  // The four lists run from the named to the naming: a class refers to a picture and an animation,
  // and a type to a class, so the names in a line can be looked up further up the listing.
  for (const SItemPicture* picture : items.pictures) {
    inspection.Line("itempicture", picture->GetName(),
                    Field("noImage", picture->noImage) + Field("variants", picture->mediaVariants.Size()));
  }
  for (const SItemAnimation* animation : items.animations) {
    std::string frames;
    // Each name is escaped on its own before the commas go in: frames A, B and C become "A,B,C",
    // with no comma in front of the first.
    for (const char* frame : animation->imageNames.strings)
      frames += (frames.empty() ? "" : ",") + Escaped(frame);
    inspection.Line("itemanimation", animation->GetName(),
                    Field("kind", animation->kind) + " frames=" + frames +
                        Field("restFrame", animation->restFrame) + Field("placeA", animation->placeA) +
                        Field("placeB", animation->placeB) + Field("variant", animation->variantName) +
                        Field("sound", animation->soundName) +
                        Field("variants", animation->mediaVariants.Size()));
  }
  for (const SItemClass* itemClass : items.classes) {
    inspection.Line("itemclass", itemClass->name.name,
                    Field("picture", itemClass->pictureName) + Field("icon", itemClass->iconName) +
                        Field("animation", itemClass->animationName));
  }
  for (const SItemType* type : items.types) {
    // Damage is one field made of two numbers: the field holds the minimum and the maximum is
    // added behind a dash, so 3 and 7 read as 3-7.
    inspection.Line("itemtype", type->name.name,
                    Field("name", type->displayName) + Field("class", type->className) +
                        Field("itemClass", type->itemClass) + Field("subclass", type->subclass) +
                        Field("price", type->price) + Field("weight", type->weight) +
                        Field("damage", type->damageMin) + "-" + std::to_string(type->damageMax) +
                        Field("armour", type->armour) + Field("condition", type->maxCondition) +
                        Field("capacity", type->enchantCapacity) + Field("level", type->level) +
                        Field("frequency", type->frequency) + Field("workmanship", type->workmanship) +
                        Field("alignment", type->alignment) + Flags(type->flags) +
                        Field("effects", type->effects != nullptr ? type->effects->Size() : 0) +
                        Field("value", type->effects != nullptr ? type->effects->value : 0));
    // A type may have no effect list at all, and each use of the pointer is guarded for that. Such
    // a type shows 0 for both effects and value, the same as an empty list whose value is 0, and
    // gets no effect lines.
    if (type->effects != nullptr) Effects(inspection, *type->effects);
  }
}

// Each entry makes FindChunkInspector return the function for its chunk, so that RunWorld calls it
// in place of the reader for empty chunks.
RegisterChunkInspector abilities(WorldChunk::kAbilities, &InspectAbilities);
RegisterChunkInspector alchemy(WorldChunk::kAlchemy, &InspectAlchemy);
RegisterChunkInspector diseases(WorldChunk::kDiseases, &InspectDiseases);
RegisterChunkInspector itemTypes(WorldChunk::kItemTypes, &InspectItemTypes);

}  // namespace
}  // namespace OrvaneData
