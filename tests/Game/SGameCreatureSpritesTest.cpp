/*
 * Loads the creature frames from a temporary folder of tiny bitmaps into the media store and
 * checks which entries are appended and how the image table grows. SetUp registers the bitmap
 * factory and prepares the store; WriteFrames then has to run before LoadCreatureSprites, since it
 * writes the files and adds their folder to the resource paths. One entry is counted besides the
 * creature frames, hence the 1 + 235 in the tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Core/PdbRecord.h"
#include "Core/WorldPath.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/CreatureSprites.h"
#include "Game/SMediaObject.h"
#include "Game/SRawBitmap.h"
#include "GameFixture.h"
#include "common/BmpWriter.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// Creature frames as small pictures in a resource folder, all of them but the ones a test leaves out.
class CreatureSpritesLoadTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Daxo::ResourceSystem::Initialize();
    // Paths and cached pictures left from earlier would let a frame be found that the test has
    // left out.
    Resources().RemovePaths();
    Resources().ClearCache();
    Resources().RegisterFactory(".bmp", &Daxo::Image::Create);
    game->mediaStore.Init(game.get());
  }

  void TearDown() override {
    game->mediaStore.Release();
    Resources().RemovePaths();
    Resources().ClearCache();
    GameFixture::TearDown();
  }

  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }

  void WriteFrames(const std::set<std::string>& leaveOut = {}) {
    OrvaneTools::RgbaImage picture;
    picture.width = 2;
    picture.height = 2;
    // 2 x 2 pixels of four bytes each make 16.
    picture.pixels.assign(16, 200);
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(picture, 24);
    // The table has to be built before the loop below can walk it.
    CreatureSprites::BuildTable();
    for (const auto& entry : CreatureSprites::GetTable()) {
      for (const std::string& frame : entry.second->frames) {
        if (leaveOut.count(frame) != 0) continue;
        files.WriteFile(WorldPath::FromString(frame) + ".bmp", std::string(bmp.begin(), bmp.end()));
      }
    }
    Resources().AddPath(files.path());
  }

  // Counts entries instead of looking one up, so that repeated names show. The walk starts at 1
  // and leaves entry 0 out.
  int CountNamed(const char* name) const {
    int count = 0;
    const SMediaStore& store = game->mediaStore;
    for (uint32_t i = 1; i < store.imageCount; ++i) count += store.images[i]->Equals(name) ? 1 : 0;
    return count;
  }

  TempDir files;
};

TEST_F(CreatureSpritesLoadTest, EveryFrameThatExistsBecomesAPicture) {
  WriteFrames();
  game->LoadCreatureSprites();
  SMediaStore& store = game->mediaStore;
  EXPECT_EQ(store.imageCount, 1 + 235);
  // Repeated frames are not merged: five entries carry the same name.
  EXPECT_EQ(CountNamed("bres_reaper-step1"), 5);
  EXPECT_EQ(CountNamed("base_soul-step1"), 5);

  const SMediaObject* cyclops = store.FindImage("bres_cyclops-step4");
  ASSERT_NE(cyclops, nullptr);
  ASSERT_NE(cyclops->image, nullptr);
  EXPECT_EQ(cyclops->image->width, 2);
  ASSERT_NE(cyclops->rawBitmap, nullptr);
  EXPECT_EQ(cyclops->rawBitmap->format, 0);
  // The picture keeps the file's width of 2, so 256 x 312 does not come from the file.
  EXPECT_EQ(cyclops->rawBitmap->width, 256);
  EXPECT_EQ(cyclops->rawBitmap->height, 312);
  EXPECT_EQ(cyclops->record->size, 8u);
  EXPECT_EQ(cyclops->scale, 1.0f);

  // A reset empties the store; the next load appends the same pictures again.
  store.Release();
  game->LoadCreatureSprites();
  EXPECT_EQ(store.imageCount, 1 + 235);
}

TEST_F(CreatureSpritesLoadTest, MissingFramesAreSkipped) {
  WriteFrames({"isle_firebird-step6", "bres_teleport02e", "bres_teleport02f", "bres_teleport02g"});
  game->LoadCreatureSprites();
  EXPECT_EQ(game->mediaStore.imageCount, 1 + 235 - 4);
  EXPECT_EQ(CountNamed("isle_firebird-step5"), 1);
  EXPECT_EQ(CountNamed("isle_firebird-step6"), 0);
}

TEST_F(CreatureSpritesLoadTest, TheTableGrowsAndNeverWrapsItsCount) {
  WriteFrames();
  SMediaStore& store = game->mediaStore;
  // Three free places for 235 pictures: the table has to grow during the load.
  store.imageCount = store.imageCapacity - 3;
  const uint16_t capacity = store.imageCapacity;
  game->LoadCreatureSprites();
  EXPECT_EQ(store.imageCapacity, capacity + 300);
  EXPECT_EQ(store.imageCount, capacity - 3 + 235);
  store.Release();

  // Grows by exactly what is left up to kMaxEntries. With 100 places free the 235 frames must run
  // into the limit, which is fatal.
  store.GrowImages(static_cast<uint16_t>(SMediaStore::kMaxEntries - store.imageCapacity));
  store.imageCount = static_cast<uint16_t>(SMediaStore::kMaxEntries - 100);
  EXPECT_FATAL_AT(game->LoadCreatureSprites(), "Game/SMediaStore", 97);
  EXPECT_LT(store.imageCount, SMediaStore::kMaxEntries);
}

}  // namespace
}  // namespace OrvaneTest
