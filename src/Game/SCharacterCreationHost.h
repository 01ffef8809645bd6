#pragma once

#include <cstdint>
#include <string>

// The character-creation state as the model reaches it: the choices a new character is made from.
// The creation state derives from it; the game object answers it through SGame::CharacterCreation.
class SCharacterCreationHost {
 public:
  virtual ~SCharacterCreationHost() = default;

  std::string characterName = "Joueur";
  std::string portraitName = "bres_head00_raceetherim";
  uint8_t sex = 1;  // 1 male
  int32_t race = 2;
  int32_t skills[6] = {2, 5, 1, 8, 15, 14};
};
