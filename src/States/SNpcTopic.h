#pragma once

#include <memory>

#include "Controls/SChoiceCtrl.h"

class SNpcConversation;
class SNpcDialogNode;

// One topic line of the conversation menu: a conversation of the NPC and the line that offers it.
struct SNpcTopic {
  const char* caption = nullptr;  // the conversation's topic text, not owned
  const SNpcConversation* conversation = nullptr;
  const SNpcDialogNode* firstNode = nullptr;  // the conversation's first eligible node
  std::unique_ptr<SChoiceCtrl> line;
};
