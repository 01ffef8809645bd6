// The picture a monster's display record gets: creatures with and without walk frames, townsfolk by
// the viewer's angle, the paralysed variant, the picture flags and the fatal slots.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/View/ViewMonster.h"
#include "Game/SDungeonMap.h"
#include "Game/SMonster.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "support/ExplorationRecorder.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// Checks which picture slot a monster's display record ends up with, by calling the sprite methods
// of a monster type on small hand-made looks. A test picks a look's shape, and the fixture builds
// the look, the type over it, a monster and a recording host with one display record. The test
// then sets action, timer and frame, makes the call and reads the slot back from the record's
// image. Slot s holds picture 100 + s, so a picture number of 0 can only mean an empty slot. Case
// tables build a fresh fixture per row, because the calls change the display record and, for
// persons, the monster's timer.
constexpr uint16_t kBase = 100;  // slot s holds picture kBase + s

// A look's shape: its slots hold pictures kBase + slot, except the slots listed empty.
struct Shape {
  // Category 4 is the person, which UpdatePersonSprite accepts; the creature tests use category 1.
  uint8_t category;
  int32_t pictures;
  int32_t frames;
  // Every entry must be below `pictures`, since Fill indexes the slots it has already pushed.
  std::vector<int> empty;
};
Shape Look(uint8_t category, int32_t pictures, int32_t frames, std::vector<int> empty = {}) {
  return Shape{category, pictures, frames, std::move(empty)};
}

void Fill(SMonsterAppearance& look, const Shape& shape) {
  const uint8_t category = shape.category;
  const int32_t frames = shape.frames;
  const int32_t pictures = shape.pictures;
  look.category = category;
  look.frameCount = frames;
  for (int32_t slot = 0; slot < pictures; ++slot) look.imageIndexes.push_back(uint16_t(kBase + slot));
  // Runs after the slots are filled, so an emptied slot keeps its place and the slots behind it
  // keep their numbers.
  for (int slot : shape.empty) look.imageIndexes[size_t(slot)] = 0;
}

// One monster with everything its sprite update touches. The type points at the `look` member of
// the same object, so a fixture has to stay where it was built.
struct Sprites {
  explicit Sprites(const Shape& shape) {
    Fill(look, shape);
    type.appearance = &look;
    type.category = look.category;
    // The two variants differ so that a test can tell which one UpdateSprite chose.
    type.variantIndex = 3;
    type.paralysedVariantIndex = 9;
    host.displays.resize(1);
    // The monsters here draw into record 0, the only one there is; a display slot of 1 or more has
    // no record.
    host.displays[0] = ViewMonster{};
    // Long enough for the highest picture in use: slot 27 of a person's look is picture 127.
    host.pictureFlags.assign(200, 0);
  }
  ViewMonster& display() { return host.displays[0]; }
  // Turns the image back into a slot number: image 107 gives 7. An image of 0 gives -1, which
  // keeps "nothing drawn" apart from slot 0, whose image is 100.
  int Slot() const { return host.displays[0].image == 0 ? -1 : host.displays[0].image - kBase; }

  SMonsterAppearance look;
  SMonsterType type;
  SMonster monster;
  ExplorationRecorder host;
};

// Packs the action bits and the facing into the monster's single flags byte. The shift binds
// tighter than the OR, so only the facing is moved.
uint8_t Action(uint8_t bits, int facing = 0) {
  return uint8_t(bits | facing << SMonster::kFacingShift);
}

// The walk frame moves on when the timer is a multiple of four: at 8 frame 2 becomes 3, drawn from
// slot 7, while at 5 it stays 2. Frame 7 wraps to 0. A wind-up shows slot 3 up to timer 29 and
// slot 0 from 30.
TEST(MonsterSprites, CreatureWithWalkFrames) {
  struct Case {
    const char* what;
    uint8_t action;
    uint32_t timer;
    uint32_t frame;
    int slot;
    uint32_t frameAfter;
    bool markKept;
  };
  const Case cases[] = {
      {"walking on a step", SMonster::kActionWalk, 8, 2, 7, 3, false},
      {"walking between steps", SMonster::kActionWalk, 5, 2, 2, 2, false},
      {"walking wraps", SMonster::kActionWalk, 4, 7, 0, 0, false},
      {"hurt", SMonster::kActionHurt, 5, 0, 5, 0, true},
      {"early wind-up", SMonster::kActionWindUp, 29, 0, 3, 0, false},
      {"late wind-up stands", SMonster::kActionWindUp, 30, 0, 0, 0, false},
      {"striking", SMonster::kActionStrike, 1, 0, 4, 0, false},
      {"standing on frame 2", 0, 0, 2, 8, 2, false},
      {"standing on another frame", 0, 0, 5, 10, 5, false},
  };
  for (const Case& c : cases) {
    Sprites s(Look(1, 12, 8));
    s.monster.flags = c.action;
    s.monster.actionTimer = c.timer;
    s.display().walkFrame = c.frame;
    // The mark and the mirror flag start out set, so a row shows whether the call clears them.
    // Here only the hurt row keeps both.
    s.display().effectSize = 70;
    s.display().flags = ViewMonster::kMirrored;
    s.type.UpdateCreatureSprite(s.host, s.monster, s.display());
    EXPECT_EQ(s.Slot(), c.slot) << c.what;
    EXPECT_EQ(s.display().walkFrame, c.frameAfter) << c.what;
    EXPECT_EQ(s.display().effectSize, c.markKept ? 70 : 0) << c.what;
    EXPECT_EQ((s.display().flags & ViewMonster::kMirrored) != 0, c.markKept) << c.what;
    EXPECT_EQ(s.monster.actionTimer, c.timer) << "creatures leave the timer to the attack turn";
  }
}

// The frame moves on when the timer divides by three. With four frames, going from 2 to 3 reaches
// the last one: the animation is detached and the frame goes back to 0.
TEST(MonsterSprites, TheDyingAnimationRunsEveryThirdTickWhileHurt) {
  const uint16_t frames[4] = {1, 2, 3, 4};
  struct Case {
    uint32_t timer;
    int32_t frame;
    int32_t frameAfter;
    bool attached;
  };
  const Case cases[] = {{3, 0, 1, true}, {4, 0, 0, true}, {6, 2, 0, false}};
  for (const Case& c : cases) {
    Sprites s(Look(1, 12, 8));
    s.monster.flags = SMonster::kActionHurt;
    s.monster.actionTimer = c.timer;
    s.display().deathAnimation = frames;
    s.display().deathFrameCount = 4;
    s.display().deathFrame = c.frame;
    s.type.UpdateCreatureSprite(s.host, s.monster, s.display());
    EXPECT_EQ(s.display().deathFrame, c.frameAfter) << c.timer;
    EXPECT_EQ(s.display().deathAnimation != nullptr, c.attached) << c.timer;
  }
}

// Steps run from 0 to 3 and move on when the timer is a multiple of four. A walking creature draws
// steps 0 and 1 from slot 0 and steps 2 and 3 from slot 2, but standing on step 3 uses slot 1.
// Where slot 2 is empty, step 2 falls back to slot 0 mirrored. Walking and being hurt keep the
// mark; the other actions clear it.
TEST(MonsterSprites, CreatureWithoutWalkFramesAndTheSlotTwoMirror) {
  struct Case {
    const char* what;
    uint8_t action;
    uint32_t timer;
    int step;
    bool slotTwo;
    int slot;
    bool mirrored;
    int stepAfter;
    bool markKept;
  };
  const Case cases[] = {
      {"walk step 0 to 1", SMonster::kActionWalk, 4, 0, true, 0, false, 1, true},
      {"walk step 1 to 2", SMonster::kActionWalk, 4, 1, true, 2, false, 2, true},
      {"walk step 1 to 2, no slot 2", SMonster::kActionWalk, 4, 1, false, 0, true, 2, true},
      {"walk between steps", SMonster::kActionWalk, 3, 3, true, 2, false, 3, true},
      {"walk step 3 wraps", SMonster::kActionWalk, 8, 3, true, 0, false, 0, true},
      {"hurt", SMonster::kActionHurt, 2, 1, true, 5, false, 1, true},
      {"wind-up", SMonster::kActionWindUp, 5, 0, true, 3, false, 0, false},
      {"wind-up over", SMonster::kActionWindUp, 6, 0, true, 0, false, 0, false},
      {"striking", SMonster::kActionStrike, 1, 0, true, 4, false, 0, false},
      {"standing on step 3", 0, 0, 3, true, 1, false, 3, false},
      {"standing on step 2", 0, 0, 2, true, 2, false, 2, false},
      {"standing on step 2, no slot 2", 0, 0, 2, false, 0, true, 2, false},
  };
  for (const Case& c : cases) {
    Sprites s(c.slotTwo ? Look(1, 7, 0) : Look(1, 7, 0, {2}));
    s.monster.flags = c.action;
    s.monster.actionTimer = c.timer;
    s.display().SetStep(c.step);
    s.display().effectSize = 70;
    s.type.UpdateCreatureSprite(s.host, s.monster, s.display());
    EXPECT_EQ(s.Slot(), c.slot) << c.what;
    EXPECT_EQ((s.display().flags & ViewMonster::kMirrored) != 0, c.mirrored) << c.what;
    EXPECT_EQ(s.display().Step(), c.stepAfter) << c.what;
    EXPECT_EQ(s.display().effectSize, c.markKept ? 70 : 0) << c.what;
  }
}

// The facing and the viewer's angle give a column from 0 to 2, with the fourth direction drawn as
// column 1 mirrored. Frames 0 to 2 lie at column * 3 + frame, frames 3 to 7 at 10 + column * 5 +
// frame - 3, and standing pictures at 25 + column. Frame 3 in column 2 is therefore 10 + 10 + 0 =
// 20.
TEST(MonsterSprites, PersonsFaceTheViewer) {
  struct Case {
    const char* what;
    uint8_t action;
    int facing;
    int32_t angle;
    uint32_t timer;
    uint8_t runtimeByte;
    int slot;
    bool mirrored;
    uint32_t frameAfter;
  };
  // With walk frames: frame 2 to start; the timer drops by one first.
  const Case cases[] = {
      {"walking onto a step, front", SMonster::kActionWalk, 2, 0, 9, 0, 20, false, 3},
      {"walking between steps, behind", SMonster::kActionWalk, 0, 0, 6, 0, 2, false, 2},
      {"walking held by the runtime byte", SMonster::kActionWalk, 2, 0, 9, 1, 27, false, 2},
      {"standing, side", 0, 1, 0, 0, 0, 26, false, 2},
      {"standing, other side mirrored", 0, 3, 0, 0, 0, 26, true, 2},
      {"standing, viewer turned round", 0, 0, 180, 0, 0, 27, false, 2},
  };
  for (const Case& c : cases) {
    Sprites s(Look(4, 28, 8));
    // The viewer's angle in degrees; at 180 a person of facing 0 is seen in column 2 instead of 0.
    s.host.facing = c.angle;
    s.monster.flags = Action(c.action, c.facing);
    s.monster.actionTimer = c.timer;
    // A runtime byte of 1 makes a walking person stand: slot 27 is drawn and the frame stays 2,
    // though the timer still drops.
    s.monster.runtimeByte = c.runtimeByte;
    s.display().walkFrame = 2;
    s.type.UpdatePersonSprite(s.host, s.monster, s.display());
    EXPECT_EQ(s.Slot(), c.slot) << c.what;
    EXPECT_EQ((s.display().flags & ViewMonster::kMirrored) != 0, c.mirrored) << c.what;
    EXPECT_EQ(s.display().walkFrame, c.frameAfter) << c.what;
    // The drop stops at 0, so the unsigned timer does not wrap round.
    EXPECT_EQ(s.monster.actionTimer, c.timer > 0 ? c.timer - 1 : 0) << c.what;
  }
}

// The timer drops first, so a row's 17 is judged as 16. Column 2 starts at slot 6: step 1 is slot
// 7, step 2 is slot 8, and step 3 shares slot 7 with step 1.
TEST(MonsterSprites, PersonsWithoutWalkFramesStepOnTheLongPeriod) {
  struct Case {
    uint8_t action;
    uint32_t timer;
    int step;
    int slot;
    int stepAfter;
  };
  // Facing 2 seen from angle 0: column 2, slots 6..8.
  const Case cases[] = {
      {SMonster::kActionWalk, 17, 0, 7, 1},  // 16: a step on
      {SMonster::kActionWalk, 17, 2, 7, 3},  // step 3 is drawn as 1
      {SMonster::kActionWalk, 6, 2, 7, 1},   // 5: the last stretch stands on step 1
      {SMonster::kActionWalk, 12, 2, 8, 2},  // 11: nothing changes
      {0, 5, 2, 8, 2},
  };
  for (const Case& c : cases) {
    Sprites s(Look(4, 10, 0));
    s.monster.flags = Action(c.action, 2);
    s.monster.actionTimer = c.timer;
    s.display().SetStep(c.step);
    s.type.UpdatePersonSprite(s.host, s.monster, s.display());
    EXPECT_EQ(s.Slot(), c.slot) << c.timer << " " << c.step;
    EXPECT_EQ(s.display().Step(), c.stepAfter) << c.timer << " " << c.step;
  }
}

// UpdateSprite finds the display record through the map's exploration and picks the creature or
// person method by the type's category.
TEST(MonsterSprites, TheParalysedVariantAndThePictureFlags) {
  Sprites s(Look(1, 7, 0));
  SDungeonMap map;
  map.exploration = &s.host;
  s.monster.id = 5;
  s.type.UpdateSprite(map, s.monster);
  EXPECT_EQ(s.display().variant, 3);
  EXPECT_EQ(s.host.pictureFlags[kBase], 15) << "a look that is not a large set asks for its picture";
  // The effect goes to monster 5, the id set above, and its kind is 28, the same kind the removal
  // below names. The variant is chosen anew on each update, so it returns to 3 once the effect is
  // gone.
  map.AddMonsterEffect(5, 10, 4, 28, 0, nullptr);
  s.type.UpdateSprite(map, s.monster);
  EXPECT_EQ(s.display().variant, 9);
  map.RemoveMonsterEffectKind(5, 28);
  s.type.UpdateSprite(map, s.monster);
  EXPECT_EQ(s.display().variant, 3);

  Sprites large(Look(4, 28, 8));
  large.look.largeSet = 1;
  SDungeonMap town;
  town.exploration = &large.host;
  large.type.UpdateSprite(town, large.monster);
  // A person standing with facing 0 is seen in column 0, which gives 25 + 0.
  EXPECT_EQ(large.Slot(), 25);
  EXPECT_EQ(large.host.pictureFlags[kBase + 25], 0) << "a large set keeps its flags";

  // The host has one record, so slot 4 lies past the end and the update has to return without
  // touching it.
  large.monster.displaySlot = 4;  // no display record: nothing to draw, nothing fails
  large.type.UpdateSprite(town, large.monster);
}

// The second call on each fixture starts from what the first one left. Frame 3 ends at 0 rather
// than 7, and the next call draws slot 10. A look without walk frames moves by a single step, from
// 1 to 2.
TEST(MonsterSprites, AdvanceFrameStepsOnByFour) {
  Sprites framed(Look(1, 12, 8));
  framed.display().walkFrame = 3;
  framed.type.AdvanceFrame(framed.host, framed.monster, framed.display());
  EXPECT_EQ(framed.display().walkFrame, 0u);
  EXPECT_EQ(framed.Slot(), 0);
  framed.type.AdvanceFrame(framed.host, framed.monster, framed.display());
  EXPECT_EQ(framed.Slot(), 10);

  Sprites stepped(Look(1, 7, 0));
  stepped.display().SetStep(1);
  stepped.type.AdvanceFrame(stepped.host, stepped.monster, stepped.display());
  EXPECT_EQ(stepped.display().Step(), 2);
  EXPECT_EQ(stepped.Slot(), 2);
}

// A slot without a picture names the look, its record and the slot.
TEST(MonsterSprites, WrongCategoriesAndMissingPicturesAreFatal) {
  // Slot 10 is the one a creature standing on frame 5 needs, so the empty slot is only met once
  // the walk frame is set to 5.
  Sprites creature(Look(1, 12, 8, {10}));
  creature.look.name.SetName("base_wolflook");
  // With a source the message names the record; the person's look below has none, and its message
  // leaves that part out.
  creature.look.source = "OrvaneTest record 4000";
  EXPECT_FATAL_AT(creature.type.UpdatePersonSprite(creature.host, creature.monster, creature.display()),
                  "Objects/SMonsterType", 229);
  creature.display().walkFrame = 5;
  EXPECT_FATAL_DETAIL(creature.type.UpdateCreatureSprite(creature.host, creature.monster, creature.display()),
                      FatalHead("Objects/SMonsterType", 350),
                      "Monster look \"base_wolflook\" in OrvaneTest record 4000 holds no picture in slot 10");

  Sprites person(Look(4, 28, 8, {27}));
  person.look.name.SetName("base_manlook");
  EXPECT_FATAL_AT(person.type.UpdateCreatureSprite(person.host, person.monster, person.display()),
                  "Objects/SMonsterType", 302);
  person.monster.flags = Action(0, 2);
  EXPECT_FATAL_DETAIL(person.type.UpdatePersonSprite(person.host, person.monster, person.display()),
                      FatalHead("Objects/SMonsterType", 260),
                      "Monster look \"base_manlook\" holds no picture in slot 27");
  // Facing 1 needs slot 26, which is filled. The empty slot 27 does not matter until it is the one
  // to be drawn.
  person.monster.flags = Action(0, 1);
  person.type.UpdatePersonSprite(person.host, person.monster, person.display());
  EXPECT_EQ(person.Slot(), 26);
}

}  // namespace
}  // namespace OrvaneTest
