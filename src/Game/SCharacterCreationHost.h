#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
  // The head creation shows when it opens.
  static constexpr const char* kFirstPortrait = "bres_head00_raceetherim";
  static constexpr int kFirstHead = 1;
  static constexpr int kLastHead = 15;
  static std::string NumberedHead(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "bres_head%02d", i);
    return text;
  }
  // One of the heads above.
  static bool IsHead(const char* name) {
    if (std::strncmp(name, "bres_head", 9) != 0) return false;
    for (const char* head : kRaceHeads)
      if (std::strcmp(name, head) == 0) return true;
    for (int i = kFirstHead; i <= kLastHead; ++i)
      if (NumberedHead(i) == name) return true;
    return false;
  }
  // One of the townsfolk faces creation offers too when NPC faces may be chosen; "bres_npc79" only
  // with the isle loaded.
  static bool IsNpcFace(const char* name, bool isleLoaded) {
    // Each is a world's prefix, then "npc" and its number.
    if (std::strncmp(name, "bres_npc", 8) != 0 && std::strncmp(name, "isle_npc", 8) != 0 &&
        std::strncmp(name, "base_npc", 8) != 0)
      return false;
    char text[24];
    for (int i = 1; i <= 80; ++i) {
      std::snprintf(text, sizeof text, "bres_npc%02d", i);
      if (std::strcmp(name, text) == 0) return i != 79 || isleLoaded;
    }
    for (int i : {81, 82, 83, 84, 87, 88, 89, 90, 91, 92, 93, 95, 98, 99, 100}) {
      std::snprintf(text, sizeof text, "isle_npc%d", i);
      if (std::strcmp(name, text) == 0) return true;
    }
    return std::strcmp(name, "base_npc101") == 0;
  }
  // The head creation shows first for a race (race 1 is the undead).
  static std::string RaceHead(int32_t race, const std::string& raceName) {
    std::string head = "bres_head00_race" + (race == 1 ? std::string("undead") : raceName);
    for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
    return head;
  }

  std::string characterName = "Joueur";
  std::string portraitName = kFirstPortrait;
  uint8_t sex = 1;  // 1 male
  int32_t race = 2;
  int32_t skills[6] = {2, 5, 1, 8, 15, 14};
};
