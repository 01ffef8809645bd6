/*
 * Checks where the four character dialogs put themselves and their controls. A dialog computes its
 * layout when it is opened, from the game's layout code and logical screen size, so each test sets
 * those fields first and then opens the dialogs through the list that All returns. One test
 * compares exact boxes for the two desktop widths; the other only requires that everything stays
 * on the screen for the remaining codes, and that codes outside the range are fatal. Expected
 * values use the font's own measures, so they hold for whatever font the fixture loads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs/DialogFixture.h"
#include "Dialogs/SDialogRaceSelect.h"
#include "Dialogs/SDialogSelectClass.h"
#include "Dialogs/SDialogSelectSkill.h"
#include "Dialogs/SDialogTextEdit.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// "x,y wxh" relative to the dialog's corner.
std::string LayoutBox(const SWindow& d, const SCtrl& c) {
  // Controls hold screen coordinates, so the dialog's corner is subtracted to make boxes
  // independent of where the dialog stands.
  return std::to_string(c.x - d.x) + "," + std::to_string(c.y - d.y) + " " + std::to_string(c.width) + "x" +
         std::to_string(c.height);
}
// Formats expected numbers the same way, so that a failed comparison prints two boxes that can be
// read side by side.
std::string LayoutBox(int32_t x, int32_t y, int32_t w, int32_t h) {
  return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
}

class CharacterDialogLayoutTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    for (SWindow* d : std::vector<SWindow*>{&text, &race, &cls, &skill}) Own(*d);
  }

  void TearDown() override {
    owned.reset();  // their controls before the game they point to
    DialogFixture::TearDown();
  }

  struct Opened {
    const char* name;
    SWindow* dialog;
    std::function<void()> open;
  };
  // The order matters: the test of unknown codes pairs this list with its source lines by index.
  std::vector<Opened> All() {
    return {{"text entry", &text, [this] { text.Open("Name"); }},
            {"race picker", &race, [this] { race.Open(2); }},
            {"class picker", &cls, [this] { cls.Open(); }},
            {"skill picker", &skill, [this] { skill.Open(14); }}};
  }

  struct Dialogs {
    SDialogTextEdit text;
    SDialogRaceSelect race;
    SDialogSelectClass cls;
    SDialogSelectSkill skill;
  };
  // Must stay above the references, because members are initialised in the order of declaration
  // and each reference binds into this object. After TearDown resets it, the references may no
  // longer be used.
  std::unique_ptr<Dialogs> owned = std::make_unique<Dialogs>();
  SDialogTextEdit& text = owned->text;
  SDialogRaceSelect& race = owned->race;
  SDialogSelectClass& cls = owned->cls;
  SDialogSelectSkill& skill = owned->skill;
};

TEST_F(CharacterDialogLayoutTest, TheDesktopLayouts) {
  // T is the height of a text and L the step from one line to the next; rows are L apart, but a
  // single label is only T high.
  const int32_t T = game->font->GetTextHeight();
  const int32_t L = game->font->GetLineHeight();
  const int32_t C = kCorner;
  for (int32_t width : {1920, 1728}) {
    SCOPED_TRACE(width);
    game->logicalWidth = width;
    game->screenLayoutCode = width == 1920 ? 19 : 20;
    for (const Opened& o : All()) o.open();

    // The dialog is centred across: at 1920 its x is (1920 - 600) / 2 = 660, at 1728 it is 564.
    EXPECT_EQ(LayoutBox(0, 0, text.x, text.y), LayoutBox(0, 0, (width - 600) / 2, 380));
    EXPECT_EQ(LayoutBox(text, text.dialogFrame), LayoutBox(0, 0, 600, 320));
    EXPECT_EQ(LayoutBox(text, text.titleLabel), LayoutBox(40, 40, 520, T));
    // The frame reaches 8 pixels beyond the entry field on each side, hence 536 = 520 + 16 and L +
    // 16.
    EXPECT_EQ(LayoutBox(text, text.entryFrame), LayoutBox(32, 52 + T, 536, L + 16));
    EXPECT_EQ(LayoutBox(text, text.entryField), LayoutBox(40, 60 + T, 520, L));
    // With a height of 76 the button ends at 320 - C - 10, which is 10 pixels above the corner
    // piece.
    EXPECT_EQ(LayoutBox(text, text.okButton), LayoutBox(196, 320 - C - 86, 96, 76));
    EXPECT_EQ(LayoutBox(text, text.cancelButton), LayoutBox(307, 320 - C - 86, 96, 76));
    EXPECT_EQ(text.okButton.hotkeys, std::vector<int32_t>{0});
    EXPECT_EQ(text.cancelButton.hotkeys, std::vector<int32_t>{10});
    EXPECT_EQ(text.entryFrame.fillColour, 0xA0000000u);

    EXPECT_EQ(LayoutBox(0, 0, race.x, race.y), LayoutBox(0, 0, (width - 1400) / 2, 90));
    EXPECT_EQ(LayoutBox(race, race.separator), LayoutBox(350, C, 8, 900 - 2 * C));
    // The segment's end lies 8 pixels before the separator's lower edge at 900 - C. The horizontal
    // separator of the skill picker differs: its segment ends right at the edge, 50 + 1100 = 1150.
    EXPECT_EQ(race.separator.segments[0].y1 - race.y, 900 - C - 8);
    EXPECT_EQ(LayoutBox(race, race.raceList),
              LayoutBox(50, 80 + T, game->font->GetTextWidth(" Etherim ") + 16, 5 * L));
    // The frame leaves 9 pixels around the picture: 802 + 9 = 811 and 128 + 18 = 146.
    EXPECT_EQ(LayoutBox(race, race.portraitFrame), LayoutBox(802, 41, 146, 146));
    EXPECT_EQ(LayoutBox(race, race.racePicture), LayoutBox(811, 50, 128, 128));
    EXPECT_EQ(LayoutBox(race, race.descriptionLabel), LayoutBox(450, 208, 850, 5 * L));
    // Two columns of 415 with a gap of 20 fill the 850 pixels of the description above them.
    EXPECT_EQ(LayoutBox(race, race.abilityColumns[0]), LayoutBox(450, 228 + 5 * L, 415, 5 * L));
    EXPECT_EQ(LayoutBox(race, race.abilityColumns[1]), LayoutBox(885, 228 + 5 * L, 415, 5 * L));
    EXPECT_EQ(LayoutBox(race, race.okButton), LayoutBox(50, 774, 96, 76));
    EXPECT_EQ(LayoutBox(race, race.cancelButton), LayoutBox(156, 774, 96, 76));

    EXPECT_EQ(LayoutBox(0, 0, cls.x, cls.y), LayoutBox(0, 0, (width - 900) / 2, 190));
    EXPECT_EQ(LayoutBox(cls, cls.separator), LayoutBox(350, C, 8, 700 - 2 * C));
    EXPECT_EQ(LayoutBox(cls, cls.classList),
              LayoutBox(50, 80 + T, game->font->GetTextWidth(" Mage de guerre") + 16, 6 * L));
    // Only the position is compared: the first seven characters are "420,100", and the caption's
    // size is left open.
    EXPECT_EQ(LayoutBox(cls, cls.captionLabel).substr(0, 7), "420,100");
    EXPECT_EQ(LayoutBox(cls, cls.skillLabels[0]), LayoutBox(420, 100 + T + L, 400, T));
    EXPECT_EQ(LayoutBox(cls, cls.skillLabels[5]), LayoutBox(420, 100 + T + 6 * L, 400, T));
    EXPECT_EQ(LayoutBox(cls, cls.okButton), LayoutBox(50, 574, 96, 76));
    EXPECT_EQ(LayoutBox(cls, cls.cancelButton), LayoutBox(156, 574, 96, 76));

    // 673 is the separator's lower edge, 665 + 8. Half of the remaining room goes above the
    // buttons, which centres them between the separator and the lower corner piece.
    const int32_t B = 673 + (251 - C) / 2;
    EXPECT_EQ(LayoutBox(0, 0, skill.x, skill.y), LayoutBox(0, 0, (width - 1200) / 2, 40));
    EXPECT_EQ(LayoutBox(skill, skill.separator), LayoutBox(50, 665, 1100, 8));
    EXPECT_EQ(skill.separator.segments[0].x1 - skill.x, 1150);
    // The lines are checked from index 1: 1 to 10 fill the left column, and 11 starts the right
    // one at the same height, 50 + 540 + 20 = 610.
    EXPECT_EQ(LayoutBox(skill, skill.skillLines[1]), LayoutBox(50, 60 + T, 540, T));
    EXPECT_EQ(LayoutBox(skill, skill.skillLines[10]), LayoutBox(50, 60 + T + 9 * L, 540, T));
    EXPECT_EQ(LayoutBox(skill, skill.skillLines[11]), LayoutBox(610, 60 + T, 540, T));
    EXPECT_EQ(LayoutBox(skill, skill.descriptionCaption).substr(0, 6), "50,693");
    EXPECT_EQ(LayoutBox(skill, skill.descriptionLabel), LayoutBox(50, 703 + T, 868, T + 2 * L));
    EXPECT_EQ(LayoutBox(skill, skill.okButton), LayoutBox(948, B, 96, 76));
    EXPECT_EQ(LayoutBox(skill, skill.cancelButton), LayoutBox(1054, B, 96, 76));
  }
}

TEST_F(CharacterDialogLayoutTest, EveryOtherLayoutStaysOnItsScreenAndUnknownCodesAreFatal) {
  // A screen of each layout group's shape.
  struct Screen {
    int32_t width, height;
  };
  const Screen landscape{1440, 1080}, portrait{1080, 1440}, narrow{810, 1440}, low{1440, 810};
  // Indexed by code - 20, so the order must follow the codes: code 27, for example, takes entry 7,
  // the narrow 810 by 1440 screen.
  const Screen screens[] = {landscape, portrait, landscape, landscape, portrait, landscape,
                            portrait,  narrow,   low,       narrow,    low};
  for (int32_t code = 20; code <= 30; ++code) {
    game->screenLayoutCode = code;
    game->logicalWidth = screens[code - 20].width;
    game->logicalHeight = screens[code - 20].height;
    for (const Opened& o : All()) {
      SCOPED_TRACE(std::string(o.name) + " at " + std::to_string(code));
      o.open();
      const SWindow& d = *o.dialog;
      EXPECT_GE(d.x, 0);
      EXPECT_GE(d.y, 0);
      EXPECT_LE(d.x + d.width, game->logicalWidth);
      EXPECT_LE(d.y + d.height, game->logicalHeight);
      // Children are already in screen coordinates and are compared with the screen directly; the
      // dialog's own box is checked above.
      for (const SCtrl* c : d.children) {
        EXPECT_GE(c->x, 0) << LayoutBox(d, *c);
        EXPECT_GE(c->y, 0) << LayoutBox(d, *c);
        EXPECT_LE(c->x + c->width, game->logicalWidth) << LayoutBox(d, *c);
        EXPECT_LE(c->y + c->height, game->logicalHeight) << LayoutBox(d, *c);
      }
    }
  }
  const struct {
    const char* source;
    int line;
  } sites[] = {{"Dialogs/SDialogTextEdit", 66},
               {"Dialogs/SDialogRaceSelect", 63},
               {"Dialogs/SDialogSelectClass", 62},
               {"Dialogs/SDialogSelectSkill", 68}};
  // These are the nearest codes on either side of 19 to 30, the ones the two tests lay out.
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    std::vector<Opened> all = All();
    for (size_t i = 0; i < all.size(); ++i) EXPECT_FATAL_AT(all[i].open(), sites[i].source, sites[i].line);
  }
}

}  // namespace
}  // namespace OrvaneTest
