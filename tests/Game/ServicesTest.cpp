/*
 * Exercises the game's service objects one at a time on the fixture's game, game state and
 * recording driver. The tests do the wiring themselves, because a service only knows its game once
 * Init, SetGame or AttachGame has handed it over. Several of those calls copy pointers out of the
 * game, so what they point to must be created first. The expected fatal reports include a source
 * name and line number.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Game/GameFixture.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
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
  EXPECT_EQ(store.imageCount, 1);
  EXPECT_EQ(store.variantCount, 1);
  // Growth adds to the capacity (15000 + 100 = 15100), and the three per-image tables must grow
  // together because one index serves them all.
  store.GrowImages(100);
  EXPECT_EQ(store.imageCapacity, 15100);
  EXPECT_EQ(store.images.size(), 15100u);
  EXPECT_EQ(store.rawHeaders.size(), 15100u);
  EXPECT_EQ(store.imageFlags.size(), 15100u);

  // 65534 - 15100 = 50434 still fits in uint16_t, so the cast loses nothing and the capacity lands
  // exactly on the limit.
  store.GrowImages(uint16_t(SMediaStore::kMaxEntries - 15100));
  EXPECT_EQ(store.imageCapacity, 0xfffe);
  // One entry over the limit must stop before the capacity is touched.
  EXPECT_FATAL_DETAIL(store.GrowImages(1), FatalHead("Game/SMediaStore", 97),
                      "Too many pictures: the world needs more than 65534.");
  EXPECT_EQ(store.imageCapacity, 0xfffe) << "nothing wrapped";
}

TEST_F(ServicesTest, MediaStoreReleaseDropsTheDriversTexturesAndItsEntries) {
  SMediaStore& store = game->mediaStore;
  store.Init(game.get());
  // The count starts at 1, so the first image lands at index 1. On the second call the tables have
  // already been released, so AddImage must make room before imageFlags[1] is written.
  auto fill = [&store] {
    store.AddImage(std::make_unique<SMediaObject>());
    store.AddVariant(std::make_unique<SMediaVariant>());
    store.imageFlags[1] = 1;
  };
  fill();
  store.Release();
  EXPECT_EQ(driver->CountCalls("ReleaseAllTextures"), 1);
  // Without a display there is no driver to ask; the entries go all the same.
  game->display.reset();
  // Refilled so that the release without a display has entries to drop.
  fill();
  store.Release();
  EXPECT_TRUE(store.images.empty());
  EXPECT_TRUE(store.rawHeaders.empty());
  EXPECT_TRUE(store.imageFlags.empty());
  EXPECT_TRUE(store.variants.empty());
  EXPECT_EQ(store.imageCount, 1) << "index 0 stays empty";
  EXPECT_EQ(store.variantCount, 1);
  EXPECT_EQ(store.imageCapacity, 0);
  EXPECT_EQ(store.variantCapacity, 0);
}

TEST_F(ServicesTest, ScriptObjectsLinkInOrder) {
  // The game has no script interpreter yet, so Init has nothing to link to and ends fatally.
  SEngineManager early;
  EXPECT_EQ(early.callContextKind, 1);
  EXPECT_EQ(early.callContextX, -1);
  EXPECT_FATAL_AT(early.Init(game.get()), "Game/SEngineManager", 58);
  EXPECT_FATAL_AT(game->scripts.Init(game.get()), "Script/SScripts", 31);

  // Each Init reads pointers the game already owns: the manager takes engineRun, then scripts
  // takes both. Another order ends in the fatal reports above.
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
  EXPECT_EQ(game->player.flags, 0x11);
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

TEST_F(ServicesTest, FindImageSearchesFromIndexOne) {
  SMediaStore& store = game->mediaStore;
  store.Init(game.get());
  SMediaObject zero;
  SMediaObject a;
  SMediaObject b;
  SMediaObject late;
  zero.SetName("bres_tree");
  a.SetName("bres_rock");
  b.SetName("bres_tree");
  late.SetName("bres_bush");
  // Slots 0 and 2 share a name, so getting b back proves that index 0 is skipped.
  store.images[0] = &zero;
  store.images[1] = &a;
  store.images[2] = &b;
  store.images[3] = &late;
  // The count includes the reserved slot 0: 3 means indexes 1 and 2 are searched, and the filled
  // slot 3 is not.
  store.imageCount = 3;
  EXPECT_EQ(store.FindImage("bres_tree"), &b);
  EXPECT_EQ(store.FindImage("bres_bush"), nullptr) << "past the count";
  EXPECT_EQ(store.FindImage(nullptr), nullptr);
  EXPECT_EQ(a.scale, 1.0f);
  // An odd size is only possible with an alignment of 1, so a wider member or padding would show
  // here.
  EXPECT_EQ(sizeof(SColourRanges), 27u);
  // The pictures are the test's own: the game's shutdown must not delete them.
  for (int i = 0; i < 4; ++i) store.images[size_t(i)] = nullptr;
}

TEST_F(ServicesTest, WorldListFindsWorldsByIdAndMapsByName) {
  auto world = std::make_unique<SDungeonWorld>();
  // The id is four characters without a terminating zero, hence the copy of exactly 4 bytes.
  std::memcpy(world->id, "base", 4);
  auto map = std::make_unique<SDungeonMap>();
  map->name = "base_town";
  world->maps.push_back(std::move(map));
  // Taken before the move empties the unique_ptr; it stays valid only until DeleteWorlds.
  SDungeonWorld* kept = world.get();
  game->worldList.worlds.push_back(std::move(world));
  EXPECT_EQ(game->worldList.FindWorld("base"), kept);
  EXPECT_EQ(game->worldList.FindWorld("isle"), nullptr);
  std::vector<SDungeonMap*> maps{kept->maps[0].get()};
  EXPECT_EQ(SDungeonMap::FindByName(maps, "base_town"), maps[0]);
  EXPECT_EQ(SDungeonMap::FindByName(maps, "base_cave"), nullptr);
  game->worldList.DeleteWorlds();
  EXPECT_EQ(game->worldList.FindWorld("base"), nullptr);
}

TEST_F(ServicesTest, RainStrengthIsClamped) {
  // The manager's Init needs an interpreter to exist, even one that was never initialised itself.
  game->engineRun = std::make_unique<SEngineRun>();
  game->engineManager = std::make_unique<SEngineManager>();
  game->engineManager->Init(game.get());
  // The kept range is 0 to 999: -5 rises to 0, 1000 drops to 999, and both ends pass unchanged.
  for (auto [given, kept] :
       {std::pair{-5, 0}, std::pair{0, 0}, std::pair{500, 500}, std::pair{999, 999}, std::pair{1000, 999}}) {
    game->engineManager->SetRain(given);
    EXPECT_EQ(gameState->rainStrength, kept) << given;
  }
}

}  // namespace
}  // namespace OrvaneTest
