#include "Objects/SSpells.h"

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

namespace {

constexpr const char* kCategoryNames[SSpells::kCategories] = {
    "", "Healing", "Protection", "Attack", "Mind", "Darkness", "Environment", "Staves", "Scrolls"};
// Heal, protection, attack, mind, undead and environment magic; staves and scrolls need none.
constexpr int32_t kCategorySkills[SSpells::kSchools] = {0, 8, 9, 10, 11, 12, 13, 0};

}  // namespace

void SSpells::Init(SGame* owner) {
  SetGame(owner);
  for (int i = 0; i < kCategories; ++i) categoryNames[i] = kCategoryNames[i];
  for (int i = 0; i < kSchools; ++i) categorySkills[i] = kCategorySkills[i];
}

uint16_t SSpells::SerializeCountRecord(SArchive& archive) {
  archive.SerializeTag(kChunkTag);
  return SerializeCount(archive, records.Size(), 0);
}

void SSpells::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  uint16_t count = 0;
  {
    std::unique_ptr<PdbRecord> countRecord = ReadChunk(database, cursor, archive);
    count = SerializeCountRecord(archive);
  }
  for (uint16_t i = 0; i < count; ++i) {
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    auto spell = std::make_unique<SSpell>();
    spell->Serialize(archive, version);
    // The spell books, monsters and saves find a spell by its name.
    if (spell->name.name == nullptr || spell->name.name[0] == 0)
      FATAL_ERROR_DETAIL("Objects/SSpells", 98, "A spell in %s has an empty name",
                         archive.GetRecordName().c_str());
    // A character who reads, learns or is asked about a spell files it under its school: play ends on
    // any school but the six.
    if (spell->school < SSpell::kFirstSchool || spell->school > SSpell::kLastSchool)
      FATAL_ERROR_DETAIL("Objects/SSpells", 96, "Spell \"%s\" in %s has school %u; schools go from %d to %d",
                         spell->name.name ? spell->name.name : "", archive.GetRecordName().c_str(),
                         unsigned(spell->school), SSpell::kFirstSchool, SSpell::kLastSchool);
    // The target kind picks how the spell is cast: on the caster (1), by touch (2), as a missile (3) or
    // a wave (4); the cast stops on any other.
    if (spell->targetKind < SSpell::kFirstTargetKind || spell->targetKind > SSpell::kLastTargetKind)
      FATAL_ERROR_DETAIL("Objects/SSpells", 97,
                         "Spell \"%s\" in %s has the target kind %u; they go from %d to %d",
                         spell->name.name ? spell->name.name : "", archive.GetRecordName().c_str(),
                         unsigned(spell->targetKind), SSpell::kFirstTargetKind, SSpell::kLastTargetKind);
    records.Add(std::move(spell));
    keptRecords.Add(std::move(record));
  }
}

bool SSpells::IsHostileSpell(const char* name) const {
  const SSpell* spell = Find(name);
  return spell != nullptr && spell->IsHostile();
}

int32_t SSpells::GetCategorySkill(int category) const {
  return category >= 0 && category < kSchools ? categorySkills[category] : 0;
}

const char* SSpells::GetCategoryName(int category) const {
  const char* text = category > 0 && category < kCategories ? categoryNames[category] : nullptr;
  return text != nullptr ? text : "";
}
