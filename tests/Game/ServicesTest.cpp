#include <gtest/gtest.h>

#include "Game/GameFixture.h"
#include "Game/SEngineManager.h"
#include "Script/SEngineRun.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class ServicesTest : public GameFixture {};

TEST_F(ServicesTest, MediaStoreTablesStaySixteenBit) {
  SMediaStore& store = game->mediaStore;
  store.Init(game.get());
  EXPECT_EQ(store.imageCapacity, 15000);
  EXPECT_EQ(store.variantCapacity, 10000);
  EXPECT_EQ(store.imageCount, 0);
  store.GrowImages(100);
  EXPECT_EQ(store.imageCapacity, 15100);
  EXPECT_EQ(store.images.size(), 15100u);
  EXPECT_EQ(store.rawHeaders.size(), 15100u);
  EXPECT_EQ(store.imageFlags.size(), 15100u);

  store.GrowImages(uint16_t(SMediaStore::kMaxEntries - 15100));
  EXPECT_EQ(store.imageCapacity, 0xfffe);
  EXPECT_FATAL_DETAIL(store.GrowImages(1), FatalHead("Game/SMediaStore", 97),
                      "Too many pictures: the world needs more than 65534.");
  EXPECT_EQ(store.imageCapacity, 0xfffe) << "nothing wrapped";
}

TEST_F(ServicesTest, MediaStoreReleaseDropsTheDriversTextures) {
  game->mediaStore.Init(game.get());
  game->mediaStore.Release();
  EXPECT_EQ(driver->CountCalls("ReleaseAllTextures"), 1);
  game->display.reset();
  game->mediaStore.Release();  // no display: nothing to ask
}

TEST_F(ServicesTest, ScriptObjectsLinkInOrder) {
  SEngineManager early;
  EXPECT_EQ(early.callContextKind, 1);
  EXPECT_EQ(early.callContextX, -1);
  EXPECT_FATAL_AT(early.Init(game.get()), "Game/SEngineManager", 58);
  EXPECT_FATAL_AT(game->scripts.Init(game.get()), "Script/SScripts", 31);

  game->engineRun = std::make_unique<SEngineRun>();
  game->engineRun->Init(game.get());
  game->engineManager = std::make_unique<SEngineManager>();
  game->engineManager->Init(game.get());
  game->scripts.Init(game.get());
  EXPECT_EQ(game->engineManager->engineRun, game->engineRun.get());
  EXPECT_EQ(game->scripts.engineRun, game->engineRun.get());
  EXPECT_EQ(game->scripts.engineManager, game->engineManager.get());
}

TEST_F(ServicesTest, TablesAndPlayerKeepTheGameObject) {
  game->player.AttachGame(game.get());
  EXPECT_EQ(game->player.game, game.get());
  EXPECT_EQ(game->player.scriptTargetKind, 17);
  game->attributes.Init(game.get());
  game->mapObjects.Init(game.get());
  game->sounds.SetGame(game.get());
  game->worldList.SetGame(game.get());
  game->cards.Init(game.get());
  EXPECT_EQ(game->attributes.game, game.get());
  EXPECT_EQ(game->mapObjects.game, game.get());
  EXPECT_EQ(game->sounds.game, game.get());
  EXPECT_EQ(game->worldList.game, game.get());
  EXPECT_EQ(game->cards.game, game.get());
}

}  // namespace
}  // namespace OrvaneTest
