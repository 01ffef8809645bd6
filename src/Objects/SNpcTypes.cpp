#include "Objects/SNpcTypes.h"

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

uint16_t SNpcTypes::SerializeCountRecord(SArchive& archive) {
  archive.SerializeTag(kChunkTag);
  return SerializeCount(archive, records.Size(), 0);
}

void SNpcTypes::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  uint16_t count = 0;
  {
    std::unique_ptr<PdbRecord> countRecord = ReadChunk(database, cursor, archive);
    count = SerializeCountRecord(archive);
  }
  for (uint16_t i = 0; i < count; ++i) {
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    auto npc = std::make_unique<SNpcType>();
    npc->game = game;
    npc->Serialize(archive, version);
    if (npc->shopLevel > SNpcType::kMaxShopLevel)
      FATAL_ERROR_DETAIL("Objects/SNpcTypes", 118, "NPC \"%s\" in %s has shop level %u; levels go up to %u",
                         npc->name.name ? npc->name.name : "", archive.GetRecordName().c_str(),
                         unsigned(npc->shopLevel), unsigned(SNpcType::kMaxShopLevel));
    // The training dialog indexes the skill tables by the taught skill.
    if ((npc->services & SNpcType::kTrains) != 0 && (npc->trainedSkill < 1 || npc->trainedSkill > 20))
      FATAL_ERROR_DETAIL("Objects/SNpcTypes", 121, "NPC \"%s\" in %s trains skill %u; skills go from 1 to 20",
                         npc->name.name ? npc->name.name : "", archive.GetRecordName().c_str(),
                         unsigned(npc->trainedSkill));
    // The race picks a row of the race table, which the attitude rules read.
    if (npc->race > SNpcType::kLastRace)
      FATAL_ERROR_DETAIL("Objects/SNpcTypes", 122, "NPC \"%s\" in %s has race %u; races go from 0 to %u",
                         npc->name.name ? npc->name.name : "", archive.GetRecordName().c_str(),
                         unsigned(npc->race), unsigned(SNpcType::kLastRace));
    // A conversation stored by reference is the game's world table's of its name, as read so far: one
    // that finds none would never greet or offer a topic. (A table read without a game has no world
    // table to find them in.)
    bool topic = false;
    if (const SNpcConversation* missing = game != nullptr && npc->conversations != nullptr
                                              ? npc->conversations->UnresolvedReference(topic)
                                              : nullptr)
      FATAL_ERROR_DETAIL(
          "Objects/SNpcTypes", 123,
          "NPC \"%s\" in %s names the %s \"%s\", which is no conversation of its world or of one "
          "opened before it: it would never be spoken",
          npc->name.name ? npc->name.name : "", archive.GetRecordName().c_str(), topic ? "topic" : "greeting",
          missing->name.name ? missing->name.name : "");
    records.Add(std::move(npc));
    keptRecords.Add(std::move(record));
  }
}
