/*
 * Runs the rest dialog against a clock that is set by hand, and checks its hour count, outcome
 * texts, restored health and mana, fire sound and relayout. The fixture writes the pictures, fixes
 * the screen and registers the fire sound before the dialog is created and attached to its
 * recording owner. A test then opens the dialog and moves time with FrameAt, so an hour passes
 * only when a frame is given a late enough reading. The game object is shared between fixture and
 * dialog, so its clock, player and sounds can be changed between two frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/GameKey.h"
#include "Dialogs/DialogFixture.h"
#include "Dialogs/DrawnText.h"
#include "Dialogs/SDialogRest.h"
#include "Game/SPlayer.h"
#include "Objects/SNpcType.h"
#include "hss/hssChannel.h"
#include "hss/hssSpeaker.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class RestDialog : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* shape : {"16x9", "16x10", "3x4", "4x3", "9x16", "10x16", "I9x16", "I16x9"})
      Bmp(std::string("controls/inventory/background") + shape, 4, 4);
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    game->screenLayoutCode = 19;
    // The entry needs its name before it is moved into the table, as the pointer is empty
    // afterwards; Find("bsnd_fire") looks it up by this name later.
    auto fire = WaveEntry(300, 10);
    fire->name.SetName("bsnd_fire");
    game->sounds.entries.Add(std::move(fire));
    game->sounds.SetGame(game.get());
    innkeeper.displayName = "Marthe";
    dialog = std::make_unique<SDialogRest>();
    Own(*dialog);
  }
  void TearDown() override {
    // The dialog goes first, while the fixture it was attached to is still set up.
    dialog.reset();
    DialogFixture::TearDown();
  }

  void Bmp(const std::string& id, int32_t w, int32_t h) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(w, h), 32);
    fonts.dir.WriteFile(id + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
  // A frame at that clock reading.
  void FrameAt(uint64_t ms) {
    // Update takes no time argument, so the clock has to be set before it. The value is an
    // absolute reading, not a step.
    game->gameTime = ms;
    dialog->Update();
  }
  hssChannel* Channel(int i) { return game->soundManager->GetSpeaker()->GetChannel(i); }
  bool OkShown() const { return dialog->okButton.IsVisible(); }

  // Open receives a pointer to this object, so it must outlive the dialog; members are destroyed
  // in reverse order, which makes its place before the dialog matter.
  SNpcType innkeeper;
  std::unique_ptr<SDialogRest> dialog;
};

TEST_F(RestDialog, HoursStepOnlyAfterMoreThan700msUpToEightAndOkComesWithTheLast) {
  // Near the 32-bit wrap too: the difference of the clock, not a sum that overflows.
  for (uint64_t start : {uint64_t(5000), uint64_t(0x7FFFFF00u), uint64_t(0xFFFFFE00u)}) {
    SCOPED_TRACE(start);
    game->gameTime = start;
    dialog->Open(nullptr);
    // From the second start on, the same dialog comes from a finished count with OK shown, so
    // these checks also prove that Open resets both.
    EXPECT_EQ(dialog->hourLabel.text, "1");
    EXPECT_FALSE(OkShown());
    uint64_t now = start;
    for (int hour = 2; hour <= 8; ++hour) {
      // Each wait is measured from the frame that made the last step: with start 5000, 5700 keeps
      // hour 1 and 5701 gives hour 2, then 6401 keeps 2 and 6402 gives 3.
      FrameAt(now + 700);
      EXPECT_EQ(dialog->hourCount, hour - 1) << "700 ms is not enough";
      // Keys during the count reach nothing.
      EXPECT_EQ(dialog->OnKeyDown(kKeyCancel), 0);
      EXPECT_TRUE(owner.received.empty());
      now += 701;
      FrameAt(now);
      EXPECT_EQ(dialog->hourLabel.text, std::to_string(hour));
      EXPECT_EQ(OkShown(), hour == 8);
      EXPECT_EQ(dialog->outcomeLabel.text.empty(), hour < 8);
    }
    FrameAt(now + 5000);
    EXPECT_EQ(dialog->hourCount, 8) << "never past eight";
  }
}

TEST_F(RestDialog, OutcomesOfTheInnAndOfCamping) {
  SPlayer& p = game->player;
  p.race = 2;  // a living race: fortified health counts
  p.attributes[SPlayer::kAttributeEndurance] = 9;
  p.attributes[SPlayer::kAttributeIntelligence] = 9;
  struct Case {
    const char* name;
    bool inn, poisoned, rain;
    const char* expectedPart;
    bool curedLine, rainLine;
  } cases[] = {
      {"inn", true, false, false, "Apr*s votre sommeil, Marthe vous offre", false, false},
      {"inn, poisoned", true, true, false, "Apr*s votre sommeil, Marthe vous offre", true, false},
      {"camping", false, false, false, "vous mangez et buvez", false, false},
      {"camping in the rain", false, false, true, "vous mangez et buvez", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the effects of the case before; the maximum health must be 38 again in each round,
    // since the expected results are derived from it.
    p.ClearEffects();
    p.AddEffect(SPlayer::kSourceUsed, nullptr, 2, 0, 5, 0, nullptr);  // maximum health 36 + 2
    ASSERT_EQ(p.GetMaxHealth(), 38);
    ASSERT_EQ(p.GetMaxMana(), 45);
    p.health = 5;
    p.mana = 1;
    if (c.poisoned) p.AddEffect(2, nullptr, 3, 60, 26, 0, nullptr);
    game->gameTime = 0;
    dialog->Open(c.inn ? &innkeeper : nullptr);
    // Set after Open and before the count ends: the outcome text is empty until hour eight, so the
    // value still decides whether the rain line appears.
    dialog->rain = c.rain;
    // Seven steps take the count from 1 to 8, the last one at 4907 ms.
    for (uint64_t t = 701; t <= 7 * 701; t += 701) FrameAt(t);
    const std::string& text = dialog->outcomeLabel.text;
    EXPECT_NE(text.find(c.expectedPart), std::string::npos) << text;
    EXPECT_EQ(text.find("poison") != std::string::npos, c.curedLine) << text;
    EXPECT_EQ(text.find("pluie") != std::string::npos, c.rainLine) << text;
    if (c.inn) {
      EXPECT_NE(DrawnText(text).find(U"Vous voil\u00e0 compl\u00e8tement repos\u00e9 : votre sant\u00e9"),
                std::u32string::npos);
      // 38 * 1.25 is 47.5, which gives 47; for mana, 45 * 1.25 is 56.25, which gives 56.
      EXPECT_EQ(p.health, 47) << "a quarter above the maximum, rounded down";
      EXPECT_EQ(p.mana, 56);
      EXPECT_LE(p.GetPoisonDamage(), 0);
    } else {
      EXPECT_EQ(p.health, 5) << "the camping owner restores, not the dialog";
      EXPECT_EQ(p.mana, 1);
    }
  }
}

TEST_F(RestDialog, TheFireLoopsUntilOkStopsTheEffectsButNotTheMusic) {
  auto music = WaveEntry(50, 10);
  const int musicChannel = game->soundManager->PlaySound(music.get(), 10, true, true);
  ASSERT_GE(musicChannel, 0);
  // Being listed here is what marks the channel as music, which OK must leave playing.
  game->musicChannels.insert(musicChannel);
  game->gameTime = 0;
  dialog->Open(nullptr);
  SSound* fire = game->sounds.Find("bsnd_fire");
  ASSERT_NE(fire->mixerSound, nullptr) << "played";
  int fireChannel = -1;
  // The fire's channel number is not returned by Open, so it is found as the playing channel that
  // is not the music.
  for (int i = 0; i < game->soundManager->GetSpeaker()->GetChannelCount(); ++i)
    if (i != musicChannel && !Channel(i)->stopped) fireChannel = i;
  ASSERT_GE(fireChannel, 0);
  EXPECT_TRUE(Channel(fireChannel)->loop);
  EXPECT_EQ(Channel(fireChannel)->volume, SSoundManager::MixerVolume(6));
  for (uint64_t t = 701; t <= 7 * 701; t += 701) FrameAt(t);
  Heard();
  // The dialog is not reopened between the rounds: the first one ends the fire, the second shows
  // that without click sounds the bare command arrives and the music still plays on.
  for (bool clicks : {true, false}) {
    SCOPED_TRACE(clicks);
    game->preferences.clickSoundIsEnabled = clicks;
    owner.received.clear();
    EXPECT_EQ(dialog->OnKeyDown(kKeyUse), owner.answer);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0], clicks ? "5 second" : "5");
    // The click may reuse the fire's channel: no looping effect is left.
    for (int i = 0; i < game->soundManager->GetSpeaker()->GetChannelCount(); ++i)
      EXPECT_FALSE(i != musicChannel && !Channel(i)->stopped && Channel(i)->loop) << i;
    EXPECT_FALSE(Channel(musicChannel)->stopped);
    ClearSounds();
  }
  EXPECT_EQ(dialog->OnCommand(25), 0) << "only OK is handled";
  // The music belongs to this test body and is destroyed at its end, so playback is stopped first.
  game->soundManager->StopMusic();
}

TEST_F(RestDialog, ARelayoutKeepsTheHourTheOutcomeAndOk) {
  game->gameTime = 0;
  dialog->Open(&innkeeper);
  FrameAt(701);
  game->logicalWidth = 1728;
  game->screenLayoutCode = 20;
  dialog->Relayout();
  EXPECT_EQ(dialog->hourLabel.text, "2");
  EXPECT_FALSE(OkShown());
  // The count goes on from the step at 701 ms without a new Open, so the relayout must keep the
  // time of the last step as well as the hour.
  for (uint64_t t = 2 * 701; t <= 7 * 701; t += 701) FrameAt(t);
  const std::string outcome = dialog->outcomeLabel.text;
  game->logicalWidth = 1920;
  game->screenLayoutCode = 19;
  dialog->Relayout();
  EXPECT_EQ(dialog->hourLabel.text, "8");
  EXPECT_EQ(dialog->outcomeLabel.text, outcome);
  EXPECT_TRUE(OkShown());
  EXPECT_EQ(dialog->width, 1920);
}

}  // namespace
}  // namespace OrvaneTest
