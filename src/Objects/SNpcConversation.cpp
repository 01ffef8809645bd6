/*
 * Moves a conversation between its record form and memory, and picks the dialogue node to show
 * next. Serialize runs the same calls for reading and writing, so their order is the format.
 * Reading ends with CheckKeys, so that keys are known to fit their tables before a condition is
 * evaluated. FindNextNode then walks the nodes in stored order.
 */
#include "Objects/SNpcConversation.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Objects/STypeTable.h"

void SNpcConversation::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  // The stored number has 32 bits and the member only 8, so it goes through a local: 256 becomes 1
  // here, where a plain cast would give 0.
  uint32_t stored = reference;
  archive.SerializeUInt(stored);
  reference = stored != 0 ? 1 : 0;
  name.Serialize(archive, version);
  if (reference != 0 && !archive.IsFullRead()) return;
  if (version >= kFirstTitleVersion) archive.SerializeCString(title);
  if (version >= kFirstStartConditionVersion) SNpcCondition::SerializeOptional(archive, startCondition);
  if (version >= kFirstOpeningTextVersion) archive.SerializeCString(openingText);
  // A node's tag, presence bytes, text and script length at the least.
  const uint16_t count = STypeTable::SerializeCount(archive, nodes.Size(), 13);
  for (uint16_t i = 0; i < count; ++i) {
    if (archive.IsWriting()) {
      nodes[i]->Serialize(archive);
      continue;
    }
    auto node = std::make_unique<SNpcDialogNode>();
    node->Serialize(archive);
    nodes.Add(std::move(node));
  }
  if (!archive.IsWriting()) CheckKeys(archive);
}

void SNpcConversation::CheckKeys(SArchive& archive) const {
  // A key past its table would be read as an index later on.
  auto check = [&](const SNpcCondition* condition) {
    if (condition == nullptr || condition->HasValidKey()) return;
    FATAL_ERROR_DETAIL("Objects/SNpcConversation", 58,
                       "A condition of kind %u in conversation \"%s\" of %s has the key %u, past its table",
                       unsigned(condition->kind), name.name != nullptr ? name.name : "",
                       archive.GetRecordName().c_str(), unsigned(condition->key));
  };
  check(startCondition.get());
  for (int i = 0; i < nodes.Size(); ++i) {
    for (const std::unique_ptr<SNpcCondition>& condition : nodes[i]->conditions) check(condition.get());
    for (const std::unique_ptr<SNpcDialogAnswer>& answer : nodes[i]->answers)
      if (answer != nullptr) check(answer->condition.get());
  }
}

bool SNpcConversation::StartConditionPasses(const SNpcType* npc, SGame& game) const {
  return startCondition == nullptr || startCondition->Evaluate(npc, game);
}

SNpcDialogNode* SNpcConversation::FindNextNode(const SNpcDialogNode* current, const SNpcType* npc,
                                               SGame& game) const {
  int from = 0;
  if (current != nullptr) {
    // With three nodes and the current one at index 1, the search starts at 2; after the last node
    // it starts past the end and gives null. The start condition is not asked again once a node is
    // current.
    for (int i = 0; i < nodes.Size(); ++i)
      if (nodes[i] == current) from = i + 1;
  } else if (!StartConditionPasses(npc, game)) {
    return nullptr;
  }
  for (int i = from; i < nodes.Size(); ++i)
    if (nodes[i]->ConditionsPass(npc, game)) return nodes[i];
  return nullptr;
}
