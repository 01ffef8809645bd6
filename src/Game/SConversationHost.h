#pragma once

#include <string>

class SGame;

// The conversation state as the model reaches it. The conversation state implements it; the game
// object answers it through SGame::Conversation.
class SConversationHost {
 public:
  virtual ~SConversationHost() = default;
  // The window attach, which also clears what a talk left behind (a load calls it again).
  virtual void Attach(SGame* owner) = 0;

  // --- Answers the model adds to the running conversation (the start-game choices of the world
  // list). The least form adds nothing.
  virtual void AddAnswer(const std::string& id, const std::string& text) {
    (void)id;
    (void)text;
  }
  // Adds a text to the partner's speech.
  virtual void SetSpeech(const char* text) = 0;
};
