#pragma once

#include <cstdint>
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
  // list, a script's answers). Without a conversation (the base) they are only counted.
  virtual void AddAnswer(const std::string& id, const std::string& text) {
    (void)id;
    (void)text;
    ++answerCount;
  }
  // Adds a text to the partner's speech.
  virtual void SetSpeech(const char* text) = 0;

  // ---- Script requests: the answer list and the moves a conversation script asks for. Without a
  // conversation (the base) only the count is kept.
  virtual void ClearAnswers() {
    answerCount = 0;
    acceptsAnswers = true;
  }
  virtual int32_t GetAnswerCount() const { return answerCount; }
  // Sizes the list to its answers and shows it, while it accepts answers.
  virtual void ShowAnswers() {}
  int32_t answerCount = 0;
  bool acceptsAnswers = false;
  bool endRequested = false;
  bool nextRequested = false;
  bool firstRequested = false;
};
