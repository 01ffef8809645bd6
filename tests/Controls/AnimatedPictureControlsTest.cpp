/*
 * Draws picture controls against a recording driver and checks the quads, texture calls and frame
 * numbers that come out. The fixture tests place a control in the window, move a fake clock or set
 * fields by hand, then call Update and Draw. Recorded calls pile up, so they are cleared before a
 * Draw that is measured after an earlier one. Expected failures are checked by the place that
 * raises them and, for some, by their text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Controls/ControlsFixture.h"
#include "Controls/Rgb565.h"
#include "Controls/SAnimCtrl.h"
#include "Controls/SCardCtrl.h"
#include "Controls/SCompassCtrl.h"
#include "Controls/SOverlayPictureCtrl.h"
#include "Objects/SInteriorPicture.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using AnimatedPictureControlsTest = ControlsFixture;

// The channels are scaled and rounded down, not shifted: 128 * 63 / 255 is 31.6, so green gives
// 31, where 128 >> 2 would give 32. In the same way 8 * 31 / 255 and 4 * 63 / 255 stay below 1 and
// give 0.
TEST(Rgb565Test, ChannelsAreTruncatedToFiveSixFive) {
  EXPECT_EQ(Rgb565::FromRgb888(255, 255, 255), 0xFFFF);
  EXPECT_EQ(Rgb565::FromRgb888(8, 4, 8), 0);
  EXPECT_EQ(Rgb565::FromRgb888(255, 0, 0), 0xF800);
  EXPECT_EQ(Rgb565::FromRgb888(0, 128, 0), 31 << 5);
  EXPECT_EQ(Rgb565::FromAbgr(0x80FF0000u), 0x001F);  // blue in the third byte
}

// A scene of a 480 x 300 base picture in a 960 x 600 control, with two overlays.
struct InteriorScene {
  SInteriorPicture set;
  InteriorScene() {
    // The last value is the time a frame stays, in units of 10 ms: 50 is 500 ms and 20 is 200 ms.
    // Frame 0 is the base picture that the others are laid over.
    set.frames.push_back({"base_shop", 0, 0, 50});
    set.frames.push_back({"base_flame1", 10, 20, 50});
    set.frames.push_back({"base_flame2", 10, 20, 20});
  }
};

TEST_F(AnimatedPictureControlsTest, InteriorOverlaysCycleWithoutTheBasePicture) {
  StorePicture("base_shop", 480, 300);
  StorePicture("base_flame1", 40, 30);
  StorePicture("base_flame2", 40, 30);
  InteriorScene scene;
  SAnimCtrl anim;
  anim.AddToWindowAt(&window, 0, 0, 960, 600, 0);
  anim.interiorMode = 1;
  anim.interiorPicture = &scene.set;
  anim.StartInteriorPicture();
  EXPECT_EQ(anim.frame, 1);
  EXPECT_EQ(anim.scaleToControl, 1);
  // One millisecond short of the first overlay's 500 ms; the next step reaches it exactly, and
  // that is enough to move on.
  AdvanceClock(499);
  anim.Update();
  EXPECT_EQ(anim.frame, 1);
  AdvanceClock(1);
  anim.Update();
  EXPECT_EQ(anim.frame, 2);
  AdvanceClock(200);
  anim.Update();
  EXPECT_EQ(anim.frame, 1);  // back to the first overlay, never frame 0

  // Twice the size: the overlay at (10, 20) of 40 x 30 lands at (20, 40) with 80 x 60.
  driver->ClearCalls();
  anim.Draw();
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].w, 960);
  EXPECT_EQ(quads[1].x, 20);
  EXPECT_EQ(quads[1].y, 40);
  EXPECT_EQ(quads[1].w, 80);
  EXPECT_EQ(quads[1].h, 60);

  // At the base picture's own size nothing is stretched.
  anim.width = 480;
  anim.height = 300;
  anim.StartInteriorPicture();
  driver->ClearCalls();
  anim.Draw();
  EXPECT_EQ(Quads()[1].x, 10);
  EXPECT_EQ(Quads()[1].w, 40);
}

TEST_F(AnimatedPictureControlsTest, InteriorScenesWithoutPicturesOrOverlays) {
  SAnimCtrl anim;
  anim.AddToWindowAt(&window, 0, 0, 100, 100, 0);
  anim.interiorMode = 1;
  anim.Draw();  // no scene: black
  EXPECT_EQ(driver->CountCalls("FillRect"), 1);
  // The start fails at the first thing it lacks: the scene itself, then frames in it, then the
  // base picture in the store. The checks below supply these one at a time, in that order.
  EXPECT_FATAL_AT(anim.StartInteriorPicture(), "Controls/SAnimCtrl", 40);
  SInteriorPicture empty;
  anim.interiorPicture = &empty;
  EXPECT_FATAL_AT(anim.StartInteriorPicture(), "Objects/SInteriorPictures", 77);
  // A picture no world has is named with its scene.
  InteriorScene scene;
  scene.set.SetName("base_shop");
  anim.interiorPicture = &scene.set;
  EXPECT_FATAL_DETAIL(anim.StartInteriorPicture(), FatalHead("Controls/SAnimCtrl", 42),
                      "The scene \"base_shop\" names the picture \"base_shop\", which no world has");
  // With the base picture stored the start succeeds although both flames are missing; the
  // overlay's absence comes out later, in Draw.
  StorePicture("base_shop", 100, 100);
  anim.StartInteriorPicture();
  EXPECT_FATAL_DETAIL(anim.Draw(), FatalHead("Controls/SAnimCtrl", 149),
                      "The scene \"base_shop\" names the picture \"base_flame1\", which no world has");

  // A scene of its base picture alone stays on it.
  SInteriorPicture still;
  still.frames.push_back({"base_shop", 0, 0, 50});
  anim.interiorPicture = &still;
  anim.StartInteriorPicture();
  AdvanceClock(1000);
  anim.Update();
  driver->ClearCalls();
  anim.Draw();
  EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(AnimatedPictureControlsTest, FrameAnimationsLoopOrStopOnTheLastFrame) {
  const char* names[4] = {"controls/test/f0", "controls/test/f1", "controls/test/f2", "controls/test/f3"};
  for (const char* name : names) AddImageResource(name, 8, 8);
  SAnimCtrl anim;
  anim.AddToWindowAt(&window, 0, 0, 32, 32, 0);
  anim.LoadFrames(names, 4, 100, true);
  // Frame 3 is reached after three steps; the other three check that the animation holds there
  // instead of going back to 0.
  for (int step = 0; step < 6; ++step) {
    AdvanceClock(100);
    anim.Update();
  }
  EXPECT_EQ(anim.frame, 3);  // play once: stays on the last frame
  driver->ClearCalls();
  anim.Draw();
  ASSERT_EQ(Quads().size(), 1u);
  EXPECT_EQ(Quads()[0].w, 32);  // stretched to the control

  SMediaObject* campfire[8];
  for (auto& picture : campfire) picture = LoosePicture(16, 16);
  SAnimCtrl fire;
  fire.AddToWindowAt(&window, 0, 0, 32, 32, 0);
  fire.SetFrames(campfire);
  EXPECT_EQ(fire.interval, 200);
  EXPECT_EQ(fire.scaleToControl, 1);
  for (int step = 0; step < 8; ++step) {
    AdvanceClock(200);
    fire.Update();
  }
  EXPECT_EQ(fire.frame, 0);  // eight frames later, round again
  AdvanceClock(199);
  fire.Update();
  EXPECT_EQ(fire.frame, 0);

  const char* missing[1] = {"controls/test/none"};
  EXPECT_FATAL_DETAIL(anim.LoadFrames(missing, 1, 100, false),
                      FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 41),
                      "Failed to load \"controls/test/none\"");
}

TEST_F(AnimatedPictureControlsTest, CardsOverlaysAndStacksOfPictures) {
  SCardCtrl card;
  card.AddToWindowAt(&window, 100, 100, 116, 160, 77);
  // Half the control's size, so the card is drawn at twice its size and the face grows by the same
  // factor: 36 becomes 72. The face is centred across the card: 100 + (116 - 72) / 2 = 122.
  card.background = LoosePicture(58, 80);
  card.face = LoosePicture(36, 36);
  card.Draw();
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].w, 116);
  EXPECT_EQ(quads[1].x, 122);
  EXPECT_EQ(quads[1].y, 112);
  EXPECT_EQ(quads[1].w, 72);
  EXPECT_EQ(card.OnPointerDown(100, 100), 77);
  // The right edge is outside: 100 + 116 = 216 misses, while the top left corner itself hits and
  // returns the control's id.
  EXPECT_EQ(card.OnPointerDown(216, 100), 0);

  SOverlayPictureCtrl overlay;
  overlay.AddToWindowAt(&window, 0, 0, 50, 50, 5);
  overlay.alternativePicture = LoosePicture(10, 10);
  const SMediaObject* second = overlay.secondOverlay = LoosePicture(10, 10);
  overlay.firstOverlay = LoosePicture(10, 10);
  driver->ClearCalls();
  overlay.Draw();
  EXPECT_EQ(driver->CountCalls("GetImageTexture"), 1);  // only the alternative
  overlay.picture = LoosePicture(10, 10);
  overlay.firstOverlayShown = 1;
  overlay.secondOverlayShown = 1;
  driver->ClearCalls();
  overlay.Draw();
  ASSERT_EQ(Quads().size(), 2u);  // the first overlay wins
  EXPECT_NE(driver->LastCall("GetImageTexture")->pointers[0], second->image);
  overlay.firstOverlayShown = 0;
  driver->ClearCalls();
  overlay.Draw();
  EXPECT_EQ(driver->LastCall("GetImageTexture")->pointers[0], second->image);
}

TEST_F(AnimatedPictureControlsTest, TheCompassScrollsItsStripByTheHeading) {
  AddImageResource("controls/game/compassletters", 720, 32);
  AddImageResource("controls/game/compassleft", 12, 38);
  AddImageResource("controls/game/compassright", 12, 38);
  SCompassCtrl compass;
  compass.Create(&window, "controls/game/compassletters", 300, 10);
  compass.SetLeftOverlay("controls/game/compassleft");
  compass.SetRightOverlay("controls/game/compassright");
  EXPECT_EQ(compass.id, 549);
  EXPECT_EQ(compass.width, 160);
  EXPECT_FLOAT_EQ(compass.degreesPerPixel, 0.5f);

  // Heading 0 shows the strip from pixel -71: its last 71 pixels fill the left part.
  game->stateGame->facing = 0;
  compass.Draw();
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 4u);
  // The strip comes in two pieces: 160 - 71 = 89 pixels from its start, drawn 71 further right at
  // 371, then its last 71 at the control's own left edge. The end overlays are drawn after it.
  EXPECT_EQ(quads[0].x, 371);
  EXPECT_EQ(quads[0].sx, 0);
  EXPECT_EQ(quads[0].w, 89);
  EXPECT_EQ(quads[1].x, 300);
  EXPECT_EQ(quads[1].sx, 720 - 71);
  EXPECT_EQ(quads[1].w, 71);
  EXPECT_EQ(quads[2].x, 299);  // the overlays at their offsets
  EXPECT_EQ(quads[2].y, 7);
  EXPECT_EQ(quads[3].x, 421);

  // Heading 270: a = 90 degrees, 180 pixels in; the strip covers the whole control.
  game->stateGame->facing = 270;
  driver->ClearCalls();
  compass.Draw();
  quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].x, 300);
  // The heading's pixel less 71 is the left edge: 180 - 71 = 109, and 109 + 160 = 269 stays inside
  // 720, so one piece is enough.
  EXPECT_EQ(quads[0].sx, 109);
  EXPECT_EQ(quads[0].w, 160);

  // Near the strip's end its start fills the right part.
  game->stateGame->facing = 10;  // a = 350, 700 pixels in
  driver->ClearCalls();
  compass.Draw();
  quads = Quads();
  ASSERT_EQ(quads.size(), 4u);
  // 700 - 71 = 629 leaves 720 - 629 = 91 pixels up to the strip's end, and the remaining 160 - 91
  // = 69 come from its start.
  EXPECT_EQ(quads[0].sx, 629);
  EXPECT_EQ(quads[0].w, 91);
  EXPECT_EQ(quads[1].x, 391);
  EXPECT_EQ(quads[1].sx, 0);
  EXPECT_EQ(quads[1].w, 69);
}

}  // namespace
}  // namespace OrvaneTest
