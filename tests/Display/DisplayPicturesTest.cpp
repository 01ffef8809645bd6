/*
 * Runs the picture and rectangle draws of a Display against a driver that records its calls, and
 * checks which texture lookup each draw makes, which quad call follows and with what numbers. The
 * fixture sets a scale and an offset and prepares pictures with and without an engine image. The
 * tests draw, then read the driver's one call log through two filters, Draws() and Lookups(). The
 * log grows until ClearCalls() empties it, so a test with several stages clears it in between. No
 * pixels are compared here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Display/Display.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
#include "Game/SRawBitmap.h"
#include "support/DisplayDriverRecording.h"
#include "support/FatalHook.h"

namespace {

using Numbers = std::vector<double>;
using Strings = std::vector<std::string>;

// The driver records its numbers as doubles. A double holds any 32-bit value exactly, so colours
// can be compared with plain equality.
constexpr double kWhite = 0xFFFFFFFFu;
// White with an alpha of 0x7F, 127 of 255: the colour expected from DrawTranslucent.
constexpr double kHalfWhite = 0x7FFFFFFFu;

// A display at scale 2 with a letterbox offset, so that every mapping shows.
class DisplayPicturesTest : public ::testing::Test {
 protected:
  // With these values logical (5, 6) lands at 5 * 2 + 10 = 20 and 6 * 2 + 0 = 12. The offsets
  // differ, so a mix-up of the two axes would show in the expected numbers.
  void SetUp() override {
    display.scale = 2.0f;
    display.offsetX = 10.0f;
    display.offsetY = 0.0f;
    image.width = 64;
    image.height = 32;
    // A 4 x 2 format-0 raw bitmap: 8 index bytes, then its palette.
    raw.assign(4 + 4 + 2, 0);
    // The header lies inside raw, and both media objects keep this pointer. Resizing raw after
    // this point would leave them dangling.
    auto* header = reinterpret_cast<SRawBitmap*>(raw.data());
    header->width = 4;
    header->height = 2;
    // This object carries both forms, which lets a test see which one is preferred; rawOnly has no
    // engine image to fall back on.
    withImage.image = &image;
    withImage.rawBitmap = header;
    rawOnly.rawBitmap = header;
    // A single enabled range. Its shift of 51 is 51 / 255 = 0.2 once loaded, the value
    // ColourRangesAreLoadedOnlyWithAVariant looks for.
    variant.ranges.enabled[0] = 1;
    variant.ranges.shiftA[0] = 51;
    variant.ranges.high[0] = 255;
    // Drops whatever was recorded before the test body, so that the log starts with the test's own
    // draws.
    driver->ClearCalls();
  }

  const SRawBitmap* Raw() const { return reinterpret_cast<const SRawBitmap*>(raw.data()); }

  // The draws (not the texture lookups) in order, with their numbers.
  std::vector<std::pair<std::string, Numbers>> Draws() const {
    // The filter goes by name: a call counts as a draw unless its name begins with "Get". A driver
    // call of another kind would therefore turn up here and upset the counts. rfind with position
    // 0 matches at the start of the name and nowhere else.
    std::vector<std::pair<std::string, Numbers>> draws;
    for (const auto& call : driver->Calls()) {
      if (call.name.rfind("Get", 0) == 0) continue;
      draws.emplace_back(call.name, call.numbers);
    }
    return draws;
  }
  Strings Lookups() const {
    Strings names;
    for (const auto& call : driver->Calls()) {
      if (call.name.rfind("Get", 0) == 0) names.push_back(call.name);
    }
    return names;
  }

  // The display owns the driver; the pointer below is borrowed from it. Members are initialised in
  // declaration order, so display has to stay ahead of driver.
  Display display{nullptr, &DisplayDriverRecording::Make};
  DisplayDriverRecording* driver = static_cast<DisplayDriverRecording*>(display.driver.get());
  Daxo::Image image;
  std::vector<uint16_t> raw;
  SMediaObject withImage;
  SMediaObject rawOnly;
  SMediaVariant variant;
};

TEST_F(DisplayPicturesTest, TheEngineImageIsPreferredAndRawBitmapsGetTheirContractedKind) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the display, picture
    // and variant are passed in by the loop.
    void (*draw)(Display&, const SMediaObject*, const SMediaVariant*);
    const char* imageDraw;
    const char* rawLookup;  // texture kind of the raw bitmap
    const char* rawDraw;
  } cases[] = {
      {"Draw", [](Display& d, const SMediaObject* p, const SMediaVariant*) { d.Draw(p, 1, 2); }, "DrawQuad",
       "GetBitmapTexture", "DrawQuad"},
      {"DrawKeyed", [](Display& d, const SMediaObject* p, const SMediaVariant*) { d.DrawKeyed(p, 1, 2); },
       "DrawQuad", "GetBitmapTextureKeyed", "DrawQuad"},
      {"DrawColourised",
       [](Display& d, const SMediaObject* p, const SMediaVariant* v) { d.DrawColourised(p, v, 1, 2); },
       "DrawQuadColourised", "GetBitmapTexture", "DrawQuadColourised"},
      {"DrawScaled",
       [](Display& d, const SMediaObject* p, const SMediaVariant*) { d.DrawScaled(p, 1, 2, 8, 9); },
       "DrawQuad", "GetBitmapTexture", "DrawQuad"},
      {"DrawScaledKeyed",
       [](Display& d, const SMediaObject* p, const SMediaVariant*) { d.DrawScaledKeyed(p, 1, 2, 8, 9); },
       "DrawQuad", "GetBitmapTextureKeyed", "DrawQuad"},
      {"DrawScaledColourised",
       [](Display& d, const SMediaObject* p, const SMediaVariant* v) {
         d.DrawScaledColourised(p, v, 1, 2, 8, 9);
       },
       "DrawQuadColourised", "GetBitmapTexture", "DrawQuadColourised"},
      {"DrawMirroredScaled",
       [](Display& d, const SMediaObject* p, const SMediaVariant*) { d.DrawMirroredScaled(p, 1, 2, 8, 9); },
       "DrawQuadMirrored", "GetBitmapTextureKeyed", "DrawQuadMirrored"},
      {"DrawRegion",
       [](Display& d, const SMediaObject* p, const SMediaVariant*) { d.DrawRegion(p, 1, 2, 1, 0, 2, 2); },
       "DrawQuad", "GetBitmapTexture", "DrawQuad"},
      {"DrawRegionKeyed",
       [](Display& d, const SMediaObject* p, const SMediaVariant*) {
         d.DrawRegionKeyed(p, 1, 2, 1, 0, 2, 2);
       },
       "DrawQuad", "GetBitmapTextureKeyed", "DrawQuad"},
      {"DrawRegionColourised",
       [](Display& d, const SMediaObject* p, const SMediaVariant* v) {
         // On a raw bitmap the region form takes the keyed texture, unlike DrawColourised and
         // DrawScaledColourised, which take the plain one.
         d.DrawRegionColourised(p, v, 1, 2, 1, 0, 2, 2);
       },
       "DrawQuadColourised", "GetBitmapTextureKeyed", "DrawQuadColourised"},
      {"DrawTranslucent",
       [](Display& d, const SMediaObject* p, const SMediaVariant*) { d.DrawTranslucent(p, 1, 2, 4, 2); },
       "DrawQuad", "GetBitmapTexture", "DrawQuad"},
  };
  // Each operation runs twice, first with the picture that has both forms, then with the raw
  // bitmap alone. Clearing the log before each run lets the checks demand exactly one lookup and
  // one draw.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    driver->ClearCalls();
    c.draw(display, &withImage, &variant);
    EXPECT_EQ(Lookups(), Strings{"GetImageTexture"}) << "both forms: the engine image only";
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].first, c.imageDraw);

    driver->ClearCalls();
    c.draw(display, &rawOnly, &variant);
    EXPECT_EQ(Lookups(), Strings{c.rawLookup});
    // The lookup must receive the addresses inside raw itself, pixels first and palette second,
    // not those of a copy.
    EXPECT_EQ(driver->LastCall(c.rawLookup)->pointers,
              (std::vector<const void*>{Raw()->Pixels(), Raw()->GetPalette()}));
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].first, c.rawDraw);
  }
}

// A recorded quad holds the target x, y, width and height, the source x, y, width and height, then
// the colour. The target is scaled and shifted; the source stays in picture pixels.
TEST_F(DisplayPicturesTest, GeometryIsMappedAndSourcesStayTexels) {
  display.Draw(&withImage, 5, 6);
  display.DrawScaled(&rawOnly, 5, 6, 40, 20);
  display.DrawRegion(&withImage, 5, 6, 8, 4, 16, 12);
  display.DrawTranslucent(&withImage, 0, 0, 16, 8);  // the part is stretched over the image's size
  display.DrawTranslucent(&rawOnly, 0, 0, 3, 1);     // the part at its own size
  display.DrawMirroredScaled(&rawOnly, 1, 1, 8, 8);
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 6u);
  // The 64 x 32 image at (5, 6): the position maps to (20, 12) and the size doubles to 128 x 64,
  // while the source remains 64 x 32.
  EXPECT_EQ(draws[0].second, (Numbers{20, 12, 128, 64, 0, 0, 64, 32, kWhite}));
  EXPECT_EQ(draws[1].second, (Numbers{20, 12, 80, 40, 0, 0, 4, 2, kWhite}));
  EXPECT_EQ(draws[2].second, (Numbers{20, 12, 32, 24, 8, 4, 16, 12, kWhite}));
  // The 16 x 8 part is spread over the image's own 64 x 32, which scale 2 turns into 128 x 64. The
  // raw bitmap in the next check keeps the part's size, so 3 x 1 becomes 6 x 2.
  EXPECT_EQ(draws[3].second, (Numbers{10, 0, 128, 64, 0, 0, 16, 8, kHalfWhite}));
  EXPECT_EQ(draws[4].second, (Numbers{10, 0, 6, 2, 0, 0, 3, 1, kHalfWhite}));
  // Mirroring does not show in the numbers: the source rectangle is the ordinary one, and the
  // driver call DrawQuadMirrored carries the difference.
  EXPECT_EQ(draws[5].second, (Numbers{12, 2, 16, 16, 0, 0, 4, 2, kWhite}));
}

TEST_F(DisplayPicturesTest, ColourRangesAreLoadedOnlyWithAVariant) {
  ColourisationBlock& block = driver->colourisation;
  display.DrawColourised(&rawOnly, &variant, 0, 0);
  // The block remembers the address of the ranges it was loaded from, so comparing pointers tells
  // which variant was loaded last.
  EXPECT_EQ(block.loaded[0], &variant.ranges);
  EXPECT_NEAR(block.ranges[0][0].hueShift, 0.2f, 1e-6);

  // A second variant at another address, with a different kind of shift: -255 / 255 = -1, expected
  // as the saturation shift at the end.
  SMediaVariant other;
  other.ranges.enabled[0] = 1;
  other.ranges.shiftB[0] = -255;
  driver->ClearCalls();
  display.DrawColourised(&rawOnly, nullptr, 0, 0);
  EXPECT_EQ(block.loaded[0], &variant.ranges) << "no variant leaves the ranges alone";
  EXPECT_EQ(Lookups(), Strings{"GetBitmapTexture"}) << "plain and opaque";
  EXPECT_EQ(Draws()[0].first, "DrawQuad");

  driver->ClearCalls();
  display.DrawRegionColourised(&rawOnly, nullptr, 0, 0, 0, 0, 4, 2);
  EXPECT_EQ(Lookups(), Strings{"GetBitmapTextureKeyed"}) << "keyed even without a variant";
  EXPECT_EQ(Draws()[0].first, "DrawQuad");

  display.DrawScaledColourised(&withImage, &other, 0, 0, 4, 4);
  EXPECT_EQ(block.loaded[0], &other.ranges);
  EXPECT_NEAR(block.ranges[0][0].saturationShift, -1.0f, 1e-6);
}

// The number beside each draw must appear in the fatal report. The numbers all differ, so a draw
// that stopped in another operation's check would fail here.
TEST_F(DisplayPicturesTest, ANullPictureIsFatalWithTheOperationsLine) {
  const struct {
    void (*draw)(Display&);
    int line;
  } cases[] = {
      {[](Display& d) { d.Draw(nullptr, 0, 0); }, 284},
      {[](Display& d) { d.DrawKeyed(nullptr, 0, 0); }, 364},
      {[](Display& d) { d.DrawColourised(nullptr, nullptr, 0, 0); }, 308},
      {[](Display& d) { d.DrawScaled(nullptr, 0, 0, 1, 1); }, 296},
      {[](Display& d) { d.DrawScaledKeyed(nullptr, 0, 0, 1, 1); }, 352},
      {[](Display& d) { d.DrawScaledColourised(nullptr, nullptr, 0, 0, 1, 1); }, 330},
      {[](Display& d) { d.DrawMirroredScaled(nullptr, 0, 0, 1, 1); }, 388},
      {[](Display& d) { d.DrawRegion(nullptr, 0, 0, 0, 0, 1, 1); }, 400},
      {[](Display& d) { d.DrawRegionKeyed(nullptr, 0, 0, 0, 0, 1, 1); }, 434},
      {[](Display& d) { d.DrawRegionColourised(nullptr, nullptr, 0, 0, 0, 0, 1, 1); }, 446},
      {[](Display& d) { d.DrawTiled(nullptr, 0, 0, 1, 1); }, 248},
      {[](Display& d) { d.DrawTiledKeyed(nullptr, 0, 0, 1, 1); }, 260},
      {[](Display& d) { d.DrawTranslucent(nullptr, 0, 0, 1, 1); }, 503},
  };
  for (const auto& c : cases) EXPECT_FATAL_AT(c.draw(display), "Display/Display", c.line);
  // The null check comes before any texture lookup or draw, so the log is still as empty as SetUp
  // left it.
  EXPECT_TRUE(driver->Calls().empty());
}

// The top and bottom bars take the full width and own the corners; the side bars fit between them.
// With thickness 3 the sides start at 20 + 3 = 23 and are 50 - 2 * 3 = 44 high, the bottom bar
// starts at 20 + 50 - 3 = 67 and the right bar at 10 + 100 - 3 = 107.
TEST_F(DisplayPicturesTest, OutlinesAreFourBarsInsideTheRectangle) {
  display.scale = 1.0f;
  display.offsetX = 0.0f;
  display.DrawRectOutline(10, 20, 100, 50, 3, 0xF800);
  // The 565 value 0xF800 has its five red bits set and widens to full red with an opaque alpha.
  const double red = 0xFFFF0000u;
  std::vector<std::pair<std::string, Numbers>> expected = {
      {"FillRect", {red, 10, 20, 100, 3}},
      {"FillRect", {red, 10, 23, 3, 44}},
      {"FillRect", {red, 10, 67, 100, 3}},
      {"FillRect", {red, 107, 23, 3, 44}},
  };
  EXPECT_EQ(Draws(), expected);

  driver->ClearCalls();
  display.DrawRectOutline(0, 0, 10, 8, 4, 0xF800);
  // Number 4 of a FillRect is its height, after colour, x and y. Here it is 8 - 2 * 4 = 0, and the
  // bar is still sent to the driver.
  EXPECT_EQ(Draws()[1].second[4], 0) << "side bars have no height when t is half the height";
}

// ---- Primitives ----

TEST_F(DisplayPicturesTest, FillsConvertTheirColours) {
  display.scale = 1.0f;
  display.offsetX = 0.0f;
  // Read as alpha, blue, green, red, 0x80332211 is the same colour as 0x80112233 read as alpha,
  // red, green, blue. The first two fills must therefore record identical numbers.
  display.FillRectAbgr(0x80332211u, 1, 2, 3, 4);
  display.FillRect(0x80112233u, 1, 2, 3, 4);
  display.FillRect565(0x07E0, 0, 0, 1, 1);
  const auto draws = Draws();
  EXPECT_EQ(draws[0].second, draws[1].second);
  EXPECT_EQ(draws[0].second[0], double(0x80112233u));
  EXPECT_EQ(draws[2].second[0], double(0xFF00FF00u));
}

// Angles go in as degrees times 65536 and reach the driver as radians, taken from a full turn: 0
// gives 2 pi, about 6.2832, and 90 degrees gives 3 pi / 2, about 4.7124.
TEST_F(DisplayPicturesTest, RotationTurnsAgainstTheDriversSense) {
  display.DrawImageRotated(3, 4, &image, 0);
  display.DrawImageRotated(3, 4, &image, 90 * 65536);
  display.DrawBitmapRotated(3, 4, Raw()->Pixels(), Raw()->GetPalette(), 4, 2, 0, 90 * 65536);
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].first, "DrawQuadRotated");
  // Centre, size, source, angle.
  EXPECT_NEAR(draws[0].second[8], 6.2831855, 1e-5);
  EXPECT_NEAR(draws[1].second[8], 4.712389, 1e-5);
  // The centre (3, 4) maps to (16, 8). The first eight numbers are compared exactly; the angle,
  // number 8, is left to the tolerant checks above.
  EXPECT_EQ((Numbers(draws[1].second.begin(), draws[1].second.begin() + 8)),
            (Numbers{16, 8, 128, 64, 0, 0, 64, 32}));
  EXPECT_EQ(Lookups().back(), "GetBitmapTextureKeyed");
}

TEST_F(DisplayPicturesTest, ImageTilesAreCutToTheArea) {
  display.scale = 1.0f;
  display.offsetX = 0.0f;
  // At 64 rows one tile is taller than the 50-row area, so a single row of tiles is expected.
  // Source and target are cut alike, which keeps the picture unstretched: 64 + 36 = 100 columns.
  image.width = 64;
  image.height = 64;
  display.DrawImageTiled(0, 0, &image, 100, 50, 0, 0);
  std::vector<std::pair<std::string, Numbers>> expected = {
      {"DrawQuad", {0, 0, 64, 50, 0, 0, 64, 50, kWhite}},
      {"DrawQuad", {64, 0, 36, 50, 0, 0, 36, 50, kWhite}},
  };
  EXPECT_EQ(Draws(), expected);
  EXPECT_EQ(Lookups().size(), 2u) << "one lookup per tile";

  driver->ClearCalls();
  // An offset of 16 puts the last 16 columns of the image, from 64 - 16 = 48, at the left edge.
  // The widths 16 + 64 + 20 again fill the 100 columns.
  display.DrawImageTiled(5, 7, &image, 100, 50, 16, 0);
  expected = {
      {"DrawQuad", {5, 7, 16, 50, 48, 0, 16, 50, kWhite}},
      {"DrawQuad", {21, 7, 64, 50, 0, 0, 64, 50, kWhite}},
      {"DrawQuad", {85, 7, 20, 50, 0, 0, 20, 50, kWhite}},
  };
  EXPECT_EQ(Draws(), expected);
}

TEST_F(DisplayPicturesTest, BitmapTilesShowTheTopLeftPartAtTheEdges) {
  display.scale = 1.0f;
  display.offsetX = 0.0f;
  const uint8_t* pixels = Raw()->Pixels();
  const uint16_t* palette = Raw()->GetPalette();
  // The area splits into columns of 64, 64 and 22 and rows of 64 and 6. Tiles are drawn row by
  // row, and each source starts at (0, 0).
  display.DrawBitmapTiled(0, 0, pixels, palette, 64, 64, 0, 150, 70);
  std::vector<std::pair<std::string, Numbers>> expected = {
      {"DrawQuad", {0, 0, 64, 64, 0, 0, 64, 64, kWhite}},
      {"DrawQuad", {64, 0, 64, 64, 0, 0, 64, 64, kWhite}},
      {"DrawQuad", {128, 0, 22, 64, 0, 0, 22, 64, kWhite}},
      {"DrawQuad", {0, 64, 64, 6, 0, 0, 64, 6, kWhite}},
      {"DrawQuad", {64, 64, 64, 6, 0, 0, 64, 6, kWhite}},
      {"DrawQuad", {128, 64, 22, 6, 0, 0, 22, 6, kWhite}},
  };
  EXPECT_EQ(Draws(), expected);

  driver->ClearCalls();
  display.DrawBitmapTiledKeyed(0, 0, pixels, palette, 64, 64, 0, 30, 20);
  expected = {{"DrawQuad", {0, 0, 30, 20, 0, 0, 30, 20, kWhite}}};
  EXPECT_EQ(Draws(), expected) << "an area smaller than the bitmap gets the corner alone";
  EXPECT_EQ(Lookups(), Strings{"GetBitmapTextureKeyed"});
}

// Both draws start at logical (0, 0), so at x = 10 on the target. The region keeps its size and
// doubles from 192 x 144 to 384 x 288; the stretch squeezes the whole buffer into 128 x 72, which
// doubles to 256 x 144.
TEST_F(DisplayPicturesTest, Rgb565BuffersDrawRegionsAndStretches) {
  std::vector<uint16_t> thumbnail(256 * 144);
  display.DrawRgb565Region(thumbnail.data(), 256, 144, 0, 0, 32, 0, 192, 144);
  display.DrawRgb565Scaled(thumbnail.data(), 256, 144, 0, 0, 256, 144, 128, 72);
  EXPECT_EQ(Lookups(), (Strings{"GetRgb565Texture", "GetRgb565Texture"}));
  const auto draws = Draws();
  EXPECT_EQ(draws[0].second, (Numbers{10, 0, 384, 288, 32, 0, 192, 144, kWhite}));
  EXPECT_EQ(draws[1].second, (Numbers{10, 0, 256, 144, 0, 0, 256, 144, kWhite}));
}

}  // namespace
