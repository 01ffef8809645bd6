/*
 * Runs the dialog that stores the party's place in a mark slot or travels back to one, with a
 * recorder standing in for the exploration state. The slots live in game->player.marks; Open picks
 * the mode, 1 to mark and 0 to recall, and fills the list from them. A command then either changes
 * the selected slot, leaves a teleport or message request in host, or refunds the cast, and the
 * owner is told that the dialog closes. The later tests set the world list, the spell table and
 * the mana flag, because recall and cancel depend on them.
 */
#include "Dialogs/SDialogMarkRecall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/SFont.h"
#include "Dialogs/DialogFixture.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMarkSlot.h"
#include "Game/SWorldList.h"
#include "Objects/SSpell.h"
#include "support/ExplorationRecorder.h"

namespace OrvaneTest {
namespace {

class SDialogMarkRecallTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Own(dialog);
    dialog.exploration = &host;
    world.id[0] = 'w';
    world.title = "Far Marches";
    map.name = "cellar";
    map.title = "The Cellar";
    // A mark takes its world and map from the host, so these two are the place that the marking
    // test expects to find in its slot.
    host.world = &world;
    host.map = &map;
  }

  void TearDown() override {
    // The dialog must go before the base fixture tears down the game it works on. The member named
    // dialog is a reference into owned and dangles from here on.
    owned.reset();
    DialogFixture::TearDown();
  }

  // An empty worldId makes an unset slot. The returned reference stays valid while further slots
  // are added, as each slot has its own allocation, but clearing the marks ends it.
  SMarkSlot& AddSlot(const char* worldId, const char* worldName, const char* mapTitle) {
    auto slot = std::make_unique<SMarkSlot>();
    slot->worldId = worldId;
    slot->worldName = worldName;
    slot->mapName = "m";
    slot->mapTitle = mapTitle;
    game->player.marks.push_back(std::move(slot));
    return *game->player.marks.back();
  }

  void Open(uint8_t mode) {
    // The mode is set first, so that the layout and the list are built for it.
    dialog.mode = mode;
    dialog.Layout();
    dialog.FillList(false);
    dialog.UpdatePageButtons();
  }

  ExplorationRecorder host;
  SDungeonWorld world;
  SDungeonMap map;
  std::unique_ptr<SDialogMarkRecall> owned = std::make_unique<SDialogMarkRecall>();
  SDialogMarkRecall& dialog = *owned;
};

TEST_F(SDialogMarkRecallTest, RowsShowTheFourFormsOfASlot) {
  // The shipped worlds' titles are the loaded packages' own.
  for (const auto& [id, title] : {std::pair{"base", "Green Hollow"}, std::pair{"isle", "The Ember Isle"}}) {
    SDungeonWorld* shipped = game->worldList.AddWorld(std::make_unique<SDungeonWorld>());
    // Four characters are copied without a terminating zero, so the id field is compared as a
    // fixed block here and not as a C string.
    std::memcpy(shipped->id, id, 4);
    shipped->title = title;
  }
  AddSlot("", "-", "");
  AddSlot("base", "Green Hollow", "Market Square");
  AddSlot("isle", "The Ember Isle", "Harbour");
  AddSlot("wrld", "Far Marches", "Old Mine");
  // The name differs from the loaded title in case and the id is another one, so the row must keep
  // the world name instead of dropping it as row 2 does.
  AddSlot("wrld", "green hollow", "Case Counts");
  AddSlot("wrld", "The Vale of Orvane", "Elsewhere");
  Open(0);
  const std::vector<std::string> expected = {"1. -",
                                             "2. Market Square",
                                             "3. Isle, Harbour",
                                             "4. Far Marches, Old Mine",
                                             "5. green hollow, Case Counts",
                                             "6. The Vale of Orvane, Elsewhere"};
  ASSERT_EQ(dialog.list.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(dialog.list.rows[i].text, expected[i]) << i;
  EXPECT_EQ(dialog.list.selection, 0);
}

TEST_F(SDialogMarkRecallTest, TheWideScreensPlaceTheListOverTheButtons) {
  AddSlot("", "-", "");
  // The title's height depends on the font, and without one it is taken as 0. The list starts
  // lower and shrinks by the same amount, so its bottom stays at 60 + 604 = 664.
  const int32_t t = dialog.font != nullptr ? dialog.font->GetTextHeight() : 0;
  auto box = [](const SCtrl& c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) + "x" +
           std::to_string(c.height);
  };
  struct Case {
    int32_t code, screenW;
  };
  for (const Case& c : {Case{19, 1920}, Case{20, 1728}}) {
    SCOPED_TRACE(c.code);
    game->screenLayoutCode = c.code;
    game->logicalWidth = c.screenW;
    game->logicalHeight = 1080;
    Open(1);
    // The panel is centred: 410 from the left on a screen of 1920, 314 on one of 1728, and 140
    // from the top on both.
    const int32_t X = (c.screenW - 1100) / 2, Y = (1080 - 800) / 2;
    auto at = [&](int32_t dx, int32_t dy, int32_t w, int32_t h) {
      return std::to_string(X + dx) + "," + std::to_string(Y + dy) + " " + std::to_string(w) + "x" +
             std::to_string(h);
    };
    EXPECT_EQ(box(dialog.panel), at(0, 0, 1100, 800));
    EXPECT_EQ(box(dialog.title), at(40, 40, 1020, t));
    EXPECT_EQ(box(dialog.list), at(40, 60 + t, 958, 604 - t));
    // The lower arrow ends at 612 + 52 = 664, level with the bottom of the list, and at 1008 + 52
    // = 1060, which leaves the same margin of 40 as on the left.
    EXPECT_EQ(box(dialog.pageDownButton), at(1008, 612, 52, 52));
    EXPECT_EQ(box(dialog.pageUpButton), at(1008, 550, 52, 52));
    EXPECT_EQ(box(dialog.okButton), at(449, 684, 96, 76));
    EXPECT_EQ(box(dialog.cancelButton), at(555, 684, 96, 76));
  }
}

TEST_F(SDialogMarkRecallTest, MarkStoresThePlaceWithItsQuarterFacingAndQueuesTheConfirmation) {
  AddSlot("", "-", "");
  AddSlot("", "-", "");
  // The slot keeps quarter turns, so 270 degrees must be stored as 3. The same slot is overwritten
  // in each round, which also shows that a used slot can be marked again.
  for (int32_t degrees : {0, 90, 180, 270}) {
    SCOPED_TRACE(degrees);
    host.facing = degrees;
    host.cellX = 3;
    host.cellY = 7;
    Open(1);
    // Opening selects the first row, so the second has to be chosen again in each round.
    dialog.list.SetSelection(1);
    owner.received.clear();
    dialog.OnCommand(SDialogMarkRecall::kCommandOk);
    const SMarkSlot& slot = *game->player.marks[1];
    EXPECT_EQ(slot.mapName, "cellar");
    EXPECT_EQ(slot.facing, degrees / 90);
    EXPECT_EQ(dialog.list.rows[1].text, "2. Far Marches, The Cellar") << "the row shows the new mark at once";
    EXPECT_EQ(dialog.list.selection, 1);
    EXPECT_EQ(host.TakeKinds(), std::vector<std::string>{"message"});
    ASSERT_EQ(owner.received.size(), 1u);
    // The first three characters are compared, which leaves out the suffix that a cancel adds.
    EXPECT_EQ(owner.received[0].substr(0, 3), "232");
  }
  EXPECT_EQ(game->player.marks[0]->worldId, "") << "the other slot stays unset";
}

TEST_F(SDialogMarkRecallTest, RecallOnAnUnsetSlotDoesNothingAndOnAnUnknownWorldRefuses) {
  AddSlot("", "-", "");
  AddSlot("gone", "Lost Lands", "Nowhere");
  Open(0);
  // The first slot is unset and selected by default: no request may reach the host, not even a
  // message.
  dialog.OnCommand(SDialogMarkRecall::kCommandOk);
  EXPECT_TRUE(host.requests.empty());
  EXPECT_EQ(owner.received.size(), 1u) << "the dialog closes all the same";
  Open(0);
  // No world with the id of this slot is in the list, so the recall has to be refused with a
  // message.
  dialog.list.SetSelection(1);
  dialog.OnCommand(SDialogMarkRecall::kCommandOk);
  EXPECT_EQ(host.TakeKinds(), std::vector<std::string>{"message"});
}

// A mark is a cell of the map window, where a surface tile lies at the draw distance from the corner: a
// mark that no cell of its map answers is refused as one of a missing map is, and nobody moves.
TEST_F(SDialogMarkRecallTest, RecallRefusesAMarkThatNoCellOfItsMapAnswers) {
  SDungeonWorld* marked = game->worldList.AddWorld(std::make_unique<SDungeonWorld>());
  std::memcpy(marked->id, "wrld", 4);
  for (const bool surface : {false, true}) {
    auto level = std::make_unique<SDungeonMap>(nullptr, marked);
    level->name = surface ? "field" : "hall";
    if (surface) {
      // A surface tile starts at the view radius and not at 0, so the same coordinates can be
      // valid in one map and outside the other.
      level->flags = SDungeonMap::kFlagSurfaceTile;
      level->width = level->height = SDungeonMap::kSurfaceSize;
    }
    marked->maps.push_back(std::move(level));
  }
  game->viewRadius = 7;
  struct Case {
    const char* map;
    int32_t x, y;
    bool reached;
  };
  // With a radius of 7 the hall answers cells 0 to 34 and the field 7 to 27. The refused cells lie
  // just outside or well past one edge: 35 in the hall, 6 and 28 in the field.
  const Case cases[] = {{"hall", 0, 0, true},    {"hall", 34, 34, true},   {"hall", 35, 3, false},
                        {"hall", 3, 41, false},  {"field", 7, 7, true},    {"field", 27, 27, true},
                        {"field", 6, 10, false}, {"field", 10, 28, false}, {"field", 41, 41, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    // This frees the slot of the previous round, so slot has to be taken anew from AddSlot.
    game->player.marks.clear();
    SMarkSlot& slot = AddSlot("wrld", "Far Marches", "Somewhere");
    slot.mapName = c.map;
    slot.x = c.x;
    slot.y = c.y;
    slot.facing = 2;
    Open(0);
    dialog.OnCommand(SDialogMarkRecall::kCommandOk);
    if (c.reached) {
      ASSERT_EQ(host.requests.size(), 1u);
      EXPECT_EQ(host.requests[0].kind, "teleport");
      EXPECT_EQ(host.requests[0].target, c.map);
      // The recorder writes the target as "x,y facing", with the facing still in quarter turns.
      EXPECT_EQ(host.requests[0].text, std::to_string(c.x) + "," + std::to_string(c.y) + " 2");
      // Requests pile up in the host, and a leftover would break the count of 1 in the next round.
      host.requests.clear();
    } else {
      EXPECT_EQ(host.TakeKinds(), std::vector<std::string>{"message"});
    }
  }
}

TEST_F(SDialogMarkRecallTest, CancelGivesNothingBackWithoutASpellPointCast) {
  AddSlot("", "-", "");
  Open(1);
  game->player.mana = 3;
  game->player.practice[5] = 2;
  // Flag clear, or set with the spell missing from the table: nothing changes.
  for (uint8_t flag : {0, 1}) {
    // With the flag set but no spell in the table there is no cost to look up, and the cancel must
    // cope with that.
    game->lastCastPaidWithMana = flag;
    owner.received.clear();
    EXPECT_EQ(dialog.OnCommand(SDialogMarkRecall::kCommandClose), owner.answer);
    EXPECT_EQ(game->player.mana, 3);
    EXPECT_EQ(game->player.practice[5], 2);
    EXPECT_EQ(owner.received, std::vector<std::string>{"232 second"});
  }
}

TEST_F(SDialogMarkRecallTest, CancelRefundsTheCastPaidWithManaAndTakesOnePracticeBack) {
  // Each mode looks up its own spell. Both get the same base mana and school, so a single cost
  // serves for all the cases.
  for (const char* name : {"base_spellmark", "base_spellrecall"}) {
    auto spell = std::make_unique<SSpell>();
    spell->name.SetName(name);
    spell->baseMana = 4;
    spell->school = 2;
    game->spells.records.Add(std::move(spell));
  }
  AddSlot("", "-", "");
  // School 2 now trains skill 5, which is how the refund finds the practice counter to lower.
  game->spells.categorySkills[2] = 5;
  const int32_t maxMana = game->player.GetMaxMana();
  const int32_t cost = game->spells.Find("base_spellmark")->GetManaCost(*game);
  ASSERT_GT(cost, 0);
  // If the maximum were below the cost, a cap on the mana could hide part of the refund.
  ASSERT_GE(maxMana, cost);
  const int32_t skill = 5;
  const struct {
    uint8_t mode;
    uint8_t paid;
    uint16_t practice;
    int32_t manaBack;
    uint16_t practiceAfter;
  } cases[] = {{1, 1, 3, cost, 2}, {0, 1, 3, cost, 2}, {1, 1, 0, cost, 0}, {1, 0, 3, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " paid " + std::to_string(c.paid) + " practice " +
                 std::to_string(c.practice));
    Open(c.mode);
    game->lastCastPaidWithMana = c.paid;
    game->player.mana = 0;
    game->player.practice[skill] = c.practice;
    // Key 10 takes the same path as the cancel button.
    dialog.OnKeyDown(10);
    EXPECT_EQ(game->player.mana, c.manaBack);
    EXPECT_EQ(game->player.practice[skill], c.practiceAfter);
    EXPECT_TRUE(host.requests.empty()) << "a cancel marks and recalls nothing";
  }
}

}  // namespace
}  // namespace OrvaneTest
