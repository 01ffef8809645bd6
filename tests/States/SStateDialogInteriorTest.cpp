#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "Dialogs/DialogFixture.h"
#include "Game/SEngineManager.h"
#include "Game/SPlayer.h"
#include "Objects/SNpcType.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"

namespace {

class SStateDialogInteriorTest : public OrvaneTest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    game->npcTypes.records.Add(std::make_unique<SNpcType>());
    keeperIndex = game->npcTypes.records.Size() - 1;
    Keeper().displayName = "Smith";
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->game = game.get();
    room.Attach(game.get());
    // A sober player with personality 15, persuade 10 and mercantile 10.
    game->player.attributes[5] = 15;
    game->player.skills[17] = 10;
    game->player.skills[15] = 10;
  }
  void TearDown() override {
    room.Leave();
    DialogFixture::TearDown();
  }
  SNpcType& Keeper() { return *game->npcTypes.records[keeperIndex]; }
  int32_t Enter() { return room.Enter(0, keeperIndex, 0x55, 9); }

  int32_t keeperIndex = 0;
  SStateDialogInterior room;
};

TEST_F(SStateDialogInteriorTest, ButtonsFollowTheServiceBits) {
  struct Case {
    uint8_t services;
    std::vector<int32_t> placed;
  };
  const Case cases[] = {
      {0, {256, 261}},
      {0xff, {256, 257, 260, 259, 258, 262, 263, 261}},
      {SNpcType::kRepairs, {256, 259, 261}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.services));
    Keeper().services = c.services;
    Enter();
    std::vector<int32_t> placed;
    for (const SCtrl* child : room.children) placed.push_back(child->id);
    std::sort(placed.begin(), placed.end(), [&](int32_t a, int32_t b) {
      auto y = [&](int32_t id) {
        for (const SCtrl* child : room.children)
          if (child->id == id) return child->y;
        return 0;
      };
      return y(a) < y(b);
    });
    EXPECT_EQ(placed, c.placed);
    room.Leave();
  }
  Keeper().services = 0xff;
  Enter();
  EXPECT_EQ(room.buttons[6].y, room.buttons[0].y + 6 * 85) << "the seventh sits six rows below the first";
  room.Leave();
  Keeper().services = SNpcType::kRepairs;
  Enter();
  EXPECT_EQ(room.buttons[3].y, room.buttons[0].y + 85) << "repair alone comes second, with no gap";
}

TEST_F(SStateDialogInteriorTest, LetterKeysOnlyInModeOneAndForPlacedButtons) {
  Keeper().services = SNpcType::kRepairs;
  Enter();
  EXPECT_EQ(room.OnRawKeyDown('B'), 0) << "no trade offered";
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(room.OnRawKeyDown('R'), 0);
  EXPECT_EQ(room.mode, 2);
  EXPECT_EQ(room.OnRawKeyDown('T'), 0) << "a dialog is open";
  EXPECT_EQ(room.suspended, 0);
  room.OnCommand(26);
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(room.OnRawKeyDown('T'), 2);
  EXPECT_EQ(room.suspended, 1);
  EXPECT_EQ(room.entryParams[1], keeperIndex);
  EXPECT_EQ(room.entryParams[2], 0x55);
  EXPECT_EQ(room.entryParams[3], 9);
  EXPECT_EQ(game->engineManager->callContextKind, SEngineManager::kContextConversation);
}

TEST_F(SStateDialogInteriorTest, RoomPriceAndRenting) {
  Keeper().services = 0x20;
  Keeper().priceFactor = 10;
  Enter();
  EXPECT_EQ(room.GetRoomPrice(), 49);
  game->player.attributes[5] = 100;
  game->player.skills[17] = 100;
  game->player.skills[15] = 100;
  EXPECT_EQ(room.GetRoomPrice(), 38);

  // Gold below the price is refused; gold equal to it rents and leaves nothing.
  game->player.gold = 37;
  room.OnCommand(SStateDialogInterior::kRent);
  EXPECT_EQ(room.mode, 5);
  EXPECT_EQ(room.modalChild, &room.messageBox);
  room.OnCommand(1);
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(game->player.gold, 37u);
  game->player.gold = 76;
  const uint32_t before = game->stateGame->gameMinutes;
  for (uint32_t left : {38u, 0u}) {
    room.OnCommand(SStateDialogInterior::kRent);
    room.OnCommand(4);
    EXPECT_EQ(game->player.gold, left);
    EXPECT_EQ(room.mode, 6);
    room.OnCommand(5);
    EXPECT_EQ(room.mode, 1);
  }
  EXPECT_EQ(room.timePassed, 1);
  EXPECT_EQ(game->stateGame->gameMinutes - before, 16u * 60u) << "two nights of eight hours";
}

TEST_F(SStateDialogInteriorTest, LeavingSoundsAndTheStake) {
  Keeper().services = SNpcType::kPlaysCards;
  Enter();
  game->player.gold = 20;
  room.OnCommand(SStateDialogInterior::kPlayCards);
  EXPECT_EQ(room.mode, 8);
  room.cardBet.stake = 20;
  EXPECT_EQ(room.OnCommand(25), 12);
  EXPECT_EQ(room.entryParams[0], 20);
  room.suspended = 0;
  ClearSounds();
  EXPECT_EQ(room.OnCommand(SStateDialogInterior::kLeave), 99);
  EXPECT_EQ(Heard(), "second");
  room.doorFlag = 1;
  EXPECT_EQ(room.OnCommand(SStateDialogInterior::kLeave), 99);
  EXPECT_EQ(Heard(), "");
  EXPECT_EQ(room.doorFlag, 0);
}

TEST_F(SStateDialogInteriorTest, EnterWithoutKeeperIsFatal) {
  EXPECT_FATAL_AT(room.Enter(0, keeperIndex + 1, 0, 0), "States/SStateDialogInterior", 1176);
}

}  // namespace
