#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SDungeonMap;
class SDungeonWorld;
class SMapCell;
class SMapEntry;
class SMapObject;
class SMonster;
class SNpcType;

// The script call context a question was asked in: the answer runs the asking program again in it,
// whatever ran in between.
struct SScriptCallContext {
  int32_t kind = 1;
  int32_t x = -1;
  int32_t y = -1;
  int32_t side = -1;
  int32_t layer = -1;
  int32_t eventCode = 0;
  uint32_t words[2] = {0, 0};
  SMapEntry* entry = nullptr;
  SMonster* monster = nullptr;
  SDungeonMap* map = nullptr;
  SMapObject* object = nullptr;
  SMapCell* cell = nullptr;
  SNpcType* npc = nullptr;
};

// One queued event of the exploration state, performed in order once the script or rule that
// queued it has finished.
struct SGameEvent {
  static constexpr int32_t kMoveToObject = 1;
  static constexpr int32_t kMoveQuestion = 2;
  static constexpr int32_t kTurn = 3;
  static constexpr int32_t kMoveTo = 4;
  static constexpr int32_t kTravel = 5;
  static constexpr int32_t kJail = 6;
  static constexpr int32_t kStepBack = 7;
  static constexpr int32_t kMessage = 8;
  static constexpr int32_t kTalk = 10;
  static constexpr int32_t kLockQuestion = 11;
  static constexpr int32_t kCampQuestion = 12;
  static constexpr int32_t kMonsterInfo = 20;
  static constexpr int32_t kPlayScene = 21;
  static constexpr int32_t kShipTravel = 22;

  int32_t kind = 0;
  int32_t facing = 0;  // kTurn, kTravel: direction 0..3
  int32_t x = 0;       // kMoveTo, kTravel without a target
  int32_t y = 0;
  std::string text;  // kMessage: the box's whole text; kShipTravel: the voyage text; questions
  int32_t textColour = 0;
  // kMessage: the text in its coloured pieces, as the box shows them.
  std::vector<std::pair<std::string, int32_t>> pieces;
  int32_t buttonMask = 0;  // kMessage
  std::string sound;       // kMessage: played when the box shows
  // kShipTravel: where the ship goes; kinds 1, 2, 5: the map object's id; kJail: the prison;
  // kPlayScene: the scene.
  std::string target;
  int32_t moveMode = 0;  // kinds 1, 2, 5
  uint8_t stepBack = 0;  // kMoveQuestion: step back when the answer is no
  uint8_t teleportSoundPlayed = 0;
  SDungeonWorld* world = nullptr;  // kTravel without a target
  SDungeonMap* map = nullptr;      // kTravel without a target, kMonsterInfo
  // kMessage with two or more buttons: a script's question.
  bool hasScriptContext = false;
  SScriptCallContext scriptContext;
  // ---- Spell events (h44): mark (14), recall (15), town portal (16), recharge (17), enchant (18)
  // and monster information (20).
  static constexpr int32_t kMark = 14;
  static constexpr int32_t kRecall = 15;
  static constexpr int32_t kTownPortal = 16;
  static constexpr int32_t kRecharge = 17;
  static constexpr int32_t kEnchant = 18;
  uint16_t power = 0;
  SMonster* monster = nullptr;
  // ---- Townsfolk (h64): the pickpocket question (19) names the townsperson's map (above), its map
  // entry and the monster.
  static constexpr int32_t kPickpocket = 19;
  SMapEntry* entry = nullptr;
  // kLockQuestion: the lock's entry (above), its map object and the answers offered.
  SMapObject* object = nullptr;
  uint8_t offerDisarm = 0, offerForce = 0, offerOpen = 0;
};
