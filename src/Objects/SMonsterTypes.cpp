/*
 * Fills one table of monster looks and one of monster types from the worlds' chunks, then turns
 * the names they hold into media-store indexes. Init comes first, since it supplies the game.
 * LoadFromWorld then appends one world's looks and, after them, its types, which are handed this
 * table while they are read. ResolveImageIndexes works over everything loaded so far, so it
 * belongs after the loads. CheckSpellsCast changes nothing and needs only the types and a spell
 * table.
 */
#include "Objects/SMonsterTypes.h"

#include <string>
#include <unordered_map>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Objects/SSpells.h"

namespace {

// Indexed by category. The null at 4 marks a category without a name, which GetCategoryName turns
// into the empty text.
constexpr const char* kSingular[SMonsterTypes::kCategories] = {"", "Humanoid", "Creature", "Undead", nullptr};
constexpr const char* kPlural[SMonsterTypes::kCategories] = {"", "Humanoid", "Creatures", "Undead", nullptr};
// A look's tag, name, two texts, a count and its stats and category at the least.
constexpr uint32_t kMinimumLookSize = 26;
// A type's tag, name, look, texts, two counts, stats and three bytes at the least.
constexpr uint32_t kMinimumTypeSize = 31;

}  // namespace

// Must run before a load: SerializeTypes copies the game into each type it reads, and
// ResolveImageIndexes does nothing while game is null.
void SMonsterTypes::Init(SGame* owner) {
  SetGame(owner);
  for (int i = 0; i < kCategories; ++i) {
    categoryNames[i] = kSingular[i];
    categoryPluralNames[i] = kPlural[i];
  }
}

const char* SMonsterTypes::GetCategoryName(int category, bool plural) const {
  if (category < 0 || category >= kCategories) return "";
  const char* text = plural ? categoryPluralNames[category] : categoryNames[category];
  // Before Init every slot is still null, so this covers that time as well.
  return text != nullptr ? text : "";
}

void SMonsterTypes::SerializeLooks(SArchive& archive, int version) {
  archive.SerializeTag(kLooksTag);
  // Reading appends, so the size beforehand marks where this chunk's looks begin. With 10 looks
  // from earlier worlds first is 10, and the variant lists cannot attach to an older look of the
  // same name. Writing starts at 0 and covers them all.
  const int first = archive.IsWriting() ? 0 : appearances.Size();
  SerializeList(archive, version, appearances, kMinimumLookSize);
  SNamedRecord::ReadMediaVariantLists(archive, appearances, first, version);
}

void SMonsterTypes::SerializeTypes(SArchive& archive, int version) {
  archive.SerializeTag(kTypesTag);
  const uint16_t count = SerializeCount(archive, types.Size(), kMinimumTypeSize);
  for (uint16_t i = 0; i < count; ++i) {
    if (archive.IsWriting()) {
      // Writing skips the checks below, which apply to types just read.
      types[i]->Serialize(archive, version, *this);
      continue;
    }
    auto type = std::make_unique<SMonsterType>();
    // Both checks below are passed over once the archive has failed, because the fields may then
    // be only partly read.
    type->Serialize(archive, version, *this);
    // Maps, scripts and saves find a type by its name.
    if (!archive.HasFailed() && (type->name.name == nullptr || type->name.name[0] == 0))
      FATAL_ERROR_DETAIL("Objects/SMonsterTypes", 113, "A monster type in %s has an empty name",
                         archive.GetRecordName().c_str());
    // A larger maximum would start every monster of the type below 0.
    if (!archive.HasFailed() && type->maxHitPoints > SMonsterType::kMostHitPoints)
      FATAL_ERROR_DETAIL("Objects/SMonsterTypes", 116,
                         "Monster type \"%s\" in %s has %u hit points; they go up to %u", type->name.name,
                         archive.GetRecordName().c_str(), unsigned(type->maxHitPoints),
                         unsigned(SMonsterType::kMostHitPoints));
    // Set after Serialize has run, so the reading of a type cannot count on getting its game from
    // here.
    type->game = game;
    types.Add(std::move(type));
  }
}

void SMonsterTypes::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  // The cursor runs through both reads, so the looks' chunk has to be taken before the types'
  // chunk.
  std::unique_ptr<PdbRecord> looks = ReadChunk(database, cursor, archive);
  SerializeLooks(archive, version);
  // The looks' names point into this record, so it has to live as long as they do; the same holds
  // for the types' record below.
  keptRecords.Add(std::move(looks));
  std::unique_ptr<PdbRecord> kinds = ReadChunk(database, cursor, archive);
  SerializeTypes(archive, version);
  keptRecords.Add(std::move(kinds));
}

void SMonsterTypes::CheckSpellsCast(const SSpells& spells, const char* worldFile) const {
  // A type's spells are found by name among every world's, as its choice of a spell finds them: a spell
  // of a world opened later is checked when that world opens.
  for (const SMonsterType* type : types) {
    for (const SEnchantment* known : type->effects.entries) {
      // Only a named effect of the on-use mode counts as a known spell; the type's other effects
      // are passed over.
      if (known->mode != SEnchantment::kModeOnUse || known->name == nullptr) continue;
      const SSpell* spell = spells.Find(known->name);
      // kLastMonsterTargetKind itself still passes; the first kind above it is fatal.
      if (spell == nullptr || spell->targetKind <= SSpell::kLastMonsterTargetKind) continue;
      FATAL_ERROR_DETAIL("Objects/SMonsterTypes", 112,
                         "%s: monster type \"%s\" knows the spell \"%s\" of target kind %u; monsters cast "
                         "kinds %d to %d",
                         worldFile, type->name.name != nullptr ? type->name.name : "", known->name,
                         unsigned(spell->targetKind), SSpell::kFirstTargetKind,
                         SSpell::kLastMonsterTargetKind);
    }
  }
}

// Goes over all looks and types each time and overwrites their indexes, so it can run again after
// more worlds are loaded.
void SMonsterTypes::ResolveImageIndexes() {
  if (game == nullptr) return;
  SMediaStore& store = SGameContext(game).Media();
  // One pass over the store's names; the first picture of a name wins, as FindImage has it.
  std::unordered_map<std::string, uint16_t> byName;
  // Index 0 is left out because the looks and types below use 0 for having no picture or variant.
  for (uint32_t i = 1; i < store.imageCount && i < store.images.size(); ++i) {
    const SMediaObject* image = store.images[i];
    // emplace leaves an existing key alone, which is what lets the first picture win: a name at 7
    // and again at 12 maps to 7.
    if (image != nullptr && image->name != nullptr) byName.emplace(image->name, static_cast<uint16_t>(i));
  }
  for (SMonsterAppearance* look : appearances) {
    // Keeps imageIndexes parallel to imageNames; a null name keeps its place with index 0.
    look->imageIndexes.assign(look->imageNames.size(), 0);
    for (size_t i = 0; i < look->imageNames.size(); ++i) {
      const char* imageName = look->imageNames[i];
      if (imageName == nullptr) continue;
      auto found = byName.find(imageName);
      if (found == byName.end())
        FATAL_ERROR_DETAIL("Objects/SMonsterTypes", 586,
                           "Monster look \"%s\"%s names the missing picture \"%s\"",
                           look->GetName() ? look->GetName() : "", look->InSource().c_str(), imageName);
      const uint16_t index = found->second;
      look->imageIndexes[i] = index;
      // When looks share a picture, the usage of the later look in the table stands.
      if (index < store.imageFlags.size()) store.imageFlags[index] = look->imageUsage;
    }
  }
  for (SMonsterType* type : types) {
    type->variantIndex = type->variantName != nullptr ? store.GetVariantIndex(type->variantName) : 0;
    // The paralysed variant belongs to the look, which may be null when requireLooks is off.
    const char* paralysed = type->appearance != nullptr ? type->appearance->paralysedVariantName : nullptr;
    type->paralysedVariantIndex = paralysed != nullptr ? store.GetVariantIndex(paralysed) : 0;
  }
}
