#pragma once

#include <cstdint>

// Game keys that states and controls receive in OnKeyDown and OnKeyUp (0 is none; 11 and 18 are never
// produced).
enum GameKey : int32_t {
  kKeyNone = 0,
  kKeyForward = 1,
  kKeyBack = 2,
  kKeyStrafeLeft = 3,
  kKeyStrafeRight = 4,
  kKeyTurnLeft = 5,
  kKeyTurnRight = 6,
  kKeyUse = 7,
  kKeyHit = 8,
  kKeyCast = 9,
  kKeyCancel = 10,
  kKeyInventory = 12,
  kKeyCharacter = 13,
  kKeyQuests = 14,
  kKeySpells = 15,
  kKeyPageUp = 16,
  kKeyPageDown = 17,
  kKeyBackspace = 19,
  kKeyDrink = 20,
  kKeyMap = 21,
  kKeyQuickSave = 22,
  kKeyQuickLoad = 23,
  kKeySwitchWeapons = 24,
  kKeyDropItem = 25,
};
