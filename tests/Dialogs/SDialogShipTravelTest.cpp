/*
 * Checks the ship voyage dialog: its looping sea sound, the pause it requests, the command that
 * ends it and its layout on each screen code. Open sends the pause to the exploration recorder and
 * starts the sea, while the continue command stops the sea and passes 228 to the recording owner.
 * The tests watch both recorders and the speaker's channels, and compare the controls' rectangles
 * as strings. The recorder has to be attached before Open is called.
 */
#include "Dialogs/SDialogShipTravel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/DialogFixture.h"
#include "common/BmpWriter.h"
#include "hss/hssChannel.h"
#include "hss/hssSpeaker.h"
#include "support/ExplorationRecorder.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class SDialogShipTravelTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* id : {"controls/inventory/background16x9", "controls/inventory/background16x10",
                           "controls/inventory/background3x4", "controls/inventory/background4x3",
                           "controls/inventory/background9x16", "controls/inventory/background10x16",
                           "controls/inventory/backgroundI9x16", "controls/inventory/backgroundI16x9"})
      Picture(id, 4, 4);
    // Names run from travel01 to travel16, with a zero in front below 10; the sixteen pictures
    // match the ship's frameCount.
    for (int i = 1; i <= 16; ++i)
      Picture(("controls/travel/travel" + std::string(i < 10 ? "0" : "") + std::to_string(i)).c_str(), 8, 8);
    std::unique_ptr<SSound> sea = WaveEntry(300, 10);
    sea->name.SetName("bsnd_shiptravel");
    game->sounds.game = game.get();
    game->sounds.entries.Add(std::move(sea));
    Own(dialog);
    // Must be set before a test calls Open, whose pause request is recorded here.
    dialog.exploration = &host;
  }

  void TearDown() override {
    // Destroys the dialog before the base fixture is taken down. The reference named dialog
    // dangles from here on, so nothing may use it after this.
    owned.reset();
    DialogFixture::TearDown();
  }

  void Picture(const char* id, int32_t w, int32_t h) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(w, h), 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }

  // The looping channels that are playing.
  int LoopsPlaying() const {
    const hssSpeaker* speaker = game->soundManager->GetSpeaker();
    int loops = 0;
    for (int i = 0; i < speaker->GetChannelCount(); ++i) {
      const hssChannel* channel = speaker->GetChannel(i);
      // A channel must be both active and looping to count, so a click that is still sounding does
      // not disturb the number.
      if (channel != nullptr && channel->IsActive() && channel->loop != 0) ++loops;
    }
    return loops;
  }

  // Gives "x,y widthxheight", such as "300,150 1320x780", so that a failed comparison shows the
  // whole rectangle at once.
  static std::string Box(const SCtrl& c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) + "x" +
           std::to_string(c.height);
  }

  // The dialog keeps a pointer to this recorder, so it is declared first and destroyed last.
  ExplorationRecorder host;
  std::unique_ptr<SDialogShipTravel> owned = std::make_unique<SDialogShipTravel>();
  // Bound to the object that owned creates, so owned has to stay declared above it: initialisers
  // run in the order of declaration.
  SDialogShipTravel& dialog = *owned;
};

// The owner has made the voyage when the picture opens: the continue command only silences the sea and
// hands back.
TEST_F(SDialogShipTravelTest, TheSeaLoopsFromOpenUntilTheContinueCommand) {
  dialog.Open("Three days at sea.", "harbour-pier");
  EXPECT_EQ(dialog.isOpen, 1);
  EXPECT_EQ(dialog.textLabel.text, "Three days at sea.");
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].kind, "pause");
  EXPECT_EQ(host.requests[0].mode, 3) << "both the music and the ambient sound pause";
  // Emptied so that the later checks see only requests made after the opening.
  host.requests.clear();
  EXPECT_EQ(LoopsPlaying(), 1);

  // Any number of frames, a relayout and every key but the use key leave the voyage running; the
  // ship moves on one picture every 166 ms and starts again after the sixteenth.
  EXPECT_EQ(dialog.ship.frame, 0);
  for (int i = 0; i < 30; ++i) {
    game->gameTime += 166;
    dialog.Update();
  }
  // Thirty steps over sixteen pictures wrap once: 30 - 16 = 14.
  EXPECT_EQ(dialog.ship.frame, 14);
  dialog.Relayout();
  EXPECT_EQ(LoopsPlaying(), 1) << "a relayout does not start the sea again";
  for (int32_t key : {10, 1, 2, 3, 4, 16, 17, 21}) EXPECT_EQ(dialog.OnKeyDown(key), 0) << key;
  EXPECT_EQ(LoopsPlaying(), 1);
  EXPECT_TRUE(owner.received.empty());
  EXPECT_TRUE(host.requests.empty());
  EXPECT_EQ(Heard(), "");

  // An answer other than 0 tells a key that reached the owner from one the dialog ignored, which
  // returns 0.
  owner.answer = 5;
  EXPECT_EQ(dialog.OnKeyDown(7), 5) << "the owner's answer to 228";
  EXPECT_EQ(LoopsPlaying(), 0);
  EXPECT_TRUE(host.requests.empty()) << "no second move";
  ASSERT_EQ(owner.received.size(), 1u);
  EXPECT_EQ(owner.received[0], "228 second") << "the confirm click comes before the owner's answer";
}

TEST_F(SDialogShipTravelTest, NullTextsAreEmptyAndOtherCommandsAreIgnored) {
  dialog.Open(nullptr, nullptr);
  EXPECT_EQ(dialog.text, "");
  EXPECT_EQ(dialog.destination, "");
  host.requests.clear();
  // 227 and 229 sit right beside the handled 228, so a range test in place of an exact match would
  // show up here.
  for (int32_t command : {0, 25, 26, 227, 229}) EXPECT_EQ(dialog.OnCommand(command), 0) << command;
  EXPECT_TRUE(host.requests.empty());
  EXPECT_EQ(LoopsPlaying(), 1);
  // A click on the button ends the voyage as the use key does.
  const SButtonCtrl& b = dialog.continueButton;
  // The press and the release both fall one pixel inside the button's top left corner.
  dialog.OnPointerDown(b.x + 1, b.y + 1);
  dialog.OnPointerUp(b.x + 1, b.y + 1);
  EXPECT_EQ(LoopsPlaying(), 0);
  EXPECT_EQ(owner.received.size(), 1u);
}

TEST_F(SDialogShipTravelTest, LayoutsByScreenShape) {
  const int32_t c = kCorner;
  dialog.Open("voyage", "pier");
  // The outer frame is centred: (1920 - 1320) / 2 = 300. The ship keeps 44 on each side of its
  // frame, as 44 + 512 + 44 = 600, and the button is centred under the text: 1056 + 476 / 2 = 1294
  // = 1246 + 96 / 2.
  EXPECT_EQ(Box(dialog.outerFrame), "300,150 1320x780");
  EXPECT_EQ(Box(dialog.innerFrame), "400," + std::to_string(240 + c) + " 600x600");
  EXPECT_EQ(Box(dialog.ship), "444," + std::to_string(284 + c) + " 512x512");
  EXPECT_EQ(Box(dialog.textLabel), "1056," + std::to_string(284 + c) + " 476x512");
  EXPECT_EQ(Box(dialog.continueButton), "1246," + std::to_string(804 - c) + " 96x76");
  EXPECT_EQ(dialog.width, 1920);
  EXPECT_EQ(dialog.height, 1080);
  EXPECT_EQ(dialog.ship.frameCount, 16);
  EXPECT_EQ(dialog.ship.interval, 166);
  EXPECT_EQ(dialog.ship.playOnce, 0);

  game->screenLayoutCode = 20;
  game->logicalWidth = 1728;
  dialog.Relayout();
  // The same rules at width 1728: (1728 - 1328) / 2 = 200, and the text is 8 wider because the
  // outer frame is.
  EXPECT_EQ(Box(dialog.outerFrame), "200,150 1328x780");
  EXPECT_EQ(Box(dialog.innerFrame), "300," + std::to_string(240 + c) + " 600x600");
  EXPECT_EQ(Box(dialog.textLabel), "956," + std::to_string(284 + c) + " 484x512");
  EXPECT_EQ(Box(dialog.continueButton), "1150," + std::to_string(804 - c) + " 96x76");

  struct Screen {
    int32_t width, height;
  };
  const Screen landscape{1440, 1080}, portrait{1080, 1920}, narrow{1080, 1920}, low{1920, 1080};
  // Indexed by code - 21, so the order matters: code 21 is 1080x1920, 22 is 1440x1080 and 28 is
  // 1920x1080.
  const Screen screens[] = {portrait, landscape, landscape, portrait, landscape,
                            portrait, narrow,    low,       narrow,   low};
  for (int32_t code = 21; code <= 30; ++code) {
    SCOPED_TRACE(code);
    game->screenLayoutCode = code;
    game->logicalWidth = screens[code - 21].width;
    game->logicalHeight = screens[code - 21].height;
    dialog.Relayout();
    EXPECT_EQ(dialog.width, game->logicalWidth);
    // The same dialog has been laid out many times by now; a count that stays at five shows that a
    // relayout does not add its controls again.
    EXPECT_EQ(dialog.children.size(), 5u);
    for (const SCtrl* child : dialog.children) {
      EXPECT_GE(child->x, 0) << Box(*child);
      EXPECT_GE(child->y, 0) << Box(*child);
      EXPECT_LE(child->x + child->width, game->logicalWidth) << Box(*child);
      EXPECT_LE(child->y + child->height, game->logicalHeight) << Box(*child);
    }
    // The ship sits inside its frame and the text clear of it.
    EXPECT_EQ(dialog.ship.x, dialog.innerFrame.x + 44);
    // Both tests use the ship's size of 512: the text may start right of the picture or under it,
    // and one of the two is enough.
    const bool beside = dialog.textLabel.x >= dialog.ship.x + 512;
    const bool below = dialog.textLabel.y >= dialog.ship.y + 512;
    EXPECT_TRUE(beside || below) << Box(dialog.textLabel);
  }
  // The codes just outside the accepted range of 19 to 30 must end in a fatal error and not in
  // some default layout.
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(dialog.Layout(), "Dialogs/SDialogShipTravel", 58);
  }
}

}  // namespace
}  // namespace OrvaneTest
