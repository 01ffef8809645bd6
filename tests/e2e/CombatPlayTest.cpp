// Fights played through the window's input: the wolf's den, the village square's ban on attacking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/DialogText.h"
#include "Controls/SMessageBox.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/PlayScript.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

class CombatPlayTest : public SampleGameTest {
 protected:
  // Plays script lines ("@STATES@" names the state file); the state lines written so far.
  std::vector<std::string> Play(std::string text) {
    return PlayLines(*driver, out, std::move(text), "combat");
  }
  // Plays frames one at a time until `done` holds; false when `frames` pass first.
  template <typename Done>
  bool PlayUntil(Done done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      // Nothing looks at these frames: the captures come after a scripted wait, which draws.
      if (!driver->RunFramesUnseen(1)) return false;
    }
    return done();
  }
  // The pixels that differ between two frames, from column `fromX` to the right edge.
  struct Box {
    int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;
    bool Empty() const { return right == 0; }
  };
  static Box ChangedBox(const OrvaneTools::RgbaImage& a, const OrvaneTools::RgbaImage& b, int fromX) {
    Box box;
    for (int y = 0; y < a.height && y < b.height; ++y)
      for (int x = fromX; x < a.width && x < b.width; ++x)
        if (std::memcmp(a.At(x, y), b.At(x, y), 3) != 0) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }
  // The first panel's health percent of a state line; -1 without a panel.
  static long TargetPercent(const std::string& line) {
    const size_t at = line.find("\"percent\": ");
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + 11, nullptr, 10);
  }

  TempDir out{"orvane-combat-"};
};

// Before the den's door: Space opens it, and the attack key (left Shift) swings at the air while the
// wolf comes; then blow for blow, each swing waiting for the wolf's bite, until it falls. The frame
// just after the first bite shows the wolf's panel with its red bar and the damage picture on the
// portrait; the frame of the next swing shows the sword raised.
TEST_F(CombatPlayTest, TheWolfsDenIsFoughtUntilTheWolfFalls) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  GoTo("base_d1", 19, 6, 0);
  SPlayer& player = game().player;
  std::vector<std::string> lines = Play("wait 2\nstate @STATES@\nkey Space\nwait 5\n");
  const auto wolf = [&] { return s.map->FindMonsterById(2); };
  ASSERT_NE(wolf(), nullptr) << "the wolf in its den";
  const auto swinging = [&] {
    for (const auto& action : s.fpsActions)
      if (action->kind == 1) return true;
    return false;
  };
  const auto wolfNear = [&] { return wolf() != nullptr && wolf()->y == s.GetMapY() - 1; };
  for (int swing = 0; swing < 10 && !wolfNear(); ++swing) {
    Play("key Left Shift\nwait 3\n");
    PlayUntil([&] { return !s.IsBusy(); }, 100);
  }
  ASSERT_TRUE(wolfNear()) << "the wolf comes to the door";

  bool shown = false;
  for (int swing = 0; swing < 40 && wolf() != nullptr && player.health > 0; ++swing) {
    const int32_t health = player.health;
    lines = Play("key Left Shift\nwait 3\nstate @STATES@\n");
    EXPECT_TRUE(swinging()) << "the swing";
    // The wolf answers: its bite lands unless the blow killed it.
    PlayUntil([&] { return wolf() == nullptr || player.health < health; }, 100);
    if (!shown && wolf() != nullptr && player.health < health) {
      ASSERT_TRUE(PlayUntil([&] { return s.portrait.overlay != nullptr; }, 10))
          << "the damage picture over the portrait";
      lines = Play("wait 2\nstate @STATES@\n");
      EXPECT_NE(s.portrait.overlay, nullptr);
      EXPECT_EQ(StateField(lines.back(), "threat"), 4);
      EXPECT_NE(lines.back().find("\"name\": \"Wolf\""), std::string::npos) << lines.back();
      const OrvaneTools::RgbaImage bitten = driver->Capture();
      EXPECT_TRUE(MatchesGoldenFrame(bitten, "combat_den_bite_1920x1080"));
      // The flash lies over the face alone: at the portrait's corner and no larger than it. Against
      // the frame after it has gone, the side panel changed only within the portrait's square.
      int32_t flashWidth = 0, flashHeight = 0;
      s.portrait.overlay->GetSize(flashWidth, flashHeight);
      EXPECT_LE(flashWidth, s.portrait.width);
      EXPECT_LE(flashHeight, s.portrait.height);
      ASSERT_TRUE(PlayUntil([&] { return s.portrait.overlay == nullptr; }, 20)) << "the flash ends";
      Play("wait 1\n");
      const Box changed = ChangedBox(bitten, driver->Capture(), s.panelPicture.x);
      ASSERT_FALSE(changed.Empty()) << "the flash was seen";
      EXPECT_GE(changed.left, s.portrait.x);
      EXPECT_GE(changed.top, s.portrait.y);
      EXPECT_LE(changed.right, s.portrait.x + s.portrait.width);
      EXPECT_LE(changed.bottom, s.portrait.y + s.portrait.height);
      // The shield hand's reaction outlasts the damage picture: the next swing comes after both.
      ASSERT_TRUE(PlayUntil([&] { return !s.IsBusy(); }, 100));
      lines = Play("key Left Shift\nwait 5\nstate @STATES@\n");
      EXPECT_TRUE(swinging()) << "the swing under way";
      EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "combat_den_swing_1920x1080"));
      shown = true;
    }
    PlayUntil([&] { return !s.IsBusy(); }, 100);
  }
  EXPECT_TRUE(shown) << "a bite between the blows";
  EXPECT_EQ(wolf(), nullptr) << "the wolf falls";
  EXPECT_GT(player.health, 0);
  lines = Play("wait 5\nstate @STATES@\n");
  // The state lines show the wolf's health and the player's falling.
  long lowestWolf = 100;
  for (const std::string& line : lines) {
    const long percent = TargetPercent(line);
    if (percent >= 0) {
      EXPECT_LE(percent, lowestWolf) << line;
      lowestWolf = percent;
    }
  }
  EXPECT_LT(lowestWolf, 100);
  EXPECT_LT(StateField(lines.back(), "health"), StateField(lines.front(), "health"));
  EXPECT_NE(lines.back().find("\"targets\": []"), std::string::npos) << lines.back();
}

// In the village square the attack key only brings up the refusal: no swing, no minute.
TEST_F(CombatPlayTest, TheVillageSquareForbidsAttacking) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  GoTo("base_s0804", 16, 13, 0);
  std::vector<std::string> lines = Play("wait 2\nstate @STATES@\nkey Left Shift\nwait 15\nstate @STATES@\n");
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(s.activeDialog, &s.messageBox) << "the refusal box";
  ASSERT_NE(s.messageBox.body, nullptr);
  std::string shown;
  for (const auto& line : s.messageBox.body->visibleLines) shown += line.text + " ";
  for (const auto& line : s.messageBox.body->pendingLines) shown += line.text + " ";
  EXPECT_NE(shown.find("Attacking is forbidden on this map."), std::string::npos) << shown;
  EXPECT_TRUE(s.fpsActions.empty()) << "no swing";
  EXPECT_EQ(StateField(lines[1], "minutes"), StateField(lines[0], "minutes"));
  lines = Play("key Return\nwait 5\nstate @STATES@\n");
  EXPECT_EQ(s.activeDialog, nullptr);
  EXPECT_EQ(StateField(lines.back(), "mode"), 1);
}

// The scarecrow in the warden's yard answers the blows through its entry's program: no refusal for a
// creature that waits peacefully, but straw shed and said for each blow that lands, and when the straw
// is gone it falls through the program's default, which gives the player its experience.
TEST_F(CombatPlayTest, TheScarecrowsProgramAnswersEachBlow) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  GoTo("base_yewyard", 2, 2, 0);
  const auto scarecrow = [&] { return s.map->FindMonsterById(1); };
  ASSERT_NE(scarecrow(), nullptr) << "on its post";
  ASSERT_FALSE(scarecrow()->IsAggressive());
  const uint32_t experience = game().player.experience;
  const auto boxText = [&] {
    std::string shown;
    if (s.activeDialog != &s.messageBox || s.messageBox.body == nullptr) return shown;
    for (const auto& line : s.messageBox.body->visibleLines) shown += line.text + " ";
    for (const auto& line : s.messageBox.body->pendingLines) shown += line.text + " ";
    return shown;
  };
  int answers = 0;
  bool fell = false;
  for (int swing = 0; swing < 40 && scarecrow() != nullptr; ++swing) {
    const int32_t straw = scarecrow()->hitPoints;
    Play("key Left Shift\nwait 3\n");
    PlayUntil([&] { return s.activeDialog == &s.messageBox || !s.IsBusy(); }, 200);
    const std::string shown = boxText();
    EXPECT_EQ(shown.find("must not"), std::string::npos) << shown;
    if (shown.find("Straw flies from the scarecrow.") != std::string::npos) {
      ASSERT_NE(scarecrow(), nullptr);
      EXPECT_LT(scarecrow()->hitPoints, straw) << "the program took the blow's damage";
      ++answers;
    } else if (shown.find("The scarecrow falls apart") != std::string::npos) {
      fell = true;
    } else {
      EXPECT_EQ(shown, "") << "a box of another kind";
      if (scarecrow() != nullptr) EXPECT_EQ(scarecrow()->hitPoints, straw) << "a miss";
    }
    if (!shown.empty()) Play("key Return\nwait 3\n");
    PlayUntil([&] { return !s.IsBusy(); }, 200);
  }
  EXPECT_GT(answers, 0) << "the program answered a blow";
  EXPECT_TRUE(fell) << "the program's word on its fall";
  EXPECT_EQ(scarecrow(), nullptr) << "and the fall itself, through default";
  EXPECT_EQ(game().player.experience, experience + 15);
  const std::vector<std::string> lines = Play("wait 5\nstate @STATES@\n");
  EXPECT_NE(lines.back().find("\"targets\": []"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace OrvaneTest
