/*
 * Carries a monster type between its world form and memory, fills one from a look alone, and
 * chooses the picture a monster shows. Reading links the type to its look and refuses pairs that
 * could not be drawn. For a picture, UpdateSprite finds the monster's display record, sets its
 * media variant and branches on the category to the person or creature rules. Those turn the
 * monster's state and action timer into a slot of the look, then store image and mirror bit in the
 * display record, which also keeps the walk position between calls.
 */
#include "Objects/SMonsterType.h"

#include <algorithm>
#include <string>

#include "Core/SArchive.h"
#include "Core/View/ViewMonster.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffect.h"
#include "Game/SMonsterEffectList.h"
#include "Objects/SMonsterTypes.h"

// The order here is the order of the statistics in the world form and in the look's baseStats, so
// moving an entry would put values in the wrong fields. The index is not checked and must lie from
// 0 to 9.
uint16_t* SMonsterType::Stat(int index) {
  uint16_t* stats[SMonsterAppearance::kStats] = {&minDamage,    &maxDamage,  &armorClass, &maxHitPoints,
                                                 &experience,   &strength,   &dexterity,  &endurance,
                                                 &intelligence, &personality};
  return stats[index];
}

const char* SMonsterType::GetAppearanceName() const {
  // A linked look wins over the remembered name, so writing uses the name the look itself goes by.
  return appearance != nullptr ? appearance->GetName() : appearanceName;
}

void SMonsterType::Serialize(SArchive& archive, int version, const SMonsterTypes& table) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  const char* lookName = GetAppearanceName();
  archive.SerializeCString(lookName);
  if (!archive.IsWriting()) {
    appearanceName = lookName;
    appearance = table.FindAppearance(lookName);
    // The rules of a type read its look without a check.
    if (appearance == nullptr && table.requireLooks && !archive.HasFailed())
      FATAL_ERROR_DETAIL(
          "Objects/SMonsterType", 95, "Monster type \"%s\" in %s names the unknown look \"%s\"",
          name.name ? name.name : "", archive.GetRecordName().c_str(), lookName ? lookName : "");
  }
  archive.SerializeCString(displayName);
  archive.SerializeCString(variantName);
  // Takes the texts that are read and thrown away, which keeps the following fields in step;
  // writing an old version puts out a null in their place at first. Version 50 has four of them,
  // one before the NPC name and three after it, while version 95 has just the three.
  const char* dropped = nullptr;
  if (version < kFirstWithoutDroppedTextVersion) archive.SerializeCString(dropped);
  if (version >= kFirstNpcVersion) archive.SerializeCString(npcName);
  if (version >= kFirstDroppedTextsVersion && version <= kLastDroppedTextsVersion)
    for (int i = 0; i < 3; ++i) archive.SerializeCString(dropped);
  effects.SerializeEntries(archive, version);
  loot.SerializeLootSpecs(archive, version);
  for (int i = 0; i < SMonsterAppearance::kStats; ++i) archive.SerializeShort(*Stat(i));
  archive.SerializeByte(category);
  archive.SerializeByte(level);
  archive.SerializeByte(flags);
  if (version >= kFirstAttackKindVersion) archive.SerializeByte(attackKind);
  if (version >= kFirstMissileVersion) archive.SerializeCString(missileVariantName);
  if (version >= kFirstPerceptionVersion) archive.SerializeByte(perception);
  if (version >= kFirstWalkFlagBVersion) archive.SerializeByte(walkFlagB);
  if (version >= kFirstWalkFlagCVersion) archive.SerializeByte(walkFlagC);
  // The category picks what the monster is (a person talks and trades instead of fighting).
  if (!archive.IsWriting() && !archive.HasFailed() && category > kCategoryPerson)
    FATAL_ERROR_DETAIL("Objects/SMonsterType", 96,
                       "Monster type \"%s\" in %s has category %u; they go from 0 to %u",
                       name.name ? name.name : "", archive.GetRecordName().c_str(), unsigned(category),
                       unsigned(kCategoryPerson));
  // This has to wait until the category is read, since the check compares it with the look's.
  if (!archive.IsWriting() && !archive.HasFailed() && appearance != nullptr) CheckLook(archive);
}

void SMonsterType::CheckLook(const SArchive& archive) const {
  // A person is drawn from three facings of steps, a walking creature from its poses: drawn from a
  // look of the other kind, it finds no picture where it looks for one. A creature that stands still
  // in a person's pictures is drawn from their first slots.
  const bool person = category == kCategoryPerson;
  const bool personsLook = appearance->category == SMonsterAppearance::kCategoryPerson;
  // A creature may use a person's look as long as that look does not walk. A person with a
  // creature's look is refused whether it walks or not.
  if (person == personsLook || (!person && !appearance->HasWalkFrames())) return;
  const std::string look = appearance->GetName() != nullptr ? appearance->GetName() : "";
  const std::string what = person ? "is a person, but its look \"" + look + "\" is of category " +
                                        std::to_string(appearance->category)
                                  : "is of category " + std::to_string(category) + ", but its look \"" +
                                        look + "\" is a person's that walks";
  FATAL_ERROR_DETAIL("Objects/SMonsterType", 97, "Monster type \"%s\" in %s %s", name.name ? name.name : "",
                     archive.GetRecordName().c_str(), what.c_str());
}

// Overwrites the statistics and traits with the look's defaults. A null look only clears the link
// and leaves the other fields alone. The type keeps a pointer to the look, which must therefore
// outlive it.
void SMonsterType::SetAppearance(const SMonsterAppearance* look) {
  appearance = look;
  if (look == nullptr) return;
  appearanceName = look->GetName();
  variantName = look->mediaVariants.Size() > 0 ? look->mediaVariants.At(0) : nullptr;
  level = 1;
  // The look holds hundredths and the division drops the rest: 2000 gives 20 hit points, 250 would
  // give 2.
  for (int i = 0; i < SMonsterAppearance::kStats; ++i) *Stat(i) = look->baseStats[i] / 100;
  category = look->category;
  // Any look but a person's starts out hostile: 0x08 | 0x04 is 12, the same as the default of
  // flags.
  flags = category == kCategoryPerson ? kFlagFromLook : kFlagFromLook | kFlagAggressive;
  attackKind = look->attackKind;
  missileVariantName = nullptr;
  perception = 0;
  walkFlagB = look->walkFlagB;
  walkFlagC = look->walkFlagC;
}

int32_t SMonsterType::SumOwnEffects(uint8_t effectType) const {
  int32_t sum = 0;
  for (const SEnchantment* effect : effects.entries)
    if (effect->mode == 3 && effect->type == effectType) sum += effect->strength;
  // The correction is applied once, to the finished sum: 130 becomes 30 and -130 becomes -30,
  // while 100 and -100 stay as they are.
  if (sum < -100) return sum + 100;
  if (sum > 100) return sum - 100;
  return sum;
}

// Adding 45 centres each quarter turn on its direction, so angles from 315 through 0 to 44 count
// as quarter 0. The extra 360 keeps a negative angle from giving a negative remainder: -90 becomes
// 315, quarter 3. Facing 0 seen at 90 degrees gives 0 - 1, wrapped to column 3, which is returned
// as column 1 with mirror set. The facing is expected to be 0 to 3.
int32_t SMonsterType::GetRelativeFacing(int32_t facing, int32_t viewerAngle, bool& mirror) {
  int32_t column = facing - ((viewerAngle % 360 + 360 + 45) % 360) / 90;
  if (column < 0) column += 4;
  mirror = column == 3;
  return mirror ? 1 : column;
}

// ---- The picture choice.

namespace {

constexpr uint8_t kParalysis = 28;
constexpr uint16_t kShownPictureFlags = 15;

bool IsParalysed(const SDungeonMap& map, uint8_t id) {
  const SMonsterEffectList* list = map.FindMonsterEffects(id);
  if (list == nullptr) return false;
  for (const auto& effect : list->effects)
    if (effect->kind == kParalysis) return true;
  return false;
}

void SetMirrored(ViewMonster& display, bool mirrored) {
  // Only the mirror bit changes; the other display flags keep their values.
  display.flags = static_cast<uint16_t>(mirrored ? display.flags | ViewMonster::kMirrored
                                                 : display.flags & ~ViewMonster::kMirrored);
}

// The look's picture is about to be drawn: its flags are the foot offset it stands on in the view
// (large sets keep their look's own).
void MarkShown(SExplorationHost& host, const SMonsterAppearance& look, uint16_t image) {
  // Returning here leaves a large set's picture flags untouched.
  if (look.largeSet != 0) return;
  uint32_t count = 0;
  uint16_t* pictureFlags = host.GetPictureFlags(count);
  if (pictureFlags != nullptr && image < count) pictureFlags[image] = kShownPictureFlags;
}

// A look the world's open let through holds a picture in every slot play draws; the report of one that
// does not names the look, its record and the slot.
std::string NoPictureInSlot(const SMonsterAppearance& look, int32_t slot) {
  return "Monster look \"" + std::string(look.GetName() != nullptr ? look.GetName() : "") + "\"" +
         look.InSource() + " holds no picture in slot " + std::to_string(slot);
}

// A timer of 0 is a multiple of every period, so a step falls due then too. The period must not be
// 0.
bool IsMultiple(uint32_t timer, int32_t period) {
  return timer % static_cast<uint32_t>(period) == 0;
}

}  // namespace

// A game without its settings yet (tests, tools) steps at the usual periods; never a zero divisor.
int32_t SMonsterType::MonsterStepPeriod() const {
  return game != nullptr && game->monsterStepFactor > 0 ? game->monsterStepFactor : 4;
}

int32_t SMonsterType::TownsfolkStepPeriod() const {
  return game != nullptr && game->townsfolkStepFactor > 0 ? game->townsfolkStepFactor : 8;
}

int32_t SMonsterType::AttackFactor() const {
  // The factor sets how long the wind-up pose can show: at a step period of 4, a walking look's
  // limit is 10 * 4 * 3 / 4 = 30 ticks, or 21 with the fast animation.
  return game != nullptr && game->preferences.fastMonsterAttackAnimIsEnabled ? 7 : 10;
}

void SMonsterType::UpdateSprite(SDungeonMap& map, SMonster& monster) const {
  SExplorationHost* host = map.Exploration();
  if (host == nullptr) return;
  ViewMonster* display = host->GetMonsterDisplay(monster.displaySlot);
  if (display == nullptr) return;
  // The variant is set before the look is examined, so it is up to date even for a type without
  // one.
  display->variant = IsParalysed(map, monster.id) ? paralysedVariantIndex : variantIndex;
  if (category == kCategoryPerson)
    UpdatePersonSprite(*host, monster, *display);
  else
    UpdateCreatureSprite(*host, monster, *display);
}

void SMonsterType::UpdatePersonSprite(SExplorationHost& host, SMonster& monster, ViewMonster& display) const {
  if (category != kCategoryPerson) FATAL_ERROR("Objects/SMonsterType", 229);
  if (appearance == nullptr) return;  // a type made without a look has nothing to draw
  const SMonsterAppearance& look = *appearance;
  // The person's timer is counted down here, so each call uses up one tick until 0; the creature
  // rules only read theirs.
  if (monster.actionTimer > 0) --monster.actionTimer;
  const uint32_t timer = monster.actionTimer;
  const int32_t period = TownsfolkStepPeriod();
  bool mirror = false;
  const int32_t column = GetRelativeFacing(monster.GetFacing(), host.facing, mirror);
  int32_t slot = 0;
  if (look.HasWalkFrames()) {
    // A walking person whose runtimeByte is not 0 is shown standing.
    if (monster.IsWalking() && monster.runtimeByte == 0) {
      if (IsMultiple(timer, period))
        display.walkFrame = static_cast<uint32_t>((display.walkFrame + 1) % uint32_t(look.frameCount));
      // The second remainder keeps the frame in range on ticks without a step, when walkFrame may
      // still hold a value from elsewhere.
      slot = look.GetPersonFrameIndex(int32_t(display.walkFrame % uint32_t(look.frameCount)), column);
    } else {
      slot = look.GetPersonStandIndex(column);
    }
    if (look.GetImageIndex(slot) == 0)
      FATAL_ERROR_DETAIL("Objects/SMonsterType", 260, "%s", NoPictureInSlot(look, slot).c_str());
  } else {
    if (monster.IsWalking()) {
      // With the period at 8, the step moves on at multiples of 16, and a timer of 8 down to 1
      // holds step 1. The multiple is tested first, so 0 moves the step on instead of holding it.
      if (IsMultiple(timer, 2 * period))
        display.SetStep((display.Step() + 1) % 4);
      else if (timer <= uint32_t(period))
        display.SetStep(1);
    }
    // Step 3 reuses the picture of step 1, giving the round 0, 1, 2, 1; in column 2 that is slots
    // 6, 7, 8, 7.
    const int32_t step = display.Step() == 3 ? 1 : display.Step();
    slot = 3 * column + step;
  }
  SetMirrored(display, mirror);
  display.image = look.GetImageIndex(slot);
  MarkShown(host, look, display.image);
}

// The state tests are ordered by precedence: walking hides being hurt, which hides winding up,
// which hides striking. Standing is what remains.
void SMonsterType::UpdateCreatureSprite(SExplorationHost& host, SMonster& monster,
                                        ViewMonster& display) const {
  if (category == kCategoryPerson) FATAL_ERROR("Objects/SMonsterType", 302);
  if (appearance == nullptr) return;
  const SMonsterAppearance& look = *appearance;
  const uint32_t timer = monster.actionTimer;
  const int32_t period = MonsterStepPeriod();
  const int32_t factor = AttackFactor();
  int32_t slot = 0;
  bool mirror = false;
  if (look.HasWalkFrames()) {
    if (monster.IsWalking()) {
      if (IsMultiple(timer, period))
        display.walkFrame = static_cast<uint32_t>((display.walkFrame + 1) % uint32_t(look.frameCount));
      slot = look.GetCreatureFrameIndex(int32_t(display.walkFrame % uint32_t(look.frameCount)));
    } else if (monster.IsHurt()) {
      slot = 5;
      if (display.deathAnimation != nullptr && IsMultiple(timer, 3)) {
        // The animation moves on every third timer value and is dropped on reaching its last
        // frame: with a count of 5 it passes 1, 2 and 3, and at 4 the pointer is cleared and the
        // frame goes back to 0.
        ++display.deathFrame;
        if (display.deathFrame >= display.deathFrameCount - 1) {
          display.deathAnimation = nullptr;
          display.deathFrame = 0;
        }
      }
    } else if (monster.IsWindingUp() && timer < uint32_t(factor * period * 3 / 4)) {
      slot = 3;
    } else if (monster.IsStriking()) {
      slot = 4;
    } else {
      // Standing follows the last walk position: 0 shows slot 0, 2 shows slot 8 and any other
      // value slot 10.
      slot = display.walkFrame == 0 ? 0 : display.walkFrame == 2 ? 8 : 10;
    }
    if (!monster.IsHurt() || monster.IsWalking()) {
      display.effectSize = 0;
    } else {
      // A hurt monster keeps the mirror bit it already had, because SetMirrored below would
      // otherwise clear it. Its effectSize is kept as well; in the other states it is reset.
      mirror = (display.flags & ViewMonster::kMirrored) != 0;
    }
    if (look.GetImageIndex(slot) == 0)
      FATAL_ERROR_DETAIL("Objects/SMonsterType", 350, "%s", NoPictureInSlot(look, slot).c_str());
  } else {
    const bool walking = monster.IsWalking();
    const bool hurt = !walking && monster.IsHurt();
    if (walking) {
      if (IsMultiple(timer, period)) display.SetStep((display.Step() + 1) % 4);
      // Four steps share two pictures, so each picture stays for two steps: steps 0 and 1 show
      // slot 0, steps 2 and 3 slot 2.
      slot = display.Step() < 2 ? 0 : 2;
    } else if (hurt) {
      slot = 5;
    } else if (monster.IsWindingUp() && timer < uint32_t(factor * 2 / 3)) {
      // Unlike for a walking look, the limit here leaves out the step period: 10 * 2 / 3 gives 6
      // ticks, 7 * 2 / 3 gives 4.
      slot = 3;
    } else if (monster.IsStriking()) {
      slot = 4;
    } else {
      slot = display.Step() == 3 ? 1 : display.Step();
    }
    // A look without a second walking picture walks on its first, mirrored.
    if (slot == 2 && look.GetImageIndex(2) == 0) {
      // This also covers a standing monster at step 2, and it is why SlotFault lets slot 2 of such
      // a look stay empty.
      slot = 0;
      mirror = true;
    }
    if (!walking && !hurt) display.effectSize = 0;
  }
  SetMirrored(display, mirror);
  display.image = look.GetImageIndex(slot);
  MarkShown(host, look, display.image);
}

// Counts to 4 even for a look with eight walk frames, which suits the standing pictures: positions
// 0, 1, 2 and 3 show slots 0, 10, 8 and 10. The position must move before the picture is chosen,
// or the display would lag one step behind. As the creature rules follow, a person's type with a
// look is fatal here.
void SMonsterType::AdvanceFrame(SExplorationHost& host, SMonster& monster, ViewMonster& display) const {
  if (appearance == nullptr) return;
  if (appearance->HasWalkFrames())
    display.walkFrame = (display.walkFrame + 1) % 4;
  else
    display.SetStep((display.Step() + 1) % 4);
  UpdateCreatureSprite(host, monster, display);
}
