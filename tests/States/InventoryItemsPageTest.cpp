/*
 * Checks where the items page of the inventory puts its boxes for the layout codes 19 to 30, and
 * how the page moves items between a pile, the player's inventory and the equipment. The layout
 * tests call static functions with a code and a screen size, so they need no game. The page tests
 * fill the pile or the inventory, open the state, select a cell and send a command, then look at
 * the lists, the player and the text shown. Entries have to be in their list before Open, and time
 * passes only when a test moves the game clock by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/SDialogItemRead.h"
#include "Game/SMapEntry.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemList.h"
#include "Objects/SSpell.h"
#include "States/InventoryFixture.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using ItemBox = SStateInventory::Box;

// The box is compared as one string such as "166,88 1248x876", so a failure prints the whole box.
// The expected strings of the description test are written in this form, so a change here has to
// be made there too.
std::string Str(const ItemBox& b) {
  return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
         std::to_string(b.h);
}

// The anchors and family rules give each code its rectangles; the numbers are the ones a person
// can check against the screen.
TEST(InventoryItemsLayoutTest, PlacementsOfEveryCode) {
  struct Case {
    int32_t code, W, H;
    const char* what;
    // A pointer to member chooses which box of the placement a row checks, so one loop can serve
    // boxes with different names.
    ItemBox SStateInventory::ItemsPlacement::*member;
    ItemBox expected;
  };
  using P = SStateInventory::ItemsPlacement;
  // The grid sizes listed share a pattern that helps when checking a new row by hand: they are a
  // multiple of 124 plus 8, as in 1248 = 10 * 124 + 8, 876 = 7 * 124 + 8 and 256 = 2 * 124 + 8.
  const Case cases[] = {
      {19, 1920, 1080, "grid", &P::grid, {166, 88, 1248, 876}},
      {19, 1920, 1080, "pick up", &P::pickUp, {311, 976, 96, 76}},
      {19, 1920, 1080, "use", &P::use, {431, 976, 96, 76}},
      {19, 1920, 1080, "gold frame", &P::goldFrame, {700, 976, 714, 76}},
      {19, 1920, 1080, "gold label", &P::goldLabel, {708, 984, 698, 60}},
      {19, 1920, 1080, "doll", &P::doll, {1464, 26, 420, 528}},
      {19, 1920, 1080, "hide", &P::hide, {1840, 1015, 44, 44}},
      {19, 1920, 1080, "description up", &P::descriptionUp, {1464, 1015, 44, 44}},
      {19, 1920, 1080, "description down", &P::descriptionDown, {1516, 1015, 44, 44}},
      {19, 1920, 1080, "page up", &P::gridUp, {166, 974, 52, 52}},
      {19, 1920, 1080, "page down", &P::gridDown, {231, 974, 52, 52}},
      {20, 1728, 1080, "gold frame", &P::goldFrame, {540, 976, 719, 76}},
      {20, 1728, 1080, "grid", &P::grid, {135, 88, 1124, 876}},
      {23, 1920, 1080, "pick up", &P::pickUp, {310, 1001, 96, 76}},
      {23, 1920, 1080, "gold frame", &P::goldFrame, {165, 929, 1248, 66}},
      {21, 1080, 1440, "hide", &P::hide, {1025, 15, 44, 44}},
      {21, 1080, 1440, "description up", &P::descriptionUp, {1025, 457, 44, 44}},
      {21, 1080, 1440, "description down", &P::descriptionDown, {1025, 509, 44, 44}},
      {21, 1080, 1440, "grid", &P::grid, {10, 640, 1000, 504}},
      {24, 1080, 1920, "grid", &P::grid, {10, 640, 1000, 1000}},
      {26, 1080, 1728, "grid", &P::grid, {10, 640, 1000, 752}},
      {22, 1440, 1080, "grid", &P::grid, {125, 50, 876, 876}},
      {25, 1728, 1080, "doll", &P::doll, {1288, 15, 420, 528}},
      {27, 1080, 1920, "page up", &P::gridUp, {565, 1145, 76, 76}},
      {27, 1080, 1920, "page down", &P::gridDown, {656, 1145, 76, 76}},
      {27, 1080, 1920, "pick up", &P::pickUp, {20, 1145, 96, 76}},
      {27, 1080, 1920, "gold frame", &P::goldFrame, {0, 1073, 752, 66}},
      {27, 1080, 1920, "frame", &P::frame, {-5, -5, 1091, 538}},
      {27, 1080, 1920, "description down", &P::descriptionDown, {1036, 533, 44, 44}},
      {29, 1080, 1920, "grid", &P::grid, {0, 624, 752, 256}},
      {29, 1080, 1920, "description down", &P::descriptionDown, {376, 533, 44, 44}},
      {28, 1920, 1080, "doll", &P::doll, {1494, 5, 420, 528}},
      {30, 1920, 1080, "doll", &P::doll, {1494, 5, 420, 528}},
      {30, 1920, 1080, "grid", &P::grid, {150, 94, 504, 504}},
      {30, 1920, 1080, "page down", &P::gridDown, {558, 670, 76, 76}},
      {30, 1920, 1080, "container line", &P::containerTab, {150, 20, 77, 20}},
  };
  for (const Case& c : cases) {
    // The last argument, 77, comes back as the width of the container line in the code 30 row, so
    // that row changes if the argument does.
    const P p = SStateInventory::ComputeItemsPlacement(c.code, c.W, c.H, 20, 77);
    // Code and box name are added to the failure text because many rows share one code, and a
    // failed row does not stop the loop.
    EXPECT_EQ(Str(p.*c.member), Str(c.expected)) << c.code << " " << c.what;
  }
}

// Filter buttons: one row to the left of the grid's right edge on the wide and tall screens, two
// rows on the inverted ones, index 0 set apart.
TEST(InventoryItemsLayoutTest, FilterRows) {
  struct Case {
    int32_t code;
    // These four are enough to pin a row down: index 0 stands apart, 4 and 7 give the step between
    // buttons, and 8 gives the right end.
    ItemBox first, fifth, eighth, last;  // indexes 0, 4, 7, 8
  };
  // For code 19 the last button ends at 1370 + 44 = 1414, which is the grid's right edge, 166 +
  // 1248. From index 4 to 7 it is three steps of 44: 1194 + 132 = 1326. In the two-row layouts
  // index 8 stands right under index 4, 44 lower.
  const Case cases[] = {
      {19, {1008, 39, 44, 44}, {1194, 39, 44, 44}, {1326, 39, 44, 44}, {1370, 39, 44, 44}},
      {23, {1007, 4, 44, 44}, {1193, 4, 44, 44}, {1325, 4, 44, 44}, {1369, 4, 44, 44}},
      {27, {511, 622, 44, 44}, {708, 600, 44, 44}, {664, 644, 44, 44}, {708, 644, 44, 44}},
      {30, {434, 26, 44, 44}, {610, 4, 44, 44}, {566, 48, 44, 44}, {610, 48, 44, 44}},
  };
  for (const Case& c : cases) {
    // One screen size serves all four rows, also code 27, which the placement test runs at 1080 by
    // 1920.
    const auto p = SStateInventory::ComputeItemsPlacement(c.code, 1920, 1080, 20, 77);
    EXPECT_EQ(Str(p.filters[0]), Str(c.first)) << c.code;
    EXPECT_EQ(Str(p.filters[4]), Str(c.fifth)) << c.code;
    EXPECT_EQ(Str(p.filters[7]), Str(c.eighth)) << c.code;
    EXPECT_EQ(Str(p.filters[8]), Str(c.last)) << c.code;
  }
  // Codes 27 to 29 put index 0 65 left of index 1, code 30 only 44.
  for (int32_t code : {27, 28, 29, 30}) {
    const auto p = SStateInventory::ComputeItemsPlacement(code, 1920, 1080, 20, 77);
    // The gap follows from the table above: for code 27 index 4 is at 708, so index 1 is at 708 -
    // 3 * 44 = 576, and 576 - 511 = 65. For code 30 it is 610 - 132 = 478, and 478 - 434 = 44.
    EXPECT_EQ(p.filters[1].x - p.filters[0].x, code == 30 ? 44 : 65) << code;
  }
}

TEST(InventoryItemsLayoutTest, DescriptionBeside) {
  // The dolls and frames here are made by hand, so the description's own arithmetic is tested
  // apart from the placement of the page.
  const ItemBox doll{1464, 26, 420, 528};
  const ItemBox frame{1459, 21, 430, 985};
  // The box starts 8 below the doll, 26 + 528 + 8 = 562, and ends 5 inside the frame, 21 + 985 - 5
  // = 1001, which leaves a height of 439.
  EXPECT_EQ(Str(SStateInventory::ComputeDescriptionBox(19, doll, frame, false)), "1464,562 420x439");
  // Enlarged, the box takes the doll's own top, 26, and keeps the same bottom: 1001 - 26 = 975.
  EXPECT_EQ(Str(SStateInventory::ComputeDescriptionBox(19, doll, frame, true)), "1464,26 420x975");
  const ItemBox tallDoll{10, 20, 420, 528};
  const ItemBox tallFrame{5, 15, 1010, 538};
  // On code 21 the box goes to the right of the doll: 10 + 420 + 5 = 435, and it runs to 5 inside
  // the frame's right edge, 5 + 1010 - 5 = 1010, so it is 575 wide.
  EXPECT_EQ(Str(SStateInventory::ComputeDescriptionBox(21, tallDoll, tallFrame, false)), "435,20 575x528");
  // Code 27 leaves a gap of 2 instead of 5, so the box starts at 432 and is 578 wide, with the
  // same right edge.
  EXPECT_EQ(Str(SStateInventory::ComputeDescriptionBox(27, tallDoll, tallFrame, false)), "432,20 578x528");
  EXPECT_EQ(Str(SStateInventory::ComputeDescriptionBox(27, tallDoll, tallFrame, true)), "10,20 1000x528");
  const ItemBox wideDoll{1494, 5, 420, 528};
  const ItemBox wideFrame{1489, 0, 430, 706};
  // Code 30 leaves no gap under the doll: 5 + 528 = 533, and 0 + 706 - 5 - 533 = 168.
  EXPECT_EQ(Str(SStateInventory::ComputeDescriptionBox(30, wideDoll, wideFrame, false)), "1494,533 420x168");
  EXPECT_EQ(Str(SStateInventory::ComputeDescriptionBox(30, wideDoll, wideFrame, true)), "1494,5 420x696");
  // Code 31 is one past the highest code used in these tests. It has to end in the fatal error
  // instead of giving back a box.
  EXPECT_FATAL_AT(SStateInventory::ComputeDescriptionBox(31, doll, frame, false),
                  "States/SStateInventoryItems", 2355);
}

// Under the doll the description ends where the enlarged one does, 5 inside the frame's bottom: the
// frames of the wide codes end at 1006 or 995 and their arrows stand at 1015. On every code, the doll
// shown or not, the box lies inside its frame and clear of the arrows and the doll button.
TEST(InventoryItemsLayoutTest, TheDescriptionStaysInsideItsFrameAboveTheArrows) {
  struct Shape {
    int32_t code, W, H, bottom;  // bottom: where the box under the doll ends
  };
  const Shape shapes[] = {
      {19, 1920, 1080, 1001}, {20, 1728, 1080, 1001}, {21, 1080, 1440, 548}, {22, 1440, 1080, 1001},
      {23, 1920, 1080, 990},  {24, 1080, 1920, 548},  {25, 1728, 1080, 990}, {26, 1080, 1728, 548},
      {27, 1080, 1920, 528},  {28, 1920, 1080, 701},  {29, 1080, 1620, 528}, {30, 1620, 1080, 701},
  };
  // The comparisons are strict, so boxes that only touch do not overlap: one that ends at 1015 is
  // clear of a button that starts at 1015.
  auto overlaps = [](const ItemBox& a, const ItemBox& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  for (const Shape& s : shapes) {
    const auto p = SStateInventory::ComputeItemsPlacement(s.code, s.W, s.H, 20, 77);
    for (bool enlarged : {false, true}) {
      SCOPED_TRACE(std::to_string(s.code) + (enlarged ? " enlarged" : " under the doll"));
      // The doll and the frame come from the computed placement this time, so the two functions
      // are checked against each other on real layouts.
      const ItemBox box = SStateInventory::ComputeDescriptionBox(s.code, p.doll, p.frame, enlarged);
      // The bottom in the table holds for the box under or beside the doll; the enlarged box is
      // held to the frame and the buttons alone.
      if (!enlarged) EXPECT_EQ(box.y + box.h, s.bottom);
      EXPECT_GE(box.x, p.frame.x);
      EXPECT_GE(box.y, p.frame.y);
      EXPECT_LE(box.x + box.w, p.frame.x + p.frame.w);
      EXPECT_LE(box.y + box.h, p.frame.y + p.frame.h);
      for (const ItemBox* button : {&p.descriptionUp, &p.descriptionDown, &p.hide})
        EXPECT_FALSE(overlaps(box, *button)) << Str(box) << " over " << Str(*button);
    }
  }
}

// Adds what the page commands need on top of the inventory fixture: named sounds, a value for
// attribute 1, and a pile that stands for the floor or a container.
class ItemsPage : public InventoryFixture {
 protected:
  void SetUp() override {
    // The base has to run first, because it sets up the game whose sound list is filled below.
    InventoryFixture::SetUp();
    for (const char* name : {"bsnd_pickup", "bsnd_drop", "bsnd_money", "bsnd_wear", "bsnd_bagclose"}) {
      auto sound = WaveEntry(300, 10);
      sound->name.SetName(name);
      game->sounds.entries.Add(std::move(sound));
    }
    game->sounds.SetGame(game.get());
    game->player.attributes[1] = 30;
  }
  void TearDown() override {
    // The entries hold plain pointers to the item types, which the base fixture owns, so they are
    // deleted while those types still exist. The base then drops the state, the inventory entries
    // and the game.
    pile.DeleteEntries();
    InventoryFixture::TearDown();
  }
  // Gives the first page of the description box, or an empty string when it has no page. Messages
  // and item descriptions share that box, and lines in it end with '\r', which the expected
  // strings have to contain.
  std::string Message() const {
    return state->itemDescription.pages.empty() ? "" : state->itemDescription.pages[0];
  }
  bool Visible(const SCtrl& c) const { return c.IsVisible(); }

  // Tests hand its address to Open, and the page works on this very list, so the counts can be
  // read here after a command.
  SItemList pile;
};

// The container view forces the items page and shows the pile; the lines name the container or the
// floor and mark the view shown.
TEST_F(ItemsPage, ContainerAndFloorLines) {
  // Starting from another page shows that opening the container view changes the page by itself.
  Page() = 2;
  SMapEntry chest;
  // The first argument chooses the view, true for the player's own items and false for the pile.
  // The third is the container; with null there the line names the floor.
  state->Open(false, &pile, &chest, nullptr);
  EXPECT_EQ(state->mode, SStateInventory::kModeItems);
  EXPECT_EQ(state->containerTab.text, "Container");
  EXPECT_NE(state->containerTab.state & SCtrl::kHighlighted, 0);
  EXPECT_EQ(state->ownItemsTab.state & SCtrl::kHighlighted, 0);
  // The container view hides the doll whatever equipmentHidden says.
  EXPECT_FALSE(Visible(state->equipment));
  EXPECT_TRUE(Visible(state->showEquipmentButton));
  state->Open(false, &pile, nullptr, nullptr);
  EXPECT_EQ(state->containerTab.text, "Au sol");
  Page() = 0;
  state->Open(true, &pile, nullptr, nullptr);
  EXPECT_NE(state->ownItemsTab.state & SCtrl::kHighlighted, 0);
  EXPECT_TRUE(Visible(state->equipment));
  // An empty pile keeps its line hidden in the own view.
  EXPECT_FALSE(Visible(state->containerTab));
}

// Picking up lowers the count of a cell for several equal items and keeps the selection; the last
// item takes the cell away.
TEST_F(ItemsPage, PickingUpCountsDown) {
  // Both types have the same class and subclass, and still the four entries make two cells: three
  // arrows in one and the vase in the other.
  const SItemType& arrow = Type("Arrow", 13, 0);
  const SItemType& vase = Type("Vase", 13, 0);
  Put(pile, arrow);
  Put(pile, arrow);
  Put(pile, arrow);
  Put(pile, vase);
  state->Open(false, &pile, nullptr, nullptr);
  ASSERT_EQ(state->itemGrid.Count(), 2);
  // The selection is made by entry, not by index, so the test does not depend on how the grid
  // sorts its cells.
  state->itemGrid.SelectItem(pile.GetEntry(0));
  const int32_t index = state->itemGrid.selection;
  state->OnCommand(SStateInventory::kCommandPickUp);
  EXPECT_EQ(state->itemGrid.Count(), 2);
  EXPECT_EQ(state->itemGrid.selection, index);
  // The cell counted three arrows; one has gone to the player, so the pile drops from 4 to 3 while
  // the grid keeps its two cells.
  EXPECT_EQ(state->itemGrid.selectedEntry->count, 2);
  EXPECT_EQ(pile.Count(), 3);
  EXPECT_EQ(game->player.inventory.Count(), 1);
  // Nothing is selected again in between: the kept selection is what lets the command be repeated
  // until the arrows are gone.
  state->OnCommand(SStateInventory::kCommandPickUp);
  state->OnCommand(SStateInventory::kCommandPickUp);
  EXPECT_EQ(state->itemGrid.Count(), 1);
  EXPECT_EQ(pile.Count(), 1);
  EXPECT_EQ(game->player.inventory.Count(), 3);
  EXPECT_NE(Message().find("Vous r$cup$rez"), std::string::npos);
}

// Gold joins the purse and stops at the limit; the rest of the pile's value is lost.
TEST_F(ItemsPage, GoldStopsAtTheLimit) {
  const SItemType& coins = Type("Gold", 10, 0, 1000, 500);
  Put(pile, coins);
  Put(pile, coins);
  // The purse is 200 short of the limit and one coin entry is worth 500, so 999999800 + 500 stops
  // at 1000000000 and 300 are lost.
  game->player.gold = 1000000000 - 200;
  state->Open(false, &pile, nullptr, nullptr);
  state->OnCommand(SStateInventory::kCommandPickUp);
  EXPECT_EQ(game->player.gold, 1000000000u);
  // Gold goes into the purse alone and leaves no entry in the inventory.
  EXPECT_EQ(game->player.inventory.Count(), 0);
  // With room in the purse the second entry counts in full: 10 + 500 = 510.
  game->player.gold = 10;
  state->OnCommand(SStateInventory::kCommandPickUp);
  EXPECT_EQ(game->player.gold, 510u);
  EXPECT_EQ(pile.Count(), 0);
  // Once the pile is empty there is nothing to take, and the button goes away.
  EXPECT_FALSE(Visible(state->pickUpButton));
}

// Two clicks on one cell 1 to 400 ms apart pick up; 0 and 401 ms apart are two single clicks.
TEST_F(ItemsPage, DoubleClickWindow) {
  const SItemType& vase = Type("Vase", 13, 0);
  // The four gaps stand on both sides of each limit, so a change from < to <= at either end makes
  // a case fail.
  for (uint32_t gap : {0u, 1u, 400u, 401u}) {
    Put(pile, vase);
    state->Open(false, &pile, nullptr, nullptr);
    state->itemGrid.SetSelection(0);
    state->OnCommand(SStateInventory::kCommandGrid);
    game->gameTime += gap;
    state->OnCommand(SStateInventory::kCommandGrid);
    const bool taken = pile.Count() == 0;
    EXPECT_EQ(taken, gap == 1 || gap == 400) << gap;
    // Depending on the gap the vase ends in the pile or in the inventory, so both are emptied
    // before the next round.
    pile.DeleteEntries();
    game->player.inventory.entries.DeleteAllAndFree();
    // The pause is longer than 400 ms, so the last click of one round cannot pair with the first
    // click of the next.
    game->gameTime += 1000;
  }
}

// Dropping moves an own item into the pile, only in the own view and only with a pile.
TEST_F(ItemsPage, DroppingNeedsTheOwnViewAndAPile) {
  const SItemType& vase = Type("Vase", 13, 0);
  Give(vase);
  Give(vase);
  // Without a pile there is nowhere to drop to, so the command has to leave both vases in place.
  state->Open(true, nullptr, nullptr, nullptr);
  state->itemGrid.SetSelection(0);
  state->OnCommand(SStateInventory::kCommandDrop);
  EXPECT_EQ(game->player.inventory.Count(), 2);
  state->Open(true, &pile, nullptr, nullptr);
  state->itemGrid.SetSelection(0);
  state->OnCommand(SStateInventory::kCommandDrop);
  EXPECT_EQ(game->player.inventory.Count(), 1);
  EXPECT_EQ(pile.Count(), 1);
  EXPECT_EQ(state->itemGrid.selectedEntry->count, 1);
  // The line for the pile was hidden while the pile was empty; the dropped vase brings it up
  // without opening the page again.
  EXPECT_TRUE(Visible(state->containerTab));
  EXPECT_EQ(Message(), "Vous jetez Vase.\r");
  state->OnCommand(SStateInventory::kCommandContainer);
  EXPECT_TRUE(state->containerView);
  state->itemGrid.SetSelection(0);
  state->OnCommand(SStateInventory::kCommandDrop);
  // The view is now the pile's, where the drop command has to change nothing.
  EXPECT_EQ(pile.Count(), 1);
}

// The filter buttons follow the kinds shown; button 0 is always on and the chosen one is marked.
TEST_F(ItemsPage, FilterButtonsFollowTheKinds) {
  Give(Type("Sword", 1, 1));
  Give(Type("Potion", 8, 0));
  Give(Type("Hammer", 12, 0));
  state->Open(true, nullptr, nullptr, nullptr);
  std::string enabled;
  for (const SButtonCtrl& b : state->filterButtons) enabled += (b.state & SCtrl::kEnabled) != 0 ? '1' : '0';
  // Position in the string is button index: 0, 1, 6 and 8 are on. The item classes given are 1, 8
  // and 12, so a class number is not in general its button's index.
  EXPECT_EQ(enabled, "110000101");
  // The filter commands are numbered in a row, so the index of a button is added to the first one.
  state->OnCommand(SStateInventory::kCommandFirstFilter + 1);
  EXPECT_EQ(state->itemFilter, 1);
  EXPECT_EQ(state->itemGrid.Count(), 1);
  EXPECT_NE(state->filterButtons[1].state & SCtrl::kHighlighted, 0);
  EXPECT_EQ(state->filterButtons[0].state & SCtrl::kHighlighted, 0);
  // 319 belongs to no filter, and the setter has to stop with the fatal error instead of storing
  // it.
  EXPECT_FATAL_AT(state->SetItemFilter(319), "States/SStateInventoryItems", 1491);
}

// Wearing through the page: the places chosen, the hand question, the condition test and the two
// message forms.
TEST_F(ItemsPage, WearingAndTakingOff) {
  SPlayer& player = game->player;
  const SItemType& sword = Type("Sword", 1, 1);
  const SItemType& axe = Type("Axe", 1, 1);
  const SItemType& dagger = Type("Dagger", 1, 1);
  const SItemType& crossbow = Type("Crossbow", 1, 10);
  const SItemType& shield = Type("Shield", 2, 1);
  // The maximum condition is 100, so the entry's value reads directly as per cent in the wear test
  // below.
  const SItemType& helmet = Type("Helmet", 2, 2, 100);
  SItemEntry* swordEntry = Give(sword);
  SItemEntry* axeEntry = Give(axe);
  SItemEntry* daggerEntry = Give(dagger);
  SItemEntry* crossbowEntry = Give(crossbow);
  SItemEntry* shieldEntry = Give(shield);
  SItemEntry* brokenHelmet = Give(helmet, 9);
  state->Open(true, nullptr, nullptr, nullptr);
  // One command both puts on and takes off: used on an entry that is already worn, it removes it.
  auto wear = [&](SItemEntry* entry) {
    state->itemGrid.SelectItem(entry);
    state->OnCommand(SStateInventory::kCommandUse);
  };
  wear(swordEntry);
  // With both hands free the first weapon goes to the main hand; the second one then fills the off
  // hand without a question.
  EXPECT_EQ(player.equipment[SPlayer::kMainHandSlot], swordEntry);
  EXPECT_EQ(Message(), "Equipe: Sword.\r");
  wear(axeEntry);
  EXPECT_EQ(player.equipment[SPlayer::kOffHandSlot], axeEntry);
  // Both hands taken: the question; Left puts the dagger in the left hand.
  wear(daggerEntry);
  EXPECT_EQ(state->mode, SStateInventory::kModeHandChoice);
  EXPECT_EQ(state->modalChild, &state->handChoiceBox);
  // A right click is answered with 0 and must not close the page or drop the question, as the next
  // command still has to answer it.
  EXPECT_EQ(state->OnRightDown(5, 5), 0);  // the question stays open
  state->OnCommand(SMessageBox::kLeft);
  EXPECT_EQ(state->mode, SStateInventory::kModeItems);
  EXPECT_EQ(state->modalChild, nullptr);
  // The dagger takes the axe's place, while the sword's hand is not asked about.
  EXPECT_EQ(player.equipment[SPlayer::kOffHandSlot], daggerEntry);
  // A crossbow empties the left hand; a shield then empties the crossbow's hand.
  wear(crossbowEntry);
  EXPECT_EQ(player.equipment[SPlayer::kMainHandSlot], crossbowEntry);
  EXPECT_EQ(player.equipment[SPlayer::kOffHandSlot], nullptr);
  wear(shieldEntry);
  EXPECT_EQ(player.equipment[SPlayer::kMainHandSlot], nullptr);
  EXPECT_EQ(player.equipment[SPlayer::kOffHandSlot], shieldEntry);
  // 9 per cent is too worn; 10 is enough. With the doll hidden the message takes the other form.
  wear(brokenHelmet);
  EXPECT_EQ(player.equipment[10], nullptr);
  // The same entry is used again with its value raised by one, so the condition is the thing that
  // decides: 9 of 100 fails and 10 of 100 passes.
  brokenHelmet->value = 10;
  state->equipmentHidden = true;
  wear(brokenHelmet);
  EXPECT_EQ(player.equipment[10], brokenHelmet);
  EXPECT_EQ(Message(), "You have Equipe \rHelmet.\r");
  // Taking off.
  wear(shieldEntry);
  EXPECT_EQ(player.equipment[SPlayer::kOffHandSlot], nullptr);
  EXPECT_EQ(Message(), "Vous avez retir$ Shield.\r");
}

// An item of the wrong alignment cannot be worn; a type flagged 0x10 is refused with a message.
TEST_F(ItemsPage, ForbiddenItemsStayOff) {
  // Both types have class 1 and subclass 1, like the sword that can be worn in the test above;
  // alignment and flags are what set them apart.
  SItemType& holy = Type("Holy mace", 1, 1);
  holy.alignment = 2;
  SItemType& locked = Type("Relic", 1, 1);
  locked.flags = 0x10;
  SItemEntry* holyEntry = Give(holy);
  SItemEntry* lockedEntry = Give(locked);
  state->Open(true, nullptr, nullptr, nullptr);
  state->itemGrid.SelectItem(holyEntry);
  state->OnCommand(SStateInventory::kCommandUse);
  EXPECT_EQ(game->player.equipment[SPlayer::kMainHandSlot], nullptr);
  state->itemGrid.SelectItem(lockedEntry);
  state->OnCommand(SStateInventory::kCommandUse);
  EXPECT_EQ(game->player.equipment[SPlayer::kMainHandSlot], nullptr);
  EXPECT_TRUE(state->messageShown);
}

// An action's message shows for one second, then the description comes back.
TEST_F(ItemsPage, MessagesExpire) {
  Give(Type("Vase", 13, 0));
  state->Open(true, nullptr, nullptr, nullptr);
  state->ShowItemMessage("Hello");
  // The limit is inclusive: at exactly 1000 ms the message still stands, and at 1001 the next
  // Update takes it away. The clock alone changes nothing until Update runs.
  game->gameTime += 1000;
  state->Update();
  EXPECT_TRUE(state->messageShown);
  game->gameTime += 1;
  state->Update();
  EXPECT_FALSE(state->messageShown);
  EXPECT_EQ(state->itemDescription.title.find("Vase") != std::string::npos, true);
}

// The page keys page the grid; the weapon key switches the set, on the items page only.
TEST_F(ItemsPage, PageKeysAndTheWeaponKey) {
  std::vector<std::string> names;
  // Equal items would share a cell, so the names run from "Vase 1000" to "Vase 1199" to fill more
  // than one page.
  for (int i = 0; i < 200; ++i) names.push_back("Vase " + std::to_string(1000 + i));
  for (const std::string& name : names) Give(Type(name.c_str(), 13, 0));  // one cell each
  state->Open(true, nullptr, nullptr, nullptr);
  const int32_t page = state->itemGrid.columns * state->itemGrid.rows;
  // The size of a page comes from the layout, so it is read from the grid. It has to be below 200,
  // or index `page` would not exist and the key test would mean nothing.
  ASSERT_GT(page, 0);
  ASSERT_LT(page, 200);
  state->itemGrid.SetSelection(0);
  state->OnKeyDown(kKeyPageDown);
  // The selection moves by a whole page: a grid of 10 columns and 7 rows would go from 0 to 70.
  EXPECT_EQ(state->itemGrid.selection, page);
  state->OnKeyDown(kKeyPageUp);
  EXPECT_EQ(state->itemGrid.selection, 0);

  const uint8_t set = game->player.activeWeaponSet;
  state->OnKeyDown(kKeySwitchWeapons);
  EXPECT_NE(game->player.activeWeaponSet, set);
  state->OnKeyDown(kKeySwitchWeapons);
  EXPECT_EQ(game->player.activeWeaponSet, set);
  state->OnKeyDown(SStateInventory::kKeyItemsTab + 3);  // the spells page
  state->OnKeyDown(kKeySwitchWeapons);
  EXPECT_EQ(game->player.activeWeaponSet, set) << "not on another page";
}

// A relayout keeps the selected cell, also under an open question.
TEST_F(ItemsPage, RelayoutKeepsTheCell) {
  const SItemType& vase = Type("Vase", 13, 0);
  Give(vase);
  Give(Type("Jar", 13, 0));
  Give(Type("Cup", 13, 0));
  state->Open(true, nullptr, nullptr, nullptr);
  state->itemGrid.SetSelection(2);
  // The mode is set directly, without opening the question itself; the point is that Relayout
  // keeps both the mode and the cell.
  state->mode = SStateInventory::kModeAlchemy;
  state->Relayout();
  EXPECT_EQ(state->mode, SStateInventory::kModeAlchemy);
  EXPECT_EQ(state->itemGrid.selection, 2);
}

// The reader opens with the type's name and text (letters and maps untitled); a skill book raises its
// skill once and says so in the reader's box; a spell book teaches once.
TEST_F(ItemsPage, ReadingOpensTheReaderAndSkillBooksRaiseOnce) {
  // The reader's pictures are written before a book is opened; small 8 by 8 images are enough
  // because the test looks at state and text, not at the drawing.
  for (const char* id :
       {"controls/inventory/bookok", "controls/inventory/bookokp", "controls/inventory/spellmoreup",
        "controls/inventory/spellmoreupp", "controls/inventory/spellmoredown",
        "controls/inventory/spellmoredownp", "controls/inventory/background-book16x9",
        "controls/inventory/background-quests16x9"}) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(8, 8), 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
  SPlayer& player = game->player;
  for (int a = 1; a <= 5; ++a) player.attributes[a] = 20;
  player.race = 2;
  // Builds a skill book of class 5, subclass 1. Its one effect carries the skill's index in key
  // and the number of points in strength.
  auto book = [&](const char* name, uint8_t skill, int16_t value) -> SItemEntry* {
    SItemType& type = Type(name, 5, 1);
    type.name.SetName(name);
    type.text4 = "Hold the blade low.";
    type.effects = std::make_unique<SEnchantmentList>();
    auto effect = std::make_unique<SEnchantment>();
    effect->type = 1;
    effect->key = skill;
    effect->strength = value;
    type.effects->entries.Add(std::move(effect));
    return Give(type);
  };
  SItemEntry* manual = book("manual", 3, 5);
  SItemEntry* undead = book("undead", 12, 5);
  SItemType& letterType = Type("letter", 5, 2);
  letterType.name.SetName("letter");
  letterType.text4 = "Dear brother,";
  SItemEntry* letter = Give(letterType);
  player.skills[3] = 10;
  state->Open(true, nullptr, nullptr, nullptr);
  SDialogItemRead& reader = state->itemReadDialog;
  // A line of the message may still be pending or already visible, so both lists are joined; the
  // tests then look at how the text begins.
  auto boxText = [&] {
    std::string text;
    for (const auto& line : reader.messageText.pendingLines) text += line.text;
    for (const auto& line : reader.messageText.visibleLines) text += line.text;
    return text;
  };
  // The box text and the inner dialog are cleared before each reading, so whatever is found
  // afterwards was put there by this book.
  auto read = [&](SItemEntry* entry) {
    state->itemGrid.SelectItem(entry);
    reader.messageText.Clear();
    reader.modalChild = nullptr;
    state->OnCommand(SStateInventory::kCommandUse);
    EXPECT_EQ(state->mode, SStateInventory::kModeReading);
    EXPECT_EQ(state->modalChild, &reader);
    EXPECT_EQ(reader.parent, state);
  };
  read(manual);
  EXPECT_EQ(reader.kind, SDialogItemRead::kKindBook);
  EXPECT_EQ(reader.title, "manual");
  EXPECT_EQ(reader.body, "Hold the blade low.");
  // The skill stood at 10 and the book gives 5.
  EXPECT_EQ(player.skills[3], 15);
  EXPECT_EQ(reader.modalChild, &reader.messageBox);
  EXPECT_EQ(boxText().rfind("Votre talent", 0), 0u) << boxText();
  // Its close button answers 25: back to the page.
  state->OnCommand(SDialogItemRead::kCommandClose);
  EXPECT_EQ(state->mode, SStateInventory::kModeItems);
  EXPECT_EQ(state->modalChild, nullptr);
  read(manual);
  // On the second reading the book still opens, but the skill stays at 15 and no message box comes
  // up.
  EXPECT_EQ(player.skills[3], 15);
  EXPECT_EQ(reader.modalChild, nullptr);
  state->OnCommand(SDialogItemRead::kCommandClose);
  read(undead);
  EXPECT_EQ(boxText().rfind("Seuls les", 0), 0u) << boxText();
  // Three readings leave one record: the manual counts once, and the refused book is not recorded,
  // nor is the letter below.
  EXPECT_EQ(player.readItems.size(), 1u);
  state->OnCommand(SDialogItemRead::kCommandClose);
  read(letter);
  EXPECT_EQ(reader.kind, SDialogItemRead::kKindLetter);
  EXPECT_EQ(reader.title, "");
  EXPECT_EQ(reader.body, "Dear brother,");
  EXPECT_EQ(reader.modalChild, nullptr);
  EXPECT_EQ(player.readItems.size(), 1u);
}

// A spell book teaches its spell by race and school, once; under threat nothing is read and only
// weapons and shields change hands.
TEST_F(ItemsPage, SpellBooksAndTheThreat) {
  for (const char* id :
       {"controls/inventory/bookok", "controls/inventory/bookokp", "controls/inventory/spellmoreup",
        "controls/inventory/spellmoreupp", "controls/inventory/spellmoredown",
        "controls/inventory/spellmoredownp", "controls/inventory/background-book16x9"}) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(8, 8), 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
  auto spell = [&](const char* name, uint8_t school) {
    auto record = std::make_unique<SSpell>();
    record->name.SetName(name);
    record->displayName = name;
    record->school = school;
    game->spells.records.Add(std::move(record));
  };
  spell("heal", SSpell::kSchoolHealing);
  spell("dark", SSpell::kSchoolDarkness);
  // Builds a spell book of class 9, subclass 2, whose effect holds the name of the spell, which
  // has to match a record added above.
  auto spellBook = [&](const char* name, const char* teaches) -> SItemEntry* {
    SItemType& type = Type(name, 9, 2);
    type.name.SetName(name);
    type.effects = std::make_unique<SEnchantmentList>();
    auto effect = std::make_unique<SEnchantment>();
    effect->SetOwnedName(teaches);
    type.effects->entries.Add(std::move(effect));
    return Give(type);
  };
  SPlayer& player = game->player;
  player.game = game.get();
  player.race = 2;
  SItemEntry* healBook = spellBook("healbook", "heal");
  SItemEntry* darkBook = spellBook("darkbook", "dark");
  SItemEntry* sword = Give(Type("Sword", 1, 1));
  SItemEntry* ring = Give(Type("Ring", 4, 1));
  state->Open(true, nullptr, nullptr, nullptr);
  SDialogItemRead& reader = state->itemReadDialog;
  auto boxText = [&] {
    std::string text;
    for (const auto& line : reader.messageText.pendingLines) text += line.text;
    for (const auto& line : reader.messageText.visibleLines) text += line.text;
    return text;
  };
  // Closes a reader left open by the previous book and resets the box and the message flag, so a
  // refusal checked later cannot come from an earlier step.
  auto use = [&](SItemEntry* entry) {
    state->OnCommand(SDialogItemRead::kCommandClose);
    reader.messageText.Clear();
    reader.modalChild = nullptr;
    state->messageShown = false;
    state->itemGrid.SelectItem(entry);
    state->OnCommand(SStateInventory::kCommandUse);
  };
  use(healBook);
  EXPECT_EQ(reader.kind, SDialogItemRead::kKindSpellBook);
  // The same player, of race 2, learns the healing spell here but is refused the darkness spell
  // further down.
  EXPECT_TRUE(player.KnowsSpell("heal"));
  EXPECT_EQ(boxText().rfind("Vous apprenez le sort", 0), 0u) << boxText();
  use(healBook);
  EXPECT_EQ(reader.modalChild, nullptr);
  use(darkBook);
  EXPECT_FALSE(player.KnowsSpell("dark"));
  EXPECT_EQ(boxText().rfind("Vous ne pouvez pas apprendre", 0), 0u) << boxText();

  // The sword is put on before the threat begins, so that using it again under threat takes it
  // off.
  use(sword);
  state->OnCommand(SDialogItemRead::kCommandClose);
  game->stateGame->threatCounter = 1;
  use(darkBook);
  EXPECT_EQ(state->mode, SStateInventory::kModeItems);
  std::string refusal = Message();
  // The text is broken into lines with '\r' wherever it wraps; turning these into spaces keeps the
  // check independent of the box's width and leaves the space at the end of the expected string.
  std::replace(refusal.begin(), refusal.end(), '\r', ' ');
  EXPECT_EQ(refusal, "Vous ne pouvez pas lire un livre lorsqu'une menace est proche. ");
  use(ring);
  EXPECT_EQ(player.equipment[8], nullptr);
  EXPECT_EQ(player.equipment[9], nullptr);
  EXPECT_TRUE(state->messageShown);
  use(sword);
  // An empty hand is the success here: the weapon could still be taken off, while the ring was
  // refused with a message.
  EXPECT_EQ(player.equipment[SPlayer::kMainHandSlot], nullptr);
  game->stateGame->threatCounter = 0;
}

}  // namespace
}  // namespace OrvaneTest
