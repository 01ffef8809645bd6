/*
 * Checks the inventory state around its pages: which tab opens, how keys, commands and clicks
 * switch or close it, what its save block holds, and the item rules behind filtering, wearing and
 * double clicks. The first group works on a live state from the fixture, where Page() is the tab
 * remembered by the exploration state; Open reads it, while tab changes and LoadState write it.
 * The rules at the end are static functions tested with tables of plain numbers, so they need no
 * game. Modes 0 to 3 are the tabs for items, character, quests and spells; higher ones up to 9 are
 * dialogs over a page.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/SArchive.h"
#include "Game/SSoundManager.h"
#include "States/InventoryFixture.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "common/PlayDriver.h"
#include "hss/hssChannel.h"
#include "hss/hssSpeaker.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using InventoryStateTest = InventoryFixture;

// The own view opens the tab the player asked for; a container always shows the items page. Every
// entry forgets the item filter and the points spent in the last visit.
TEST_F(InventoryStateTest, EnteringPicksTheTabAndForgetsTheVisit) {
  // Tab 3 is the spells page. The fields below are filled with leftovers first, so that a reset
  // missing from Open would show.
  Page() = 3;
  state->itemFilter = 5;
  state->attributePointsSpent = 2;
  state->skillSpending.count = 1;
  state->skillSpending.points[0] = 4;
  state->Open(true, nullptr, nullptr, nullptr);
  EXPECT_EQ(state->mode, SStateInventory::kModeSpells);
  EXPECT_FALSE(state->containerView);
  EXPECT_EQ(state->itemFilter, 0);
  EXPECT_EQ(state->attributePointsSpent, 0);
  EXPECT_EQ(state->skillSpending.count + state->skillSpending.points[0], 0);

  // Page() still asks for the spells tab here, so the items mode shows that the container view
  // overrides it.
  state->Open(false, nullptr, nullptr, nullptr);
  EXPECT_EQ(state->mode, SStateInventory::kModeItems);
  EXPECT_TRUE(state->containerView);

  // A page outside the tabs keeps the mode shown last.
  state->mode = SStateInventory::kModeQuests;
  Page() = 7;
  state->Open(true, nullptr, nullptr, nullptr);
  EXPECT_EQ(state->mode, SStateInventory::kModeQuests);
}

// The key of the shown tab closes; another tab key switches and tells the exploration state;
// a right click closes unless a dialog is open.
TEST_F(InventoryStateTest, TabKeysCommandsAndTheRightButton) {
  state->Open(true, nullptr, nullptr, nullptr);
  state->mode = SStateInventory::kModeQuests;
  state->itemFilter = 4;
  // One key with two meanings: from the quests page it switches to the items, clears the filter
  // and returns 0. Pressed again, with the items now shown, it asks to go back.
  EXPECT_EQ(state->OnKeyDown(SStateInventory::kKeyItemsTab), 0);
  EXPECT_EQ(state->mode, SStateInventory::kModeItems);
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(state->itemFilter, 0);
  EXPECT_EQ(state->OnKeyDown(SStateInventory::kKeyItemsTab), SGameContext::kStateBack);

  EXPECT_EQ(state->OnCommand(SStateInventory::kCommandItemsTab + 1), 0);
  EXPECT_EQ(state->mode, SStateInventory::kModeCharacter);
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(state->HighlightedTab(), 1);
  EXPECT_EQ(state->OnCommand(SStateInventory::kCommandClose), SGameContext::kStateBack);

  state->OnCommand(SStateInventory::kCommandName);
  ASSERT_NE(state->modalChild, nullptr);
  // The name entry is a mode of its own and matches none of the tabs, so no tab is lit until it
  // closes.
  EXPECT_EQ(state->HighlightedTab(), -1);
  EXPECT_NE(state->OnRightDown(10, 10), SGameContext::kStateBack);
  state->OnKeyDown(kKeyCancel);
  EXPECT_EQ(state->modalChild, nullptr);
  EXPECT_EQ(state->OnRightDown(10, 10), SGameContext::kStateBack);
}

// A tab's command goes on to the page it shows: the character sheet answers every command with its
// click, beside the tab's own; the quests page takes no command it does not know.
TEST_F(InventoryStateTest, ATabsCommandReachesItsPage) {
  state->Open(true, nullptr, nullptr, nullptr);
  hssSpeaker& speaker = *game->soundManager->GetSpeaker();
  // Counts the channels still sounding, then stops them, so that the next count starts from
  // silence and covers one command alone.
  auto playing = [&] {
    int count = 0;
    for (int i = 0; i < speaker.GetChannelCount(); ++i) count += speaker.GetChannel(i)->IsActive() ? 1 : 0;
    game->soundManager->StopSoundEffects();
    return count;
  };
  // Opening the state may have started sounds of its own; they must not be counted with the first
  // command.
  game->soundManager->StopSoundEffects();
  EXPECT_EQ(state->OnCommand(SStateInventory::kCommandItemsTab + 1), 0);
  EXPECT_EQ(state->mode, SStateInventory::kModeCharacter);
  EXPECT_EQ(playing(), 2) << "the tab's click and the sheet's";
  EXPECT_EQ(state->OnCommand(SStateInventory::kCommandItemsTab + 2), 0);
  EXPECT_EQ(state->mode, SStateInventory::kModeQuests);
  EXPECT_EQ(playing(), 1) << "the tab's click alone";
}

// The dialogs of the items page end only on their own closing id.
TEST_F(InventoryStateTest, DialogModesWaitForTheirClosingId) {
  // Modes 6 to 9 are dialogs that lead back to the items mode, 0. Mode 6 closes on 25 and ignores
  // 26, mode 8 does the opposite; an id meant for another dialog leaves the mode as it was and
  // still returns 0.
  state->Open(true, nullptr, nullptr, nullptr);
  struct Case {
    int32_t mode;
    int32_t command;
    int32_t after;
  };
  for (Case c :
       {Case{6, 25, 0}, Case{6, 26, 6}, Case{7, 26, 0}, Case{8, 26, 0}, Case{8, 25, 8}, Case{9, 32, 0}}) {
    state->mode = c.mode;
    EXPECT_EQ(state->OnCommand(c.command), 0);
    EXPECT_EQ(state->mode, c.after) << c.mode << " " << c.command;
  }
}

TEST_F(InventoryStateTest, ImpossibleModesAndPagesAreFatal) {
  // The first number past the last mode, 9.
  state->mode = 10;
  EXPECT_FATAL_AT(state->OnCommand(1), "States/SStateInventory", 170);
  state->mode = 1;
  // The layout meets a sub-page that does not exist before the refresh would.
  state->characterSubPage = 3;
  EXPECT_FATAL_AT(state->RefreshPage(), "States/SStateInventory", 608);
  // A broken field is made valid again before the next one is tried. Otherwise the earlier error
  // would fire first, at a different line than the one expected.
  state->characterSubPage = 0;
  state->mode = 10;
  EXPECT_FATAL_AT(state->RefreshPage(), "States/SStateInventory", 618);
  state->mode = 1;
  game->screenLayoutCode = 31;
  EXPECT_FATAL_AT(state->RefreshPage(), "States/SStateInventory", 413);
}

TEST(InventoryLoadTest, ClosingWarnsOnlyAboveTheCapacity) {
  struct Case {
    int32_t weight;
    int32_t capacity;
    const char* message;
  };
  // Both limits belong to the milder side: 1000 of 1000 gives no message, and 1500, one and a half
  // times the capacity, is still the heavy one. With a capacity of 0 an empty pack stays silent,
  // as 0 is not above 0.
  for (Case c : {Case{1000, 1000, nullptr}, Case{1001, 1000, SStateInventory::kHeavyMessage},
                 Case{1500, 1000, SStateInventory::kHeavyMessage},
                 Case{1501, 1000, SStateInventory::kOverloadMessage}, Case{0, 0, nullptr}}) {
    const char* message = SStateInventory::LoadMessage(c.weight, c.capacity);
    // A string cannot be built from a null pointer, so null is given a text of its own; comparing
    // strings also checks the words and not the addresses.
    EXPECT_EQ(std::string(message != nullptr ? message : "(none)"),
              std::string(c.message != nullptr ? c.message : "(none)"))
        << c.weight << "/" << c.capacity;
  }
}

// ---- The save block

std::vector<uint8_t> Written(SStateInventory& state, int pad) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  // Puts filler in front of the block to shift where it starts. The filler is not zero, so it
  // cannot be mistaken for the block's own padding.
  for (int i = 0; i < pad; ++i) {
    uint8_t b = 0xEE;
    archive.SerializeByte(b);
  }
  state.SaveState(archive);
  // The bytes are copied out because the archive and its buffer end with this function.
  return std::vector<uint8_t>(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
}

// The tag, zero bytes up to the next multiple of 4, then eight values; the flag as 0 or 1, and a
// loaded tab opens next time.
TEST_F(InventoryStateTest, SaveBlockRoundTripsAtEveryAlignment) {
  for (int pad = 0; pad < 4; ++pad) {
    SCOPED_TRACE(pad);
    SStateInventory source;
    source.mode = 3;
    source.previousMode = 1;
    source.characterSubPage = 4;
    source.equipmentHidden = true;
    source.itemFilter = 2;
    source.effectFilter = 1;
    source.questFilter = 3;
    source.spellPage = 8;
    std::vector<uint8_t> bytes = Written(source, pad);
    const size_t start = size_t(pad) + 1;
    // Rounds the position after the tag up to a multiple of 4. With pad 1 the tag is at 1, start
    // is 2 and the values begin at 4 after two zero bytes; with pad 3 start is already 4 and there
    // is no padding.
    const size_t values = (start + 3) / 4 * 4;
    ASSERT_EQ(bytes.size(), values + 32);
    EXPECT_EQ(bytes[size_t(pad)], 'X');
    for (size_t i = start; i < values; ++i) EXPECT_EQ(bytes[i], 0);
    int32_t read[8];
    std::memcpy(read, &bytes[values], sizeof read);
    // This order is the save format: mode, previous mode, character sub-page, hidden flag, item,
    // effect and quest filters, spell page. Moving a field would make existing saves load into the
    // wrong places.
    EXPECT_EQ(std::vector<int32_t>(read, read + 8), (std::vector<int32_t>{3, 1, 4, 1, 2, 1, 3, 8}));

    PdbRecord record;
    record.size = uint32_t(bytes.size());
    record.data = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(record.data.get(), bytes.data(), bytes.size());
    SArchive reader(nullptr);
    reader.AttachRecord(record);
    // The reader has to pass the same filler as the writer. It brings the reader to the tag and
    // keeps the padding after it the same length.
    for (int i = 0; i < pad; ++i) {
      uint8_t b = 0;
      reader.SerializeByte(b);
    }
    // Cleared in each round, so that the 3 found afterwards can only come from LoadState.
    Page() = 0;
    state->LoadState(reader);
    EXPECT_EQ(state->mode, 3);
    EXPECT_EQ(Page(), 3);
    EXPECT_TRUE(state->equipmentHidden);
    EXPECT_EQ(state->spellPage, 8);
  }
}

TEST_F(InventoryStateTest, TheStateLineShowsTheKeptPages) {
  // StateLine receives nothing but the game, so the values are set on the state the game itself
  // holds.
  SStateInventory& kept = *game->stateInventory;
  kept.mode = 3;
  kept.characterSubPage = 4;
  kept.spellPage = 6;
  kept.questFilter = 2;
  // Attributes count from 1: index 1 gets 21 and index 5 gets 25, and the line lists these five
  // without slot 0.
  for (int a = 1; a <= 5; ++a) game->player.attributes[a] = uint16_t(20 + a);
  game->player.attributePoints = 5;
  const std::string line = OrvaneTools::PlayDriver::StateLine(*game);
  // The piece is matched with its separators, which fixes the order and spacing of these three
  // entries and leaves the rest of the line free to change.
  EXPECT_NE(line.find(", \"inventory\": {\"mode\": 3, \"subPage\": 4, \"spellPage\": 6, \"questFilter\": 2}, "
                      "\"attributes\": [21, 22, 23, 24, 25], \"attributePoints\": 5, "),
            std::string::npos)
      << line;
}

TEST(InventorySaveCheckTest, RefusesWhatNoPageCanShow) {
  struct Case {
    SInventoryHost::SaveBlock block;
    bool valid;
  };
  // Starts from a default block, which the first case shows to be valid, and changes one field. A
  // refusal is then due to that field alone.
  auto with = [](auto change) {
    SInventoryHost::SaveBlock block;
    change(block);
    return block;
  };
  using Block = SInventoryHost::SaveBlock;
  // The two modes have different limits: 5 is accepted as the current mode, since a dialog may be
  // open, but refused as the previous one. Sub-page 9 passes although 3 does not, so this field is
  // not a plain range.
  const std::vector<Case> cases = {
      {Block{}, true},
      {with([](Block& b) { b.mode = 3; }), true},
      // A dialog of a page, open when the game ended.
      {with([](Block& b) { b.mode = 5; }), true},
      {with([](Block& b) { b.mode = 9; }), true},
      {with([](Block& b) { b.mode = 10; }), false},
      {with([](Block& b) { b.mode = -1; }), false},
      {with([](Block& b) { b.previousMode = 5; }), false},
      {with([](Block& b) { b.characterSubPage = 3; }), false},
      {with([](Block& b) { b.characterSubPage = -1; }), false},
      {with([](Block& b) { b.characterSubPage = 9; }), true},  // becomes the main page
      {with([](Block& b) { b.effectFilter = 3; }), false},
      // Only what the pages write: nine item filters, four quest filters, spell pages 1 to 8.
      {with([](Block& b) { b.itemFilter = 8; }), true},
      {with([](Block& b) { b.itemFilter = 9; }), false},
      {with([](Block& b) { b.itemFilter = 255; }), false},
      {with([](Block& b) { b.itemFilter = -1; }), false},
      {with([](Block& b) { b.questFilter = 3; }), true},
      {with([](Block& b) { b.questFilter = 9; }), false},
      {with([](Block& b) { b.spellPage = 8; }), true},
      {with([](Block& b) { b.spellPage = 0; }), false},
      {with([](Block& b) { b.spellPage = 9; }), false},
      {with([](Block& b) { b.equipmentHidden = 1; }), true},
      {with([](Block& b) { b.equipmentHidden = 2; }), false},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(SInventoryHost::IsValidBlock(cases[i].block), cases[i].valid) << "case " << i;
}

// ---- Items page rules

TEST(InventoryItemsRulesTest, FilterCategoriesOfEveryKind) {
  // The index is the kind. Kinds 2 and 3 share category 2, kinds 6 and 7 share category 5, and
  // from 10 on, as for negative numbers, everything falls into 8.
  const int32_t expected[] = {0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8};
  for (int32_t kind = 0; kind <= 16; ++kind)
    EXPECT_EQ(SStateInventory::FilterCategory(kind), expected[kind]) << kind;
  EXPECT_EQ(SStateInventory::FilterCategory(200), 8);
  EXPECT_EQ(SStateInventory::FilterCategory(-1), 8);
}

TEST(InventoryItemsRulesTest, GoldAndWeightLine) {
  // Weights are in hundredths and shown with one decimal that is cut, not rounded: 12345 gives
  // 123.4 and 99 gives 0.9. The last argument selects the long wording for 19 and the short one
  // for 30.
  EXPECT_EQ(SStateInventory::FormatGoldLine(1250, 12345, 40000, 19), "Or 1250\t    Paquetage 123.4/400.0");
  EXPECT_EQ(SStateInventory::FormatGoldLine(7, 99, 1005, 30), "7\t P: 0.9/10.0");
}

TEST(InventoryItemsRulesTest, DoubleClickWindowAndConditionTest) {
  struct Click {
    int32_t index, last;
    uint32_t now, then;
    bool twice;
  };
  // The second click must hit the same valid index 1 to 400 ticks after the first; a gap of 0 does
  // not count. The last case crosses the wrap of the clock: 5 minus 0xFFFFFFF0 is 21 in unsigned
  // arithmetic, so it is still a double click.
  for (Click c : {Click{2, 2, 1000, 999, true}, Click{2, 2, 1400, 1000, true}, Click{2, 2, 1401, 1000, false},
                  Click{2, 2, 1000, 1000, false}, Click{2, 3, 1100, 1000, false},
                  Click{-1, -1, 1100, 1000, false}, Click{0, 0, 5, 0xFFFFFFF0u, true}}) {
    EXPECT_EQ(SStateInventory::IsDoubleClick(c.index, c.last, c.now, c.then), c.twice) << c.now - c.then;
  }
  // A tenth of the maximum is the least that can be worn: 10 of 100 passes, 199 of 2000 falls
  // short of 200. An item with 0 of 0 passes, so the maximum must not be used as a divisor.
  EXPECT_FALSE(SStateInventory::IsWearableCondition(9, 100));
  EXPECT_TRUE(SStateInventory::IsWearableCondition(10, 100));
  EXPECT_FALSE(SStateInventory::IsWearableCondition(199, 2000));
  EXPECT_TRUE(SStateInventory::IsWearableCondition(0, 0));
}

// Where a worn item goes: kind and sub-kind of the item and of the main hand (0 empty), the left
// hand and the two ring places taken.
TEST(InventoryItemsRulesTest, WearPlaces) {
  // For a ring, hand is the ring place instead. When ask is set both places are taken and the
  // player has to choose, so hand stays 0.
  struct Case {
    const char* what;
    int32_t kind, sub, mainKind, mainSub;
    bool left, ring1, ring2;
    int32_t hand;
    bool emptyMain, emptyLeft, ask;
  };
  // A weapon goes to the left hand only beside one of its own sub-kind, which is why the axe
  // replaces the sword without asking. A bow or crossbow empties the left hand even when it is
  // free, and a shield beside a crossbow takes the left hand and empties the main one.
  const Case cases[] = {
      {"sword, empty hands", 1, 1, 0, 0, false, false, false, 0, false, false, false},
      {"sword beside a bow", 1, 1, 1, 10, false, false, false, 0, false, false, false},
      {"sword beside a sword", 1, 1, 1, 1, false, false, false, 1, false, false, false},
      {"sword, both hands taken", 1, 1, 1, 1, true, false, false, 0, false, false, true},
      {"bow empties the left hand", 1, 9, 1, 1, true, false, false, 0, false, true, false},
      {"crossbow", 1, 12, 0, 0, false, false, false, 0, false, true, false},
      {"axe of another sub-kind", 1, 3, 1, 1, true, false, false, 0, false, false, false},
      {"shield beside a crossbow", 2, 1, 1, 12, false, false, false, 1, true, false, false},
      {"shield beside a sword", 3, 1, 1, 1, false, false, false, 1, false, false, false},
      {"first ring", 4, 2, 0, 0, false, false, false, 0, false, false, false},
      {"second ring", 4, 2, 0, 0, false, true, false, 1, false, false, false},
      {"third ring asks", 4, 2, 0, 0, false, true, true, 0, false, false, true},
      {"amulet", 4, 1, 0, 0, false, true, true, 0, false, false, false},
      {"helmet", 2, 4, 1, 12, true, false, false, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SStateInventory::WearPlan plan =
        SStateInventory::PlanWear(c.kind, c.sub, c.mainKind, c.mainSub, c.left, c.ring1, c.ring2);
    EXPECT_EQ(plan.hand, c.hand) << c.what;
    EXPECT_EQ(plan.emptyMain, c.emptyMain) << c.what;
    EXPECT_EQ(plan.emptyLeft, c.emptyLeft) << c.what;
    EXPECT_EQ(plan.ask, c.ask) << c.what;
  }
}

TEST(InventoryItemsRulesTest, ThreatAndConditionExceptions) {
  struct Case {
    int32_t kind, sub;
    bool underThreat, skipsCondition;
  };
  // The kind alone decides neither answer: 2/1 may be worn under threat and 2/4 may not, 1/8 skips
  // the condition test and 1/9 does not. The two are also independent, as the ring 4/2 skips the
  // test but has to wait until the threat is over.
  for (Case c : {Case{1, 1, true, false}, Case{1, 11, true, true}, Case{1, 13, true, true},
                 Case{1, 8, true, true}, Case{1, 9, true, false}, Case{2, 1, true, false},
                 Case{3, 1, true, false}, Case{2, 4, false, false}, Case{4, 2, false, true}}) {
    EXPECT_EQ(SStateInventory::MayWearUnderThreat(c.kind, c.sub), c.underThreat) << c.kind << "/" << c.sub;
    EXPECT_EQ(SStateInventory::SkipsConditionTest(c.kind, c.sub), c.skipsCondition) << c.kind << "/" << c.sub;
  }
}

}  // namespace
}  // namespace OrvaneTest
