/*
 * Drives the card stake dialog through its command numbers and reads back its stake, step, buttons
 * and geometry. The opponent's cardPurse is the limit: opening derives a step from it, and the
 * stake then moves between the two. The deck choice is different, because it is stored in the game
 * and so is shared by dialogs and kept across openings. The fixture prepares pictures, screen size
 * and layout code before the dialog is created, and the dialog must be opened before commands are
 * sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialogs/DialogFixture.h"
#include "Dialogs/SDialogCardBet.h"
#include "Objects/SNpcType.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class CardBet : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* id :
         {"controls/general/background", "controls/inventory/itemdescup", "controls/inventory/itemdescupp",
          "controls/inventory/itemdescdown", "controls/inventory/itemdescdownp",
          "controls/inventory/arrowup10", "controls/inventory/arrowup10p", "controls/inventory/arrowdown10",
          "controls/inventory/arrowdown10p"}) {
      // A blank 4 by 4 picture at 32 bits stands in for each control image. The bytes are copied
      // into a string because WriteFile is given its content in that form.
      const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(4, 4), 32);
      fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
    }
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    game->screenLayoutCode = 19;
    dialog = std::make_unique<SDialogCardBet>();
    Own(*dialog);
  }
  void TearDown() override {
    // This reverses SetUp: the dialog is destroyed while the base fixture is still up.
    dialog.reset();
    DialogFixture::TearDown();
  }
  // Can be called again within a test. The same dialog then takes its limit from the new cardPurse
  // and starts at one step.
  void OpenWithLimit(uint16_t limit) {
    opponent.cardPurse = limit;
    dialog->Open(&opponent);
  }
  // The visible stake buttons as "+-MN" (plus, minus, maximum, minimum), '.' for a hidden one.
  std::string Buttons() const {
    std::string shown;
    shown += dialog->plusButton.IsVisible() ? '+' : '.';
    shown += dialog->minusButton.IsVisible() ? '-' : '.';
    shown += dialog->maximumButton.IsVisible() ? 'M' : '.';
    shown += dialog->minimumButton.IsVisible() ? 'N' : '.';
    return shown;
  }
  // Records the stake after every press, not just the last, so a stake that stays put at a bound
  // shows up as a repeated value.
  std::vector<int32_t> Press(int32_t command, int times) {
    std::vector<int32_t> stakes;
    for (int i = 0; i < times; ++i) {
      dialog->OnCommand(command);
      stakes.push_back(dialog->stake);
    }
    return stakes;
  }

  SNpcType opponent;
  std::unique_ptr<SDialogCardBet> dialog;
};

// The rows sit on the edges where the step changes: limit 100 gives 10 but 101 gives 50, and 1000
// gives 100 but 1001 gives 1000. The stake is cut to the bound instead of refusing the move. With
// limit 101 it goes 50, 100, then 150 is cut to 101. With limit 260 it falls 210, 160, 110, 60,
// then 10 is raised to the step of 50.
TEST_F(CardBet, TheStepFollowsTheLimitAndTheStakeStaysBetweenStepAndLimit) {
  const struct {
    uint16_t limit;
    int32_t step;
    std::vector<int32_t> plus;   // three presses from the opening stake
    std::vector<int32_t> minus;  // from the limit, down to the step
  } cases[] = {
      {100, 10, {20, 30, 40}, {90, 80, 70}},
      {101, 50, {100, 101, 101}, {51, 50, 50}},
      {1000, 100, {200, 300, 400}, {900, 800, 700}},
      {1001, 1000, {1001, 1001, 1001}, {1000, 1000, 1000}},
      {260, 50, {100, 150, 200}, {210, 160, 110, 60, 50, 50}},
  };
  // One dialog serves all rows, so the opening check also shows that the previous row's stake is
  // not carried over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    OpenWithLimit(c.limit);
    EXPECT_EQ(dialog->step, c.step);
    EXPECT_EQ(dialog->stake, c.step) << "a fresh opening offers one step";
    EXPECT_EQ(Press(SDialogCardBet::kCommandPlus, int(c.plus.size())), c.plus);
    dialog->OnCommand(SDialogCardBet::kCommandMaximum);
    EXPECT_EQ(dialog->stake, c.limit);
    EXPECT_EQ(Press(SDialogCardBet::kCommandMinus, int(c.minus.size())), c.minus);
    // Going to the maximum first gives the minimum command a distance to cover, since the minus
    // presses may already have ended on the step.
    dialog->OnCommand(SDialogCardBet::kCommandMaximum);
    dialog->OnCommand(SDialogCardBet::kCommandMinimum);
    EXPECT_EQ(dialog->stake, c.step);
  }
}

TEST_F(CardBet, ButtonsShowOnlyWhereTheStakeCanMove) {
  OpenWithLimit(100);
  EXPECT_EQ(Buttons(), "+.M.") << "at the step";
  dialog->OnCommand(SDialogCardBet::kCommandPlus);
  EXPECT_EQ(Buttons(), "+-MN");
  dialog->OnCommand(SDialogCardBet::kCommandMaximum);
  EXPECT_EQ(Buttons(), ".-.N") << "at the limit";
  // A limit below the step keeps the stake at the step with every stake button hidden.
  OpenWithLimit(5);
  EXPECT_EQ(dialog->stake, 10);
  EXPECT_EQ(Buttons(), "....");
  // The commands are sent although their buttons are hidden, so the bounds have to hold in
  // OnCommand itself. Where limit 5 and step 10 conflict, the step wins.
  for (int32_t command : {134, 135, 136, 137}) dialog->OnCommand(command);
  EXPECT_EQ(dialog->stake, 10) << "minimum gives the step, maximum the limit, and nothing stays below 10";
}

// Stake commands are handled inside the dialog with the "first" sound, while 25 and 26 are passed
// on and return the owner's answer. Each entry in owner.received holds the command number followed
// by the sound played before it arrived.
TEST_F(CardBet, StakeCommandsClickAndOkAndCancelGoToTheOwner) {
  OpenWithLimit(100);
  dialog->OnCommand(SDialogCardBet::kCommandPlus);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(dialog->stakeLabel.text.size(), 3u) << "two digits and the gold glyph";
  owner.received.clear();
  for (int32_t command : {25, 26}) {
    EXPECT_EQ(dialog->OnCommand(command), owner.answer);
    ClearSounds();
  }
  EXPECT_EQ(owner.received, (std::vector<std::string>{"25 second", "26 second"})) << "the click comes first";
  game->preferences.clickSoundIsEnabled = false;
  // The stake is 20 here, so this press really moves it to 10 and the silence comes from the
  // preference.
  dialog->OnCommand(SDialogCardBet::kCommandMinus);
  EXPECT_EQ(Heard(), "");
}

TEST_F(CardBet, TheDeckChoiceStartsRandomAndIsKeptAcrossOpenings) {
  EXPECT_EQ(game->cardDeckChoice, -1);
  OpenWithLimit(100);
  // Gives one mark per line in the order warrior, sorcerer, necromancer, random, so a second
  // highlighted line would show up as an extra x.
  auto highlighted = [&] {
    std::string lines;
    for (const SChoiceCtrl* line :
         {&dialog->warriorChoice, &dialog->sorcererChoice, &dialog->necromancerChoice, &dialog->randomChoice})
      lines += (line->state & SCtrl::kHighlighted) != 0 ? 'x' : '.';
    return lines;
  };
  EXPECT_EQ(highlighted(), "...x");
  const struct {
    int32_t command, deck;
    // Commands 753 to 755 store deck 0 to 2, and 756 stores -1 for random. The list ends on 754 so
    // that the second dialog below has a choice other than the starting one to pick up.
    const char* lines;
  } picks[] = {{754, 1, ".x.."}, {753, 0, "x..."}, {755, 2, "..x."}, {756, -1, "...x"}, {754, 1, ".x.."}};
  for (const auto& pick : picks) {
    EXPECT_EQ(dialog->OnCommand(pick.command), 0);
    EXPECT_EQ(game->cardDeckChoice, pick.deck);
    EXPECT_EQ(highlighted(), pick.lines);
    EXPECT_EQ(Heard(), "first");
  }
  SDialogCardBet other;
  other.Attach(game.get());
  opponent.cardPurse = 50;
  other.Open(&opponent);
  EXPECT_EQ((other.sorcererChoice.state & SCtrl::kHighlighted) != 0, true) << "the other owner's dialog too";
}

// Two presses at step 100 raise the stake from 100 to 300, a value that a fresh opening would not
// give, so a relayout that reset the stake would be noticed.
TEST_F(CardBet, ARelayoutKeepsTheStakeAndEveryShapeFitsTheScreen) {
  OpenWithLimit(1000);
  dialog->OnCommand(SDialogCardBet::kCommandPlus);
  dialog->OnCommand(SDialogCardBet::kCommandPlus);
  const struct {
    int32_t code, width, height, dialogWidth, dialogHeight;
  } shapes[] = {{20, 1728, 1080, 800, 650},
                {21, 1080, 1440, 800, 650},
                {27, 1080, 1920, 700, 600},
                {30, 1920, 1080, 700, 600},
                {19, 1920, 1080, 800, 650}};
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.code);
    game->screenLayoutCode = s.code;
    game->logicalWidth = s.width;
    game->logicalHeight = s.height;
    dialog->Relayout();
    EXPECT_EQ(dialog->stake, 300);
    EXPECT_EQ(dialog->width, s.dialogWidth);
    EXPECT_EQ(dialog->height, s.dialogHeight);
    for (const SCtrl* child : dialog->children) {
      EXPECT_GE(child->x, dialog->x);
      EXPECT_GE(child->y, dialog->y);
      EXPECT_LE(child->x + child->width, dialog->x + dialog->width) << child->id;
      EXPECT_LE(child->y + child->height, dialog->y + dialog->height) << child->id;
    }
  }
  // The wide dialog as placed on 1920 x 1080.
  const int32_t x = (1920 - 800) / 2, y = (1080 - 650) / 2;
  // The two buttons are centred as one group 207 wide. The integer division gives 593 / 2 = 296,
  // so OK starts at 560 + 296 = 856 and Cancel at 967.
  EXPECT_EQ(dialog->okButton.x, x + (800 - 207) / 2);
  EXPECT_EQ(dialog->cancelButton.x, dialog->okButton.x + 111);
  EXPECT_EQ(dialog->titleLabel.width, 768);
  EXPECT_EQ(dialog->minusButton.y, dialog->plusButton.y + 54);
  EXPECT_EQ(dialog->maximumButton.x, dialog->plusButton.x + 54);
  EXPECT_EQ(dialog->stakeLabel.x, dialog->titleLabel.x + (768 - 222) / 2);
  EXPECT_EQ(dialog->dialogFrame.y, y);
  // 18 and 31 lie just outside the codes 19 and 30 that were laid out above. They come last
  // because they leave the game with a code the dialog refuses.
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(dialog->Open(&opponent), "Dialogs/SDialogCardBet", 64);
  }
}

}  // namespace
}  // namespace OrvaneTest
