#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Controls/GameKey.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// The rest, the repair shop, the training and the card stake on the sample data, each shown over
// the village smithy as the interior owns them.
class PaidServicesScreenTest : public SampleGameTest {
 protected:
  void Enter(int32_t width) {
    SStateGame& s = StartExploring(width, 1080);
    game().currentState = &s;
    s.gameMinutes = s.gameMinutes - s.gameMinutes % (24 * 60) + 12 * 60;
    GoTo("base_s0904", 15, 10, 0);  // before the smithy's door, by day
    Frame(10);
    s.OnKeyDown(kKeyUse);
    ASSERT_TRUE(driver->RunFrames(2));
    ASSERT_EQ(game().currentState, static_cast<SState*>(game().stateDialogInterior.get())) << "let in";
  }
  SStateDialogInterior& room() { return *game().stateDialogInterior; }
  SNpcType& Npc(const char* name) {
    SNpcType* npc = game().npcTypes.Find(name);
    EXPECT_NE(npc, nullptr) << name;
    return *npc;
  }
  void Show(SWindow& dialog) {
    dialog.parent = &room();
    room().modalChild = &dialog;
  }
  void Expect(const std::string& golden) {
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), golden));
  }
  void ShowEachDialog(int32_t width);
  // Frames until the rest dialog shows that hour.
  void RestUntil(int32_t hour) {
    for (int i = 0; i < 400 && room().rest.hourCount < hour; ++i) ASSERT_TRUE(driver->RunFramesUnseen(1));
    ASSERT_EQ(room().rest.hourCount, hour);
  }
};

// Each dialog over the smithy at one screen width.
void PaidServicesScreenTest::ShowEachDialog(int32_t width) {
  Enter(width);
  const std::string size = "_" + std::to_string(width) + "x1080";
  SPlayer& player = game().player;
  player.gold = 1234;

  // A night at the inn, counting and then rested, a poisoned guest cured.
  player.AddEffect(2, nullptr, 3, 60, 26, 0, nullptr);
  room().rest.Open(&Npc("base_npcinnkeeper"));
  Show(room().rest);
  RestUntil(3);
  Expect("rest_counting" + size);
  RestUntil(8);
  Expect("rest_inn" + size);
  // A camp in the rain.
  room().rest.Open(nullptr);
  room().rest.rain = 1;
  RestUntil(8);
  Expect("rest_camping" + size);
  if (SSoundManager* sound = game().soundManager.get()) sound->StopSoundEffects();

  // Two worn pieces at the smith's.
  int worn = 0;
  for (SItemEntry* entry : player.inventory.entries) {
    const SItemType* type = entry->type;
    if (type == nullptr || worn == 2 || type->itemClass < 1 || type->itemClass > 3 || type->subclass == 8 ||
        type->subclass == 11 || type->subclass == 13)
      continue;
    entry->value = uint16_t(type->maxCondition / (2 + worn));
    ++worn;
  }
  ASSERT_EQ(worn, 2) << "the new player carries weapons and armour";
  room().repairShop.Open(Npc("base_npcsmith").GetPriceFactor(game()));
  Show(room().repairShop);
  Expect("repair_shop" + size);

  // The trainer's skill with a price, then past what the trainer teaches.
  SNpcType& trainer = Npc("base_npctrainer");
  player.skills[trainer.trainedSkill] = 12;
  room().training.Open(trainer);
  Show(room().training);
  ASSERT_TRUE(room().training.trainButton.IsVisible());
  Expect("training_price" + size);
  player.skills[trainer.trainedSkill] = trainer.trainingLimit;
  room().training.Refresh();
  ASSERT_FALSE(room().training.trainButton.IsVisible());
  Expect("training_refused" + size);

  // The stake against the innkeeper, raised twice, the sorcerer's deck picked.
  room().cardBet.Open(&Npc("base_npcinnkeeper"));
  Show(room().cardBet);
  room().cardBet.OnCommand(SDialogCardBet::kCommandPlus);
  room().cardBet.OnCommand(SDialogCardBet::kCommandPlus);
  room().cardBet.OnCommand(SDialogCardBet::kFirstDeckCommand + 1);
  Expect("card_stake" + size);
  room().modalChild = nullptr;
}

// One test a width: each runs the night's count in frames of the software renderer.
TEST_F(PaidServicesScreenTest, EachDialogAt1920x1080) {
  ShowEachDialog(1920);
}

TEST_F(PaidServicesScreenTest, EachDialogAt1728x1080) {
  ShowEachDialog(1728);
}

}  // namespace
}  // namespace OrvaneTest
