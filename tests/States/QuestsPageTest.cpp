/*
 * Checks the quest page of the inventory screen, from the static function that builds its rows to
 * its layout, filters, remembered row and saved sort setting. Quest records come from AddQuests
 * and the player's progress from Journal; the two are matched by name, so a journal key may have
 * no record. The page tests work on a screen attached to a filled game and call Show first, which
 * selects the quest mode and builds the list. The remembered row is kept apart from the list's own
 * selection and outlives a rebuild.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialogs/DialogFixture.h"
#include "Game/SPlayerJournalEntry.h"
#include "Objects/SQuests.h"
#include "States/SStateInventory.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// Test data for one quest record; the literals passed in live for the whole run, however the
// record keeps them.
struct Quest {
  const char* name;
  const char* title;
  const char* description;
};

// Appends to the table, which takes ownership of each record, and neither clears it nor looks for
// names already there.
void AddQuests(SQuests& table, std::initializer_list<Quest> quests) {
  for (const Quest& q : quests) {
    auto quest = std::make_unique<SQuest>();
    quest->name.SetName(q.name);
    quest->title = q.title;
    quest->description = q.description;
    table.records.Add(std::move(quest));
  }
}

// Replaces the whole journal, unlike AddQuests. The order given here is the order of the rows when
// sorting is off.
void Journal(std::vector<std::unique_ptr<SPlayerJournalEntry>>& journal,
             std::initializer_list<std::pair<const char*, uint8_t>> entries) {
  journal.clear();
  for (const auto& [key, state] : entries) {
    auto entry = std::make_unique<SPlayerJournalEntry>();
    entry->key.SetName(key);
    entry->state = state;
    journal.push_back(std::move(entry));
  }
}

// Joins the rows as title:icon with commas, so one string checks order, title and icon together;
// no rows give an empty string.
std::string Titles(const std::vector<SStateInventory::QuestRow>& rows) {
  std::string out;
  for (const auto& row : rows) out += (out.empty() ? "" : ",") + row.title + ":" + std::to_string(row.icon);
  return out;
}

// Bit 0 (solved) is tested before bit 1 (failed); each filter keeps its state; the sort goes byte by
// byte (upper case first) and keeps equal titles in their order; a quest the table lacks shows its id.
TEST(QuestRows, FilterSortAndMissingRecords) {
  SQuests quests;
  AddQuests(quests, {{"q_b", "beta", ""}, {"q_a", "Zeta", ""}, {"q_c", "alpha", ""}, {"q_d", "beta", ""}});
  std::vector<std::unique_ptr<SPlayerJournalEntry>> journal;
  // The states cover both bits: 0 gives icon 2, 1 gives icon 0 and 2 gives icon 1, while 3 has
  // both bits set and still gives icon 0. The two quests titled beta differ in state, so their
  // icons show whether sorting kept their order.
  Journal(journal, {{"q_b", 0}, {"q_a", 3}, {"q_c", 2}, {"q_d", 1}, {"gone", 0}});
  struct Case {
    int32_t filter;
    bool sorted;
    const char* rows;
  };
  for (Case c : {Case{0, false, "beta:2,Zeta:0,alpha:1,beta:0,gone:2"}, Case{1, false, "beta:2,gone:2"},
                 Case{2, false, "Zeta:0,beta:0"}, Case{3, false, "alpha:1"},
                 Case{0, true, "Zeta:0,alpha:1,beta:2,beta:0,gone:2"}, Case{4, false, ""}})
    EXPECT_EQ(Titles(SStateInventory::QuestRows(journal, quests, c.filter, c.sorted)), c.rows)
        << c.filter << " " << c.sorted;
}

class QuestsPageTest : public DialogFixture {
 protected:
  void Bmp(const char* id, int32_t width, int32_t height) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(width, height), 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
  void SetUp() override {
    DialogFixture::SetUp();
    WriteInventoryBackdrops();
    game->screenLayoutCode = 23;
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    AddQuests(game->quests, {{"q1", "One", "first"},
                             {"q2", "Two", "second"},
                             {"q3", "Three", "third"},
                             {"q4", "Four", "fourth"}});
    Journal(game->player.quests, {{"q1", 0}, {"q2", 0}, {"q3", 1}, {"q4", 0}});
    state->Attach(game.get());
  }
  // Destroys the screen before the base class tears down, as the screen is attached to the
  // fixture's game; state dangles from here on.
  void TearDown() override {
    owned.reset();
    DialogFixture::TearDown();
  }
  void Show() {
    state->mode = SStateInventory::kModeQuests;
    state->RefreshPage();
  }
  // Must stay declared before state, since members are initialised in order of declaration and
  // state takes its pointer from this one.
  std::unique_ptr<SStateInventory> owned = std::make_unique<SStateInventory>();
  SStateInventory* state = owned.get();
};

// The worked example of the tall-screen layout at its own text height.
TEST_F(QuestsPageTest, LayoutOfCode23) {
  Show();
  const int32_t T = game->font->GetTextHeight();
  EXPECT_EQ(state->questFilterCaption.x, 170);
  EXPECT_EQ(state->questFilterCaption.y, 60);
  EXPECT_EQ(state->questListTitle.y, 60 + T + 20);
  // Title at 80 + T plus one text height and a gap of 10 gives 90 + 2T. With the height of 920 -
  // 2T checked below, the frame ends at 1010 whatever the font, 70 above the screen's bottom.
  const int32_t frameY = 60 + T + 20 + T + 10;
  EXPECT_EQ(state->questListFrame.y, frameY);
  EXPECT_EQ(state->questListFrame.width, 650);
  EXPECT_EQ(state->questListFrame.height, 1080 - (60 + T + 20) - T - 80);
  EXPECT_EQ(state->questList.x, 190);
  EXPECT_EQ(state->questListDown.x, 820);
  EXPECT_EQ(state->questListDown.y, 1080 - 70 - 52);
  EXPECT_EQ(state->questListUp.y, 1080 - 70 - 52 - 64);
  EXPECT_EQ(state->questDescriptionFrame.x, 900);
  EXPECT_EQ(state->questDescription.x, 916);
  EXPECT_EQ(state->questDescriptionDown.x, 1770);
  // A code this page has no layout for must end in the fatal error, not in a guessed layout.
  game->screenLayoutCode = 31;
  EXPECT_FATAL_AT(state->LayoutQuestsPage(), "States/SStateInventoryQuests", 50);
}

TEST_F(QuestsPageTest, FilterRowMemoryAndSortToggle) {
  Show();
  ASSERT_EQ(state->questList.rows.size(), 4u);
  EXPECT_EQ(state->questList.selection, 0);
  EXPECT_TRUE((state->questFilterChoices[0].state & SCtrl::kHighlighted) != 0);

  // The fourth row is remembered; after the list shrinks to two rows the last is chosen.
  state->questList.selection = 3;
  // Command 335 copies the list's selection into questListRow, from where the next Show restores
  // it.
  state->OnCommand(335);
  EXPECT_EQ(state->questListRow, 3);
  Show();
  EXPECT_EQ(state->questList.selection, 3);
  game->player.quests.pop_back();
  game->player.quests.pop_back();
  Show();
  // Row 3 is still remembered but only rows 0 and 1 are left, so the selection is cut back to 1.
  EXPECT_EQ(state->questList.selection, 1);

  // A filter selects its first row and is highlighted.
  state->OnCommand(346);
  EXPECT_EQ(state->questFilter, 2);
  // The pops took q4 and q3 out of the journal, and q3 was the only solved quest, so filter 2 has
  // no rows and the selection becomes -1.
  ASSERT_EQ(state->questList.rows.size(), 0u);
  EXPECT_EQ(state->questList.selection, -1);
  EXPECT_TRUE((state->questFilterChoices[2].state & SCtrl::kHighlighted) != 0);
  EXPECT_FALSE((state->questFilterChoices[0].state & SCtrl::kHighlighted) != 0);
  EXPECT_FALSE(state->questListUp.IsVisible() || state->questListDown.IsVisible());
  // Commands 344 and 346 choose filters 0 and 2, so 348 would be filter 4. QuestRows answers that
  // with no rows, but the page treats it as fatal.
  EXPECT_FATAL_AT(state->SetQuestFilter(348), "States/SStateInventoryQuests", 757);

  // The sort box writes config.ini at once and starts again at row 0.
  state->OnCommand(344);
  state->questList.selection = 1;
  state->OnCommand(335);
  state->OnCommand(870);
  EXPECT_TRUE(game->preferences.questsAreSorted);
  EXPECT_EQ(state->questList.selection, 0);
  EXPECT_EQ(state->questList.rows[0].text, "One");
  // Sorting moved the visible selection to row 0 but left the remembered row at the 1 stored by
  // command 335.
  EXPECT_EQ(state->questListRow, 1);
  std::string path;
  ASSERT_TRUE(Preferences::GetConfigPath(path));
  // A second Preferences object loaded from disk proves the setting reached the file, not just the
  // game's copy in memory.
  Preferences saved;
  saved.Load();
  EXPECT_TRUE(saved.questsAreSorted);
}

}  // namespace
}  // namespace OrvaneTest
