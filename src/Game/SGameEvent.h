#pragma once

#include <cstdint>
#include <string>

class SDungeonMap;
class SMonster;

// One queued event of the exploration state, performed in order once the script or rule that
// queued it has finished.
struct SGameEvent {
  static constexpr int32_t kTurn = 3;
  static constexpr int32_t kMoveTo = 4;
  static constexpr int32_t kStepBack = 7;
  static constexpr int32_t kMessage = 8;
  static constexpr int32_t kShipTravel = 22;

  int32_t kind = 0;
  int32_t facing = 0;  // kTurn: direction 0..3
  int32_t x = 0;       // kMoveTo
  int32_t y = 0;
  std::string text;  // kMessage: the box's text; kShipTravel: the voyage text
  int32_t textColour = 0;
  int32_t buttonMask = 0;  // kMessage
  std::string sound;       // kMessage: played when the box shows
  std::string target;      // kShipTravel: where the ship goes
  // ---- Spell events (h44): mark (14), recall (15), town portal (16), recharge (17), enchant (18)
  // and monster information (20).
  static constexpr int32_t kMark = 14;
  static constexpr int32_t kRecall = 15;
  static constexpr int32_t kTownPortal = 16;
  static constexpr int32_t kRecharge = 17;
  static constexpr int32_t kEnchant = 18;
  static constexpr int32_t kMonsterInfo = 20;
  uint16_t power = 0;
  SDungeonMap* map = nullptr;  // kMonsterInfo
  SMonster* monster = nullptr;
};
