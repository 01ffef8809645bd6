// The first level's plates in play. A plate under goods: the chain mail lying on the plate behind the
// trapped door keeps it down when the player steps off; without the mail the plate comes up. The plate
// past the lever springs a spike of 5 on whoever steps on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/ScreenContents.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

class PlatePlayTest : public SampleGameTest {
 protected:
  std::vector<std::string> Play(std::string text) {
    return PlayLines(*driver, out, std::move(text), "plate");
  }
  TempDir out{"orvane-plate-"};
};

TEST_F(PlatePlayTest, TheChainMailKeepsThePlateDownWhenThePlayerStepsOff) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  GoTo("base_d1", 3, 10, 3);  // behind the trapped door, facing the plate
  SMapEntry* plate = s.map->FindEntryByName("base_d1_heldplate");
  ASSERT_NE(plate, nullptr);
  ASSERT_EQ(plate->flags & SMapObject::kEntryOff, 0) << "down under the mail";
  const SMapCell* cell = s.GetCell(s.cellX + 1, s.cellY);
  ASSERT_NE(cell, nullptr);
  SItemList* mail = s.map->FindItemPileById(uint8_t(cell->pileSlot));
  ASSERT_NE(mail, nullptr) << "the mail lies on the plate";
  ASSERT_EQ(mail->Count(), 1);

  // Onto the plate and back off: the mail's weight holds it.
  Play("wait 2\nkey W\nwait 20\nkey S\nwait 20\n");
  ASSERT_EQ(s.GetMapX(), 3);
  EXPECT_EQ(plate->flags & SMapObject::kEntryOff, 0) << "the mail keeps the plate down";

  // The mail taken away, the plate comes up as the player steps off.
  Play("key W\nwait 20\n");
  ASSERT_EQ(s.GetMapX(), 4);
  mail->RemoveItems(mail->entries[0]->type, 1);
  Play("key S\nwait 20\n");
  ASSERT_EQ(s.GetMapX(), 3);
  EXPECT_NE(plate->flags & SMapObject::kEntryOff, 0) << "nothing holds the plate";
}

TEST_F(PlatePlayTest, ThePlatePastTheLeverSpringsASpikeOfFive) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  GoTo("base_d1", 14, 4, 0);  // south of the plate, facing it
  const int32_t health = game().player.health;
  const std::vector<std::string> lines = Play("key W\nwait 20\nstate @STATES@\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(StateField(lines.back(), "y"), 3) << lines.back();
  EXPECT_EQ(StateField(lines.back(), "health"), health - 5) << lines.back();
  EXPECT_EQ(game().player.health, health - 5);
  const std::vector<std::string> shown = OrvaneTools::ScreenContents::Of(game()).texts;
  EXPECT_NE(std::find(shown.begin(), shown.end(), "A spike springs from the plate!"), shown.end())
      << "the spike is told";
}

}  // namespace
}  // namespace OrvaneTest
