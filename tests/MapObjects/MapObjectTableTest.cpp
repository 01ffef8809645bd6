// The map-object table after loading: resolving pictures, frame counts and per-picture values, the
// look-ups, the base script methods and the placement words.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Game/SDungeonMap.h"
#include "MapObjects/MapObjectsGame.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/SSounds.h"
#include "support/FatalHook.h"

namespace {

// Adds no state; it only gives these tests their own suite name. GoogleTest builds a new fixture
// for each test, so they share no members.
class MapObjectTable : public OrvaneTest::MapObjectsGame {};

// Resolving derives the counts from each kind's own picture layout, so equal lists need not give
// equal counts: four pictures make 4 frames for kind 37 but 3 for kind 25. Being animated is
// separate from the count: kind 20 is animated with 0 frames, and kind 1 is not with 2.
TEST_F(MapObjectTable, FrameCountsAndAnimationByKind) {
  struct Row {
    int kind;
    std::vector<const char*> pictures;
    const char* linked;
    int frames, frames2, animated;
  };
  std::vector<const char*> sixteen = {"s0", "s1", "s2",  "s3",    nullptr, "s5",    "s6",    "s7",
                                      "s8", "s9", "s10", nullptr, nullptr, nullptr, nullptr, nullptr};
  // Kind 9 again takes 16 slots, but with only the first one named it has no frames and is not
  // animated.
  std::vector<const char*> quiet(16, nullptr);
  quiet[0] = "s0";
  const Row rows[] = {
      {1, {"w0", nullptr}, nullptr, 2, 0, 0},
      {37, {"f0", "f1", "f2", "f3"}, nullptr, 4, 0, 1},
      {9, sixteen, nullptr, 3, 2, 1},
      {40, quiet, nullptr, 0, 0, 0},
      {10, {"l0", "l1", "l2", "l3", nullptr, "l5", "l6", "l7"}, nullptr, 2, 3, 1},
      {25, {"t0", "t1", "t2", "t3"}, nullptr, 3, 0, 1},
      {7, {"p0"}, "fire", 0, 0, 1},
      {8, {"p0"}, nullptr, 0, 0, 0},
      {20, {"d0", "d1", "d2"}, nullptr, 0, 0, 1},
      {5, {"w0"}, nullptr, 0, 0, 0},
  };
  int n = 0;
  for (const Row& row : rows) {
    SMapObject& object = AddObject(row.kind, ("object" + std::to_string(n++)).c_str(), row.pictures);
    // Has to be set before Resolve, which settles animated: the linked name is what makes the kind
    // 7 row animated although it has one picture and no frames.
    object.linkedName = row.linked;
  }
  // Names of objects must outlive the table: the objects keep pointers.
  Resolve();
  // Objects stand in the table in the order they were added, so row i and object i belong
  // together.
  for (size_t i = 0; i < std::size(rows); ++i) {
    const SMapObject* object = game->mapObjects.objects[static_cast<int>(i)];
    SCOPED_TRACE(rows[i].kind);
    EXPECT_EQ(object->frameCount, rows[i].frames);
    EXPECT_EQ(object->frameCount2, rows[i].frames2);
    EXPECT_EQ(object->animated, rows[i].animated);
    // Null names keep their slot, so a picture's position in the list stays the same after
    // resolving.
    EXPECT_EQ(object->imageIndexes.size(), rows[i].pictures.size());
  }
}

// The values are stored per picture in the media store, not per object, so objects that share a
// picture also share its value. Which field supplies the value depends on the kind and on the
// picture's position.
TEST_F(MapObjectTable, PerPictureValuesAndTheFirstPictureOfAName) {
  const uint16_t first = AddPicture("bres_shared");
  AddPicture("bres_shared");  // a later picture of the same name is never chosen
  SMapObject& door = AddObject(20, "door", {"bres_shared", "d1", "d2"});
  door.place2 = 9;
  SMapObject& framed = AddObject(22, "framed", {"g0", "g1", "g2"});
  framed.hasFrameValues = 1;
  // With hasFrameValues set, the third picture takes frameValue0, 33, in place of the 20 that the
  // plain door gets.
  framed.frameValue0 = 33;
  SMapObject& eleven = AddObject(11, "eleven", {"e0", "e1"});
  eleven.place2 = 7;
  Resolve();
  const auto& values = game->mediaStore.imageFlags;
  EXPECT_EQ(door.imageIndexes[0], first);
  EXPECT_EQ(values[door.imageIndexes[0]], 9);
  EXPECT_EQ(values[door.imageIndexes[2]], 20) << "a door's third picture without frame values";
  EXPECT_EQ(values[framed.imageIndexes[2]], 33);
  EXPECT_EQ(values[eleven.imageIndexes[0]], 7);
  EXPECT_EQ(values[eleven.imageIndexes[1]], 2);
}

// The first picture's name settles the defaults, not the kind alone: the two objects of kind 33
// differ only in their names and get 43 and 44 as their first value.
TEST_F(MapObjectTable, DefaultPlacementsAreSettledByPictureName) {
  SMapObject& door = AddObject(20, "d", {"bres_door04", "x", "y"});
  SMapObject& gate = AddObject(22, "g", {"bres_door05", "x", "y"});
  SMapObject& stairs = AddObject(33, "s", {"bres_stair01", "x", "y"});
  SMapObject& other = AddObject(33, "o", {"bres_stair02", "x", "y"});
  Resolve();
  EXPECT_EQ(std::vector<uint16_t>(door.defaultFrame, door.defaultFrame + 4),
            (std::vector<uint16_t>{93, 182, 89, 67}));
  EXPECT_EQ(std::vector<uint16_t>(gate.defaultFrame, gate.defaultFrame + 4),
            (std::vector<uint16_t>{68, 69, 68, 70}));
  EXPECT_EQ(stairs.defaultFrame[0], 43);
  EXPECT_EQ(stairs.defaultFrame[1], 37);
  EXPECT_EQ(other.defaultFrame[0], 44);
}

TEST_F(MapObjectTable, UnknownPicturesAndKindsAreFatalWhenResolving) {
  SMapObject& door = AddObject(20, "bres_gate", {"d0", "d1", "d2"});
  // Appended straight to the list after AddObject, so that no picture of this name exists when
  // Resolve looks for it.
  door.imageNames.push_back("bres_nowhere");
  EXPECT_FATAL_DETAIL(Resolve(), OrvaneTest::FatalHead("Objects/SMapObjects", 1065),
                      "Picture \"bres_nowhere\" of map object \"bres_gate\"");
  // The bad name has to go first; otherwise Resolve would stop at the picture again and not reach
  // the check of the kind.
  door.imageNames.pop_back();
  door.kind = 0;
  EXPECT_FATAL_DETAIL(Resolve(), OrvaneTest::FatalHead("Objects/SMapObjects", 1157),
                      "Map object \"bres_gate\" of kind 0");
}

TEST_F(MapObjectTable, LookUps) {
  // Must run while the table is still empty: asking for the first texture without one is fatal,
  // not a null result.
  EXPECT_FATAL_AT(game->mapObjects.GetFirstTexture(), "Objects/SMapObjects", 1050);
  SMapObject& plain = AddObject(3, "three", {});
  SMapObject& texture = AddObject(1, "bres_wall_stone", {"w"});
  AddObject(1, "bres_wall_brick", {"b"});
  AddObject(3, "three_again", {});
  // The object of kind 3 stands before it and is passed over; of the two objects of kind 1, the
  // earlier one wins.
  EXPECT_EQ(game->mapObjects.GetFirstTexture(), &texture);
  EXPECT_EQ(game->mapObjects.CountKind3(), 2);
  EXPECT_EQ(game->mapObjects.Find("bres_wall_brick"), game->mapObjects.objects[2]);
  EXPECT_EQ(game->mapObjects.Find(nullptr), nullptr);
  // Index and object convert both ways. Null and an object outside the table both give kNoIndex,
  // and ObjectAt turns kNoIndex back into null, so a missing object survives the round trip.
  EXPECT_EQ(SMapObjects::GlobalIndexOf(&texture), 1);
  EXPECT_EQ(SMapObjects::GlobalIndexOf(nullptr), SMapObjects::kNoIndex);
  SMapObject stranger;
  EXPECT_EQ(SMapObjects::GlobalIndexOf(&stranger), SMapObjects::kNoIndex);
  EXPECT_EQ(game->mapObjects.ObjectAt(0), &plain);
  EXPECT_EQ(game->mapObjects.ObjectAt(SMapObjects::kNoIndex), nullptr);
}

TEST_F(MapObjectTable, AmbientObjectsKeepTheirSoundsMarked) {
  SMapObject& fire = AddObject(4, "bres_animfire", {"f"});
  SMapObject& kind34 = AddObject(34, "hum", {});
  SMapObject& door = AddObject(20, "door", {"a", "b", "c"});
  // Starts out marked, so the 0 below shows that the call also clears the mark on other objects
  // and does not merely set it on the ambient ones.
  door.soundsMarked = 1;
  game->mapObjects.MarkAmbientObjects();
  EXPECT_EQ(fire.soundsMarked, 1);
  EXPECT_EQ(kind34.soundsMarked, 1);
  EXPECT_EQ(door.soundsMarked, 0);
}

// ---- The base script methods.

struct Call {
  int id;
  int argument;
  uint8_t flagsBefore;
  // Holds two levels from 0 to 15, one from bit 6 and one from bit 10. Scripts see them times ten,
  // so 5 << 6 reads as 50.
  uint16_t stateBefore;
  uint8_t flagsAfter;
  uint16_t stateAfter;
  std::optional<int> value;
  bool changed;
};

TEST_F(MapObjectTable, BaseScriptMethods) {
  // Setting a level divides by ten and drops the rest, so 55 is stored as 5; values out of range
  // end at 0 or 15. Methods 103 and 104 clear and set bit 0x02 silently, while 113 and 114 do the
  // same and report a change. Methods 110 and 111 set and clear bit 0x01 and report it as well.
  const Call calls[] = {
      {102, 0, 0x01, 0, 0x01, 0, 1, false},
      {102, 0, 0x03, 0, 0x03, 0, 0, false},
      {103, 0, 0x03, 0, 0x01, 0, std::nullopt, false},
      {104, 0, 0x01, 0, 0x03, 0, std::nullopt, false},
      {105, 0, 0x01, 5 << 6, 0x01, 5 << 6, 50, false},
      {106, 55, 0x01, 0, 0x01, 5 << 6, std::nullopt, false},
      {106, 160, 0x01, 0, 0x01, 15 << 6, std::nullopt, false},  // clamped to 150, never wrapped to 0
      {106, -20, 0x01, 3 << 6, 0x01, 0, std::nullopt, false},
      {107, 0, 0x01, 7 << 10, 0x01, 7 << 10, 70, false},
      {108, 999, 0x01, 0, 0x01, 15 << 10, std::nullopt, false},
      {108, -1, 0x01, 15 << 10, 0x01, 0, std::nullopt, false},
      {109, 0, 0x00, 0, 0x00, 0, 0, false},
      {110, 0, 0x00, 0, 0x01, 0, std::nullopt, true},
      {111, 0, 0x01, 0, 0x00, 0, std::nullopt, true},
      {112, 0, 0x01, 0, 0x01, 0, 1, false},
      {113, 0, 0x03, 0, 0x01, 0, std::nullopt, true},
      {114, 0, 0x01, 0, 0x03, 0, std::nullopt, true},
      {126, 0, 0x03, 0, 0x03, 0, 1, false},
      {127, 0, 0x01, 0, 0x01, 0, std::nullopt, false},
  };
  SMapObject& object = AddObject(2, "plain", {});
  for (const Call& call : calls) {
    SCOPED_TRACE(call.id);
    // A new entry for each row keeps one call's flags and state from leaking into the next.
    SMapEntry entry;
    entry.flags = call.flagsBefore;
    entry.state = call.stateBefore;
    SScriptValue first(call.argument), second, third;
    std::optional<SScriptValue> result;
    bool changed = false;
    EXPECT_EQ(object.ScriptMethod(nullptr, &entry, 0, 0, call.id, first, second, third, result, changed), 0);
    EXPECT_EQ(entry.flags, call.flagsAfter);
    EXPECT_EQ(entry.state, call.stateAfter);
    EXPECT_EQ(changed, call.changed);
    // Stops the test on a mismatch, because the expected value is read below whenever there is a
    // result.
    ASSERT_EQ(result.has_value(), call.value.has_value());
    if (result) {
      EXPECT_EQ(result->GetInt(), *call.value);
    }
  }
  SMapEntry entry;
  // Method 116 stores a number in the entry and 115 reads it back. A negative one shows that the
  // sign is kept.
  SScriptValue state(-3), none, unused;
  std::optional<SScriptValue> result;
  bool changed = false;
  object.ScriptMethod(nullptr, &entry, 0, 0, 116, state, none, unused, result, changed);
  object.ScriptMethod(nullptr, &entry, 0, 0, 115, none, none, unused, result, changed);
  EXPECT_EQ(result->GetInt(), -3);
}

// An ordinary object finds its pile through the entry's pileId, which is matched against the ids
// of the map's piles. Without a pile, without an entry or with an unknown item name the methods do
// nothing, and the count is 0 where one is asked for.
TEST_F(MapObjectTable, PileMethodsFindTheEntrysPile) {
  SItemType& key = AddItemType("bres_key");
  SMapObject& chest = AddObject(2, "chest", {});
  SDungeonMap map;
  auto pile = std::make_unique<SItemList>();
  pile->id = 4;
  // Taken before the pointer is moved into the map. The reference stays valid, since the move
  // hands over ownership and leaves the list where it is.
  SItemList& kept = *pile;
  map.itemPiles.push_back(std::move(pile));
  SMapEntry entry;
  SScriptValue name = SScriptValue::FromText("bres_key"), two(2), unused;
  std::optional<SScriptValue> result;
  bool changed = false;
  // Without a pile: nothing happens and the count is 0.
  chest.ScriptMethod(&map, &entry, 0, 0, 138, name, two, unused, result, changed);
  EXPECT_FALSE(result.has_value());
  chest.ScriptMethod(&map, &entry, 0, 0, 141, name, two, unused, result, changed);
  EXPECT_EQ(result->GetInt(), 0);
  EXPECT_EQ(kept.Count(), 0);
  // Links the entry to the pile. The same object and map now work on it, so the earlier calls
  // failed only for want of this id.
  entry.pileId = 4;
  chest.ScriptMethod(&map, &entry, 0, 0, 139, name, two, unused, result, changed);
  EXPECT_EQ(kept.CountType(&key), 2);
  SScriptValue one(1);
  chest.ScriptMethod(&map, &entry, 0, 0, 140, name, one, unused, result, changed);
  chest.ScriptMethod(&map, &entry, 0, 0, 141, name, one, unused, result, changed);
  EXPECT_EQ(result->GetInt(), 1);
  SScriptValue unknown = SScriptValue::FromText("bres_nothing");
  chest.ScriptMethod(&map, &entry, 0, 0, 138, unknown, two, unused, result, changed);
  EXPECT_EQ(kept.Count(), 1);
  chest.ScriptMethod(&map, nullptr, 0, 0, 141, name, one, unused, result, changed);
  // The last count read was 1, so this 0 must have been written by the call without an entry.
  EXPECT_EQ(result->GetInt(), 0) << "no entry";
}

// ---- Targets and placement words.

TEST(MapObjectTarget, SplitsAtTheFirstHash) {
  struct Row {
    const char* text;
    const char* target;
    const char* question;
  };
  const Row rows[] = {{"#q", "", ""}, {"t#q", "t", "q"}, {"t", "t", ""}, {"t#a#b", "t", "a#b"}, {"", "", ""}};
  for (const Row& row : rows) {
    // Both strings start filled, so the rows that expect an empty part prove that it is
    // overwritten and not merely left alone.
    std::string target = "old", question = "old";
    SMapObject::SplitTarget(row.text, target, question);
    EXPECT_EQ(target, row.target) << row.text;
    EXPECT_EQ(question, row.question) << row.text;
  }
}

// The cell is 32 units wide and each side turns the point once more: side 1 gives (32 - y, x),
// side 2 (32 - x, 32 - y) and side 3 (y, 32 - x). For (5, 7) side 1 is thus (25, 5).
TEST(MapObjectPlacement, RotatesByQuarterTurns) {
  const int expected[4][2] = {{5, 7}, {25, 5}, {27, 25}, {7, 27}};
  for (int side = 0; side < 4; ++side) {
    int x = 5, y = 7;
    SMapObject::RotateCellPoint(side, x, y);
    EXPECT_EQ(x, expected[side][0]) << side;
    EXPECT_EQ(y, expected[side][1]) << side;
  }
}

// A placement word packs three numbers: x from bit 0, y from bit 5 and a third from bit 10, which
// is the height v when the picture hangs on a side. The point is worked out first, from the
// picture's size, and turned to its side afterwards. Divisions drop the rest.
TEST_F(MapObjectTable, PlacementWordsFollowThePictureSize) {
  SMapObject& object = AddObject(40, "lamp", {});
  const uint16_t wide = AddPicture("wide", 336, 100);
  const uint16_t small = AddPicture("small", 120, 120);  // t = 120 * 32 / 240 - 1 = 15
  const uint16_t tall = AddPicture("tall", 120, 240);
  // The word 0x421 is 1 in each of the three fields. The picture is too wide to be shifted within
  // the cell, so the point (10, 10) has no effect.
  EXPECT_EQ(object.PlaceInCell(0, wide, false, 10, 10), 0x421);
  // x = (32 - 15) * 16 / 32 + 7 = 15; y the same; side 0 keeps the point.
  EXPECT_EQ(object.PlaceInCell(0, small, false, 16, 16), 15 | 15 << 5 | 1 << 10);
  // keep y: y stays 3, then side 1 turns (15, 3) into (29, 15).
  EXPECT_EQ(object.PlaceInCell(1, small, true, 16, 3), 29 | 15 << 5 | 1 << 10);
  // On a side: a wide picture is centred (u 16); v of a picture under 240 high is scaled.
  EXPECT_EQ(object.PlaceOnSide(0, wide, 3, 8), 16 | 1 << 5 | ((32 - 100 * 32 / 240) * 8 / 32 + 1) << 10);
  // On side 2 the second field is 31, where side 0 had 1: the picture lies against the opposite
  // edge. At a height of 240 there is no room to shift it, so v stays 8.
  EXPECT_EQ(object.PlaceOnSide(2, tall, 16, 8), 16 | 31 << 5 | 8 << 10) << "u 16 and full height stay";
  // Side 3 puts u into the second field, reversed: 32 - 9 = 23. The height 120 scales to 16, so v
  // is (32 - 16) * 1 / 32 + 1 = 1.
  EXPECT_EQ(object.PlaceOnSide(3, small, 4, 1), 1 | (32 - 9) << 5 | 1 << 10);  // u = 17 * 4 / 32 + 7 = 9
}

}  // namespace

namespace {

// Two separate marks are tested. MarkTypeSounds clears lazy on sounds that an object names, and
// MarkSounds on a single object sets needed on its own. The click sound belongs to no object, so
// it stays lazy and unneeded.
TEST_F(MapObjectTable, TheBankLoadsTheObjectsSoundsWithTheMap) {
  for (const char* name : {"bsnd_dooropen", "bsnd_doorclose", "bsnd_click"}) {
    auto sound = std::make_unique<SSound>();
    sound->name.SetName(name);
    game->sounds.entries.Add(std::move(sound));
  }
  game->sounds.SetGame(game.get());
  SMapObject& door = AddObject(20, "door", {"a", "b", "c"});
  door.sound1 = "bsnd_dooropen";
  door.sound3 = "bsnd_doorclose";
  // This name is not in the bank; both marking calls have to pass over it without failing.
  door.sound2 = "bsnd_missing";
  game->sounds.MarkTypeSounds();
  EXPECT_EQ(game->sounds.Find("bsnd_dooropen")->lazy, 0);
  EXPECT_EQ(game->sounds.Find("bsnd_doorclose")->lazy, 0);
  EXPECT_EQ(game->sounds.Find("bsnd_click")->lazy, 1);
  door.MarkSounds();
  EXPECT_EQ(game->sounds.Find("bsnd_dooropen")->needed, 1);
  EXPECT_EQ(game->sounds.Find("bsnd_click")->needed, 0);
  game->sounds.entries.DeleteNamedItems();
}

}  // namespace
