/*
 * Checks where picture controls put pictures, frames, fills and markers, and which presses they
 * report. A test places a control in the fixture's window, gives it a picture, calls Draw and
 * reads the quads and fills the driver recorded. The record grows from draw to draw, so ClearCalls
 * comes before a draw whose quads are counted or indexed afresh. Portraits, images and colour
 * boxes report input by returning their id, while the map picture sends commands to its owner
 * window.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controls/ControlsFixture.h"
#include "Controls/SColorBoxCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SMapPictureCtrl.h"
#include "Controls/SPanelCtrl.h"
#include "Controls/SPortraitCtrl.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMediaVariant.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using PictureControlsTest = ControlsFixture;

TEST_F(PictureControlsTest, PortraitsAtTheirSizeStretchedOrShrunk) {
  SMediaObject* face = StorePicture("base_head01", 100, 100);
  // The picture is 100 wide. Controls of 100 and 120 are filled by it, but one of 80 shows it 40
  // wide, not 80.
  const struct {
    int32_t size;
    double width;
  } cases[] = {{100, 100}, {120, 120}, {80, 40}};
  for (const auto& c : cases) {
    SPortraitCtrl portrait;
    portrait.AddToWindowAt(&window, 10, 10, c.size, c.size, 3);
    portrait.SetMediaPicture("base_head01", 0xFF00FF00u);
    EXPECT_EQ(portrait.picture, face);
    driver->ClearCalls();
    portrait.Draw();
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u) << c.size;
    EXPECT_EQ(quads[0].w, c.width) << c.size;
    // Opaque green has the same value with red and blue exchanged, so this check does not depend
    // on the colour's byte order.
    EXPECT_EQ(driver->LastCall("FillRect")->numbers[0], double(0xFF00FF00u)) << c.size;
  }
  SPortraitCtrl portrait;
  portrait.AddToWindowAt(&window, 10, 10, 100, 100, 3);
  // An unknown name leaves this new portrait without a picture, whereas SetByName in the next test
  // keeps the one already shown.
  portrait.SetMediaPicture("base_unknown", 0);
  EXPECT_EQ(portrait.picture, nullptr);
}

TEST_F(PictureControlsTest, PortraitsByFaceOrLookAndOverlays) {
  StorePicture("base_head07", 64, 64);
  SMediaObject* ogre = StorePicture("base_ogre6", 64, 64);
  // Of these seven names the test stores a picture for the last one alone, so finding ogre shows
  // that index 6 was used.
  const char* pictures[7] = {"a", "b", "c", "d", "e", "f", "base_ogre6"};
  game->faces.faces.Add(std::make_unique<SFace>());
  game->faces.faces.Back()->name = "base_head07";
  game->monsterTypes.appearances.Add(std::make_unique<SMonsterAppearance>());
  game->monsterTypes.appearances.Back()->name.SetName("base_ogre");
  game->monsterTypes.appearances.Back()->category = 2;
  game->monsterTypes.appearances.Back()->imageNames.assign(pictures, pictures + 7);

  SPortraitCtrl portrait;
  portrait.AddToWindowAt(&window, 0, 0, 64, 64, 12);
  portrait.SetByName("base_ogre", 0x123456u);
  EXPECT_EQ(portrait.picture, ogre);
  portrait.SetByName("nobody", 0x654321u);  // the picture stays, the colour changes
  EXPECT_EQ(portrait.picture, ogre);
  EXPECT_EQ(portrait.colour, 0x654321u);
  portrait.SetByName("base_head07", 0);
  EXPECT_STREQ(portrait.picture->name, "base_head07");

  // An overlay playing over the portrait keeps it from firing.
  auto* variant = new SMediaVariant;
  // Slot 3 with a count of 4 makes 3 the last valid variant number and 4 the first that SetOverlay
  // refuses.
  game->mediaStore.variants[3] = variant;
  game->mediaStore.variantCount = 4;  // stored as the world loader stores it
  SMediaObject* spark = StorePicture("base_spark", 64, 64);
  game->preferences.touchActionIsEnabled = false;
  EXPECT_EQ(portrait.OnPointerUp(5, 5), 12);
  portrait.SetOverlay(spark->tableIndex, 3);
  EXPECT_EQ(portrait.overlay, spark);
  EXPECT_EQ(portrait.overlayVariant, variant);
  EXPECT_EQ(portrait.OnPointerUp(5, 5), 0);
  EXPECT_EQ(portrait.OnPointerDown(5, 5), 0);
  driver->ClearCalls();
  portrait.Draw();
  EXPECT_EQ(driver->CountCalls("DrawQuadColourised"), 1);
  // The variant number 0xFFFF is far past the count, yet the call is not fatal: with an empty
  // image slot the variant is not looked up.
  portrait.SetOverlay(0, 0xFFFF);  // slot 0 is empty: the overlay ends
  EXPECT_EQ(portrait.overlay, nullptr);
  EXPECT_EQ(portrait.overlayVariant, nullptr);
  EXPECT_EQ(portrait.OnPointerUp(5, 5), 12);
  EXPECT_FATAL_AT(portrait.SetOverlay(SMediaStore::kInitialImages, 0), "Game/SMediaStore", 595);
  EXPECT_FATAL_AT(portrait.SetOverlay(1, 4), "Game/SMediaStore", 681);  // past the variants stored
  EXPECT_FATAL_AT(portrait.SetOverlay(1, SMediaStore::kInitialVariants), "Game/SMediaStore", 681);
}

TEST_F(PictureControlsTest, ImagePlacementUnscaledStretchedOrFitted) {
  SImageCtrl image;
  image.AddToWindowAt(&window, 100, 100, 200, 100, 0);
  SMediaObject* exact = LoosePicture(200, 100);
  image.SetPicture(exact);
  EXPECT_EQ(image.scaled, 0);
  EXPECT_EQ(image.drawX, 100);
  image.Draw();
  EXPECT_EQ(Quads()[0].w, 200);

  // Fitting takes the smaller ratio. For 50 by 50 the ratios are 4 and 2, giving 100 by 100 at x =
  // 100 + (200 - 100) / 2 = 150. For 400 by 50 they are 0.5 and 2, giving 200 by 25 at y = 100 +
  // 75 / 2, with the half dropped: 137.
  const struct {
    int32_t width, height;
    uint8_t keepAspect;
    int32_t drawX, drawY, drawWidth, drawHeight;
  } cases[] = {
      {50, 50, 0, 100, 100, 200, 100},    // stretched over the control
      {50, 50, 1, 150, 100, 100, 100},    // fitted by height, centred across
      {400, 50, 1, 100, 137, 200, 25},    // fitted by width, centred down
      {400, 200, 1, 100, 100, 200, 100},  // the same shape, scaled down
  };
  for (const auto& c : cases) {
    // SetPicture works out the placement from this flag, so the flag has to be set first.
    image.keepAspect = c.keepAspect;
    image.SetPicture(LoosePicture(c.width, c.height));
    EXPECT_EQ(image.scaled, 1);
    EXPECT_EQ(image.drawX, c.drawX) << c.width << "x" << c.height;
    EXPECT_EQ(image.drawY, c.drawY) << c.width << "x" << c.height;
    EXPECT_EQ(image.drawWidth, c.drawWidth) << c.width << "x" << c.height;
    EXPECT_EQ(image.drawHeight, c.drawHeight) << c.width << "x" << c.height;
  }
}

// The border set wins when both frames are given, and the corner's width tells them apart, 8
// against 16. The insets push the frame outwards: 100 - 4 = 96 and 100 - 6 = 94.
TEST_F(PictureControlsTest, ImageFramesAndPanelPieces) {
  SImageCtrl image;
  image.AddToWindowAt(&window, 100, 100, 64, 64, 0);
  image.SetPicture(LoosePicture(64, 64));
  image.frame = 1;
  image.frameInsetX = 4;
  image.frameInsetY = 6;
  image.frameBorder = &pictures.border;
  image.frameNinePatch = &pictures.panel;
  image.Draw();
  auto quads = Quads();
  ASSERT_GT(quads.size(), 1u);
  EXPECT_EQ(quads[1].x, 96);  // the border's top-left corner
  EXPECT_EQ(quads[1].y, 94);
  EXPECT_EQ(quads[1].w, 8);
  // Without a border set the nine pieces frame it.
  image.frameBorder = nullptr;
  // Without this, quads[1] would still be the border corner from the first draw.
  driver->ClearCalls();
  image.Draw();
  quads = Quads();
  ASSERT_GT(quads.size(), 1u);
  EXPECT_EQ(quads[1].x, 96);
  EXPECT_EQ(quads[1].w, 16);

  SPanelCtrl panel;
  panel.AddToWindowAt(&window, 0, 0, 80, 48, 0);
  panel.ninePatch = &pictures.panel;
  driver->ClearCalls();
  panel.Draw();
  EXPECT_GE(Quads().size(), 9u);
  EXPECT_EQ(Quads()[0].x, 0);
}

// The default picture keeps its own size: 100 + (200 - 20) / 2 = 190 across and 100 + (100 - 10) /
// 2 = 145 down.
TEST_F(PictureControlsTest, ImageFallsBackToTheDefaultPictureCentred) {
  game->defaultPicture = ControlPicture(20, 10);
  SImageCtrl image;
  image.AddToWindowAt(&window, 100, 100, 200, 100, 0);
  image.Draw();
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].x, 190);
  EXPECT_EQ(quads[0].y, 145);
  EXPECT_EQ(quads[0].w, 20);

  // A thumbnail larger than the control shows its centre part.
  std::vector<uint16_t> thumbnail(256 * 144, 0x1234);
  // The control gets a bare pointer, so the vector has to stay alive and unresized while the image
  // draws. The excess is split evenly: (256 - 200) / 2 = 28 columns and (144 - 100) / 2 = 22 rows
  // are skipped.
  image.thumbnail = thumbnail.data();
  image.thumbnailWidth = 256;
  image.thumbnailHeight = 144;
  image.drawWidth = 256;
  image.drawHeight = 144;
  driver->ClearCalls();
  image.Draw();
  quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].sx, 28);
  EXPECT_EQ(quads[0].sy, 22);
  EXPECT_EQ(quads[0].w, 200);

  // The touch-action pair fires once the owner gives an id.
  game->preferences.touchActionIsEnabled = true;
  // The press hits, but the id is still 0, so the result looks like a miss.
  EXPECT_EQ(image.OnPointerDown(150, 150), 0);
  image.id = 40;
  EXPECT_EQ(image.OnPointerDown(150, 150), 40);
  EXPECT_EQ(image.OnPointerUp(150, 150), 0);
  game->preferences.touchActionIsEnabled = false;
  EXPECT_EQ(image.OnPointerDown(150, 150), 0);
  EXPECT_EQ(image.OnPointerUp(150, 150), 40);
}

TEST_F(PictureControlsTest, PanelsTileAndColourBoxesFill) {
  AddImageResource(SPanelCtrl::kCloudsPicture, 64, 32);
  SPanelCtrl panel;
  panel.AddToWindowAt(&window, 0, 0, 100, 32, 0);
  panel.LoadCloudsPicture();
  // 80 modulo 64 is 16, so the first quad shows the image's last 16 columns, from 48 on. A full 64
  // and the remaining 20 then make up the panel's 100.
  panel.tileOffsetX = 64 + 16;  // drifting offsets repeat every image
  panel.Draw();
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].w, 16);
  EXPECT_EQ(quads[0].sx, 48);

  SColorBoxCtrl box;
  box.AddToWindowAt(&window, 5, 6, 7, 8, 2);
  EXPECT_EQ(box.inputMask, 0);
  // Red and blue change places on the way to the driver and alpha stays put: 0x800000FF arrives as
  // 0x80FF0000.
  box.colour = 0x800000FFu;  // translucent red, red in the lowest byte
  driver->ClearCalls();
  box.Draw();
  EXPECT_EQ(driver->LastCall("FillRect")->numbers[0], double(0x80FF0000u));
  EXPECT_EQ(box.OnPointerMove(6, 7, true), 2);
  EXPECT_EQ(box.OnPointerMove(6, 7, false), 0);
}

// The world belongs to the test and game merely points at it, so TearDown clears the pointer
// before the base class runs.
class MapPictureTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    game->worldMapMarkers[0] = ControlPicture(6, 8);
    game->worldMapMarkers[1] = ControlPicture(10, 10);
    game->mapIcons[0] = ControlPicture(16, 16);
    world.partyX = 200;
    world.partyY = 30;
    game->currentWorld = &world;
  }
  void TearDown() override {
    game->currentWorld = nullptr;
    ControlsFixture::TearDown();
  }

  SDungeonWorld world;
};

// A press and each held move inside the map send one command, so one press and two drags make 3. A
// repeated press, a move with false, leaving the map and a press outside send none, which is why
// the second real press brings the count to 4.
TEST_F(MapPictureTest, PressesAndDragsGoToTheOwner) {
  CommandLog& owner = window;
  SMapPictureCtrl map;
  map.AddToWindowAt(&owner, 100, 100, 300, 200, 61);
  EXPECT_EQ(map.OnPointerDown(150, 120), 0);
  EXPECT_EQ(map.pressed, 1);
  EXPECT_EQ(map.OnPointerDown(160, 120), 0);  // already pressed: nothing new
  EXPECT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(map.pointerX, 150);
  map.OnPointerMove(170, 130, true);
  map.OnPointerMove(171, 131, true);
  map.OnPointerMove(172, 132, false);
  EXPECT_EQ(owner.commands.size(), 3u);
  EXPECT_EQ(map.pointerX, 171);
  map.OnPointerMove(10, 10, true);  // leaving the map ends the press
  EXPECT_EQ(map.pressed, 0);
  map.OnPointerDown(150, 120);
  map.OnPointerDown(10, 10);  // a press outside only clears it
  EXPECT_EQ(map.pressed, 0);
  EXPECT_EQ(owner.commands.size(), 4u);
}

TEST_F(MapPictureTest, TheMapAndItsMarkersAreClippedToTheControl) {
  world.worldMapPicture = std::make_unique<SMediaObject>();
  world.worldMapPicture->image = MakeImage(600, 400);
  SMapPictureCtrl map;
  map.AddToWindowAt(&window, 100, 100, 300, 200, 61);
  map.LoadWorldMap();
  EXPECT_EQ(map.mapWidth, 600);
  // The offsets place the map's corner relative to the control: -150 hides 150 columns on the
  // left, and 20 leaves a strip free at the top.
  EXPECT_EQ(map.offsetX, -150);  // the party lies right of the middle
  EXPECT_EQ(map.offsetY, 20);
  EXPECT_EQ(map.hereWidth, 12);
  EXPECT_EQ(map.hereHeight, 16);

  map.targetColumn = 7;  // 42 x 7 - 150 = 144 from the left edge
  map.targetRow = 4;     // 42 x 4 + 20 = 188: 12 of its 20 rows show
  map.Draw();
  const auto quads = Quads();
  ASSERT_GE(quads.size(), 3u);
  // The map, the here marker and the target marker come last, so counting from the end skips
  // anything drawn beneath them.
  const DrawnQuad& picture = quads[quads.size() - 3];
  EXPECT_EQ(picture.x, 100);
  EXPECT_EQ(picture.y, 120);
  EXPECT_EQ(picture.sx, 150);
  EXPECT_EQ(picture.w, 300);
  EXPECT_EQ(picture.h, 180);
  const DrawnQuad& here = quads[quads.size() - 2];
  // A party cell is two pixels wide, so column 200 lies at 400 on the map and the marker at 346 in
  // the window.
  EXPECT_EQ(here.x, 100 - 150 + 400 - 4);
  EXPECT_EQ(here.y, 100 + 20 + 4 + 2 * (30 - 8));
  EXPECT_EQ(here.w, 12);
  EXPECT_EQ(here.sw, 6);
  const DrawnQuad& target = quads.back();
  // The control ends at 300, so 300 - 288 = 12 rows show. Markers are drawn at twice their size,
  // hence 6 source rows.
  EXPECT_EQ(target.y, 288);
  EXPECT_EQ(target.h, 12);
  EXPECT_EQ(target.sh, 6);
  EXPECT_EQ(target.sy, 0);

  // A party cell far off the map (a save's value) draws no marker: its pixel does not wrap round into
  // the control.
  map.targetColumn = -1;
  // Doubling INT32_MIN + 120 and INT32_MIN + 30 in 32 bits would wrap to 240 and 60, and the
  // marker would land at (186, 168), inside the control. The positions therefore need wider
  // arithmetic.
  const std::pair<int32_t, int32_t> farOff[] = {
      {0x400000A3, 30}, {INT32_MIN + 120, INT32_MIN + 30}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}};
  for (const auto& [partyX, partyY] : farOff) {
    SCOPED_TRACE(partyX);
    world.partyX = partyX;
    world.partyY = partyY;
    driver->ClearCalls();
    map.Draw();
    for (const DrawnQuad& quad : Quads())
      EXPECT_NE(quad.sw, 6) << "the here marker at " << quad.x << ", " << quad.y;
  }

  // Without a map the no-map text is centred on the tiled ground.
  world.worldMapPicture.reset();
  map.width = 600;
  // The map's size and offsets are set in LoadWorldMap, so it has to run again once the world has
  // no picture.
  map.LoadWorldMap();
  driver->ClearCalls();
  map.Draw();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->text, SMapPictureCtrl::kNoMapText);
}

}  // namespace
}  // namespace OrvaneTest
