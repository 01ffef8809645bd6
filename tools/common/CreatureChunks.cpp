/*
 * Builds writers that save the spell, monster type, NPC type and conversation tables. Calling a
 * function here serializes nothing; its returned lambda adds the serializing callbacks once it is
 * given a ChunkRecords. Each lambda refers to its table, which must outlive it.
 */
#include "common/CreatureChunks.h"

#include "Core/SArchive.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSpells.h"

namespace OrvaneTools {

WorldRecordWriter::ChunkWriter SpellChunk(SSpells& table) {
  return [&table](ChunkRecords& out) {
    // The count is added ahead of the entries, so three spells make four Add calls and an empty
    // table still makes one.
    out.Add([&](SArchive& archive) { table.SerializeCountRecord(archive); });
    for (SSpell* spell : table.records)
      out.Add([&](SArchive& archive) { spell->Serialize(archive, out.version); });
  };
}

WorldRecordWriter::ChunkWriter MonsterTypeChunks(SMonsterTypes& table) {
  return [&table](ChunkRecords& out) {
    out.Add([&](SArchive& archive) { table.SerializeLooks(archive, out.version); });
    out.Add([&](SArchive& archive) { table.SerializeTypes(archive, out.version); });
  };
}

WorldRecordWriter::ChunkWriter NpcTypeChunk(SNpcTypes& table) {
  return [&table](ChunkRecords& out) {
    out.Add([&](SArchive& archive) { table.SerializeCountRecord(archive); });
    for (SNpcType* npc : table.records)
      out.Add([&](SArchive& archive) { npc->Serialize(archive, out.version); });
  };
}

WorldRecordWriter::ChunkWriter ConversationChunk(SNpcConversations& table) {
  return [&table](ChunkRecords& out) {
    out.Add([&](SArchive& archive) {
      // Set before Serialize so that the whole table is processed with this mode on.
      archive.SetFullRead(true);
      table.Serialize(archive, out.version);
    });
  };
}

}  // namespace OrvaneTools
