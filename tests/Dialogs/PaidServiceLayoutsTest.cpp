/*
 * Checks where four service dialogs put themselves and their controls for the layout codes 19 to
 * 30, and that the codes on either side are fatal. The layout code and the logical screen size
 * live in the shared game object and must be set before a dialog is opened, because opening is
 * what lays it out. All() pairs each dialog with its own way of opening, so both tests can loop
 * over the four alike. The first test compares exact boxes at codes 19 and 20, computed from the
 * font's metrics; the second asks only that windows stay on the screen and controls inside their
 * window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs/DialogFixture.h"
#include "Dialogs/SDialogCardBet.h"
#include "Dialogs/SDialogRepairShop.h"
#include "Dialogs/SDialogRest.h"
#include "Dialogs/SDialogTraining.h"
#include "Game/SPlayer.h"
#include "Objects/SNpcType.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// "x,y wxh" relative to the dialog's corner.
std::string ServiceBox(const SWindow& d, const SCtrl& c) {
  return std::to_string(c.x - d.x) + "," + std::to_string(c.y - d.y) + " " + std::to_string(c.width) + "x" +
         std::to_string(c.height);
}
// Writes the expected numbers in the same form as the overload above, so a mismatch prints two
// comparable texts such as "0,0 1000x750". Nothing is subtracted here: the caller passes
// coordinates that are already relative.
std::string ServiceBox(int32_t x, int32_t y, int32_t w, int32_t h) {
  return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
}

// The rest, the repair shop, the training and the card stake laid out at every screen layout code.
class PaidServiceLayouts : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    std::vector<std::string> ids = {"controls/general/background",      "controls/inventory/moreup",
                                    "controls/inventory/moreupp",       "controls/inventory/moredown",
                                    "controls/inventory/moredownp",     "controls/inventory/repair",
                                    "controls/inventory/repairp",       "controls/inventory/itemdescup",
                                    "controls/inventory/itemdescupp",   "controls/inventory/itemdescdown",
                                    "controls/inventory/itemdescdownp", "controls/inventory/arrowup10",
                                    "controls/inventory/arrowup10p",    "controls/inventory/arrowdown10",
                                    "controls/inventory/arrowdown10p"};
    // One background for each screen shape, since the second test goes through layouts of several
    // shapes.
    for (const char* shape : {"16x9", "16x10", "3x4", "4x3", "9x16", "10x16", "I9x16", "I16x9"})
      ids.push_back(std::string("controls/inventory/background") + shape);
    for (const std::string& id : ids) {
      // The 4x4 size is only a filler: the expected boxes, such as 96x76 for a button, do not
      // depend on it.
      const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(4, 4), 32);
      fonts.dir.WriteFile(id + ".bmp", std::string(bmp.begin(), bmp.end()));
    }
    auto fire = WaveEntry(300, 10);
    fire->name.SetName("bsnd_fire");
    // The entry has to be named first, because the move leaves fire empty.
    game->sounds.entries.Add(std::move(fire));
    game->sounds.SetGame(game.get());
    game->attributes.Init(game.get());
    // Only the height is set here; each test sets the width together with the layout code.
    game->logicalHeight = 1080;
    npc.displayName = "Aldo";
    npc.trainedSkill = 1;
    npc.trainingLimit = 60;
    npc.cardPurse = 300;
    for (SWindow* d : std::vector<SWindow*>{&rest, &repair, &training, &stake}) Own(*d);
  }
  void TearDown() override {
    owned.reset();  // their controls before the game they point to
    DialogFixture::TearDown();
  }

  // The four Open methods take different arguments, so each call is wrapped in a function without
  // any. The name is used for the trace of a failure.
  struct Opened {
    const char* name;
    SWindow* dialog;
    std::function<void()> open;
  };
  // The order matters: the table of fatal sites in the last test is matched to this list by index.
  std::vector<Opened> All() {
    return {{"rest", &rest, [this] { rest.Open(nullptr); }},
            {"repair shop", &repair, [this] { repair.Open(10); }},
            {"training", &training, [this] { training.Open(npc); }},
            {"card stake", &stake, [this] { stake.Open(&npc); }}};
  }

  SNpcType npc;
  // Groups the four dialogs in one allocation, so a single reset in TearDown destroys them all.
  struct Dialogs {
    SDialogRest rest;
    SDialogRepairShop repair;
    SDialogTraining training;
    SDialogCardBet stake;
  };
  // Must stand before the four references, which are bound to its members in declaration order.
  // They dangle after TearDown.
  std::unique_ptr<Dialogs> owned = std::make_unique<Dialogs>();
  SDialogRest& rest = owned->rest;
  SDialogRepairShop& repair = owned->repair;
  SDialogTraining& training = owned->training;
  SDialogCardBet& stake = owned->stake;
};

TEST_F(PaidServiceLayouts, TheDesktopLayouts) {
  const SFont& font = *game->font;
  // Text height and line height are read from the font, so the expected boxes follow its metrics
  // instead of fixed pixel counts.
  const int32_t T = font.GetTextHeight();
  const int32_t L = font.GetLineHeight();
  const int32_t C = kCorner, D = kCorner;
  // The width of a space rounded up to a whole pixel; it separates the hour from its unit.
  const int32_t S = int32_t(std::ceil(double(font.GetAdvanceWidth(" "))));
  for (int32_t W : {1920, 1728}) {
    SCOPED_TRACE(W);
    game->logicalWidth = W;
    game->screenLayoutCode = W == 1920 ? 19 : 20;
    for (const Opened& o : All()) o.open();

    // The rest covers the screen; its frame's left edge and width are the code's.
    const int32_t fx = W == 1920 ? 265 : 165, fw = W == 1920 ? W - 530 : W - 330;
    // The text column starts 650 plus the border left of the frame's right edge. At 1920 the frame
    // ends at 265 + 1390 = 1655, so tx is 1005 - C; at 1728 it ends at 1563, so tx is 913 - C.
    const int32_t tx = fx + fw - C - 650, ty = 180;
    EXPECT_EQ(ServiceBox(0, 0, rest.width, rest.height), ServiceBox(0, 0, W, 1080));
    EXPECT_EQ(ServiceBox(rest, rest.outerFrame), ServiceBox(fx, 130, fw, 820));
    // Centred in the frame's height: (820 - 568) / 2 = 126, which puts it at y 256. The campfire
    // lies 44 inside it on each side, 568 - 88 = 480.
    EXPECT_EQ(ServiceBox(rest, rest.fireFrame), ServiceBox(fx + 100, 130 + (820 - 568) / 2, 568, 568));
    EXPECT_EQ(ServiceBox(rest, rest.campfire), ServiceBox(fx + 144, 130 + (820 - 568) / 2 + 44, 480, 480));
    EXPECT_EQ(ServiceBox(rest, rest.titleLabel), ServiceBox(tx, ty, 600, T));
    EXPECT_EQ(ServiceBox(rest, rest.hourLabel), ServiceBox(tx, ty + T + 30, 250, T));
    EXPECT_EQ(ServiceBox(rest, rest.unitLabel), ServiceBox(tx + 250 + S, ty + T + 30, 100, T));
    EXPECT_EQ(ServiceBox(rest, rest.outcomeLabel), ServiceBox(tx, ty + 2 * T + 60, 600, 400));
    EXPECT_EQ(ServiceBox(rest, rest.okButton), ServiceBox(tx + 252, 130 + 820 - D - 106, 96, 76));
    // One button answers both keys here, while the repair shop splits them: 7 repairs and 10
    // closes.
    EXPECT_EQ(rest.okButton.hotkeys, (std::vector<int32_t>{7, 10}));

    const int32_t title = font.GetTextWidth(repair.titleLabel.text.c_str());
    const int32_t prompt = font.GetTextWidth(repair.promptLabel.text.c_str());
    // The prompt stands at D + 95 and is T high; the list follows 10 below it.
    const int32_t listY = C + 15 + 80 + T + 10;
    EXPECT_EQ(ServiceBox(0, 0, repair.x, repair.y), ServiceBox(0, 0, (W - 1000) / 2, 165));
    EXPECT_EQ(ServiceBox(repair, repair.dialogFrame), ServiceBox(0, 0, 1000, 750));
    EXPECT_EQ(ServiceBox(repair, repair.titleLabel), ServiceBox(C + 20, D + 15, title, T));
    EXPECT_EQ(ServiceBox(repair, repair.promptLabel), ServiceBox(C + 20, D + 95, prompt, T));
    // Eight lines with 8 of padding above and below. The width gives up 62 for the page buttons,
    // 52 plus a gap of 10.
    EXPECT_EQ(ServiceBox(repair, repair.listFrame),
              ServiceBox(C + 20, listY, 1000 - 2 * (C + 20) - 62, 8 * L + 16));
    EXPECT_EQ(ServiceBox(repair, repair.itemList),
              ServiceBox(C + 28, listY + 8, 1000 - 2 * (C + 20) - 78, 8 * L));
    EXPECT_EQ(ServiceBox(repair, repair.pageUpButton), ServiceBox(1000 - C - 20 - 52, listY, 52, 52));
    EXPECT_EQ(ServiceBox(repair, repair.pageDownButton), ServiceBox(1000 - C - 20 - 52, listY + 62, 52, 52));
    EXPECT_EQ(ServiceBox(repair, repair.goldLabel), ServiceBox(C + 20, listY + 8 * L + 56, 600, T));
    // Two 96-wide buttons 111 apart make a group of 207; (1000 - 207) / 2 rounds down to 396. The
    // card stake does the same in 800 and gets 296.
    EXPECT_EQ(ServiceBox(repair, repair.repairButton), ServiceBox(396, 750 - D - 96, 96, 76));
    EXPECT_EQ(ServiceBox(repair, repair.closeButton), ServiceBox(507, 750 - D - 96, 96, 76));
    EXPECT_EQ(repair.repairButton.hotkeys, std::vector<int32_t>{7});
    EXPECT_EQ(repair.closeButton.hotkeys, std::vector<int32_t>{10});

    EXPECT_EQ(ServiceBox(0, 0, training.x, training.y), ServiceBox(0, 0, (W - 900) / 2, 290));
    EXPECT_EQ(ServiceBox(training, training.dialogFrame), ServiceBox(0, 0, 900, 500));
    EXPECT_EQ(ServiceBox(training, training.titleLabel), ServiceBox(C, D + 10, 900 - 2 * C, L + T));
    EXPECT_EQ(ServiceBox(training, training.levelLabel), ServiceBox(C, D + 30 + L + T, 900 - 2 * C, T));
    EXPECT_EQ(ServiceBox(training, training.messageLabel),
              ServiceBox(C, D + 40 + L + 2 * T, 900 - 2 * C, L + T));
    EXPECT_EQ(ServiceBox(training, training.goldLabel), ServiceBox(C, D + 50 + L + 3 * T, 900 - 2 * C, T));
    // The buttons are closer here, 106 apart: the group is 202 wide and (900 - 202) / 2 = 349.
    EXPECT_EQ(ServiceBox(training, training.trainButton), ServiceBox(349, 500 - D - 96, 96, 76));
    EXPECT_EQ(ServiceBox(training, training.closeButton), ServiceBox(455, 500 - D - 96, 96, 76));

    const int32_t sx = C + (768 - 222) / 2, sy = D + 20 + T + 50;
    // The four stake buttons form a block of two rows, 44 + 10 + 44 = 98 high. Taking off half of
    // that, 49, centres the block on the middle of the stake text.
    const int32_t px = sx + 125, py = sy + T / 2 - 49;
    // The deck group is centred by a fixed measuring text plus the gap of 30, then moved 20 left,
    // so its place does not depend on the caption really shown.
    const int32_t dx = C + (768 - font.GetTextWidth("Deck:H Necromancer") - 30) / 2 - 20, dy = D + 20 + 220;
    const int32_t caption = font.GetTextWidth(stake.deckLabel.text.c_str());
    const int32_t cx = dx + caption + 30;
    EXPECT_EQ(ServiceBox(0, 0, stake.x, stake.y), ServiceBox(0, 0, (W - 800) / 2, 215));
    EXPECT_EQ(ServiceBox(stake, stake.dialogFrame), ServiceBox(0, 0, 800, 650));
    EXPECT_EQ(ServiceBox(stake, stake.titleLabel), ServiceBox(C, D + 20, 768, T));
    EXPECT_EQ(ServiceBox(stake, stake.stakeLabel), ServiceBox(sx, sy, 120, T));
    EXPECT_EQ(ServiceBox(stake, stake.plusButton), ServiceBox(px, py, 44, 44));
    EXPECT_EQ(ServiceBox(stake, stake.minusButton), ServiceBox(px, py + 54, 44, 44));
    EXPECT_EQ(ServiceBox(stake, stake.maximumButton), ServiceBox(px + 54, py, 44, 44));
    EXPECT_EQ(ServiceBox(stake, stake.minimumButton), ServiceBox(px + 54, py + 54, 44, 44));
    EXPECT_EQ(ServiceBox(stake, stake.deckLabel), ServiceBox(dx, dy, caption, T));
    // The choice lines start at the measuring strings' widths and grow to a longer caption.
    const char* const measures[] = {"H Warrior", "H Sorcerer", "H Necromancer", "H Random"};
    const SChoiceCtrl* const lines[] = {&stake.warriorChoice, &stake.sorcererChoice, &stake.necromancerChoice,
                                        &stake.randomChoice};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[i]->x - stake.x, cx) << i;
      EXPECT_EQ(lines[i]->y - stake.y, dy + i * (T + 10)) << i;
      // Only a lower bound, because a longer caption widens the line.
      EXPECT_GE(lines[i]->width, font.GetTextWidth(measures[i])) << i;
      EXPECT_EQ(lines[i]->height, T);
    }
    EXPECT_EQ(ServiceBox(stake, stake.okButton), ServiceBox(296, 650 - D - 96, 96, 76));
    EXPECT_EQ(ServiceBox(stake, stake.cancelButton), ServiceBox(407, 650 - D - 96, 96, 76));
  }
}

TEST_F(PaidServiceLayouts, EveryOtherLayoutStaysOnItsScreenAndUnknownCodesAreFatal) {
  // A screen of each layout group's shape.
  struct Screen {
    int32_t width, height;
  };
  // Indexed by code - 21: code 27 takes the seventh entry, the narrow 810x1440 screen.
  const Screen landscape{1440, 1080}, portrait{1080, 1440}, narrow{810, 1440}, low{1440, 810};
  const Screen screens[] = {portrait, landscape, landscape, portrait, landscape,
                            portrait, narrow,    low,       narrow,   low};
  for (int32_t code = 21; code <= 30; ++code) {
    game->screenLayoutCode = code;
    game->logicalWidth = screens[code - 21].width;
    game->logicalHeight = screens[code - 21].height;
    for (const Opened& o : All()) {
      SCOPED_TRACE(std::string(o.name) + " at " + std::to_string(code));
      // Opened again for each code, so the layout is computed from the values just set.
      o.open();
      const SWindow& d = *o.dialog;
      EXPECT_GE(d.x, 0);
      EXPECT_GE(d.y, 0);
      EXPECT_LE(d.x + d.width, game->logicalWidth);
      EXPECT_LE(d.y + d.height, game->logicalHeight);
      // Controls are held to their window, and the window was held to the screen above, so
      // together the controls are on the screen too.
      for (const SCtrl* c : d.children) {
        EXPECT_GE(c->x, d.x) << ServiceBox(d, *c);
        EXPECT_GE(c->y, d.y) << ServiceBox(d, *c);
        EXPECT_LE(c->x + c->width, d.x + d.width) << ServiceBox(d, *c);
        EXPECT_LE(c->y + c->height, d.y + d.height) << ServiceBox(d, *c);
      }
    }
  }
  // Source name and line expected for each fatal stop, in the order of All(). The lines must be
  // updated when the fatal call moves in its source.
  const struct {
    const char* source;
    int line;
  } sites[] = {{"Dialogs/SDialogRest", 66},
               {"Dialogs/SDialogRepairShop", 73},
               {"Dialogs/SDialogTraining", 57},
               {"Dialogs/SDialogCardBet", 64}};
  // The nearest codes outside the known range of 19 to 30.
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    std::vector<Opened> all = All();
    for (size_t i = 0; i < all.size(); ++i) EXPECT_FATAL_AT(all[i].open(), sites[i].source, sites[i].line);
  }
}

}  // namespace
}  // namespace OrvaneTest
