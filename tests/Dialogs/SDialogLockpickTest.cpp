/*
 * Plays the lockpick dialog over a door whose state word the tests set by hand, and checks which
 * picks it lists, the chance it announces, the wear of a try and the message its owner receives.
 * Open repeats the opening steps in their order; OnCommand, OnKeyDown and Update then run the
 * dialog. Wear and success are random, so the twin generator has to make the same draws in the
 * same order as game->random. One draw too many or too few shifts the comparisons that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Controls/GameKey.h"
#include "Dialogs/ExplorationDialogFixture.h"
#include "Dialogs/SDialogLockpick.h"
#include "Game/SMapEntry.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

constexpr int kLockpicking = 18;

class SDialogLockpickTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    game->player.race = 2;
    pick = &Type(SItemType::kClassKey, SItemType::kKeyLockpick, "base_key_lockpick", "Crochet");
    Own(dialog);
    dialog.door = &door;
  }

  // The owner's opening.
  void Open(int lockBits, int trapBits = 0) {
    // The lock level sits in bits 6 to 9 and the trap from bit 10 up: Open(3, 1) gives 192 + 1024
    // + 3 = 1219. The two low bits are set so that a test can see them survive a try.
    door.state = uint16_t((lockBits << 6) | (trapBits << 10) | 0x3);
    dialog.Layout();
    // Nothing is chosen before the list is filled. Filling has to move this to 0 when a usable
    // pick exists and leave -1 when none does, since the pick and its chance are shown from it.
    dialog.selection = -1;
    dialog.FillLockpickList();
    dialog.ShowSelectedLockpick();
    dialog.ShowChance();
  }
  // The wear of one try at skill s, drawn from the twin as the dialog draws it.
  int TwinWear(int s) {
    // At skill 40 the first draw is 0 to 59, which makes 10 to 98, and the second adds 0 to 19: a
    // try costs 10 to 117. The draws stand in separate statements because C++ does not fix the
    // order of two calls within one sum.
    int wear = 3 * twin.Next(100 - s) / 2 + 10;
    return std::min(wear + twin.Next(20), 1000);
  }

  SItemType* pick = nullptr;
  SMapEntry door;
  SDialogLockpick dialog;
};

TEST_F(SDialogLockpickTest, TheChanceWordFollowsItsTable) {
  struct Case {
    int e, l;
    const char* word;
  };
  // Here e is the skill plus condition / 500, and l is ten times the lock bits. A try rolls 4e/5
  // plus a draw below 2e/5 and must exceed l: e 42 rolls at least 33 against 30, while e 10
  // reaches at most 11 against 20. Above l 100 even e 500 has no chance.
  const Case cases[] = {
      {42, 30, "tr*s bonne"},  // skill 40 with a whole pick against lock bits 3
      {21, 20, "mod$r$e"},     // skill 20, a pick at 950, lock bits 2
      {25, 20, "bonne"},      {20, 20, "moyenne"},  {10, 20, "Aucune"},
      {500, 101, "Aucune"},   {500, 150, "Aucune"}, {500, 100, "tr*s bonne"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(SDialogLockpick::ChanceWord(c.e, c.l), c.word) << c.e << " " << c.l;
}

TEST_F(SDialogLockpickTest, OpeningShowsTheFirstUsablePickAndItsChance) {
  game->player.skills[kLockpicking] = 40;
  SItemType& flagged = Type(SItemType::kClassKey, SItemType::kKeyLockpick, "flagged", "Faux");
  // This flag keeps a type out of the list even at full condition.
  flagged.flags = 0x10;
  Give(flagged, 1000);
  Give(*pick, 50);  // 5 percent: broken
  Give(*pick, 1000);
  Give(*pick, 500);
  const SMediaObject* pickPicture = ClassPictures(*pick);
  Open(3);
  ASSERT_EQ(dialog.entries.size(), 2u);
  EXPECT_EQ(dialog.selection, 0);
  // The pick shows its class's inventory picture, as the item grid does.
  EXPECT_EQ(dialog.pickPicture.picture, pickPicture);
  EXPECT_EQ(dialog.pickText.title, "Crochet");
  ASSERT_FALSE(dialog.pickText.pages.empty());
  EXPECT_NE(dialog.pickText.pages[0].find("Durabilit$: parfaite"), std::string::npos);
  EXPECT_EQ(dialog.chanceLabel.text, "Chance: tr*s bonne");
  EXPECT_FALSE(dialog.previousButton.state & SCtrl::kVisible);
  EXPECT_TRUE(dialog.nextButton.state & SCtrl::kVisible);
  EXPECT_TRUE(dialog.tryButton.state & SCtrl::kVisible);

  // The next pick is at half condition: its word, and the chance counts its condition.
  EXPECT_EQ(dialog.OnCommand(SDialogLockpick::kCommandNext), 0);
  EXPECT_EQ(Heard(), "first");
  EXPECT_NE(dialog.pickText.pages[0].find("moyenne"), std::string::npos);
  EXPECT_TRUE(dialog.previousButton.state & SCtrl::kVisible);
  EXPECT_FALSE(dialog.nextButton.state & SCtrl::kVisible);
  // 500 / 500 still adds 1, so e is 41 and the lowest roll, 32, beats 30: the word stays the same.
  EXPECT_EQ(dialog.chanceLabel.text, "Chance: tr*s bonne");
}

TEST_F(SDialogLockpickTest, ConditionWordsAndAZeroMaximum) {
  // The pairs stand on both sides of the steps at 10, 30, 70 and 100 percent.
  const std::pair<int, const char*> words[] = {
      {0, "cass$e"},   {9, "cass$e"}, {10, "ab=m$e"}, {29, "ab=m$e"},    {30, "moyenne"},
      {69, "moyenne"}, {70, "bonne"}, {99, "bonne"},  {100, "parfaite"}, {130, "parfaite"}};
  for (const auto& w : words) EXPECT_STREQ(SDialogLockpick::ConditionWord(w.first), w.second) << w.first;
  SItemType& odd = Type(SItemType::kClassKey, SItemType::kKeyLockpick, "odd", "Odd");
  // A percentage of a zero maximum cannot be divided out, so such an item counts as whole even at
  // value 0.
  odd.maxCondition = 0;
  SItemEntry& item = Give(odd, 0);
  EXPECT_EQ(SDialogLockpick::PercentOf(item), 100);
}

TEST_F(SDialogLockpickTest, WithoutAUsablePickOnlyGivingUpIsLeft) {
  SItemType& flagged = Type(SItemType::kClassKey, SItemType::kKeyLockpick, "flagged", "Faux");
  flagged.flags = 0x10;
  Give(flagged, 1000);
  Open(2);
  EXPECT_TRUE(dialog.entries.empty());
  EXPECT_EQ(dialog.selection, -1);
  EXPECT_FALSE(dialog.tryButton.state & SCtrl::kVisible);
  EXPECT_EQ(dialog.pickText.title, "");
  EXPECT_EQ(dialog.chanceLabel.text, "Chance: Aucune");
  // The command can arrive although its button is hidden, and must then pass without a sound or a
  // message.
  EXPECT_EQ(dialog.OnCommand(SDialogLockpick::kCommandTry), 0);
  EXPECT_EQ(HeardNamed(), "");
  EXPECT_EQ(dialog.OnKeyDown(kKeyCancel), 77);
  // Giving up and a success both send 104; the suffix tells them apart.
  EXPECT_EQ(owner.received, (std::vector<std::string>{"104 second"}));
}

TEST_F(SDialogLockpickTest, ASuccessWearsTheTrainsAndOpensTheLock) {
  game->player.skills[kLockpicking] = 40;
  SItemEntry& item = Give(*pick, 1000);
  Open(3, 1);
  game->stateGame->events.clear();
  // A message has to be waiting already, or the test could not tell joining it from queueing a new
  // one.
  game->stateGame->QueueMessage("Quiet.", 1, nullptr);
  const int wear = TwinWear(40);
  // The condition counts after the wear. A wear of 10 to 117 leaves 883 to 990, which adds 1, so e
  // is 41.
  const int e = 40 + (1000 - wear) / 500;
  // This is the third draw. The roll is 32 plus 0 to 15, above 30 whatever comes, but the twin
  // must still make it to stay in step.
  ASSERT_GT(4 * e / 5 + twin.Next(2 * e / 5), 30);
  EXPECT_EQ(dialog.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(item.value, 1000 - wear);
  EXPECT_EQ(game->player.practice[kLockpicking], 1);
  EXPECT_EQ(HeardNamed(), "bsnd_lockout");
  // The news joins the exploration state's newest message box.
  ASSERT_EQ(game->stateGame->events.size(), 1u);
  EXPECT_EQ(game->stateGame->events[0].kind, SGameEvent::kMessage);
  EXPECT_EQ(game->stateGame->events[0].text, "Quiet.Vous avez forc$ la serrure.");
  EXPECT_EQ(door.state, uint16_t((1 << 10) | 0x3)) << "the lock bits cleared, the trap kept";
  EXPECT_EQ(owner.received, (std::vector<std::string>{"104"}));
  EXPECT_EQ(game->random->Next(1000), twin.Next(1000)) << "three draws";
}

TEST_F(SDialogLockpickTest, AFailureShowsItsWordForASecondOfTheClock) {
  struct Case {
    uint64_t start;
    const char* label;
  };
  // Also across the wrap of the 32-bit clock.
  for (const Case& c : {Case{5000, "plain"}, Case{0xFFFFFE00ull, "wrap"}}) {
    game->player.inventory.entries.DeleteNamedItems();
    Give(*pick, 1000);
    game->gameTime = c.start;
    // Lock bits 11 make l 110, past the limit of 100, so the failure is certain.
    Open(11);
    (void)TwinWear(0);
    EXPECT_EQ(dialog.OnCommand(SDialogLockpick::kCommandTry), 0) << c.label;
    // The comparison itself draws once from both generators, which keeps them level for the next
    // round.
    EXPECT_EQ(game->random->Next(1000), twin.Next(1000)) << c.label << ": no third draw above 100";
    EXPECT_EQ(HeardNamed(), "bsnd_lockpicktry") << c.label;
    EXPECT_EQ(dialog.chanceLabel.text, "Echec") << c.label;
    game->gameTime = c.start + 1000;
    dialog.Update();
    EXPECT_EQ(dialog.chanceLabel.text, "Echec") << c.label;
    game->gameTime = c.start + 1001;
    dialog.Update();
    EXPECT_EQ(dialog.chanceLabel.text, "Chance: Aucune") << c.label;
    EXPECT_EQ(door.state >> 6 & 15, 11) << c.label;
  }
}

TEST_F(SDialogLockpickTest, AFailureOnATrappedDoorGoesToTheOwner) {
  Give(*pick, 1000);
  Open(11, 2);
  // On a trapped door the owner takes over with 103, so the dialog must not start its own timed
  // failure word.
  EXPECT_EQ(dialog.OnCommand(SDialogLockpick::kCommandTry), 77);
  EXPECT_EQ(owner.received, (std::vector<std::string>{"103"}));
  EXPECT_EQ(dialog.failureShown, 0);
}

TEST_F(SDialogLockpickTest, ABrokenPickLeavesTheListAndPracticeStopsAt255) {
  game->player.practice[kLockpicking] = 255;
  Give(*pick, 1000);
  SItemEntry& weak = Give(*pick, 110);  // 11 percent: any try breaks it
  // No try can open this lock, so the dialog stays open for both of them.
  Open(11);
  dialog.OnCommand(SDialogLockpick::kCommandNext);
  ASSERT_EQ(dialog.selection, 1);
  dialog.OnCommand(SDialogLockpick::kCommandTry);
  EXPECT_LT(weak.value, 100);
  EXPECT_EQ(game->player.inventory.Count(), 2) << "the item stays in the inventory";
  EXPECT_EQ(dialog.entries.size(), 1u);
  EXPECT_EQ(dialog.selection, 0);
  EXPECT_TRUE(dialog.tryButton.state & SCtrl::kVisible);
  EXPECT_EQ(game->player.practice[kLockpicking], 255);

  // The last pick breaking hides the try button.
  dialog.entries[0]->item->value = 105;
  dialog.OnCommand(SDialogLockpick::kCommandTry);
  EXPECT_TRUE(dialog.entries.empty());
  EXPECT_EQ(dialog.selection, -1);
  EXPECT_FALSE(dialog.tryButton.state & SCtrl::kVisible);
}

TEST_F(SDialogLockpickTest, TheWindowIsCentredInTheView) {
  for (int code = 21; code <= 30; ++code) {
    game->screenLayoutCode = code;
    Open(2);
    EXPECT_GE(dialog.x, 0) << code;
    EXPECT_GE(dialog.y, 0) << code;
    EXPECT_LE(dialog.x + dialog.width, 1920) << code;
    EXPECT_LE(dialog.y + dialog.height, 1080) << code;
  }
  game->screenLayoutCode = 19;
  Open(2);
  // Centred in a view 1552 wide: (1552 - 754) / 2 = 399 and (1080 - 460) / 2 = 310. A view of 1360
  // moves the left edge to 303.
  EXPECT_EQ(Box(dialog), Box(399, 310, 754, 460));
  EXPECT_EQ(Box(dialog.tryButton), Box(399 + 273, 310 + 354, 96, 76));
  EXPECT_EQ(Box(dialog.giveUpButton), Box(399 + 384, 310 + 354, 96, 76));
  game->stateGame->viewWidth = 1360;
  game->screenLayoutCode = 20;
  dialog.Relayout();
  EXPECT_EQ(Box(dialog), Box(303, 310, 754, 460));
  // These are the neighbours of the range 19 to 30 that has layouts; both must end in the fatal
  // error.
  for (int code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(dialog.Layout(), "Dialogs/SDialogLockpick", 81);
  }
}

}  // namespace
}  // namespace OrvaneTest
