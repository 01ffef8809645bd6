#pragma once

class SGame;

// The conversation state as the model reaches it. The conversation state implements it; the game
// object answers it through SGame::Conversation.
class SConversationHost {
 public:
  virtual ~SConversationHost() = default;
  // The window attach, which also clears what a talk left behind (a load calls it again).
  virtual void Attach(SGame* owner) = 0;
  // Adds a text to the partner's speech.
  virtual void SetSpeech(const char* text) = 0;
};
