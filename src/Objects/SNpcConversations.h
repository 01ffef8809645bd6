#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/PointerArray.h"
#include "Objects/SNpcConversation.h"

class PdbFile;
class SArchive;
class SGame;
class SNpcType;

// Conversations in two lists: topics and named ones (greetings and those that scripts start).
// The world table owns all it holds; an NPC's collection owns its own conversations and shares
// the world table's for the references it stores.
class SNpcConversations {
 public:
  static constexpr uint8_t kChunkTag = '$';

  explicit SNpcConversations(bool ownsAllConversations = true) : ownsAll(ownsAllConversations ? 1 : 0) {}
  ~SNpcConversations() { Clear(); }
  SNpcConversations(const SNpcConversations&) = delete;
  SNpcConversations& operator=(const SNpcConversations&) = delete;

  void SetGame(SGame* owner) { game = owner; }
  // Chunk '$' of a world: every conversation read whole and marked as the world's; the record is kept.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The '$' form in both directions. Reading without the full-read mark (inside an NPC record)
  // replaces each reference by the world table's conversation of its name; a reference the world
  // lacks stays as an empty conversation.
  void Serialize(SArchive& archive, int version);
  // The named conversation, its name moved to the current world's prefix, else to the prefix of
  // the world "bres"; null when neither has it.
  SNpcConversation* Find(const char* name) const;
  // The same while the world of the four-character id (null for none) is the current one.
  SNpcConversation* FindFrom(const char* name, const char* worldId) const;
  // The name as looked for under a world's prefix ("base_", null for none): its first five characters
  // replaced by the prefix, a name of four characters or less put after it.
  static std::string NameUnder(const char* name, const char* prefix);
  // Deletes what the collection owns, empties both lists and frees the kept records.
  void Clear();
  // The first reference of an NPC's collection that no conversation of the world table answered when
  // it was read (it stays empty: no greeting, no topic), with whether it is a topic; null when none.
  const SNpcConversation* UnresolvedReference(bool& topic) const;

  std::vector<SNpcConversation*> topics;
  std::vector<SNpcConversation*> named;
  SGame* game = nullptr;
  SNpcType* owner = nullptr;
  uint8_t ownsAll = 1;
  PointerArray<PdbRecord> keptRecords;

 private:
  void SerializeList(SArchive& archive, int version, std::vector<SNpcConversation*>& list);
  void ResolveReferences(std::vector<SNpcConversation*>& list, const std::vector<SNpcConversation*>& world);
  // The conversations this collection deletes.
  std::vector<std::unique_ptr<SNpcConversation>> owned_;
};
