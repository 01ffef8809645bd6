/*
 * Holds the conversations of a world or of one NPC, reads and writes them, and finds them by name.
 * Both lists hold plain pointers, while owned_ decides what is deleted. The world table has to be
 * loaded first, because reading an NPC's collection swaps each stored reference for the world's
 * conversation of that name. Lookups try the name under one world's prefix and then under the
 * fallback's.
 */
#include "Objects/SNpcConversations.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Objects/STypeTable.h"

void SNpcConversations::SerializeList(SArchive& archive, int version, std::vector<SNpcConversation*>& list) {
  // A tag, a 32-bit reference and a NUL at the least.
  const uint16_t count = STypeTable::SerializeCount(archive, static_cast<int>(list.size()), 6);
  // Reading appends, so i counts the new entries and is no index into a list that already held
  // some.
  for (uint16_t i = 0; i < count; ++i) {
    if (archive.IsWriting()) {
      list[i]->Serialize(archive, version);
      continue;
    }
    // Owned before reading, so that a fatal report in the record leaves nothing unowned; shared
    // ones are handed back once the references are resolved.
    owned_.push_back(std::make_unique<SNpcConversation>());
    // The plain pointer stays good when owned_ grows, since that moves only the unique_ptr and not
    // the conversation.
    list.push_back(owned_.back().get());
    list.back()->Serialize(archive, version);
  }
}

void SNpcConversations::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kChunkTag);
  // Entries from earlier calls are already resolved or whole, so only those from these positions
  // on are looked at below.
  const size_t firstTopic = topics.size();
  const size_t firstNamed = named.size();
  SerializeList(archive, version, topics);
  SerializeList(archive, version, named);
  if (archive.IsWriting() || archive.IsFullRead()) return;
  const SNpcConversations* world = game != nullptr ? &game->npcConversations : nullptr;
  static const std::vector<SNpcConversation*> kNone;
  std::vector<SNpcConversation*> newTopics(topics.begin() + std::ptrdiff_t(firstTopic), topics.end());
  std::vector<SNpcConversation*> newNamed(named.begin() + std::ptrdiff_t(firstNamed), named.end());
  // The world table never resolves against itself: it gets the empty list, and its references stay
  // as they are.
  ResolveReferences(newTopics, world != nullptr && world != this ? world->topics : kNone);
  ResolveReferences(newNamed, world != nullptr && world != this ? world->named : kNone);
  // ResolveReferences swaps pointers without changing the count, so the copies fit exactly. Until
  // this is done, the member lists still point at placeholders that have been deleted.
  std::copy(newTopics.begin(), newTopics.end(), topics.begin() + std::ptrdiff_t(firstTopic));
  std::copy(newNamed.begin(), newNamed.end(), named.begin() + std::ptrdiff_t(firstNamed));
}

void SNpcConversations::ResolveReferences(std::vector<SNpcConversation*>& list,
                                          const std::vector<SNpcConversation*>& world) {
  for (SNpcConversation*& conversation : list) {
    if (conversation->reference == 0) continue;
    auto found = std::find_if(world.begin(), world.end(), [&](const SNpcConversation* shared) {
      return shared->name.Equals(conversation->name.name);
    });
    // A reference the world lacks stays an empty conversation of this collection.
    if (found == world.end()) continue;
    // The loop variable is a reference to the list's slot. The old pointer is kept because the
    // slot holds the shared conversation by the time owned_ is searched for the placeholder.
    SNpcConversation* placeholder = conversation;
    conversation = *found;
    std::erase_if(owned_,
                  [&](const std::unique_ptr<SNpcConversation>& kept) { return kept.get() == placeholder; });
  }
}

void SNpcConversations::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  std::unique_ptr<PdbRecord> record = database.ReadChunkRecord(cursor);
  archive.AttachRecord(*record);
  // With the mark set, Serialize reads past the name even for entries stored as references, and
  // leaves out resolving them. It is cleared again so that NPC records read through this archive
  // get the short form.
  archive.SetFullRead(true);
  const size_t firstTopic = topics.size();
  const size_t firstNamed = named.size();
  Serialize(archive, version);
  archive.SetFullRead(false);
  // Marked only after reading, since reading sets the member from the record. When an NPC's
  // collection is written without the full-read mark, the 1 makes a shared conversation go out as
  // its name alone.
  for (size_t i = firstTopic; i < topics.size(); ++i) topics[i]->reference = 1;
  for (size_t i = firstNamed; i < named.size(); ++i) named[i]->reference = 1;
  // Titles and texts point into the record, so it has to live as long as the conversations.
  keptRecords.Add(std::move(record));
}

SNpcConversation* SNpcConversations::Find(const char* name) const {
  const bool hasWorld = game != nullptr && game->currentWorld != nullptr;
  return FindFrom(name, hasWorld ? game->currentWorld->id : nullptr);
}

std::string SNpcConversations::NameUnder(const char* name, const char* prefix) {
  std::string key = name != nullptr ? name : "";
  // Under "bres_", "abcd_guard" becomes "bres_guard" and "joe" becomes "bres_joe". A name of
  // exactly five characters is replaced whole, so "guard" gives just "bres_". A name already under
  // the prefix stays as it is.
  if (prefix != nullptr && std::strncmp(key.c_str(), prefix, 5) != 0)
    key = key.size() <= 4 ? std::string(prefix) + key : std::string(prefix) + key.substr(5);
  return key;
}

SNpcConversation* SNpcConversations::FindFrom(const char* name, const char* worldId) const {
  if (name == nullptr) return nullptr;
  auto search = [&](const char* prefix) -> SNpcConversation* {
    const std::string key = NameUnder(name, prefix);
    for (SNpcConversation* conversation : named)
      if (conversation->name.Equals(key.c_str())) return conversation;
    return nullptr;
  };
  // Four characters of the id, the underscore and a closing zero. Exactly four bytes are copied,
  // so the id must have at least that many.
  char prefix[6] = {};
  if (worldId != nullptr) {
    std::memcpy(prefix, worldId, 4);
    prefix[4] = '_';
  }
  if (SNpcConversation* found = search(worldId != nullptr ? prefix : nullptr)) return found;
  // The fallback world only when it is loaded.
  if (game == nullptr || game->worldList.FindWorld("bres") == nullptr) return nullptr;
  return search("bres_");
}

// Meant for an NPC's collection: the world table both marks and owns what it loads, so there its
// first conversation would be returned. The topic flag is left untouched when the result is null.
const SNpcConversation* SNpcConversations::UnresolvedReference(bool& topic) const {
  // A resolved reference is the world table's; one the world lacked stays owned here.
  const auto placeholder = [this](const SNpcConversation* conversation) {
    return conversation->reference != 0 && std::any_of(owned_.begin(), owned_.end(), [&](const auto& own) {
             return own.get() == conversation;
           });
  };
  for (const std::vector<SNpcConversation*>* list : {&topics, &named}) {
    for (const SNpcConversation* conversation : *list) {
      if (!placeholder(conversation)) continue;
      topic = list == &topics;
      return conversation;
    }
  }
  return nullptr;
}

void SNpcConversations::Clear() {
  // The world table owns every conversation it read; an NPC's collection owns its own and the
  // references the world lacked, never the shared ones.
  topics.clear();
  named.clear();
  // The conversations go before the records, as their texts point into them.
  owned_.clear();
  keptRecords.DeleteNamedItems();
}
