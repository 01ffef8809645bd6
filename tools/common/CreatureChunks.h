#pragma once

#include "common/WorldRecordWriter.h"

class SMonsterTypes;
class SNpcConversations;
class SNpcTypes;
class SSpells;

namespace OrvaneTools {

// Chunks written by the tables' own serializers.
// Spells: the count record, then one record per spell.
WorldRecordWriter::ChunkWriter SpellChunk(SSpells& table);
// Monster looks and monster types: two records.
WorldRecordWriter::ChunkWriter MonsterTypeChunks(SMonsterTypes& table);
// NPC types: the count record, then one record per NPC type.
WorldRecordWriter::ChunkWriter NpcTypeChunk(SNpcTypes& table);
// The world's conversations, every one written whole.
WorldRecordWriter::ChunkWriter ConversationChunk(SNpcConversations& table);

}  // namespace OrvaneTools
