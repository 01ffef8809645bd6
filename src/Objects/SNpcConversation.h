#pragma once

#include <cstdint>
#include <memory>

#include "Core/PointerArray.h"
#include "Core/SName.h"
#include "Objects/SNpcCondition.h"
#include "Objects/SNpcDialogNode.h"

class SArchive;
class SGame;
class SNpcType;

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
  // The first node after the current one (from the first without one, or when the current one is
  // not in the list) whose conditions pass. Without a current node a failing start condition
  // gives null.
  SNpcDialogNode* FindNextNode(const SNpcDialogNode* current, const SNpcType* npc, SGame& game) const;
  bool StartConditionPasses(const SNpcType* npc, SGame& game) const;

  SName name;
  const char* title = nullptr;
  const char* openingText = nullptr;
  std::unique_ptr<SNpcCondition> startCondition;
  PointerArray<SNpcDialogNode> nodes;
  // Set for the world table's conversations and for an NPC's references to them.
  uint8_t reference = 0;

 private:
  // Conditions whose key lies past the attribute, skill or amount table are fatal when read.
  void CheckKeys(SArchive& archive) const;
};
