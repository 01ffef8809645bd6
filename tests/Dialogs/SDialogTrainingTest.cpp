/*
 * Checks how a training dialog prices one point of a skill, when it refuses, and what a purchase
 * changes. The fixture supplies a player and a trainer, which each test adjusts before opening the
 * dialog or asking it for a price directly. Opening or refreshing turns skill, limits and gold
 * into the labels and the train button, and the train command then moves gold and skill on the
 * shared player.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Dialogs/DialogFixture.h"
#include "Dialogs/SDialogTraining.h"
#include "Game/SPlayer.h"
#include "Objects/SNpcType.h"

namespace OrvaneTest {
namespace {

class Training : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(4, 4), 32);
    fonts.dir.WriteFile("controls/general/background.bmp", std::string(bmp.begin(), bmp.end()));
    game->attributes.Init(game.get());
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    game->screenLayoutCode = 19;
    trainer.displayName = "Aldo";
    trainer.trainedSkill = 1;
    trainer.trainingLimit = 60;
    // Fifty is too low for skill 1 at 100, which the attribute cap case relies on, yet leaves room
    // to train from 15.
    for (int a = 1; a <= 5; ++a) p().attributes[a] = 50;
    p().race = 1;
    dialog = std::make_unique<SDialogTraining>();
    Own(*dialog);
  }
  void TearDown() override {
    // The dialog goes before the base fixture tears down the game its controls use.
    dialog.reset();
    DialogFixture::TearDown();
  }
  SPlayer& p() { return game->player; }

  SNpcType trainer;
  std::unique_ptr<SDialogTraining> dialog;
};

// From 37 to 47 the price climbs 15 a point, so 40 costs 405 + 45 = 450, the base used in the next
// test.
TEST_F(Training, TheTablePriceInterpolatesAndStopsAtTheLastEntry) {
  const struct {
    int32_t b, price;
  } cases[] = {{0, 50}, {15, 150}, {37, 405}, {47, 555}, {99, 2900}, {100, 3000}, {255, 3000}};
  for (const auto& c : cases) EXPECT_EQ(SDialogTraining::BasePrice(c.b), c.price) << c.b;
}

TEST_F(Training, BargainingNeverGoesBelowAQuarterOfTheBase) {
  // Personality and both trading skills at their top: far more than three quarters off.
  p().attributes[5] = 1000;
  p().skills[15] = 1000;
  p().skills[17] = 1000;
  // A quarter of 450 is 112.5, and the fraction is dropped.
  EXPECT_EQ(dialog->GetPrice(40), 112);  // base 450
  p().attributes[5] = 28;
  p().skills[15] = p().skills[17] = 0;
  EXPECT_EQ(dialog->GetPrice(40), 441) << "2 per cent off";
}

TEST_F(Training, RefusalsComeInTheirOrderWithoutPriceOrGold) {
  // Each row isolates one refusal. In the third, skill 100 breaks both the trainer's limit of 20
  // and the cap, so the message shows which is tested first; a limit of 200 leaves only the cap.
  const struct {
    const char* name;
    int32_t race, skill, base, limit;
    const char* message;
  } cases[] = {
      {"race 1 cannot learn 8", 1, 8, 0, 60, "Vous ne pouvez pas apprendre"},
      {"other races cannot learn 12", 2, 12, 0, 60, "Vous ne pouvez pas apprendre"},
      {"the trainer's limit before the cap", 1, 1, 100, 20, "Aldo ne peut entra=ner davantage."},
      {"the attribute cap", 1, 1, 100, 200, "ne vous permet pas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p().race = c.race;
    trainer.trainedSkill = uint8_t(c.skill);
    trainer.trainingLimit = uint8_t(c.limit);
    p().skills[c.skill] = uint16_t(c.base);
    // Ample gold, so a hidden button can only come from the refusal.
    p().gold = 100000;
    dialog->Open(trainer);
    EXPECT_NE(dialog->messageLabel.text.find(c.message), std::string::npos) << dialog->messageLabel.text;
    EXPECT_FALSE(dialog->trainButton.IsVisible());
    EXPECT_FALSE(dialog->goldLabel.IsVisible());
    EXPECT_FALSE(dialog->goldLabel.text.empty()) << "set in every case";
  }
}

TEST_F(Training, ExactGoldTrainsToZeroAndShowsTheNextPrice) {
  p().attributes[5] = 28;  // 2 per cent off
  p().skills[1] = 15;
  dialog->Open(trainer);
  EXPECT_NE(dialog->titleLabel.text.find("Aldo entra=ne \""), std::string::npos);
  EXPECT_EQ(dialog->price, 147);
  EXPECT_FALSE(dialog->trainButton.IsVisible()) << "no gold";
  p().gold = 147;
  // Gold was set straight on the player, so the button must be worked out again.
  dialog->Refresh();
  ASSERT_TRUE(dialog->trainButton.IsVisible());
  EXPECT_EQ(dialog->OnCommand(SDialogTraining::kCommandTrain), 0);
  EXPECT_EQ(Heard(), "second");
  EXPECT_EQ(p().skills[1], 16);
  EXPECT_EQ(p().gold, 0u);
  // Two per cent off 160 is 156.8, charged as 157.
  EXPECT_EQ(dialog->price, 157);  // base 160
  EXPECT_FALSE(dialog->trainButton.IsVisible());
  EXPECT_TRUE(owner.received.empty());
  // Unlike training, which the dialog handles itself with answer 0, closing is passed to the owner
  // and returns its answer.
  EXPECT_EQ(dialog->OnCommand(SDialogTraining::kCommandClose), owner.answer);
  EXPECT_EQ(owner.received, (std::vector<std::string>{"18 second"}));
}

}  // namespace
}  // namespace OrvaneTest
