/*
 * Keeps six race rows that Init fills with compiled-in texts and a world chunk may then overwrite.
 * A row's index is its race number in the compiled table, the lookups and the chunk alike. The
 * lookups differ in how a bad number ends: GetRace answers null, the others are fatal.
 */
#include "Objects/SRaces.h"

#include "Daxo/Memory/FatalError.h"

namespace {

struct CompiledRace {
  const char* key;
  const char* name;
};

// The place is the race number. All six entries are needed: a missing one would hold a null name,
// which std::string cannot take.
constexpr CompiledRace kRaces[SRaces::kCount] = {
    {"base_creature", "Creature"}, {"base_rasvim", "Rasvim"}, {"base_etherim", "Etherim"},
    {"base_seiry", "Seiry"},       {"base_derth", "Derth"},   {"base_nogur", "Nogur"},
};

}  // namespace

void SRaces::Init(SGame* owner) {
  SetGame(owner);
  for (int number = 0; number < kCount; ++number) {
    SRace& row = rows[number];
    row.key.SetName(kRaces[number].key);
    row.name = kRaces[number].name;
    // The compiled table has no such texts; without this a repeated Init would keep those of an
    // earlier world.
    row.abilityName.SetName(nullptr);
    row.description.SetName(nullptr);
    row.extraName.SetName(nullptr);
  }
}

SRace* SRaces::GetRace(int number) {
  return number >= 0 && number < kCount ? &rows[number] : nullptr;
}

SRace& SRaces::Get(int number) {
  if (number < 0 || number >= kCount) FATAL_ERROR("Objects/SRaces", 123);
  return rows[number];
}

const std::string& SRaces::GetName(int number) {
  if (number < 0 || number >= kCount) FATAL_ERROR("Objects/SRaces", 143);
  return rows[number].name;
}

void SRaces::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  LoadChunk(*this, database, cursor, archive, version);
}

bool SRaces::SerializeChunk(SArchive& archive, int version) {
  // A tag and four NULs per row at the least.
  return SerializeRows(archive, version, kChunkTag, rows, kCount, 5);
}
