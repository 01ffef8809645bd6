#pragma once

class SGame;

// The sound manager over the mixer.
class SSoundManager {
 public:
  explicit SSoundManager(SGame* owner = nullptr) : game(owner) {}

  // Stops every channel except those of the game's music-channel set.
  void StopSoundEffects();
  // Stops the channels of the music-channel set and empties it.
  void StopMusic();
  // Resumes the paused sound output when the mixer's device is open.
  void ResumeOutput();

  SGame* game;
};
