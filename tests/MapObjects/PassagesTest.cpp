// Passages: teleports, stairs, hatches, kinds 7, 8, 9 and 40; their moves, frames and sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MapObjects/MapObjectsGame.h"
#include "MapObjects/SMapObjectTeleport.h"
#include "support/FatalHook.h"

namespace {

// Exercises objects that carry the player elsewhere, both by firing events and by filling view
// records. An entry holds the destination text, the flags and a state; Fire hands it to the
// object's OnEvent, and the resulting travel, move, question or message lands in the host's
// request list. The view tests add their objects first and then call Resolve, because the expected
// pictures are read from the resolved indexes. In these cases entry flags 0x01 mean on, 0x03 off
// and 0x00 hidden.
class Passages : public OrvaneTest::MapObjectsGame {
 protected:
  SMapEntry& Entry(const char* target, uint8_t flags = 0x01, uint16_t state = 0) {
    // Each entry has its own allocation, so references handed out earlier stay valid when the
    // vector grows; the teleport view test holds three at once.
    entries.push_back(std::make_unique<SMapEntry>());
    SMapEntry& entry = *entries.back();
    entry.flags = flags;
    entry.state = state;
    if (target != nullptr) {
      entry.names = std::make_unique<SMapEntryNames>();
      entry.names->npcKey = target;
    }
    return entry;
  }

  int Fire(SMapObject& object, int event, SMapEntry* entry) {
    bool changed = false;
    return object.OnEvent(event, nullptr, entry, nullptr, 0, 0, changed);
  }

  std::vector<std::unique_ptr<SMapEntry>> entries;
};

TEST(TeleportFrames, GoBackAndForth) {
  // Positions count from 1. Three frames run 1, 2, 3, 2, 1 and start over, a period of five, so
  // counters 4 and 5 both give 1.
  const int expected[] = {1, 2, 3, 2, 1, 1, 2, 3, 2, 1};
  for (uint32_t c = 0; c < 10; ++c) EXPECT_EQ(SMapObjectTeleport::FramePosition(c, 3), expected[c]) << c;
  EXPECT_EQ(SMapObjectTeleport::FramePosition(7, 1), 1);
  EXPECT_EQ(SMapObjectTeleport::FramePosition(7, 0), 0);
}

// One event and the request it should cause. The key text may carry a question after '#':
// "bres_dest#Go?" splits into target "bres_dest" and question "Go?", and the host is then asked a
// question instead of being told to move.
struct MoveCase {
  const char* what;
  int kind;
  uint16_t objectFlags;
  int event;
  const char* target;
  uint8_t entryFlags;
  uint16_t state;
  const char* request;  // "" for none
  const char* expectedTarget;
  const char* question;
  // Stairs give 7 for state 0 and 6 for state 1, while kinds 7, 8, 9 and 40 pass the entry's state
  // through, so state 5 gives mode 5. A hatch gives 4 when on; when off it gives 2 for a direct
  // move and 3 for a question.
  int mode;
  // 1 in the question rows fired by event 1, 0 in those fired by event 32.
  int flag;
};

TEST_F(Passages, MovesByKindAndState) {
  const MoveCase cases[] = {
      {"teleport travels", 25, 0, 1, "bres_dest", 0x01, 0, "travel", "bres_dest", "", 1, 0},
      {"teleport asks", 25, 0, 1, "bres_dest#Go?", 0x01, 0, "question", "bres_dest", "Go?", 1, 1},
      {"off teleport", 25, 0, 1, "bres_dest", 0x03, 0, "", "", "", 0, 0},
      {"teleport ignores use", 25, 0, 32, "bres_dest", 0x01, 0, "", "", "", 0, 0},
      {"stairs up", 33, 0, 32, "bres_up", 0x01, 0, "move", "bres_up", "", 7, 0},
      {"stairs down ask", 33, 0, 32, "bres_down#Descend?", 0x01, 1, "question", "bres_down", "Descend?", 6,
       0},
      {"empty target", 33, 0, 32, "#Descend?", 0x01, 1, "", "", "", 0, 0},
      {"no key text", 33, 0, 32, nullptr, 0x01, 0, "", "", "", 0, 0},
      {"hatch on", 15, 0x4000, 1, "bres_below", 0x01, 0, "move", "bres_below", "", 4, 0},
      {"hatch off", 15, 0x4000, 1, "bres_below", 0x03, 0, "move", "bres_below", "", 2, 0},
      {"hatch off asks", 15, 0x4000, 1, "bres_below#Jump?", 0x03, 0, "question", "bres_below", "Jump?", 3, 1},
      {"hatch on asks", 15, 0x4000, 1, "bres_below#Climb?", 0x01, 0, "question", "bres_below", "Climb?", 4,
       1},
      {"hatch without passage", 15, 0, 1, "bres_below", 0x01, 0, "", "", "", 0, 0},
      {"ladder", 7, 0x4000, 32, "bres_loft", 0x01, 5, "move", "bres_loft", "", 5, 0},
      {"kind 8 asks", 8, 0x4000, 32, "bres_loft#Up?", 0x01, 4, "question", "bres_loft", "Up?", 4, 0},
      {"kind 7 without passage", 7, 0, 32, "bres_loft", 0x01, 5, "", "", "", 0, 0},
      {"kind 40 passage", 40, 0x4000, 32, "bres_well", 0x01, 3, "move", "bres_well", "", 3, 0},
      {"kind 9 passage", 9, 0x4000, 32, "bres_hole", 0x01, 2, "move", "bres_hole", "", 2, 0},
      {"kind 9 message", 9, 0, 32, "Welcome, %PCName%!", 0x01, 0, "message", "", "", 0, 0},
  };
  int n = 0;
  for (const MoveCase& move : cases) {
    SCOPED_TRACE(move.what);
    host.requests.clear();
    std::vector<const char*> pictures(static_cast<size_t>(SMapObjects::MinimumImageNames(move.kind)),
                                      nullptr);
    SMapObject& object = AddObject(move.kind, ("passage" + std::to_string(n++)).c_str(), pictures);
    object.flags = static_cast<uint16_t>(object.flags | move.objectFlags);
    // Clears the bit outright, so that a row without a passage holds whatever flags CreateObject
    // gave the object.
    if (move.objectFlags == 0) object.flags &= static_cast<uint16_t>(~SMapObject::kFlagPassage);
    SMapEntry& entry = Entry(move.target, move.entryFlags, move.state);
    // The result is 0 whether or not a request was made, so it cannot tell a refused move from an
    // accepted one.
    EXPECT_EQ(Fire(object, move.event, &entry), 0);
    if (*move.request == 0) {
      EXPECT_TRUE(host.requests.empty());
      continue;
    }
    ASSERT_EQ(host.requests.size(), 1u);
    const auto& request = host.requests[0];
    EXPECT_EQ(request.kind, move.request);
    EXPECT_EQ(request.target, move.expectedTarget);
    if (request.kind == "message") {
      EXPECT_EQ(request.text, move.target) << "the world's text is the message, never a format";
      continue;
    }
    EXPECT_EQ(request.text, move.question);
    EXPECT_EQ(request.mode, move.mode);
    EXPECT_EQ(request.flag, move.flag);
  }
}

TEST_F(Passages, TeleportViewAndSound) {
  SMapObject& teleport = AddObject(25, "bres_teleport", {"tp0", "tp1", "tp2", "tp3"});
  teleport.sound1 = "bsnd_teleport";
  SMapObject& glow = AddObject(4, "bres_glow", {"gl0", "gl1"});
  Resolve();
  SMapCell cell;
  cell.section4Object = game->mapObjects.IndexOf(&glow);
  SMapEntry& on = Entry("t", 0x01);
  game->animationCounters[2] = 2;
  ViewObject view = EmptyView();
  uint16_t light = 256;
  EXPECT_EQ(teleport.FillSectionView(&on, &cell, view, light), 37);
  EXPECT_EQ(view.kind, ViewKindStanding);
  // FramePosition(2, 3) is 3. Picture 0 is the off picture, so the position, counted from 1,
  // indexes the list directly.
  EXPECT_EQ(view.image[0], teleport.imageIndexes[3]) << "counter 2 shows the third frame";
  EXPECT_EQ(view.image[1], glow.imageIndexes[0]) << "the glow's frame 2 mod 2";
  EXPECT_GE(light, 512 + 16);
  EXPECT_STREQ(teleport.GetAmbientSound(&on, &cell), "bsnd_teleport");

  SMapEntry& off = Entry("t", 0x03);
  // View and light start afresh because an off teleport must leave the glow's slot and the light
  // alone, which values from the on case would hide.
  view = EmptyView();
  light = 256;
  teleport.FillSectionView(&off, &cell, view, light);
  EXPECT_EQ(view.image[0], teleport.imageIndexes[0]);
  EXPECT_EQ(view.image[1], 0);
  EXPECT_EQ(light, 256);
  EXPECT_EQ(teleport.GetAmbientSound(&off, &cell), nullptr);

  SMapEntry& hidden = Entry("t", 0x00);
  view = EmptyView();
  EXPECT_EQ(teleport.FillSectionView(&hidden, &cell, view, light), 0);
  EXPECT_EQ(view.kind, 0);

  SMapCell bare;
  view = EmptyView();
  // A teleport that is on needs the cell's section 4 object; a cell where it was never set is a
  // fatal error, not an empty slot.
  EXPECT_FATAL_AT(teleport.FillSectionView(&on, &bare, view, light), "MapObjects/SMapObjectTeleport", 61);
}

TEST_F(Passages, StairsAndFootbridgeViews) {
  SMapObject& stairs = AddObject(33, "bres_stair01", {"bres_stair01", "up", "down"});
  SMapObject& bridge = AddObject(24, "bres_bridge", {"bres_bridge"});
  Resolve();
  // State 1 selects picture 2, the view down, for slot 1; the frame is picture 0 and goes to slot
  // 3.
  SMapEntry& down = Entry("t", 0x01, 1);
  ViewObject view = EmptyView();
  uint16_t light = 256;
  EXPECT_EQ(stairs.FillSectionView(&down, nullptr, view, light), 33);
  EXPECT_EQ(view.kind, ViewKindDoor);
  EXPECT_EQ(view.image[1], stairs.imageIndexes[2]);
  EXPECT_EQ(view.x[1], 43);
  EXPECT_EQ(view.y[1], 37);
  EXPECT_EQ(view.image[3], stairs.imageIndexes[0]);
  host.sideOpening = true;
  EXPECT_EQ(stairs.FillSectionView(&down, nullptr, view, light), 34);
  EXPECT_TRUE(stairs.IsBlocking(nullptr));

  SMapCellLayer layer;
  layer.section3Object = game->mapObjects.IndexOf(&bridge);
  view = EmptyView();
  bridge.FillLayerView(nullptr, &layer, view, light);
  EXPECT_EQ(view.kind, ViewKindBridge);
  EXPECT_EQ(view.image[0], bridge.imageIndexes[0]);
  EXPECT_EQ(view.variant[0], 0);
  // A footbridge is drawn through a cell layer; both of its section views stop with a fatal error.
  EXPECT_FATAL_AT(bridge.FillSectionView(nullptr, nullptr, view, light), "MapObjects/SMapObjectFootbridge",
                  14);
  EXPECT_FATAL_AT(bridge.FillSectionViewExtra(nullptr, nullptr, view, light),
                  "MapObjects/SMapObjectFootbridge", 24);
}

}  // namespace
