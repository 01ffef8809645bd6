#include "Objects/SNpcConversation.h"

#include "Core/SArchive.h"
#include "Objects/STypeTable.h"

void SNpcConversation::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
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
}
