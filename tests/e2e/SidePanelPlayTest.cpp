// The exploration side panel as drawn: the two weapon-set buttons, which lie under the round action
// buttons, still show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "Controls/SCtrl.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

class SidePanelPlayTest : public SampleGameTest {
 protected:
  void Show(SStateGame& s, std::initializer_list<int> buttons, bool shown) {
    for (int button : buttons) {
      uint16_t& state = s.buttons[button].state;
      state = shown ? uint16_t(state | SCtrl::kVisible) : uint16_t(state & ~SCtrl::kVisible);
    }
  }
  OrvaneTools::RgbaImage Frame() {
    EXPECT_TRUE(driver->RunFrames(1));
    return driver->Capture();
  }
  // Pixels of a rectangle that differ between two frames.
  static int Differing(const OrvaneTools::RgbaImage& a, const OrvaneTools::RgbaImage& b, const SCtrl& where) {
    int count = 0;
    for (int y = where.y; y < where.y + where.height; ++y)
      for (int x = where.x; x < where.x + where.width; ++x) {
        const uint8_t* p = a.At(x, y);
        const uint8_t* q = b.At(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 6) ++count;
      }
    return count;
  }
};

TEST_F(SidePanelPlayTest, TheWeaponSetButtonsShowPastTheActionButtons) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  const auto actions = {int(SStateGame::kAttack), int(SStateGame::kSpellbook), int(SStateGame::kPotion),
                        int(SStateGame::kRest)};
  const auto sets = {int(SStateGame::kWeaponSet1), int(SStateGame::kWeaponSet2)};
  // What each button draws of its own, with the action buttons out of the way ...
  Show(s, actions, false);
  const OrvaneTools::RgbaImage alone = Frame();
  Show(s, sets, false);
  const OrvaneTools::RgbaImage neither = Frame();
  // ... and what of it shows with them in place.
  Show(s, actions, true);
  const OrvaneTools::RgbaImage covered = Frame();
  Show(s, sets, true);
  const OrvaneTools::RgbaImage both = Frame();
  for (int set : sets) {
    const SCtrl& button = s.buttons[set];
    SCOPED_TRACE(set == SStateGame::kWeaponSet1 ? "weapon set 1" : "weapon set 2");
    const int own = Differing(alone, neither, button);
    const int shown = Differing(both, covered, button);
    ASSERT_GT(own, 200) << "the button draws nothing";
    EXPECT_GE(shown * 4, own * 3) << shown << " of its " << own << " pixels show";
  }
}

}  // namespace
}  // namespace OrvaneTest
