/*
 * Drives the workshop screen through Enter, Update, OnCommand and OnKeyDown against a fake Steam
 * client, then reads back row texts, visibility, positions and the calls the client recorded. The
 * item list is static on the screen's class and so outlives any screen object: Items fills it, and
 * TearDown empties it. A test that needs the client's object calls MakeStats, which also sets the
 * shared instance pointer; a test that skips it sees the screen without Steam. Client and items
 * are set up before Enter, since the checks right after it read what Enter put in the rows.
 */
#include "Steam/StateWorkshopWorlds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/SFont.h"
#include "Game/GameFixture.h"
#include "Steam/StatsAndAchievements.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"
#include "support/FontResources.h"
#include "support/TestControlPictures.h"

namespace OrvaneTest {
namespace {

using W = StateWorkshopWorlds;
using Client = Platform::SteamClient;
using Strings = std::vector<std::string>;

// Two steps are needed because # does not expand its argument. The outer macro expands the app id
// first; with one macro the string would hold the macro's name.
#define ORVANE_TEST_TEXT(x) #x
#define ORVANE_TEST_NUMBER(x) ORVANE_TEST_TEXT(x)
const std::string kAppId = ORVANE_TEST_NUMBER(ORVANE_STEAM_APP_ID);

// The workshop screen on the recording display with the game's font, small pictures under the ids it
// loads, and the fake client.
class WorkshopTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    fonts.AddPictures({"controls/inventory/background16x9", "controls/inventory/background16x10",
                       "controls/general/stonebutton", "controls/general/stonebuttonp",
                       "controls/inventory/moreup", "controls/inventory/moreupp",
                       "controls/inventory/moredown", "controls/inventory/moredownp", "controls/inventory/ok",
                       "controls/inventory/okp"});
    fonts.Mount();
    game->font = new SFont;
    game->font->Init(game.get());
    pictures.Install(*game);
    game->stone2Border = pictures.border;
    state.Attach(game.get());
  }

  void TearDown() override {
    // From here the state reference dangles, so nothing below may use it.
    owned.reset();  // its controls before the game they point to
    stats.reset();
    // The pointer is raw and static. Left set, it would point to the destroyed object in the next
    // test.
    StatsAndAchievements::instance = nullptr;
    W::workshopItems.clear();
    // SetUp made the font with new, so it is freed by hand here, while the game that points to it
    // still exists.
    delete game->font;
    game->font = nullptr;
    GameFixture::TearDown();
  }

  // The client's object, made as the entry makes it, with its answers delivered.
  void MakeStats() {
    stats = std::make_unique<StatsAndAchievements>();
    // Only borrowed: stats keeps the ownership.
    StatsAndAchievements::instance = stats.get();
    steam.RunCallbacks();
  }

  // n items with ids 1001, 1002, ... and titles "World 1", "World 2", ..., all installed.
  void Items(int n) {
    // Clearing first lets one test call this repeatedly with different counts.
    W::workshopItems.clear();
    for (int i = 0; i < n; ++i) {
      W::WorkshopItem item;
      item.publishedFileId = 1001 + uint64_t(i);
      item.title = "World " + std::to_string(i + 1);
      W::workshopItems.push_back(item);
      steam.itemStates[item.publishedFileId] = Client::kItemInstalled;
    }
  }

  // The titles of the rows shown, in order.
  Strings ShownRows() const {
    Strings rows;
    for (int i = 0; i < W::kRows; ++i) {
      const bool shown = state.rowNames[i].IsVisible();
      // A row's four controls must agree, hidden rows included. EXPECT is used because ASSERT
      // returns without a value and would not compile in a function that returns one.
      EXPECT_EQ(state.rowFrames[i].IsVisible(), shown);
      EXPECT_EQ(state.rowStates[i].IsVisible(), shown);
      EXPECT_EQ(state.rowButtons[i].IsVisible(), shown);
      if (shown) rows.push_back(state.rowNames[i].text);
    }
    return rows;
  }

  FontResources fonts;
  TestControlPictures pictures;
  FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
  std::unique_ptr<W> owned = std::make_unique<W>();
  // Bound to *owned, so owned has to be declared before it.
  W& state = *owned;
};

TEST_F(WorkshopTest, WithoutSteamOnlyTheButtonsShow) {
  state.Enter(0, 0, 0, 0);
  EXPECT_EQ(state.Update(), 0);
  EXPECT_EQ(ShownRows(), Strings{});
  EXPECT_FALSE(state.headingLabel.IsVisible());
  EXPECT_FALSE(state.pageUpButton.IsVisible());
  EXPECT_FALSE(state.pageDownButton.IsVisible());
  EXPECT_TRUE(state.storeButton.IsVisible());
  EXPECT_TRUE(state.okButton.IsVisible());
  // No item state is asked; the client's pages still go to the desktop.
  EXPECT_EQ(state.OnCommand(W::kCommandWorkshop), 0);
  EXPECT_EQ(state.OnCommand(W::kCommandStore), 0);
  // The whole log is compared, so a stray item state call would fail here too.
  EXPECT_EQ(steam.calls,
            (Strings{"open steam://url/SteamWorkshopPage/" + kAppId, "open steam://itemstore/" + kAppId}));
  EXPECT_EQ(state.OnCommand(W::kCommandOk), SGame::kStateBack);
}

TEST_F(WorkshopTest, PagesOfTenRows) {
  MakeStats();
  const struct {
    int items;
    std::vector<int32_t> commands;
    std::vector<int32_t> firstRows;
    std::vector<size_t> shownRows;
  } cases[] = {
      {12, {W::kCommandPageDown, W::kCommandPageUp}, {10, 0}, {2, 10}},
      {15, {W::kCommandPageDown, W::kCommandPageUp}, {10, 0}, {5, 10}},
      {25, {W::kCommandPageDown, W::kCommandPageDown, W::kCommandPageUp}, {10, 20, 10}, {10, 5, 10}},
  };
  for (const auto& c : cases) {
    Items(c.items);
    // With 12 items the second page starts at row 10 and shows just two rows; it is not pulled
    // back to row 2 to fill the page.
    state.Enter(0, 0, 0, 0);
    EXPECT_EQ(state.firstRow, 0);
    EXPECT_EQ(ShownRows().size(), 10u);
    EXPECT_EQ(ShownRows().front(), "World 1");
    EXPECT_TRUE(state.headingLabel.IsVisible());
    EXPECT_FALSE(state.pageUpButton.IsVisible());
    EXPECT_TRUE(state.pageDownButton.IsVisible());
    for (size_t step = 0; step < c.commands.size(); ++step) {
      EXPECT_EQ(state.OnCommand(c.commands[step]), 0);
      const int32_t first = c.firstRows[step];
      const std::string where = std::to_string(c.items) + " items, step " + std::to_string(step);
      EXPECT_EQ(state.firstRow, first) << where;
      const Strings rows = ShownRows();
      // ASSERT, because front() on an empty list is undefined.
      ASSERT_EQ(rows.size(), c.shownRows[step]) << where;
      EXPECT_EQ(rows.front(), "World " + std::to_string(first + 1)) << where;
      EXPECT_EQ(state.pageUpButton.IsVisible(), first >= 1) << where;
      // Page down shows while items remain past this page. With 25 items, 10 < 15 shows it and 20
      // < 15 hides it.
      EXPECT_EQ(state.pageDownButton.IsVisible(), first < c.items - 10) << where;
    }
  }
  // The page keys: up and page up, down and page down.
  Items(25);
  // The last case ended at row 10, so the keys start from row 0 only because Enter resets
  // firstRow.
  state.Enter(0, 0, 0, 0);
  EXPECT_EQ(state.OnKeyDown(17), 0);
  EXPECT_EQ(state.firstRow, 10);
  EXPECT_EQ(state.OnKeyDown(2), 0);
  EXPECT_EQ(state.firstRow, 20);
  EXPECT_EQ(state.OnKeyDown(1), 0);
  EXPECT_EQ(state.firstRow, 10);
  EXPECT_EQ(state.OnKeyDown(16), 0);
  EXPECT_EQ(state.firstRow, 0);
  EXPECT_EQ(state.OnKeyDown(16), 0) << "hidden on the first page";
  EXPECT_EQ(state.firstRow, 0);
  EXPECT_EQ(state.OnKeyDown(7), SGame::kStateBack);
  EXPECT_EQ(state.OnKeyDown(10), SGame::kStateBack);
}

// The titles arrive once the query is answered and are copied once; an item without an answer keeps
// its "?".
TEST_F(WorkshopTest, TitlesAreMergedOnce) {
  // The answers are in the reverse order of the items, so a merge by position instead of id would
  // swap the titles.
  steam.details = {FakeSteamClient::Item(1002, "Sunken Vale"), FakeSteamClient::Item(1001, "Ashen Keep")};
  MakeStats();
  Items(3);
  for (auto& item : W::workshopItems) item.title = "?";
  const uint64_t ids[] = {1001, 1002, 1003};
  stats->QueryWorkshopItems(ids, 3);
  state.Enter(0, 0, 0, 0);
  EXPECT_EQ(ShownRows(), (Strings{"?", "?", "?"}));

  steam.RunCallbacks();
  state.Update();
  EXPECT_EQ(ShownRows(), (Strings{"Ashen Keep", "Sunken Vale", "?"}));
  EXPECT_FALSE(stats->workshopQueryDone);
  EXPECT_TRUE(stats->workshopResultsMerged);

  // The done flag is raised again with a changed answer, so only the merged flag can hold off a
  // second copy.
  stats->workshopResults[0].title = "Changed";
  stats->workshopQueryDone = true;
  state.Update();
  EXPECT_EQ(W::workshopItems[1].title, "Sunken Vale");
}

// An item seen downloading needs a restart once installed; the states are asked every frame until all
// items are installed.
TEST_F(WorkshopTest, ItemStatesAreAskedUntilEveryItemIsInstalled) {
  MakeStats();
  Items(3);
  steam.itemStates[1001] = Client::kItemDownloading;
  steam.itemStates[1002] = Client::kItemNeedsUpdate;
  // No bits set reads as unknown.
  steam.itemStates[1003] = 0;
  state.Enter(0, 0, 0, 0);
  EXPECT_EQ(state.rowStates[0].text, "Downloading");
  EXPECT_EQ(state.rowStates[0].topColour, 0xFFC8C8C8u);
  EXPECT_EQ(state.rowStates[1].text, "Update needed");
  EXPECT_EQ(state.rowStates[2].text, "Unknown");
  EXPECT_EQ(W::workshopItems[2].state, W::kItemUnknown);

  steam.itemStates[1001] = Client::kItemInstalled;
  state.Update();
  EXPECT_EQ(W::workshopItems[0].state, W::kItemRestartNeeded);
  EXPECT_EQ(state.rowStates[0].text, "Restart needed");
  EXPECT_EQ(state.rowStates[0].topColour, 0xFF0000FFu);
  EXPECT_EQ(state.rowStates[0].bottomColour, 0xFF161616u);

  // Items that were never seen changing are simply installed; once all are, nothing is asked.
  W::workshopItems[0].needsRestart = false;
  W::workshopItems[1].needsRestart = false;
  // With both bits set, installed wins over the needed update.
  steam.itemStates[1002] = Client::kItemInstalled | Client::kItemNeedsUpdate;
  steam.itemStates[1003] = Client::kItemInstalled;
  steam.calls.clear();
  state.Update();
  EXPECT_EQ(steam.CountCalls("GetItemState"), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(state.rowStates[i].text, "Installed") << i;
  state.Update();
  state.Update();
  // One pass asked three times, once per item; the two updates after it add nothing.
  EXPECT_EQ(steam.CountCalls("GetItemState"), 3);
}

TEST_F(WorkshopTest, RowButtonsOpenTheirItemsPages) {
  MakeStats();
  Items(12);
  // The largest 64-bit id must be printed unsigned; as a signed number it would come out as -1.
  W::workshopItems[11].publishedFileId = 18446744073709551615ull;
  state.Enter(0, 0, 0, 0);
  EXPECT_TRUE(state.rowButtons[0].hotkeys.empty());
  EXPECT_EQ(state.rowButtons[3].command, 938);
  steam.calls.clear();
  // A row's command is 935 plus its row on the page, and the item is firstRow plus that row. Row 3
  // opens id 1004; on the second page row 1 is item 10 + 1 = 11, and row 5 would be item 15 of 12,
  // so it opens nothing.
  EXPECT_EQ(state.OnCommand(935 + 3), 0);
  state.OnCommand(W::kCommandPageDown);
  EXPECT_EQ(state.OnCommand(935 + 1), 0);
  EXPECT_EQ(state.OnCommand(935 + 5), 0) << "a row without an item";
  EXPECT_EQ(state.OnCommand(12345), 0);
  EXPECT_EQ(steam.CallsStartingWith("open"),
            (Strings{"open steam://url/CommunityFilePage/1004",
                     "open steam://url/CommunityFilePage/18446744073709551615"}));
}

// The two layouts: the list centred with the page buttons at its right edge and OK at the bottom.
TEST_F(WorkshopTest, LayoutsAt16x9And16x10) {
  const int32_t th = game->font->GetTextHeight();
  const struct {
    // The rows and page buttons are centred as one block 1650 wide: (1920 - 1650) / 2 = 135 and
    // (1728 - 1650) / 2 = 39. The page buttons start 1598 into it, 20 past the rows, and OK is
    // centred alone: (1920 - 96) / 2 = 912.
    int32_t code, width, listX, pageX, okX;
  } cases[] = {{19, 1920, 135, 1733, 912}, {20, 1728, 39, 1637, 816}};
  for (const auto& c : cases) {
    game->screenLayoutCode = c.code;
    game->logicalWidth = c.width;
    state.Enter(0, 0, 0, 0);
    EXPECT_EQ(state.listX, c.listX);
    // The text's share is capped at 52, so a row is at most 68 high; a text height of 40 gives 56.
    EXPECT_EQ(state.rowHeight, std::min(th, 52) + 16);
    EXPECT_EQ(state.width, c.width);
    const SCtrl& up = state.pageUpButton;
    const SCtrl& down = state.pageDownButton;
    EXPECT_EQ((std::vector<int32_t>{up.x, up.y, down.x, down.y}),
              (std::vector<int32_t>{c.pageX, 180, c.pageX, 892}));
    EXPECT_EQ((std::vector<int32_t>{state.okButton.x, state.okButton.y, state.okButton.width,
                                    state.okButton.height}),
              (std::vector<int32_t>{c.okX, 978, 96, 76}));
    const SCtrl& frame = state.rowFrames[2];
    EXPECT_EQ((std::vector<int32_t>{frame.x, frame.y, frame.width, frame.height}),
              (std::vector<int32_t>{c.listX, 180 + 2 * (state.rowHeight + 10), 1578, state.rowHeight}));
    const SCtrl& button = state.rowButtons[2];
    EXPECT_EQ((std::vector<int32_t>{button.x, button.y, button.width, button.height}),
              (std::vector<int32_t>{c.listX + 1338, frame.y + (state.rowHeight - 52) / 2, 232, 52}));
    // The state text ends at 908 + 430 = 1338, exactly where the row's button begins.
    EXPECT_EQ(state.rowStates[2].x, c.listX + 908);
    EXPECT_EQ(state.rowStates[2].width, 430);
    EXPECT_EQ(state.storeButton.x, c.listX + state.titleLabel.width + 20);
    // 252 is a button's width of 232 plus a gap of 20.
    EXPECT_EQ(state.workshopButton.x, state.storeButton.x + 252);
    // The editor button ends where the rows do.
    EXPECT_EQ(state.editorButton.x + 232, c.listX + 1578);
    EXPECT_EQ(state.headingLabel.y, 180 - th - 10);
  }
  // A code other than the two above has no layout, and Enter stops with a fatal error instead of
  // falling back to one of them.
  game->screenLayoutCode = 21;
  EXPECT_FATAL_AT(state.Enter(0, 0, 0, 0), "Steam/StateWorkshopWorlds", 52);
}

}  // namespace
}  // namespace OrvaneTest
