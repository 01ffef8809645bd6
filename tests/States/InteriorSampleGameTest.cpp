#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Controls/SMessageBox.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SNpcType.h"
#include "States/SStateCard.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "States/SStateShop.h"
#include "support/Contrast.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// What most of a control's rectangle shows on a frame.
const uint8_t* Underneath(const OrvaneTools::RgbaImage& frame, const SCtrl& c) {
  const std::vector<const uint8_t*> pixels = PixelsByLuminance(frame, c.x, c.y, c.width, c.height);
  return pixels.empty() ? nullptr : pixels[pixels.size() / 2];
}

// The gold coin after an amount in a control's rectangle, against what most of the rectangle shows:
// the contrast that a tenth of the coin's pixels reach (its rim on a light notice, its face on a dark
// panel). The coin is found by its gold face, which is redder against its blue than the pale yellow
// digits, and taken with the rim around the face; 0 when there is none.
double CoinContrast(const OrvaneTools::RgbaImage& frame, const SCtrl& c) {
  const uint8_t* under = Underneath(frame, c);
  int left = c.x + c.width, right = c.x - 1, top = c.y + c.height, bottom = c.y - 1, face = 0;
  for (int y = c.y; y < c.y + c.height; ++y)
    for (int x = c.x; x < c.x + c.width; ++x) {
      const uint8_t* p = frame.At(x, y);
      if (p[0] < 180 || p[0] - p[2] < 110) continue;
      ++face;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (under == nullptr || face < 20) return 0;
  const int grow = (right - left + 1) / 4;
  std::vector<double> coin;
  for (int y = std::max(top - grow, 0); y <= std::min(bottom + grow, frame.height - 1); ++y)
    for (int x = std::max(left - grow, 0); x <= std::min(right + grow, frame.width - 1); ++x)
      coin.push_back(Contrast(frame.At(x, y), under));
  std::sort(coin.begin(), coin.end());
  return coin[coin.size() * 9 / 10];
}

// The village's smithy and inn on the sample data: the player knocks at a door on the east field's
// road and is let in by the keeper.
class InteriorSampleGameTest : public SampleGameTest {
 protected:
  // The doors stand north of the road (row 10): the inn's at x 5, the smithy's at x 15.
  static constexpr int32_t kInnX = 5;
  static constexpr int32_t kSmithyX = 15;

  void Knock(int32_t doorX, int32_t width = 1920, int32_t height = 1080) {
    SStateGame& s = StartExploring(width, height);
    // The door hands the keeper over from the state on screen.
    game().currentState = &s;
    // Noon: the shops are open by day.
    s.gameMinutes = s.gameMinutes - s.gameMinutes % (24 * 60) + 12 * 60;
    GoTo("base_s0904", doorX, 10, 0);
    Frame(10);
    s.OnKeyDown(kKeyUse);
    ASSERT_TRUE(driver->RunFrames(2));
    ASSERT_EQ(game().currentState, static_cast<SState*>(game().stateDialogInterior.get())) << "let in";
  }
  SStateDialogInterior& room() { return *game().stateDialogInterior; }

  void ClickAndRun(const SCtrl& control) {
    Click(control);
    ASSERT_TRUE(driver->RunFrames(2));
  }
  void Answer(SMessageBox& box, int32_t flag) {
    for (int i = 0; i < SMessageBox::kButtonCount; ++i)
      if (box.buttonFlags[i] == flag && box.buttons[i].IsVisible()) return ClickAndRun(box.buttons[i]);
    FAIL() << "no button " << flag;
  }
  SButtonCtrl& Button(int32_t command) {
    for (SButtonCtrl& button : room().buttons)
      if (button.command == command) return button;
    return room().buttons[7];
  }
};

TEST_F(InteriorSampleGameTest, TheSmithTradesAndRepairsAndTheDoorClosesBehind) {
  for (const auto& size : {std::pair{1920, 1080}, std::pair{1728, 1080}}) {
    SCOPED_TRACE(size.first);
    Knock(kSmithyX, size.first, size.second);
    EXPECT_STREQ(room().host->displayName, "Bera the Smith");
    ASSERT_NE(room().pictureSet, nullptr);
    EXPECT_STREQ(room().musicKey.c_str(), room().pictureSet->musicKey) << "the scene's music";
    EXPECT_EQ(room().doorFlag, 1);
    EXPECT_TRUE(
        MatchesGoldenFrame(driver->Capture(), "interior_smithy_" + std::to_string(size.first) + "x1080"));
  }
  // Trade: the shop opens on the smith's stock, and leaving it comes back to the same screen.
  ClickAndRun(Button(SStateDialogInterior::kTrade));
  ASSERT_EQ(game().currentState, static_cast<SState*>(game().stateShop.get()));
  EXPECT_EQ(game().stateShop->npcType, room().host);
  ASSERT_NE(game().stateShop->stock, nullptr) << "the door's entry names the pile";
  EXPECT_GT(game().stateShop->itemGrid.Count(), 0);
  ClickAndRun(game().stateShop->leaveButton);
  ASSERT_EQ(game().currentState, static_cast<SState*>(game().stateDialogInterior.get()));
  EXPECT_EQ(room().mode, 1);
  ClickAndRun(Button(SStateDialogInterior::kLeave));
  EXPECT_EQ(game().currentState, static_cast<SState*>(game().stateGame.get()));
}

TEST_F(InteriorSampleGameTest, TheInnRentsARoomForTheNightAndPlaysCards) {
  // The offer at the narrower screen.
  Knock(kInnX, 1728, 1080);
  ClickAndRun(Button(SStateDialogInterior::kRent));
  ASSERT_EQ(room().modalChild, static_cast<SWindow*>(&room().messageBox));
  // The price on the light notice, its coin set off from it.
  const OrvaneTools::RgbaImage narrowOffer = driver->Capture();
  EXPECT_TRUE(MatchesGoldenFrame(narrowOffer, "interior_inn_room_offer_1728x1080"));
  EXPECT_GE(CoinContrast(narrowOffer, room().messageText), 4.5);

  Knock(kInnX);
  SPlayer& player = game().player;
  player.gold = 200;
  const uint32_t minutes = game().stateGame->gameMinutes;
  ClickAndRun(Button(SStateDialogInterior::kRent));
  ASSERT_EQ(room().modalChild, static_cast<SWindow*>(&room().messageBox));
  const OrvaneTools::RgbaImage offer = driver->Capture();
  EXPECT_TRUE(MatchesGoldenFrame(offer, "interior_inn_room_offer_1920x1080"));
  EXPECT_GE(CoinContrast(offer, room().messageText), 4.5);
  const int32_t price = room().GetRoomPrice();
  Answer(room().messageBox, SMessageBox::kYes);
  EXPECT_EQ(player.gold, 200u - uint32_t(price));
  EXPECT_EQ(game().stateGame->gameMinutes, minutes + 8 * 60);
  ASSERT_EQ(room().modalChild, static_cast<SWindow*>(&room().rest));
  // The night's last hour: the count itself is the rest dialog's own test.
  room().rest.hourCount = 7;
  for (int i = 0; i < 60 && !room().rest.okButton.IsVisible(); ++i) ASSERT_TRUE(driver->RunFrames(1));
  ASSERT_TRUE(room().rest.okButton.IsVisible());
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "interior_inn_rested_1920x1080"));
  ClickAndRun(room().rest.okButton);
  EXPECT_EQ(room().mode, 1);

  // Cards: the stake dialog offers the innkeeper's first step, OK seats the player at the table.
  ClickAndRun(Button(SStateDialogInterior::kPlayCards));
  ASSERT_EQ(room().modalChild, static_cast<SWindow*>(&room().cardBet));
  EXPECT_EQ(room().cardBet.stake, 10);
  ClickAndRun(room().cardBet.warriorChoice);
  EXPECT_EQ(game().cardDeckChoice, 0);
  // The stake on the dark panel, its coin set off from it.
  const OrvaneTools::RgbaImage stake = driver->Capture();
  EXPECT_TRUE(MatchesGoldenFrame(stake, "interior_card_stake_1920x1080"));
  EXPECT_GE(CoinContrast(stake, room().cardBet.stakeLabel), 4.5);
  ClickAndRun(room().cardBet.okButton);
  ASSERT_EQ(game().currentState, static_cast<SState*>(game().stateCard.get()));
  EXPECT_EQ(game().stateCard->stake, 10u);
  EXPECT_EQ(game().stateCard->opponent, room().host);
}

TEST_F(InteriorSampleGameTest, TheRoomPriceReadsOnTheNotice) {
  Knock(kInnX);
  game().player.gold = 1000;
  // Two offers whose prices differ in every digit: the pixels that change between them are the
  // price's own.
  auto offer = [&] {
    ClickAndRun(Button(SStateDialogInterior::kRent));
    EXPECT_EQ(room().modalChild, static_cast<SWindow*>(&room().messageBox));
    return driver->Capture();
  };
  const std::string firstPrice = std::to_string(room().GetRoomPrice());
  const OrvaneTools::RgbaImage first = offer();
  Answer(room().messageBox, SMessageBox::kNo);
  room().host->priceFactor = 7;
  const std::string secondPrice = std::to_string(room().GetRoomPrice());
  const OrvaneTools::RgbaImage second = offer();
  ASSERT_EQ(firstPrice.size(), secondPrice.size());
  for (size_t i = 0; i < firstPrice.size(); ++i) ASSERT_NE(firstPrice[i], secondPrice[i]) << secondPrice;

  // The notice: what most of its text box shows. The price: of its pixels, the one that stands out
  // most from the notice.
  const DialogText& body = room().messageText;
  const uint8_t* paper = Underneath(first, body);
  ASSERT_NE(paper, nullptr);
  const uint8_t* ink = nullptr;
  int changed = 0;
  for (int y = body.y; y < body.y + body.height; ++y)
    for (int x = body.x; x < body.x + body.width; ++x) {
      const uint8_t* a = first.At(x, y);
      const uint8_t* b = second.At(x, y);
      if (std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) < 24) continue;
      ++changed;
      for (const uint8_t* p : {a, b})
        if (ink == nullptr || Contrast(p, paper) > Contrast(ink, paper)) ink = p;
    }
  ASSERT_GT(changed, 20) << "the price is drawn in the notice's text box";
  EXPECT_GE(Contrast(ink, paper), 4.5)
      << "the price (" << int(ink[0]) << ", " << int(ink[1]) << ", " << int(ink[2]) << ") on the notice ("
      << int(paper[0]) << ", " << int(paper[1]) << ", " << int(paper[2]) << ")";
}

}  // namespace
}  // namespace OrvaneTest
