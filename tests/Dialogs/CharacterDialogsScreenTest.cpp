#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/SListBoxCtrl.h"
#include "Controls/SState.h"
#include "Dialogs/SDialogRaceSelect.h"
#include "Dialogs/SDialogSelectClass.h"
#include "Dialogs/SDialogSelectSkill.h"
#include "Dialogs/SDialogTextEdit.h"
#include "Game/SGame.h"
#include "States/SStateGenerate.h"
#include "common/PlayDriver.h"
#include "support/BorderLine.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace OrvaneTest {
namespace {

using OrvaneTools::PlayDriver;

// The real game on the sample data, each dialog shown over the character-creation state.
class CharacterDialogsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SampleDataIsBuilt()) << "build the sample-data target first"; }
  void TearDown() override {
    dialogs.reset();
    driver.reset();
  }

  void Start(int32_t width, int32_t height) {
    dialogs.reset();
    driver.reset();
    driver = StartSampleGame(width, height);
    game().SwitchState(SGame::kStateGenerate);
    // The texts the base world gives the race and the skill shown.
    game().races.rows[2].description.SetName(
        "Tall, pale folk of the high valleys, quick of mind and gifted in every school of magic.");
    game().skills.rows[14].description = "Mend worn weapons and armour. Governed by Dexterity.";
    dialogs = std::make_unique<Dialogs>();
  }

  SGame& game() { return *driver->game(); }

  // Shows the dialog over the creation state for a frame and compares it.
  void Expect(SWindow& dialog, const std::string& golden) {
    SState& owner = *game().stateGenerate;
    dialog.parent = &owner;
    owner.modalChild = &dialog;
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), golden));
    owner.modalChild = nullptr;
  }

  struct Dialogs {
    SDialogTextEdit text;
    SDialogRaceSelect race;
    SDialogSelectClass cls;
    SDialogSelectSkill skill;
  };
  std::unique_ptr<PlayDriver> driver;
  std::unique_ptr<Dialogs> dialogs;
};

TEST_F(CharacterDialogsScreenTest, TheFourDialogsAtBothDesktopShapes) {
  for (int32_t width : {1920, 1728}) {
    Start(width, 1080);
    const std::string size = "_" + std::to_string(width) + "x1080";
    Dialogs& d = *dialogs;

    d.text.Attach(&game());
    d.text.Open(SDialogTextEdit::kNamePrompt);
    d.text.SetText("Sud-Est l'Ouest");
    d.text.entryField.caretOn = 1;
    d.text.entryField.lastBlink = game().Milliseconds();
    Expect(d.text, "dialog_text_entry" + size);

    d.race.Attach(&game());
    d.race.Open(2);
    Expect(d.race, "dialog_race_picker" + size);

    d.cls.Attach(&game());
    d.cls.Open();
    Expect(d.cls, "dialog_class_picker" + size);

    d.skill.Attach(&game());
    d.skill.Open(14);
    Expect(d.skill, "dialog_skill_picker" + size);
  }
}

// A list's frame lies 8 pixels around it, drawn with the thin pieces: their line stays clear of the
// rows' text on every side.
TEST_F(CharacterDialogsScreenTest, ThePickersListFramesKeepClearOfTheirText) {
  Start(1920, 1080);
  Dialogs& d = *dialogs;
  d.race.Attach(&game());
  d.race.Open(2);
  d.cls.Attach(&game());
  d.cls.Open();
  const BorderLine left = BorderLineOf("controls/general/border8l");
  const BorderLine right = BorderLineOf("controls/general/border8r");
  for (const SListBoxCtrl* list : {&d.race.raceList, &d.cls.classList}) {
    EXPECT_LT(list->x - 8 + left.last + 2, list->x) << "the left line meets the text";
    EXPECT_GT(list->x + list->width + 8 - right.width + right.first, list->x + list->width + 1)
        << "the right line meets the rows";
  }
}

// The race and class lists are as wide as their fixed sample texts: on the sample typeface each list's
// frame ends before the separator between the list and the picker's other side, at both shapes.
TEST_F(CharacterDialogsScreenTest, ThePickersListFramesEndBeforeTheirSeparators) {
  for (int32_t width : {1920, 1728}) {
    Start(width, 1080);
    Dialogs& d = *dialogs;
    d.race.Attach(&game());
    d.race.Open(2);
    d.cls.Attach(&game());
    d.cls.Open();
    const struct {
      const char* what;
      const SListBoxCtrl& list;
      const SBorderLinesCtrl& separator;
    } pickers[] = {{"race", d.race.raceList, d.race.separator}, {"class", d.cls.classList, d.cls.separator}};
    for (const auto& p : pickers) {
      ASSERT_FALSE(p.separator.segments.empty()) << p.what;
      EXPECT_EQ(p.separator.segments.front().x0, p.separator.x) << p.what << ": a vertical line at its x";
      EXPECT_LE(p.list.x + p.list.width + SListBoxCtrl::kFrameInset, p.separator.x)
          << p.what << " at " << width << ": the list's frame runs into the separator";
    }
  }
}

}  // namespace
}  // namespace OrvaneTest
