#pragma once

#include <cstdint>

class SDungeonMap;
class SItemAnimation;
class SItemEntry;
class SMediaVariant;
class SMonster;
class SSpell;
class SSpellEffect;

// One first-person action: a swing, a missile, a gesture, an effect picture, a damage indicator, a
// lunge or the shield hand's reaction. Everything starts cleared but the by-player flag.
struct SFpsAction {
  int32_t kind =
      0;  // 1 swing, 2 missile, 3 gesture, 4 portrait, 5 cell, 6 spell missile, 7 damage, 9 lunge, 10 shield
  int32_t mainHandActive = 0;
  int32_t offHandMode = 0;  // 0 nothing, 1 the off-hand weapon swings, 2 lowered with the swing
  uint32_t lastStepTime = 0;
  uint32_t offStepTime = 0;
  int32_t frame = 0;
  int32_t offFrame = 0;
  uint8_t fullSequence = 0;
  uint8_t offFullSequence = 0;
  uint8_t returning = 0;
  uint8_t offReturning = 0;
  SItemEntry* mainWeapon = nullptr;
  SItemEntry* secondItem = nullptr;
  SItemAnimation* mainAnimation = nullptr;
  SItemAnimation* offAnimation = nullptr;
  SMediaVariant* mainVariant = nullptr;
  SMediaVariant* offVariant = nullptr;
  uint8_t struck = 0;
  uint8_t offShowsWeapon = 0;
  uint8_t bow = 0;
  uint8_t crossbow = 0;
  uint8_t thrown = 0;
  uint8_t byPlayer = 1;
  int32_t cellX = 0;
  int32_t cellY = 0;
  int32_t subX = 0;
  int32_t subY = 0;
  int32_t placement = 0;
  int32_t direction = 0;
  int32_t cellsTravelled = 0;
  const SSpell* spell = nullptr;
  const SSpellEffect* effect = nullptr;
  SMediaVariant* effectVariant = nullptr;
  int32_t spellPower = 0;
  uint8_t fromItem = 0;
  uint8_t withStaff = 0;
  int32_t damage = 0;
  uint8_t poison = 0;
  int32_t startDelay = 0;
  SMonster* attacker = nullptr;
  SDungeonMap* attackerMap = nullptr;
  int32_t missileSlot = 0;
  uint8_t tickToggle = 0;
};
