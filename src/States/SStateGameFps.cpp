// First-person actions: the action list and its tick, the hand sprites and their bob, the damage
// indicators, the shield hand, the player's attack, the swing and the hit it resolves.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "Core/Random.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SItemAnimation.h"
#include "Objects/SItemClass.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSounds.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// These subclass numbers steer the whole attack. 9 and 10 are both handled as bows and need 11 in
// the quiver slot, 12 needs 13, and 8 is a stack that is itself thrown from the weapon hand.
constexpr uint8_t kThrown = 8;
constexpr uint8_t kBowA = 9;
constexpr uint8_t kBowB = 10;
constexpr uint8_t kFpsArrows = 11;
constexpr uint8_t kCrossbow = 12;
constexpr uint8_t kBolts = 13;
// A bit mask tested against map->flags, not a map number.
constexpr uint16_t kNoAttackMap = 4;

// An empty hand or an entry without a type reads as 0, which matches none of the constants above,
// so callers need no null check of their own.
uint8_t Subclass(const SItemEntry* entry) {
  return entry != nullptr && entry->type != nullptr ? entry->type->subclass : 0;
}

// The animation record's bytes as the first-person view reads them.
int32_t ImageCount(const SItemAnimation* a) {
  return a != nullptr ? int32_t(a->imageIndexes.size()) : 0;
}
// 255 is the mark for "no second sequence". A missing animation gives it too, so HasSecondSequence
// answers false for null.
int32_t SecondStart(const SItemAnimation* a) {
  return a != nullptr ? a->furtherBytes[0] : 255;
}
bool HasSecondSequence(const SItemAnimation* a) {
  return SecondStart(a) != 255;
}
bool ChoosesSequence(const SItemAnimation* a) {
  return a != nullptr && a->furtherBytes[1] != 0;
}
int32_t InsetX(const SItemAnimation* a) {
  return a != nullptr ? a->placeA : 0;
}
int32_t InsetY(const SItemAnimation* a) {
  return a != nullptr ? a->placeB : 0;
}
int32_t HoldX(const SItemAnimation* a) {
  return a != nullptr ? a->numbers[0] : 0;
}
int32_t HoldY(const SItemAnimation* a) {
  return a != nullptr ? a->numbers[1] : 0;
}
// A frame outside the list gives 0, the same value the hand code writes to clear a picture, so a
// bad frame shows as an empty hand instead of reading past the vector.
uint16_t ImageAt(const SItemAnimation* a, int32_t frame) {
  if (a == nullptr || frame < 0 || frame >= ImageCount(a)) return 0;
  return uint16_t(a->imageIndexes[size_t(frame)]);
}
}  // namespace

// ---- Lookups.

SItemEntry* SStateGame::WeaponHandItem() const {
  // Follows the active weapon set. Equipment can be discarded or swapped between ticks, so callers
  // ask again instead of keeping the pointer.
  if (game == nullptr) return nullptr;
  const SPlayer& player = SGameContext(game).Player();
  return player.activeWeaponSet != 0 ? player.equipmentSetB[SPlayer::kMainHandSlot]
                                     : player.equipment[SPlayer::kMainHandSlot];
}

SItemEntry* SStateGame::OffHandItem() const {
  if (game == nullptr) return nullptr;
  const SPlayer& player = SGameContext(game).Player();
  return player.activeWeaponSet != 0 ? player.equipmentSetB[SPlayer::kOffHandSlot]
                                     : player.equipment[SPlayer::kOffHandSlot];
}

// The quiver is read from the first equipment set even while the second weapon set is active; both
// sets shoot from the same slot.
SItemEntry* SStateGame::AmmunitionItem() const {
  return game != nullptr ? SGameContext(game).Player().equipment[SPlayer::kQuiverSlot] : nullptr;
}

// 0 stands for no item or no type. Callers compare with 1, the class that may strike from the off
// hand alongside the main one.
int32_t SStateGame::ItemClassOf(const SItemEntry* entry) {
  return entry != nullptr && entry->type != nullptr ? entry->type->itemClass : 0;
}

SItemAnimation* SStateGame::FindHandAnimation(const char* name) const {
  return game != nullptr && name != nullptr ? SGameContext(game).FindItemAnimation(name) : nullptr;
}

// Two lookups by name: the entry's type names an item class, and that class names the animation. A
// gap at either step gives nullptr, which the helpers above accept.
SItemAnimation* SStateGame::AnimationOf(const SItemEntry* entry) const {
  if (game == nullptr || entry == nullptr || entry->type == nullptr || entry->type->className == nullptr)
    return nullptr;
  const SItemClass* itemClass = SGameContext(game).FindItemClass(entry->type->className);
  return itemClass != nullptr ? FindHandAnimation(itemClass->animationName) : nullptr;
}

SMediaVariant* SStateGame::VariantOf(const SItemEntry* entry) const {
  if (game == nullptr || entry == nullptr || entry->type == nullptr ||
      entry->type->weaponSpriteName == nullptr)
    return nullptr;
  return SGameContext(game).Media().FindVariant(entry->type->weaponSpriteName);
}

// The paralysed look comes from the animation and not from the item, so a bare fist, which has no
// item, can have one as well.
SMediaVariant* SStateGame::ParalysedVariantOf(const SItemAnimation* animation) const {
  if (game == nullptr || animation == nullptr || animation->variantName == nullptr) return nullptr;
  return SGameContext(game).Media().FindVariant(animation->variantName);
}

bool SStateGame::IsPlayerParalysed() const {
  return game != nullptr && !SGameContext(game).Player().effects[SPlayer::kCategoryParalysis].empty();
}

void SStateGame::PlayCombatSound(const char* name, int32_t level) {
  if (game != nullptr && name != nullptr) SGameContext(game).Sounds().Play(name, level, false);
}

void SStateGame::PlayAnimationSound(const SItemAnimation* animation) {
  if (game != nullptr && animation != nullptr && animation->soundName != nullptr) animation->PlaySound(*game);
}

// Called after a change to the target sizes or raise values; a new writer of those fields should
// end with it too.
void SStateGame::EaseHands() {
  dungeonView.ScaleHandSprites();
}

// ---- The action list.

SFpsAction* SStateGame::FindFpsAction(int32_t kind, int32_t direction) {
  for (auto& action : fpsActions)
    if (action->kind == kind && (direction == -1 || action->direction == direction)) return action.get();
  return nullptr;
}

// Looks for a raised shield hand (kind 10). True means one was found even when it has no sound;
// missSound is then empty, so test the result and not the string.
bool SStateGame::FindMonsterAttack(int32_t direction, std::string& missSound) {
  missSound.clear();
  const SFpsAction* action = FindFpsAction(10, direction);
  if (action == nullptr) return false;
  if (action->mainAnimation != nullptr && action->mainAnimation->soundName != nullptr)
    missSound = action->mainAnimation->soundName;
  return true;
}

// Records are held by unique_ptr, so the returned reference survives later appends.
// LaunchPlayerMissile relies on this when it adds a record while the swing that called it is still
// being ticked.
SFpsAction& SStateGame::AppendFpsAction(int32_t kind) {
  auto action = std::make_unique<SFpsAction>();
  action->kind = kind;
  fpsActions.push_back(std::move(action));
  SyncFpsCount();
  return *fpsActions.back();
}

// Damage indicators (kind 7) are left out, so pendingActions can be 0 while one is still running.
void SStateGame::SyncFpsCount() {
  pendingActions = size_t(std::count_if(fpsActions.begin(), fpsActions.end(),
                                        [](const auto& action) { return action->kind != 7; }));
}

// Kinds 2, 4, 5 and 6 run on each call; the others run only when their toggle was already set, so
// on every second call. A record appended by a handler is reached in the same pass, since the size
// is read again each time round.
void SStateGame::TickFpsActions() {
  for (size_t i = 0; i < fpsActions.size();) {
    SFpsAction* action = fpsActions[i].get();
    const bool old = action->tickToggle != 0;
    action->tickToggle = old ? 0 : 1;
    const int32_t kind = action->kind;
    const bool everyTick = kind == 2 || kind == 4 || kind == 5 || kind == 6;
    bool over = false;
    if (everyTick || old) {
      switch (kind) {
        case 1:
          over = TickWeaponSwing(*action);
          break;
        case 2:
          over = TickMissile(*action);
          break;
        case 3:
          over = TickCastGesture(*action);
          break;
        case 4:
          over = TickPortraitEffect(*action);
          break;
        case 5:
          over = TickCellEffect(*action);
          break;
        case 6:
          over = TickSpellMissile(*action);
          break;
        case 7:
          over = TickDamageIndicator(*action);
          break;
        case 9:
          over = TickEmptyLunge(*action);
          break;
        case 10:
          over = TickMonsterAttack(*action);
          break;
        default:
          // A kind with no handler is dropped the first time its turn comes, so it cannot stay in
          // the list and keep pendingActions above zero.
          over = true;
          break;
      }
    }
    // The handlers may have appended records: the list is read again by index.
    if (over) {
      SFpsAction* ended = fpsActions[i].get();
      // LaunchPlayerMissile lowers the stack's count but leaves an emptied stack in its slot,
      // because the missile's record points to it. The stack is discarded here, when that record
      // ends and before it is erased.
      if (ended->kind == 2 && ended->byPlayer != 0 && game != nullptr)
        SGameContext(game).Player().DiscardIfEmpty(ended->secondItem);
      // Erasing moves the next record into place i, so i stays as it is; advancing it would skip
      // that record for this pass.
      fpsActions.erase(fpsActions.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
  // Erasing does not go through AppendFpsAction, so the count is brought up to date here.
  SyncFpsCount();
}

// Leaves exactly one shake open, however many are asked for. From 5 granted and 5 requested, one
// call gives 5 and 6, a second gives 6 and 7, and one GrantShake then closes it at 7 and 7.
void SStateGame::RequestShake() {
  shakesGranted = shakesRequested;
  ++shakesRequested;
}

// Handlers may call this on every step: the first call uses up the open request and later ones
// return false, so one attack shakes the view once. The three times are moments on the Now()
// clock, not durations.
bool SStateGame::GrantShake(int32_t ax, int32_t ay, uint32_t t1, uint32_t t2, uint32_t t3) {
  if (shaking || shakesGranted >= shakesRequested) return false;
  shaking = true;
  shakeAmplitudeX = ax;
  shakeAmplitudeY = ay;
  shakeT1 = t1;
  shakeT2 = t2;
  shakeT3 = t3;
  shakesGranted = shakesRequested;
  return true;
}

// ---- Resting hands and their bob.

void SStateGame::UpdateHandSprites() {
  UpdateHandSprites(false, false);
}

// Rebuilds the resting look from the equipment, weapon hand first. The skip flags protect a hand
// that is still moving: when one hand of a swing finishes, only that hand may be reset.
void SStateGame::UpdateHandSprites(bool skipOffHand, bool skipWeaponHand) {
  ++handSpriteUpdates;
  SDungeonView& v = dungeonView;
  const bool paralysed = IsPlayerParalysed();
  // The crossbow's swing sets this at its frame 1; it is taken back here even when the weapon hand
  // is skipped.
  v.mainHandFixed = 0;
  SItemEntry* weapon = WeaponHandItem();
  // A weapon drawn or swapped starts low and rises; a paralysed hand stays where it is.
  auto restart = [&](int hand, int32_t& raise) {
    // Compares with the last resting picture and not with what was last drawn. A swing writes its
    // own pictures without touching restingHandImages, so coming back to the same weapon does not
    // make the hand rise from the bottom again.
    const uint16_t image = hand == 0 ? v.mainHandImage : v.offHandImage;
    const uint16_t variant = hand == 0 ? v.mainHandVariant : v.offHandVariant;
    if (paralysed || (image == restingHandImages[hand] && variant == restingHandVariants[hand])) return;
    restingHandImages[hand] = image;
    restingHandVariants[hand] = variant;
    raise = SDungeonView::kRaiseStart;
    EaseHands();
  };
  if (!skipWeaponHand) {
    // Back at rest: the swing or the cast no longer holds the weapon hand up.
    v.forceFullSize = 0;
    // Cleared first, so a weapon whose animation is not found leaves the hand empty instead of
    // showing the previous picture.
    v.mainHandImage = v.mainHandVariant = 0;
    if (!paralysed) v.mainHandTargetWidth = v.mainHandTargetHeight = 0;
    EaseHands();
    SItemAnimation* animation = nullptr;
    SMediaVariant* variant = nullptr;
    const bool crossbow = Subclass(weapon) == kCrossbow;
    // A thrown weapon rests as a bare fist; its own picture is not used for the resting hand.
    if (weapon == nullptr || Subclass(weapon) == kThrown) {
      animation = FindHandAnimation("bres_fpsfist");
    } else {
      animation = AnimationOf(weapon);
      variant = VariantOf(weapon);
      if (crossbow) v.mainHandCentred = 1;
    }
    if (!crossbow) v.mainHandCentred = 0;
    // Replaces the item's variant, and must come after the animation is chosen because the name is
    // read from it.
    if (paralysed) variant = ParalysedVariantOf(animation);
    if (animation != nullptr) {
      v.mainHandImage = ImageAt(animation, animation->restFrame);
      v.mainHandVariant = SMediaVariant::IndexOf(variant);
      // Sizes are percentages less the animation's inset: an inset of 12 gives 96 - 12 = 84, but
      // for a crossbow 10 - 12 = -2. The max stops that at 0 before the cast, which would
      // otherwise turn it into 65534.
      v.mainHandTargetWidth = uint16_t(std::max(0, (crossbow ? 10 : 96) - InsetX(animation)));
      v.mainHandTargetHeight = uint16_t(std::max(0, 96 - InsetY(animation)));
      EaseHands();
    }
    restart(0, v.mainRaise);
  }
  if (skipOffHand) return;
  v.offHandImage = v.offHandVariant = 0;
  // A paralysed off hand keeps the size it had: both this clearing and the calculation further
  // down are skipped for it.
  if (!paralysed) v.offHandTargetWidth = v.offHandTargetHeight = 0;
  EaseHands();
  const uint8_t sub = Subclass(weapon);
  // These weapons take both hands, so the off hand stays empty whatever is equipped there. restart
  // still records the empty picture, so the hand rises again once another weapon is drawn.
  if (sub == kBowA || sub == kBowB || sub == kCrossbow) return restart(1, v.offRaise);
  SItemEntry* off = OffHandItem();
  SItemAnimation* animation = off != nullptr ? AnimationOf(off) : FindHandAnimation("bres_fpsfist");
  SMediaVariant* variant = off != nullptr ? VariantOf(off) : nullptr;
  // An item without a variant is not drawn. The bare fist is exempt, since its variant is null on
  // purpose.
  if (animation == nullptr || (off != nullptr && variant == nullptr)) return restart(1, v.offRaise);
  if (paralysed) variant = ParalysedVariantOf(animation);
  v.offHandImage = ImageAt(animation, animation->restFrame);
  v.offHandVariant = SMediaVariant::IndexOf(variant);
  if (!paralysed) {
    v.offHandTargetWidth = uint16_t(std::max(0, 100 - InsetX(animation)));
    v.offHandTargetHeight = uint16_t(std::max(0, 100 - InsetY(animation)));
  }
  // The fist and class 1 items use the same pictures as the weapon hand, so they are flipped for
  // the other side; other items are shown as they are.
  v.offHandMirrored = (off == nullptr || ItemClassOf(off) == 1) ? 1 : 0;
  EaseHands();
  restart(1, v.offRaise);
}

void SStateGame::RaiseHands() {
  SDungeonView& v = dungeonView;
  // Returns early only when both hands are up. Otherwise both are stepped, and the min holds the
  // one that has already arrived.
  if (v.mainRaise >= SDungeonView::kMainRaised && v.offRaise >= SDungeonView::kOffRaised) return;
  // Ten ticks from the start to the top.
  v.mainRaise = std::min(v.mainRaise + SDungeonView::kMainRaised / 10, SDungeonView::kMainRaised);
  v.offRaise = std::min(v.offRaise + SDungeonView::kOffRaised / 10, SDungeonView::kOffRaised);
  EaseHands();
}

// Stores the sizes that the next eight frames are measured from. TickHandBob adds its offsets to
// these and not to the current size, so the offsets do not pile up within a step. The cap of 90
// keeps the widest sway, 5, at 95 or less.
void SStateGame::StartHandBobStep() {
  ++bobStep;
  bobFrame = 0;
  bobMainX = std::min<int32_t>(dungeonView.mainHandTargetWidth, 90);
  bobOffX = std::min<int32_t>(dungeonView.offHandTargetWidth, 90);
  bobMainY = dungeonView.mainHandTargetHeight;
  bobOffY = dungeonView.offHandTargetHeight;
}

// Four steps of eight frames make one cycle. Each step starts where the last one ended: a main
// width of 80 ends the steps at 85, 80, 75 and 80, while the off hand mirrors it with 75, 80, 85
// and 80.
void SStateGame::TickHandBob() {
  static constexpr int32_t kSway[8] = {1, 2, 3, 3, 4, 4, 5, 5};
  static constexpr int32_t kBob[8] = {1, 2, 3, 4, 4, 3, 2, 1};
  if (bobFrame >= 8) StartHandBobStep();
  // The added 4 keeps the result in 0 to 3 when bobStep is 0 or less: bobStep 0 gives -1 % 4 = -1,
  // then 3. A plain remainder would stay negative.
  const int32_t d = ((bobStep - 1) % 4 + 4) % 4;
  const int32_t e = (d == 0 || d == 3) ? 1 : -1;
  const int32_t f = d % 2 == 0 ? 1 : -1;
  const int32_t i = bobFrame;
  SDungeonView& v = dungeonView;
  v.mainHandTargetWidth = uint16_t(std::max(0, bobMainX + e * kSway[i]));
  v.offHandTargetWidth = uint16_t(std::max(0, bobOffX - e * kSway[i]));
  // The height goes out and nearly back within one step, ending 1 away from its start. The sign
  // changes with each step, so the leftover cancels in the next one.
  v.mainHandTargetHeight = uint16_t(std::max(0, bobMainY + f * kBob[i]));
  v.offHandTargetHeight = uint16_t(std::max(0, bobOffY - f * kBob[i]));
  EaseHands();
  ++bobFrame;
}

// ---- Damage indicators and the shield hand.

void SStateGame::ShowDamageGauge() {
  // Health 45 of 60 gives 75. Health above the maximum is held at 100 percent, though the text
  // still shows the real number, and a maximum of 0 gives 0 instead of a division by zero.
  if (game == nullptr) return;
  SPlayer& player = SGameContext(game).Player();
  const int32_t most = player.GetMaxHealth();
  const int32_t percent = most > 0 ? std::min(100, int32_t(player.health) * 100 / most) : 0;
  SetHealthGauge(percent, "Sant$ " + std::to_string(player.health));
}

// For damage that comes from a direction. The shake is only requested here; the indicator's first
// tick takes it up. If a shield hand is raised towards the same direction, its item's sound plays
// as well.
void SStateGame::ShowPlayerDamage(int32_t amount, int32_t direction) {
  SFpsAction& action = AppendFpsAction(7);
  action.direction = direction;
  action.damage = amount;
  RequestShake();
  ShowDamageGauge();
  if (const SFpsAction* shield = FindFpsAction(10, direction)) PlayAnimationSound(shield->mainAnimation);
  threatCounter = 4;
  UpdateMusic();
}

// Direction -1 keeps the indicator from shaking the view, and lastStepTime 1 tells the tick to
// leave out the hit sound. The poison flag selects the other portrait overlay.
void SStateGame::ShowEffectDamage(int32_t amount) {
  SFpsAction& action = AppendFpsAction(7);
  action.direction = -1;
  action.damage = amount;
  action.lastStepTime = 1;
  action.poison = 1;
  ShowDamageGauge();
}

// Silent and without a shake, like ShowEffectDamage, but with the ordinary damage overlay.
void SStateGame::ShowTimedDamage(int32_t amount) {
  SFpsAction& action = AppendFpsAction(7);
  action.direction = -1;
  action.damage = amount;
  action.lastStepTime = 1;
  ShowDamageGauge();
}

// Runs for eight ticks (frames 0 to 7) and clears the overlay on the ninth. lastStepTime does not
// pace it: it is only a start mark, where 0 means play the hit sound and 1 means start silently.
bool SStateGame::TickDamageIndicator(SFpsAction& a) {
  const uint32_t now = Now();
  if (a.frame == 0 && a.poison == 0 && a.direction >= 0 && a.direction <= 3) {
    const int32_t* v = kDirectionOffsets[a.direction];
    // The offsets are negated, so a blow moves the view the opposite way to the player's own swing
    // in the same direction. The starting shift is set only if the shake was granted, so a shake
    // already running is not disturbed.
    if (GrantShake(v[0] * -400, v[1] * -400, now + 120, now + 120, now + 240)) {
      shakeX = v[0] * -4000;
      shakeY = v[1] * -4000;
    }
  }
  if (a.lastStepTime == 0) {
    PlayCombatSound("bsnd_hitclub", 10);
    a.lastStepTime = now;
  } else if (a.lastStepTime == 1) {
    a.lastStepTime = now;
  }
  if (a.frame >= 8) {
    ClearPortraitOverlay();
    return true;
  }
  // A hit for 0 leaves the portrait alone during these frames.
  if (a.damage != 0 && game != nullptr) {
    const SControlPictures& pictures = SGameContext(game).Pictures();
    portrait.overlay = a.poison != 0 ? pictures.poisonedOverlay : pictures.damagedOverlay;
    portrait.overlayVariant = nullptr;
    portrait.overlayKeyed = a.damage;
  }
  ++a.frame;
  return false;
}

// Takes the growth per step from the hand's present size: a width of 60 gives (100 - 60) / 4 = 10,
// so the four raising steps reach 100. With an empty off hand the animation is null, and the block
// then has no sound.
void SStateGame::ShowMonsterAttack(int32_t delay, int32_t direction) {
  SFpsAction& action = AppendFpsAction(10);
  action.subX = (100 - dungeonView.offHandTargetWidth) / 4;
  action.subY = (100 - dungeonView.offHandTargetHeight) / 4;
  // Counted in runs of the handler, which come on every second tick: a delay of 2 means 6 runs, or
  // about 12 calls of TickFpsActions.
  action.startDelay = 3 * delay;
  action.direction = direction;
  const SItemEntry* off = OffHandItem();
  action.mainAnimation = off != nullptr ? AnimationOf(off) : nullptr;
}

// After the delay the hand rises on frames 11 to 14, stays up until frame 38, and sinks by half
// steps on 39 to 45. The record lasts the whole time, so FindMonsterAttack and ShowPlayerDamage
// can find it.
bool SStateGame::TickMonsterAttack(SFpsAction& a) {
  if (a.startDelay > 0) {
    --a.startDelay;
    return false;
  }
  SDungeonView& v = dungeonView;
  if (a.frame >= 11 && a.frame <= 14) {
    v.offHandTargetWidth = uint16_t(std::max(0, v.offHandTargetWidth + a.subX));
    v.offHandTargetHeight = uint16_t(std::max(0, v.offHandTargetHeight + a.subY));
    EaseHands();
  } else if (a.frame >= 39 && a.frame <= 45) {
    v.offHandTargetWidth = uint16_t(std::max(0, v.offHandTargetWidth - a.subX / 2));
    v.offHandTargetHeight = uint16_t(std::max(0, v.offHandTargetHeight - a.subY / 2));
    EaseHands();
  }
  return a.frame++ >= 45;
}

// The attack of a paralysed player: a short lunge of the view and no strike. When it ends the
// monsters still get their turn, so the attempt is not free.
bool SStateGame::TickEmptyLunge(SFpsAction& a) {
  const uint32_t now = Now();
  // The signed difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32, not a
  // huge number. 0 means no step has been taken yet, so the first one goes through at once.
  if (a.lastStepTime != 0 && int32_t(now - a.lastStepTime) < 40) return false;
  if (a.lastStepTime == 0) a.lastStepTime = now;
  if (a.frame >= 5) {
    UpdateHandSprites(false, false);
    PlanMonsterTurn(false, 0, 0);
    buttons[kAttack].state &= uint16_t(~SCtrl::kPressed);
    return true;
  }
  if (a.frame == 0 && a.direction >= 0 && a.direction <= 3) {
    const int32_t* v = kDirectionOffsets[a.direction];
    GrantShake(v[0] * 2000, v[1] * 2000, now + 60, now + 90, now + 150);
  }
  a.lastStepTime = now;
  ++a.frame;
  return false;
}

// ---- The attack.

void SStateGame::Attack() {
  // Refused before anything changes: the button is not pressed and no minute passes.
  if (map != nullptr && (map->flags & kNoAttackMap) != 0) {
    QueueMessage("Attacking is forbidden on this map.", 1, nullptr);
    return;
  }
  blockedKey = 0;
  // Stays pressed for the length of the action; TickWeaponSwing and TickEmptyLunge release it when
  // they end.
  buttons[kAttack].state |= SCtrl::kPressed;
  pressedArrow = 0;
  StartAttack();
  // Runs whatever StartAttack decided, so an attack refused for lack of ammunition also costs the
  // minute.
  AdvanceMinute();
}

// Decides everything about the attack up front and stores it in one kind 1 record: which
// animations, which sequence and what the off hand does. TickWeaponSwing then plays that record
// without choosing again.
void SStateGame::StartAttack() {
  // Opens the shake that the swing's or the lunge's first step takes up; without it GrantShake
  // would refuse.
  RequestShake();
  const int32_t direction = int32_t(DirectionOfAngle(facing));
  if (IsPlayerParalysed()) {
    AppendFpsAction(9).direction = direction;
    return;
  }
  // The ammunition is checked before the swing's record exists: a refused attack leaves nothing behind.
  SItemEntry* weapon = WeaponHandItem();
  const uint8_t sub = Subclass(weapon);
  SItemEntry* ammunition = nullptr;
  if (sub == kBowA || sub == kBowB || sub == kCrossbow) {
    const bool bow = sub != kCrossbow;
    ammunition = AmmunitionItem();
    if (ammunition == nullptr) {
      QueueMessage(bow ? "You need to select a quiver." : "You need to select a bolt quiver.", 1, nullptr);
      return;
    }
    if (Subclass(ammunition) != (bow ? kFpsArrows : kBolts)) {
      QueueMessage(
          bow ? "You need to select arrows for the bow." : "You need to select bolts for the crossbow.", 1,
          nullptr);
      return;
    }
    if (game != nullptr) SGameContext(game).Player().DiscardIfEmpty(ammunition);
    // Read again because the call above may have removed the stack, and the old pointer must not
    // be used after that.
    ammunition = AmmunitionItem();
    // An emptied quiver was discarded: nothing is left to shoot.
    if (ammunition == nullptr) {
      QueueMessage(bow ? "You need to select a quiver." : "You need to select a bolt quiver.", 1, nullptr);
      return;
    }
  }
  if (sub == kThrown) {
    if (game != nullptr) SGameContext(game).Player().DiscardIfEmpty(weapon);
    // Same rule as for the quiver: the slot is read again after the discard. An emptied stack ends
    // the attack here without a message.
    weapon = WeaponHandItem();
    if (weapon == nullptr) return;
  }
  SFpsAction& a = AppendFpsAction(1);
  // The swing places the weapon hand itself, at its full size until the hand rests again.
  dungeonView.forceFullSize = 1;
  a.direction = direction;
  a.mainWeapon = weapon;
  a.frame = 0;
  a.mainHandActive = 1;
  a.lastStepTime = 0;
  if (weapon == nullptr) {
    a.mainAnimation = FindHandAnimation("bres_fpsfist");
    // A full sequence plays the images from 0 upwards. The other kind holds the single image at
    // SecondStart and makes the movement by changing its size.
    a.fullSequence = 1;
  } else if (sub == kThrown) {
    a.mainAnimation = FindHandAnimation("bres_fpsthrow");
    a.thrown = 1;
    a.fullSequence = 1;
  } else {
    a.mainAnimation = AnimationOf(weapon);
    a.mainVariant = VariantOf(weapon);
    if (ammunition != nullptr) {
      a.offAnimation = AnimationOf(ammunition);
      a.offVariant = VariantOf(ammunition);
      a.secondItem = ammunition;
      if (sub == kCrossbow) {
        a.crossbow = 1;
        dungeonView.mainHandCentred = 1;
      } else {
        a.bow = 1;
      }
    } else if (!HasSecondSequence(a.mainAnimation)) {
      a.fullSequence = 1;
    } else if (!ChoosesSequence(a.mainAnimation)) {
      a.fullSequence = 0;
    } else {
      // Only an animation that has a second sequence and allows a choice gets the even draw; one
      // without the choice takes the second sequence each time.
      a.fullSequence = CombatRandom(100) < 50 ? 1 : 0;
    }
  }
  if (a.fullSequence == 0) a.frame = HasSecondSequence(a.mainAnimation) ? SecondStart(a.mainAnimation) : 0;
  if (a.bow != 0 || a.crossbow != 0) {
    // Mode 0 leaves the off hand to StepWeaponHand, which shows the arrow or bolt there. Mode 1 is
    // a second weapon striking on its own timing, and mode 2 a hand that sinks and rises with the
    // main swing.
    a.offHandMode = 0;
    return;
  }
  SItemEntry* off = OffHandItem();
  if (off == nullptr) {
    a.offAnimation = FindHandAnimation("bres_fpsfist");
    a.offShowsWeapon = 1;
    a.offHandMode = 2;
  } else if (ItemClassOf(off) == 1 && a.thrown == 0) {
    a.offHandMode = 1;
    a.secondItem = off;
    // The second weapon starts 80 after the first, so the two blows do not fall together.
    a.offStepTime = Now() + 80;
    a.offAnimation = AnimationOf(off);
    a.offVariant = VariantOf(off);
    if (!HasSecondSequence(a.offAnimation))
      a.offFullSequence = 1;
    else if (!ChoosesSequence(a.offAnimation) || a.fullSequence != 0)
      a.offFullSequence = 0;
    else
      a.offFullSequence = CombatRandom(100) < 50 ? 1 : 0;
    // offFullSequence is 0 only if a second sequence exists, so this frame is a real start and not
    // the 255 mark.
    if (a.offFullSequence == 0) a.offFrame = SecondStart(a.offAnimation);
  } else {
    a.offAnimation = AnimationOf(off);
    a.offVariant = VariantOf(off);
    a.offHandMode = 2;
    a.offShowsWeapon = ItemClassOf(off) == 1 ? 1 : 0;
  }
}

// Moves both hands separately, each with its own clock, and ends the record only when both are
// finished. The main hand steps at most every 40, and each step checks in turn for the strike, the
// turn back and the end before it draws.
bool SStateGame::TickWeaponSwing(SFpsAction& a) {
  const uint32_t now = Now();
  SDungeonView& v = dungeonView;
  SItemAnimation* anim = a.mainAnimation;
  const int32_t count = ImageCount(anim);
  const bool ranged = a.bow != 0 || a.crossbow != 0 || a.thrown != 0;
  const bool melee = !ranged;
  const bool idle = a.mainHandActive == 0 && a.offHandMode == 0;
  // An attack stopped at its start has nothing to do.
  if (idle || (a.mainHandActive != 0 && anim == nullptr)) {
    buttons[kAttack].state &= uint16_t(~SCtrl::kPressed);
    return true;
  }
  if (a.mainHandActive != 0 && int32_t(now - a.lastStepTime) > 0 &&
      (a.lastStepTime == 0 || int32_t(now - a.lastStepTime) >= 40)) {
    bool step = true;
    if (melee && a.direction >= 0 && a.direction <= 3) {
      // The shake is spread over the steps out and back. Five images give n = 11, so the times are
      // now + 330 and now + 660; a second sequence uses 9 in place of the count.
      const int32_t n = a.fullSequence != 0 ? 2 * count + 1 : 9;
      const int32_t* d = kDirectionOffsets[a.direction];
      GrantShake(d[0] * 1000, d[1] * 1000, now + uint32_t(30 * n), now + uint32_t(30 * n),
                 now + uint32_t(60 * n));
    }
    if ((a.bow != 0 || a.crossbow != 0) && a.frame == 1 && a.lastStepTime != 0 &&
        int32_t(now - a.lastStepTime) < 120)
      step = false;
    if (step) {
      a.lastStepTime = now;
      // The strike.
      if (melee && a.returning == 0 &&
          ((a.fullSequence != 0 && a.frame == 3) || (a.fullSequence == 0 && a.frame >= 5))) {
        // Lands once a swing: a full sequence passes frame 3 once on the way out, and for a second
        // sequence returning is set just below in this same step. Bows, crossbows and throws are
        // left out because their missile does the hitting.
        StrikeFacingCell(&a);
      }
      // The turn back.
      if (a.returning == 0 &&
          ((a.fullSequence != 0 && a.frame >= count + 1) || (a.fullSequence == 0 && a.frame >= 5)))
        a.returning = 1;
      bool ended = false;
      if (a.returning != 0) {
        const int32_t end = a.crossbow != 0 ? 0 : (anim != nullptr ? anim->restFrame : 0);
        if (a.frame <= end || a.frame == 0 || (a.fullSequence == 0 && a.crossbow == 0 && a.frame <= 1)) {
          // Resets the weapon hand only, since a second weapon may still be striking. An off hand
          // in mode 2 takes its position from this hand's frame, so it must end together with it.
          UpdateHandSprites(true, false);
          a.mainHandActive = 0;
          if (a.offHandMode == 2) {
            a.offHandMode = 0;
            UpdateHandSprites(false, true);
          }
          ended = true;
        }
      }
      if (!ended) {
        StepWeaponHand(a);
        // Comes after StepWeaponHand, which draws the current frame and may itself lower a
        // crossbow's frame.
        a.frame += a.returning != 0 ? -1 : 1;
      }
    }
  }
  // The off hand.
  if (a.offHandMode == 2) {
    const int32_t n = std::max(1, count);
    const int32_t f = a.frame;
    if (OffHandItem() == nullptr) {
      // An empty off hand sinks as the swing goes out and rises as it returns, since it follows
      // the frame. With no inset and frame 3 of 6 images, the height is 100 - 25 = 75 and the
      // width 100 - 10 = 90.
      v.offHandTargetHeight = uint16_t(std::clamp((100 - InsetY(a.offAnimation)) - 50 * f / n, 0, 100));
      v.offHandTargetWidth = uint16_t(std::max(0, (100 - InsetX(a.offAnimation)) - 20 * f / n));
    } else {
      v.offHandTargetHeight = uint16_t(std::clamp(80 - 10 * f / n, 0, 100));
      v.offHandTargetWidth = uint16_t(std::max(0, (a.offShowsWeapon != 0 ? 100 : 70) - 5 * f / n));
    }
    EaseHands();
    v.offHandMirrored = a.offShowsWeapon;
    v.offHandImage = ImageAt(a.offAnimation, 0);
    v.offHandVariant = SMediaVariant::IndexOf(a.offVariant);
  } else if (a.offHandMode == 1 && int32_t(now - a.offStepTime) >= 0) {
    a.offStepTime = now + 40;
    SItemAnimation* off = a.offAnimation;
    const int32_t offCount = ImageCount(off);
    bool done = false;
    if (a.offReturning == 0 && a.offFrame > offCount + 1) {
      a.offReturning = 1;
      // With five images the frame reaches 7, then falls to 5 and counts down from there, so the
      // hold past the last image is not played twice.
      a.offFrame -= 2;
    }
    if (a.offReturning != 0 && (a.offFrame <= (off != nullptr ? off->restFrame : 0) || a.offFrame <= 0)) {
      UpdateHandSprites(false, true);
      a.offHandMode = 0;
      done = true;
    }
    if (!done) {
      if (a.offFullSequence != 0) {
        v.offHandTargetHeight = uint16_t(a.offReturning != 0 ? 80 : 100);
        v.offHandTargetWidth = uint16_t(std::max(0, 100 - InsetX(off)));
      } else {
        const int32_t c = std::max(1, offCount);
        const int32_t m = std::min(a.offFrame, c);
        // A second sequence grows in place of changing pictures. At frame 2 of 5 the height is 40
        // + 24 = 64 and the width 80 + 8 = 88; capping m at c stops both at 100.
        v.offHandTargetHeight = uint16_t(std::max(0, 40 + m * 60 / c));
        v.offHandTargetWidth = uint16_t(std::max(0, 80 + m * 20 / c));
      }
      EaseHands();
      if (a.offFrame < offCount)
        v.offHandImage = ImageAt(off, a.offFullSequence != 0 ? a.offFrame : SecondStart(off));
      v.offHandVariant = SMediaVariant::IndexOf(a.offVariant);
      a.offFrame += a.offReturning != 0 ? -1 : 1;
    }
  }
  if (a.mainHandActive == 0 && a.offHandMode == 0) {
    buttons[kAttack].state &= uint16_t(~SCtrl::kPressed);
    return true;
  }
  return false;
}

// Draws one frame of the weapon hand: size first, then picture, then what happens on that frame
// for throws, bows and crossbows. The order matters, because the crossbow part replaces the
// picture chosen before it.
void SStateGame::StepWeaponHand(SFpsAction& a) {
  SDungeonView& v = dungeonView;
  SItemAnimation* anim = a.mainAnimation;
  const int32_t count = ImageCount(anim);
  // Placement.
  if (a.crossbow != 0) {
    const int32_t m = std::min(a.frame, 3);
    if (a.returning != 0 && m < 2) {
      a.frame = 0;
      v.mainHandTargetWidth = uint16_t(std::max(0, 10 - InsetX(anim)));
    } else if (a.returning == 0 && m <= 0) {
      v.mainHandTargetWidth = uint16_t(std::max(0, 10 - InsetX(anim)));
    } else {
      // At least 1, because a missing animation gives a size of 0 and the width below divides by
      // it.
      const int32_t s = std::max(1, int32_t(FirstImageSize(anim)));
      const int32_t c = dungeonView.mainRaise;
      v.mainHandTargetHeight = uint16_t(80 + m * 20 / 3);
      // Moves the weapon across in thirds and turns the result into a percentage of the image
      // size. With a raise of 96 and a size of 80, m = 1 gives (16 + 40) * 100 / 80 = 70 and m = 3
      // gives 110.
      v.mainHandTargetWidth = uint16_t(std::max(0, ((c / 2 + s / 2 - 40) * m / 3 + 40) * 100 / s));
    }
  } else if (a.fullSequence != 0 || a.bow != 0 || a.thrown != 0) {
    // On the way back a weapon drops to 80, while a bare fist, which has no mainWeapon, stays at
    // 100.
    v.mainHandTargetHeight = uint16_t(a.returning != 0 && a.mainWeapon != nullptr ? 80 : 100);
    v.mainHandTargetWidth = uint16_t(a.bow != 0 ? 80 : 96);
  } else if (a.returning != 0) {
    const int32_t inset = InsetX(anim);
    v.mainHandTargetHeight = uint16_t(std::max(0, 80 + a.frame * 20 / 6));
    v.mainHandTargetWidth = uint16_t(std::clamp(95 - inset + inset * a.frame / 6, 0, 85));
  } else {
    // The second sequence grows on its way out: frame 3 gives a height of 50 and a width of 75.
    v.mainHandTargetHeight = uint16_t(std::max(0, a.frame * 100 / 6));
    v.mainHandTargetWidth = uint16_t(std::max(0, 50 + a.frame * 50 / 6));
  }
  EaseHands();
  // Picture.
  if (a.frame < count) {
    if (a.crossbow != 0)
      v.mainHandImage = ImageAt(anim, 2);
    else if (a.fullSequence != 0 || a.thrown != 0)
      v.mainHandImage = ImageAt(anim, a.frame);
    else
      v.mainHandImage = ImageAt(anim, SecondStart(anim));
  }
  v.mainHandVariant = SMediaVariant::IndexOf(a.mainVariant);
  // Thrown on the very first step. The way back cannot throw again, because TickWeaponSwing ends
  // the swing at frame 0 before it calls this method.
  if (a.thrown != 0 && a.frame == 0) {
    PlayAnimationSound(anim);
    LaunchPlayerMissile(a);
  }
  if (a.bow != 0) {
    if (a.frame == 0) {
      PlayAnimationSound(anim);
      v.twoHanded = 1;
      v.offHandImage = ImageAt(a.offAnimation, 0);
      v.offHandVariant = SMediaVariant::IndexOf(a.offVariant);
      // The arrow is placed in the off hand from the bow's own hold values, not from the arrow's
      // animation.
      v.offHandTargetWidth = uint16_t(HoldX(anim) + 70);
      v.offHandTargetHeight = uint16_t(HoldY(anim));
      EaseHands();
    } else if (a.frame == 2 && a.returning == 0) {
      // One arrow a swing: the way back passes frame 2 again.
      LaunchPlayerMissile(a);
      // The arrow has left, so the off hand is emptied in the same step.
      v.twoHanded = 0;
      v.offHandImage = v.offHandVariant = 0;
      v.offHandTargetWidth = v.offHandTargetHeight = 0;
      EaseHands();
    }
  }
  if (a.crossbow != 0) {
    if (a.frame == 1 && a.returning == 0) {
      PlayAnimationSound(anim);
      // The crossbow goes through three pictures on its way out: image 0 with the bolt in place at
      // frame 1, image 1 at frame 3, and image 2 when the bolt leaves at frame 4.
      v.twoHanded = v.mainHandFixed = 1;
      v.mainHandImage = ImageAt(anim, 0);
      v.offHandImage = ImageAt(a.offAnimation, 0);
      v.offHandVariant = SMediaVariant::IndexOf(a.offVariant);
      v.offHandTargetWidth = uint16_t(HoldX(anim));
      v.offHandTargetHeight = uint16_t(HoldY(anim));
      EaseHands();
    } else if (a.frame == 3 && a.returning == 0) {
      v.offHandTargetHeight = uint16_t(HoldY(anim));
      v.mainHandImage = ImageAt(anim, 1);
      EaseHands();
    } else if (a.frame == 4) {
      if (a.returning != 0) {
        // On the way back no second bolt may fly. This extra step, together with the one in
        // TickWeaponSwing, takes the frame from 4 to 2, past the frame 3 part.
        --a.frame;
      } else {
        LaunchPlayerMissile(a);
        v.mainHandImage = ImageAt(anim, 2);
        v.twoHanded = 0;
        v.offHandImage = v.offHandVariant = 0;
        v.offHandTargetWidth = v.offHandTargetHeight = 0;
        EaseHands();
      }
    }
  }
}

uint16_t SStateGame::FirstImageSize(const SItemAnimation* animation) const {
  return animation != nullptr && game != nullptr ? animation->GetFirstImageSize(*game) : 0;
}

// Adds the missile as a record of its own (kind 2), which flies on after the swing ends. The stack
// is read from its slot again, not from the swing's record, and an empty slot at this point is
// fatal.
void SStateGame::LaunchPlayerMissile(const SFpsAction& swing) {
  SItemEntry* stack = swing.thrown != 0 ? WeaponHandItem() : AmmunitionItem();
  if (stack == nullptr) FATAL_ERROR("States/SStateGameFps", 1480);
  SFpsAction& a = AppendFpsAction(2);
  a.byPlayer = 1;
  a.cellX = cellX;
  a.cellY = cellY;
  a.placement = swing.thrown != 0 ? 8000 : 4000;
  a.direction = int32_t(DirectionOfAngle(facing));
  if (swing.crossbow != 0) {
    a.subX = a.subY = 0x8000;
  } else {
    const int32_t side = (a.direction + 1) % 4;
    const int32_t offset = swing.thrown != 0 ? 0x7FFF : 20384;
    // Shifts the start sideways, along the direction after the one faced. For a table value of 1
    // or -1, a throw starts at 0xFFFF or 1 and an arrow at 53152 or 12384, so both stay within 16
    // bits; a bolt starts at the middle.
    a.subX = 0x8000 + offset * kDirectionOffsets[side][0];
    a.subY = 0x8000 + offset * kDirectionOffsets[side][1];
  }
  a.bow = swing.bow;
  a.crossbow = swing.crossbow;
  a.thrown = swing.thrown;
  a.secondItem = stack;
  // Counted down at launch and never below 0. The last one leaves an empty stack in the slot,
  // which TickFpsActions discards when the missile ends.
  if (stack->value > 0) --stack->value;
  a.offHandMode = 1;
  a.offAnimation = AnimationOf(stack);
  a.offVariant = VariantOf(stack);
}

// ---- Hits.

void SStateGame::StrikeFacingCell(const SFpsAction* action) {
  // A copy, so that PlayStrikeSounds does not depend on the record. Passing null keeps the
  // previous strike's data.
  if (action != nullptr) currentStrike = *action;
  int32_t x = 0, y = 0, side = 0;
  SDungeonMap* cellMap = nullptr;
  SMapCell* cell = GetFacingCell(-1, x, y, side, cellMap);
  if (cell != nullptr) ResolvePlayerHit(cellMap, cell, x, y, side, 0);
  // Outside the check above: a blow at no cell still gives the monsters their turn.
  PlanMonsterTurn(false, 0, 0);
}

void SStateGame::PlayStrikeSounds() {
  PlayAnimationSound(currentStrike.mainAnimation);
  // Only mode 1 is a second weapon that strikes; a hand that merely sinks aside makes no sound.
  if (currentStrike.offHandMode == 1) PlayAnimationSound(currentStrike.offAnimation);
}

// An empty cell gets the blow as an event that it may answer, with damage drawn from the weapon's
// range. An occupied cell has the damage rolled against its monster and gets the hit event, then
// the killed event if that was enough.
void SStateGame::ResolvePlayerHit(SDungeonMap* cellMap, SMapCell* cell, int32_t x, int32_t y, int32_t side,
                                  int32_t penalty) {
  if (cell == nullptr) return;
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  SPlayer* player = game != nullptr ? &SGameContext(game).Player() : nullptr;
  auto tellEngine = [&](int32_t damage) {
    if (engine == nullptr || player == nullptr) return;
    // The weapons and the damage must be set before the event fires, since they are handed over
    // through the engine and not as arguments.
    engine->SetEventWeapons(WeaponHandItem(), player->GetSecondaryWeapon());
    engine->eventDamage = damage;
  };
  if (Occupant(*cell, 1) == 0) {
    int32_t lo = 0, hi = 0;
    if (player != nullptr) player->GetWeaponDamageRange(lo, hi, false);
    // A range of 3 to 7 asks for 5 values. The max keeps the argument at 1 or more when hi lies
    // below lo.
    int64_t damage = lo + CombatRandom(std::max(1, hi - lo + 1));
    // The penalty is a percentage and its share is rounded down: 10 damage at 25 loses 2 and
    // leaves 8.
    damage -= damage * penalty / 100;
    tellEngine(int32_t(damage));
    bool answered = false;
    FireCellEvent(8, 3, cellMap, cell, x, y, side, true, &answered);
    // The sound is chosen from the first call's answer and starts before the second call fires the
    // event.
    if (answered)
      PlayStrikeSounds();
    else
      PlayCombatSound("bsnd_hitmiss", GetProximityVolume(x, y));
    FireCellEvent(8, 3, cellMap, cell, x, y, side, false, nullptr);
    return;
  }
  int32_t slot = selectedTarget;
  // With the second place empty the blow goes to the first occupant, so an old selection does not
  // waste the attack.
  if (slot == 1 && Occupant(*cell, 2) == 0) slot = 0;
  const uint16_t id = Occupant(*cell, slot + 1);
  SMonster* monster =
      cellMap != nullptr && id != 0 && id < 256 ? cellMap->FindMonsterById(uint8_t(id)) : nullptr;
  // The lookup takes eight bits, so ids of 256 and more are rejected before the cast, which would
  // turn 300 into 44. An occupied cell without a matching monster is treated as broken map data.
  if (monster == nullptr || monster->type == nullptr) FATAL_ERROR("States/SStateGameFps", 1620);
  int64_t damage = player != nullptr ? player->RollWeaponDamage(monster) : 0;
  damage -= damage * penalty / 100;
  tellEngine(int32_t(damage));
  if (damage != 0) {
    PlayStrikeSounds();
    const SItemEntry* weapon = WeaponHandItem();
    StatsAndAchievements::OnWeaponHit(weapon != nullptr && weapon->type != nullptr &&
                                      weapon->type->IsMissileWeapon());
  } else {
    // A miss goes on to fire the hit event too, with an event damage of 0.
    PlayCombatSound("bsnd_hitmiss", GetProximityVolume(x, y));
  }
  // Through the cell: the entry's program when it names one, else the type's own handling.
  const int32_t flags = slot == 1 ? 12 : 4;
  FireCellEvent(SMonsterType::kEventHit, flags, cellMap, cell, x, y, -1, false, nullptr);
  // The monster may be gone already, or have left the slot; look again by its id.
  monster = cellMap->FindMonsterById(uint8_t(id));
  // Both tests are needed: the first catches a monster removed from the map, the second one that
  // still exists but no longer stands in this place.
  if (monster == nullptr || OccupantOfFlags(*cell, flags) != id) {
    UpdateTargetInfo();
    return;
  }
  const SMapEntry* entry = monster->entryId != 0 ? cellMap->FindEntryById(monster->entryId) : nullptr;
  // An entry flagged dead counts as a kill even if hit points remain. They are set to 1 before the
  // killed event, so its handling starts from a positive value.
  if (monster->hitPoints <= 0 || (entry != nullptr && (entry->flags & SMapEntry::kFlagDead) != 0)) {
    monster->hitPoints = 1;
    FireCellEvent(SMonsterType::kEventKilled, flags, cellMap, cell, x, y, -1, false, nullptr);
  }
  UpdateTargetInfo();
}

// The monster's type must not be null, as it is used without a check. A refresh is queued only
// when the event reports a change, but waiting refreshes are flushed either way.
void SStateGame::FireMonsterEvent(int32_t event, SDungeonMap& holder, SMonster& monster, int32_t x,
                                  int32_t y) {
  SMapEntry* entry = monster.entryId != 0 ? holder.FindEntryById(monster.entryId) : nullptr;
  // A monster without an entry of its own drops its loot through a passing entry: the pile stays in
  // the map and the cell.
  SMapEntry passing;
  // The passing entry lives only until this method returns, so nothing may keep a pointer to it.
  SMapEntry* pileEntry = entry != nullptr ? entry : &passing;
  bool changed = false;
  monster.type->OnEvent(event, holder, monster, entry, x, y, pileEntry, changed);
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  if (changed && engine != nullptr) engine->QueueCellRefresh(&holder, x, y, -1, 1);
  FlushCellRefreshes();
}
