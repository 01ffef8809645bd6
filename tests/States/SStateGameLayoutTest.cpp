// The exploration screen's side panel for every screen layout code, on the sample pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Core/Geometry.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerEffect.h"
#include "States/SStateGame.h"
#include "common/PlayScript.h"
#include "support/FatalHook.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace {

// The panel is checked by numbers alone: Lay puts the layout code, screen size and settings into
// the running game, has the state rebuild its layout, and the tests read the resulting positions.
// Each call hands back the same state object, so a later Lay changes what an earlier reference
// shows. A game must have been started before the first Lay.
class ExplorationLayout : public OrvaneTest::SampleGameTest {
 protected:
  // Lays the panel out for a code at 1920 x 1080 with the two position settings.
  SStateGame& Lay(int code, int controlsPosition = 0, int compassPosition = 0, bool compass = true) {
    SGame& g = game();
    // All inputs are set before BuildLayout runs, and each is set on every call, so nothing
    // carries over from the previous case.
    g.screenLayoutCode = code;
    g.logicalWidth = kW;
    g.logicalHeight = kH;
    g.preferences.controlsPosition = controlsPosition;
    g.preferences.compassPosition = compassPosition;
    g.preferences.compassIsEnabled = compass;
    g.stateGame->BuildLayout();
    return *g.stateGame;
  }
  static Rect At(const SCtrl& c) { return Rect{c.x, c.y, c.width, c.height}; }
  static constexpr int kW = 1920, kH = 1080;
};

// The four checks do not stop the test, so one wrong rectangle reports each of its differing
// sides.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_EQ(got.x, want.x) << what;
  EXPECT_EQ(got.y, want.y) << what;
  EXPECT_EQ(got.width, want.width) << what;
  EXPECT_EQ(got.height, want.height) << what;
}

// Every code reaches its family's builder; the panel says which.
TEST_F(ExplorationLayout, EachCodeHasItsFamily) {
  StartGame();
  struct Case {
    int code;
    Rect panel;
    Rect view;
  };
  // On 1920 x 1080 the side columns begin at x = 1552 (a) or 1580 (b and e), and the bottom strips
  // at y = 740. Strip c is only 1080 wide, while d spans the screen.
  const Rect a{kW - 368, 0, 368, 1080}, b{kW - 340, 0, 340, 1080}, c{0, kH - 340, 1080, 340},
      d{0, kH - 340, kW, 340}, e{kW - 340, 0, 340, kH};
  // The view is what the panel leaves free: 1580 x 1080 beside a column, 1920 x 740 above a strip,
  // even where strip c does not reach the right edge.
  const Rect wide{0, 0, kW - 340, kH}, tall{0, 0, kW, kH - 340};
  const Case cases[] = {{19, a, {0, 0, kW - 368, kH}},
                        {20, a, {0, 0, kW - 368, kH}},
                        {21, c, tall},
                        {22, b, wide},
                        {23, b, wide},
                        {24, c, tall},
                        {25, b, wide},
                        {26, c, tall},
                        {27, d, tall},
                        {28, e, wide},
                        {29, d, tall},
                        {30, e, wide}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    SStateGame& s = Lay(k.code);
    ExpectRect(At(s.panelPicture), k.panel, "panel");
    ExpectRect(s.viewRect, k.view, "view");
    // The button is 96 wide and stops 10 short of the view's right edge, hence 106. For code 19
    // that gives 1552 - 106 = 1446.
    ExpectRect(At(s.buttons[SStateGame::kMenu]), Rect{k.view.x + k.view.width - 106, 10, 96, 76}, "menu");
    // Icons stand 79 apart from 15 inside the view, so the fourth is at 252 when the view starts
    // at 0.
    EXPECT_EQ(s.statusIcons[3].x, k.view.x + 15 + 79 * 3);
    EXPECT_EQ(s.dungeonView.viewWidth, k.view.width);
    // The gauges and the weapon sets follow their frame and the attack button in every family.
    EXPECT_EQ(s.healthGauge.x, s.healthFrame.x + 23);
    EXPECT_EQ(s.manaGauge.y, s.manaFrame.y + 8);
    EXPECT_EQ(s.buttons[SStateGame::kWeaponSet2].x, s.buttons[SStateGame::kAttack].x - 20);
    EXPECT_EQ(s.buttons[SStateGame::kWeaponSet2].y, s.buttons[SStateGame::kAttack].y + 78);
    EXPECT_EQ(s.buttons[SStateGame::kForward].x, s.arrowsPicture.x + 115);
    // The order of the children is part of the check: codes 28 and 30 must add the compass last,
    // the others the fourth status icon. A control appended after them breaks this.
    EXPECT_EQ(s.children.back(), k.code == 28 || k.code == 30 ? static_cast<SCtrl*>(&s.compass)
                                                              : static_cast<SCtrl*>(&s.statusIcons[3]));
  }
  // The codes just outside 19 to 30 must end in the fatal error rather than pick some family.
  for (int code : {18, 31}) EXPECT_FATAL_AT(Lay(code), "States/SStateGame", 4091);
}

TEST_F(ExplorationLayout, TheWideFamilyAndItsCompass) {
  StartGame();
  struct Case {
    int compassPosition;
    int compassFrameY, mapFrameY;
  };
  // Only compass position 1 puts the compass on top, at 11 with the map below it at 54. Positions
  // 0 and 2 give the same result, map at 11 and compass at 352.
  for (const Case& c : {Case{0, 352, 11}, Case{1, 11, 54}, Case{2, 352, 11}}) {
    SStateGame& s = Lay(19, 1, c.compassPosition);
    // Controls position 1 is passed here, yet the expected places all count from the right-hand
    // column at 1552, so this family stays on its side.
    const int px = kW - 368;
    EXPECT_EQ(s.compassFrame.y, c.compassFrameY);
    EXPECT_EQ(s.mapFrame.y, c.mapFrameY);
    EXPECT_EQ(s.compassFrame.x, px + (368 - 176) / 2);
    ExpectRect(At(s.compass), Rect{s.compassFrame.x + 8, s.compassFrame.y + 11, 160, 32}, "compass");
    ExpectRect(s.automapRect, Rect{px + 5 + 25, c.mapFrameY + 19, 308, 308}, "automap");
    ExpectRect(At(s.portrait), Rect{px + 51, 425, 128, 128}, "portrait");
    EXPECT_EQ(s.manaFrame.x - s.healthFrame.x, 58);
    ExpectRect(At(s.buttons[SStateGame::kWeaponSet1]), Rect{px + 15, 573, 84, 60}, "weapon set 1");
    ExpectRect(At(s.buttons[SStateGame::kRest]), Rect{px + 181, 719, 140, 140}, "rest");
    EXPECT_EQ(s.buttons[SStateGame::kRest].tooltipText, "Camp");
    EXPECT_EQ(s.buttons[SStateGame::kMenu].tooltipText, "Menu principal");
    EXPECT_TRUE(s.healthGauge.alwaysShowTooltip);
    EXPECT_TRUE(s.buttons[SStateGame::kAttack].circularHitArea);
    EXPECT_TRUE(s.buttons[SStateGame::kAttack].fireOnPress);
    EXPECT_FALSE(s.buttons[SStateGame::kSpellbook].fireOnPress);
  }
  // The other families set no tooltips.
  SStateGame& s = Lay(22);
  // The state is the one that code 19 just gave its tooltips, so the rebuild must also leave none
  // of the old text behind.
  EXPECT_TRUE(s.buttons[SStateGame::kRest].tooltipText.empty());
}

TEST_F(ExplorationLayout, TheSecondPositionOfEachFamily) {
  StartGame();
  {
    SCOPED_TRACE("B");
    SStateGame& s = Lay(22, 1);
    // In this family the second position moves the panel to the left edge, and the view then
    // starts at 340.
    EXPECT_EQ(s.panelPicture.x, 0);
    ExpectRect(s.viewRect, Rect{340, 0, kW - 340, kH}, "view");
    EXPECT_EQ(s.mapFrame.x, 26);
    EXPECT_EQ(s.automapRect.x, 48);
    EXPECT_EQ(s.portrait.x, 33);
    EXPECT_EQ(s.healthGauge.x, 215);
    EXPECT_EQ(s.manaGauge.x, 274);
    EXPECT_EQ(s.buttons[SStateGame::kPotion].x, 10);
    EXPECT_EQ(s.buttons[SStateGame::kRest].x, 186);
    EXPECT_EQ(s.buttons[SStateGame::kAttack].x, 30);
    EXPECT_EQ(s.buttons[SStateGame::kSpellbook].x, 186);
    EXPECT_EQ(s.buttons[SStateGame::kWeaponSet1].x, 10);
  }
  {
    SCOPED_TRACE("E");
    SStateGame& s = Lay(28, 1);
    EXPECT_EQ(s.mapFrame.x, 28);
    EXPECT_EQ(s.portrait.x, 31);
    EXPECT_EQ(s.manaGauge.x, 264);
    EXPECT_EQ(s.buttons[SStateGame::kPotion].x, 14 + 15);
    EXPECT_EQ(s.buttons[SStateGame::kRest].x, 180);
    EXPECT_EQ(s.buttons[SStateGame::kAttack].x, 24);
    EXPECT_EQ(s.buttons[SStateGame::kSpellbook].x, 170);
    EXPECT_EQ(s.arrowsPicture.x, 4);
    EXPECT_EQ(s.buttons[SStateGame::kTurnLeft].x, 12);
    // The frame is 176 wide and the view 1580, so it starts at 340 + 702 = 1042.
    EXPECT_EQ(s.compassFrame.x, 340 + (kW - 340 - 176) / 2) << "centred over the view";
  }
  // C and D mirror across the screen; health stays left of mana.
  struct Mirror {
    int code;
    int attackX, automapOffset, portraitFrameX;
  };
  // The expected places are mirrored as W - x - width and then shifted by the last term. For code
  // 21 the attack button lands at 1920 - 924 - 140 + 21 = 877, and for code 27 at 1920 - 600 - 140
  // + 25 = 1205.
  for (const Mirror& m : {Mirror{21, kW - 924 - 140 + 21, 22, kW - 390 - 170 + 10},
                          Mirror{27, kW - 600 - 140 + 25, 7, kW - 141 - 173 + 5}}) {
    SCOPED_TRACE(m.code);
    SStateGame& plain = Lay(m.code, 0);
    // These are copied out because the next Lay moves the very controls that plain refers to.
    const int spellbookX = plain.buttons[SStateGame::kSpellbook].x;
    const int arrowsX = plain.arrowsPicture.x;
    SStateGame& s = Lay(m.code, 1);
    // The spellbook and the arrows mirror exactly, with no extra shift.
    EXPECT_EQ(s.buttons[SStateGame::kSpellbook].x, kW - spellbookX - 140);
    EXPECT_EQ(s.arrowsPicture.x, kW - arrowsX - 330);
    EXPECT_EQ(s.buttons[SStateGame::kAttack].x, m.attackX);
    EXPECT_EQ(s.buttons[SStateGame::kWeaponSet1].x, m.attackX - 20);
    EXPECT_EQ(s.automapRect.x, s.mapFrame.x + m.automapOffset);
    EXPECT_EQ(s.portraitFrame.x, m.portraitFrameX);
    EXPECT_EQ(s.portrait.x, m.portraitFrameX + 21);
    EXPECT_EQ(s.compass.x, s.compassFrame.x + 8);
    // A pure mirror would swap the two gauges, so their order is checked separately.
    EXPECT_LT(s.healthFrame.x, s.manaFrame.x);
  }
}

TEST_F(ExplorationLayout, TheCompassSettingHidesItOnlyInTheInvertedFamilies) {
  StartGame();
  for (int code : {19, 22, 21, 27, 28}) {
    SStateGame& s = Lay(code, 0, 0, false);
    // Of the codes tried, 27 and 28 hide the compass and its frame, while 19, 21 and 22 keep both
    // despite the setting.
    const bool shown = code < 27;
    EXPECT_EQ(s.compass.IsVisible(), shown) << code;
    EXPECT_EQ(s.compassFrame.IsVisible(), shown) << code;
    // Laying out again with the setting on must bring back a compass hidden a moment before; s
    // still refers to the same state.
    Lay(code, 0, 0, true);
    EXPECT_TRUE(s.compass.IsVisible()) << code;
  }
}

TEST_F(ExplorationLayout, TheActiveWeaponSetIsPressedAndDisabled) {
  StartGame();
  for (int set : {0, 1}) {
    game().player.activeWeaponSet = uint8_t(set);
    SStateGame& s = Lay(19);
    // Set 0 picks kWeaponSet1 as active and kWeaponSet2 as the other, and set 1 the reverse. This
    // relies on the two indices being neighbours.
    const SButtonCtrl& active = s.buttons[SStateGame::kWeaponSet1 + set];
    const SButtonCtrl& other = s.buttons[SStateGame::kWeaponSet2 - set];
    EXPECT_TRUE(active.state & SCtrl::kPressed) << set;
    EXPECT_FALSE(active.state & SCtrl::kEnabled) << set;
    EXPECT_FALSE(other.state & SCtrl::kPressed) << set;
    EXPECT_TRUE(other.state & SCtrl::kEnabled) << set;
  }
  game().player.activeWeaponSet = 0;
}

}  // namespace

namespace {

TEST_F(ExplorationLayout, StatusIconsFollowThePlayersEffects) {
  StartGame();
  SGame& g = game();
  SStateGame& s = Lay(19);
  auto poison = std::make_unique<SPlayerEffect>();
  poison->category = SPlayer::kCategoryPoison;
  poison->value = 0;
  // The player's list owns the effect from here on, so the cases below change its value through
  // back().
  g.player.effects[SPlayer::kCategoryPoison].push_back(std::move(poison));
  struct Case {
    bool setting;
    int16_t value;
    bool shown;
  };
  // The first icon needs both the setting and a value other than zero; the presence of an effect
  // with value 0 is not enough.
  for (const Case& c : {Case{true, 0, false}, Case{true, 3, true}, Case{false, 3, false}}) {
    g.preferences.showStatusIcons = c.setting;
    g.player.effects[SPlayer::kCategoryPoison].back()->value = c.value;
    s.UpdateStatusIcons();
    EXPECT_EQ((s.statusIcons[0].state & SCtrl::kVisible) != 0, c.shown) << c.setting << " " << c.value;
    EXPECT_FALSE(s.statusIcons[3].state & SCtrl::kVisible);
  }
  g.player.effects[SPlayer::kCategoryPoison].clear();
}

}  // namespace

namespace {

// A new game played through the driver as a script would, at both wide screen shapes: the state line
// and the side panel, which is the same picture at W - 368 in both.
TEST_F(ExplorationLayout, ANewGameShowsTheSidePanel) {
  for (const int width : {1920, 1728}) {
    SCOPED_TRACE(width);
    // The previous driver is dropped before a game of another width is started.
    driver.reset();
    StartGame(width, 1080);
    OrvaneTools::PlayScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("newgame Joueur 2 2,5,1,8,15,14\nwait 2\n", "test", &error)) << error;
    ASSERT_TRUE(driver->Run(script, &error)) << error;
    const std::string line = OrvaneTools::PlayDriver::StateLine(game());
    // The start cell (16, 13) of the village tile, in the middle tile of the window.
    const int32_t r = game().stateGame->radius;
    // The state line is compared as text, so the order and spacing of its fields matter as well as
    // the values.
    EXPECT_NE(line.find("\"code\": 1, \"world\": \"base\", \"map\": \"base_s0804\", \"x\": " +
                        std::to_string(16 + r) + ", \"y\": " + std::to_string(13 + r) + ", \"facing\": 0"),
              std::string::npos)
        << line;
    const OrvaneTools::RgbaImage frame = driver->Capture();
    ASSERT_EQ(frame.width, width);
    OrvaneTools::RgbaImage panel(368, frame.height);
    // A pixel takes 4 bytes, so each row copies 1472 bytes, starting at x = 1552 for the wider
    // screen and 1360 for the narrower.
    for (int y = 0; y < frame.height; ++y) std::memcpy(panel.At(0, y), frame.At(width - 368, y), 368 * 4);
    // Both widths are held against one stored picture, so the panel may not depend on the screen's
    // width.
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(panel, "exploration_panel"));
  }
}

}  // namespace
