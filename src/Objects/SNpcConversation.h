#pragma once

#include <cstdint>
#include <memory>

#include "Core/PointerArray.h"
#include "Core/SName.h"
#include "Objects/SNpcCondition.h"
#include "Objects/SNpcDialogNode.h"

class SArchive;

// A named list of dialogue nodes: a topic of an NPC or a greeting.
class SNpcConversation {
 public:
  static constexpr uint8_t kTag = '#';
  static constexpr int kFirstStartConditionVersion = 37;
  static constexpr int kFirstTitleVersion = 38;
  static constexpr int kFirstOpeningTextVersion = 60;

  // The world form in both directions. A conversation stored as a reference ends after its name
  // unless the archive carries the full-read mark.
  void Serialize(SArchive& archive, int version);

  SName name;
  const char* title = nullptr;
  const char* openingText = nullptr;
  std::unique_ptr<SNpcCondition> startCondition;
  PointerArray<SNpcDialogNode> nodes;
  // Set for the world table's conversations and for an NPC's references to them.
  uint8_t reference = 0;
};
