/*
 * Loads the pictures and colour variants of both sample packages into one media store and compares
 * a drawn sheet of them with a stored golden frame. The resource system is set up first, then the
 * packages are opened and their media chunks read, every picture and variant is loaded, and only
 * then is the offscreen window opened and drawn into. The sample data has to be built beforehand,
 * or the set-up stops the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"
#include "Game/WorldChunkOrder.h"
#include "Main/GameSetup.h"
#include "common/OffscreenDisplay.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace OrvaneTest {
namespace {

class MediaStoreGoldenTest : public ::testing::Test {
 protected:
  // The resource system is one shared instance, so paths and cached resources left by other tests
  // are dropped before the sample folder is added.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneRes.pdb"))
        << "build the sample-data target first";
    Daxo::ResourceSystem::Initialize();
    Resources().RemovePaths();
    Resources().ClearCache();
    GameSetup::RegisterResourceFactories();
    Resources().AddPath(OrvaneTest::SampleDataFolder());
  }
  // The display goes before the resource cache is emptied.
  void TearDown() override {
    screen_.reset();
    Resources().RemovePaths();
    Resources().ClearCache();
  }
  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }

  // Stays empty until the test has loaded its media, so no window exists during loading.
  std::optional<OrvaneTools::OffscreenDisplay> screen_;
};

// The sample packages' pictures as the game reads them, drawn through the display: picture files, the
// raw record picture, and pictures beside their recoloured variants.
TEST_F(MediaStoreGoldenTest, SamplePicturesAndVariants) {
  SFileStore files(nullptr, "/nonexistent");
  PdbFile res(nullptr, &files);
  PdbFile base(nullptr, &files);
  ASSERT_TRUE(res.Open("OrvaneRes"));
  ASSERT_TRUE(base.Open("OrvaneBase"));
  SMediaStore store;
  store.Init(nullptr);
  SArchive archive(nullptr);
  for (PdbFile* database : {&res, &base}) {
    // Load takes the cursor as a variable, so each package gets a fresh one at the first chunk
    // record. The store is shared: the second package adds to what the first one brought.
    uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
    store.Load(*database, cursor, archive, 133);
  }
  auto picture = [&store](const char* name) {
    SMediaObject* found = store.FindImage(name);
    EXPECT_NE(found, nullptr) << name;
    found->Load();
    return found;
  };
  auto variant = [&store](const char* name) {
    SMediaVariant* found = store.FindVariant(name);
    EXPECT_NE(found, nullptr) << name;
    found->Load();
    return found;
  };

  // Everything is read before the window opens: the pictures need no display to load.
  for (uint32_t i = 1; i < store.imageCount; ++i) store.images[i]->Load();
  // Like the pictures, the variants are loaded from index 1; slot 0 is passed over.
  for (uint32_t i = 1; i < store.variantCount; ++i) store.variants[i]->Load();

  screen_.emplace("media", 560, 300);
  Display& d = screen_->display();
  d.view.camera.SetViewWidth(0);
  ASSERT_TRUE(screen_->driver().BeginScene());
  screen_->driver().SetSampling2D();
  // Covers the whole window, so the transparent parts of keyed pictures show a known colour.
  d.FillRect(0xff1c2433u, 0, 0, 560, 300);
  d.DrawKeyed(picture("bres_head34"), 10, 10);
  d.DrawKeyed(picture("bres_headunknown"), 148, 10);
  d.DrawKeyed(picture("bres_sign01"), 290, 20);
  // The same sign again, stretched to 128 x 80, to set scaled drawing against the plain one above.
  d.DrawScaledKeyed(picture("bres_sign01"), 290, 70, 128, 80);
  d.DrawKeyed(picture("bres_barrel01"), 430, 10);
  d.DrawKeyed(picture("bres_flower06"), 430, 80);

  SMediaObject* wall = picture("bres_wallstone");
  SMediaObject* floor = picture("bres_floorstone");
  SMediaObject* flower = picture("bres_flower06");
  // Wall and floor each stand beside their recoloured form, 136 pixels to the right, and the two
  // flower variants beside the plain flower, so a wrong variant is easy to spot in the frame.
  d.Draw(wall, 10, 160);
  d.DrawColourised(wall, variant("bres_wallstone_moss"), 146, 160);
  d.Draw(floor, 282, 160);
  d.DrawColourised(floor, variant("bres_floorstone_sand"), 418, 160);
  d.DrawColourised(flower, variant("bres_flower06red"), 496, 10);
  d.DrawColourised(flower, variant("base_flower06red2"), 496, 80);
  EXPECT_TRUE(MatchesGoldenFrame(OrvaneTools::EndFrame(screen_->driver()), "media_sample_pictures"));
}

}  // namespace
}  // namespace OrvaneTest
