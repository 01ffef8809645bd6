#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

// The character-creation state as the model reaches it: the choices a new character is made from.
// The creation state derives from it; the game object answers it through SGame::CharacterCreation.
class SCharacterCreationHost {
 public:
  virtual ~SCharacterCreationHost() = default;

  // The heads a player may wear, in the order creation offers them: one for each race, then the
  // numbered heads.
  static constexpr const char* kRaceHeads[5] = {"bres_head00_racederth", "bres_head00_raceetherim",
                                                "bres_head00_racenogur", "bres_head00_raceseiry",
                                                "bres_head00_raceundead"};
  static constexpr int kFirstHead = 1;
  static constexpr int kLastHead = 15;
  static std::string NumberedHead(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "bres_head%02d", i);
    return text;
  }
  // The head creation shows first for a race (race 1 is the undead).
  static std::string RaceHead(int32_t race, const std::string& raceName) {
    std::string head = "bres_head00_race" + (race == 1 ? std::string("undead") : raceName);
    for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
    return head;
  }

  std::string characterName = "Joueur";
  std::string portraitName = "bres_head00_raceetherim";
  uint8_t sex = 1;  // 1 male
  int32_t race = 2;
  int32_t skills[6] = {2, 5, 1, 8, 15, 14};
};
