/*
 * Checks how Display turns an SDungeonView and a list of polygons into driver calls, by reading
 * the log of a recording driver instead of comparing pixels. ViewFixture builds a small view state
 * whose tables, pictures and variants live in the fixture itself, and hands it to the display.
 * Polygon tests add quads to the draw list and call SubmitViewPolygons; frame tests set fields of
 * the view and call RenderDungeonView. Both then inspect the log, where a picture is recognised by
 * the address of its pixels. Two tests draw nothing and check palette offsets and hand sizes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Display/Display.h"
#include "Display/View/SDungeonView.h"
#include "Display/ViewUnit.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
#include "Game/SRawBitmap.h"
#include "support/DisplayDriverRecording.h"

namespace {

// A 2 x 2 format-0 raw bitmap whose palette colour 1 is `colour`.
std::vector<uint16_t> MakeRaw(uint16_t colour) {
  // Four words of header, two words for the four one-byte pixels, then the two palette words at
  // indices 6 and 7. The palette has to follow the pixels directly, because GetPalette works out
  // its place from the picture size.
  std::vector<uint16_t> words(4 + 2 + 2, 0);
  auto* header = reinterpret_cast<SRawBitmap*>(words.data());
  header->format = 0;
  header->width = 2;
  header->height = 2;
  auto* pixels = reinterpret_cast<uint8_t*>(words.data() + 4);
  pixels[0] = pixels[3] = 1;
  words[6] = 0;
  words[7] = colour;
  return words;
}

// A view state with five raw pictures, two variants and a 4 x 4 grid; the display draws it into a
// 380 x 240 view at the window's corner.
struct ViewFixture : ::testing::Test {
  Display display{nullptr, &DisplayDriverRecording::Make};
  // Borrowed: display owns the driver and has to be declared first, since members are initialised
  // in order of declaration. The cast relies on the factory given to display making this type.
  DisplayDriverRecording* driver = static_cast<DisplayDriverRecording*>(display.driver.get());
  SDungeonView view;
  std::vector<std::vector<uint16_t>> raws;
  // Held by pointer, so the addresses stored in images stay valid while this vector grows.
  std::vector<std::unique_ptr<SMediaObject>> media;
  std::vector<SMediaObject*> images;
  std::vector<SRawBitmap*> rawTable;
  SMediaVariant variant;
  std::vector<SMediaVariant*> variants;
  uint16_t replacementPalette[4] = {0, 0x07E0, 0, 0};
  std::vector<const uint16_t*> palettes;
  std::vector<uint16_t> special = MakeRaw(0x001F);

  ViewFixture() {
    // Entry 0 is null in each table, so pictures and variants count from 1 and index 0 can mean
    // none.
    images.push_back(nullptr);
    rawTable.push_back(nullptr);
    // Gives each picture its own colour 1, from 0x0800 for picture 1 to 0x2800 for picture 5.
    for (int i = 1; i <= 5; ++i) raws.push_back(MakeRaw(static_cast<uint16_t>(0x0800 * i)));
    for (int i = 1; i <= 5; ++i) {
      media.push_back(std::make_unique<SMediaObject>());
      media.back()->rawBitmap = reinterpret_cast<SRawBitmap*>(raws[i - 1].data());
      images.push_back(media.back().get());
      rawTable.push_back(reinterpret_cast<SRawBitmap*>(raws[i - 1].data()));
    }
    variant.ranges.enabled[0] = 1;
    // The driver receives this and the limit below divided by 255: -255 becomes a hue shift of -1
    // and 255 becomes 1.
    variant.ranges.shiftA[0] = -255;
    variant.ranges.high[0] = 255;
    variants = {nullptr, &variant};
    palettes = {nullptr, replacementPalette};
    view.images = images.data();
    view.rawBitmaps = rawTable.data();
    view.variants = variants.data();
    view.variantPalettes = palettes.data();
    view.gridWidth = 4;
    view.gridHeight = 4;
    // The middle of column 2, row 3, counted from 0, so the player stands inside the grid.
    view.playerX = 2 * kUnit + kUnit / 2;
    view.playerY = 3 * kUnit + kUnit / 2;
    view.viewWidth = 380;
    view.viewHeight = 240;
    view.fogEnd = 4 * 336;
    view.ambientColour = 0xF800;  // red fog
    view.polygonPicture = reinterpret_cast<SRawBitmap*>(special.data());
    // The display gets a pointer, so a test can change fields of view later and the next draw uses
    // them.
    display.dungeonView = &view;
    display.view.camera.SetViewWidth(0);
    driver->CreateDevice(nullptr);
  }

  const SRawBitmap* Raw(int image) const { return rawTable[image]; }

  // One screen quad of the given mode with all three images and both masks set, shade 0.5.
  ViewPolygon& AddQuad(int8_t mode, uint32_t flags = ViewPolygon::kVisible) {
    // Corners run clockwise from the top left; the third number is the depth.
    const ViewPoint points[4] = {{10, 10, 2.0f}, {50, 10, 2.0f}, {50, 40, 2.0f}, {10, 40, 2.0f}};
    const ViewTexCoord uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The last two lie outside 0 to 1, which lets VertexColoursCarryFogAndShade check the clamp at
    // both ends.
    const float shades[4] = {0.5f, 0.5f, 1.5f, -1.0f};
    // The polygon is already in the draw list here, so a test can still change it through the
    // returned reference until it calls SubmitViewPolygons.
    ViewPolygon& polygon = display.view.drawList.AddScreenQuad(points, uv, shades, mode);
    polygon.flags = flags;
    polygon.image[0] = 1;
    polygon.image[1] = 2;
    polygon.image[2] = 3;
    polygon.mask[0] = 4;
    polygon.mask[1] = 5;
    return polygon;
  }
};

TEST_F(ViewFixture, EachDrawModeReachesItsFan) {
  struct Case {
    int8_t mode;
    const char* fan;
    bool blend;
    // Texture requests in order: 'o' opaque, 'k' keyed, 'm' alpha mask; upper case when transposed.
    const char* textures;
  };
  const Case cases[] = {
      {0, "DrawColouredFan", false, ""}, {1, "DrawFan1", false, "o"},   {6, "DrawFan1", false, "o"},
      {10, "DrawFan1", false, "o"},      {12, "DrawFan1", false, "o"},  {7, "DrawFan1", false, "O"},
      {8, "DrawFan1", false, "O"},       {2, "DrawFan3", false, "oom"}, {3, "DrawFan5", false, "ooomm"},
      {4, "DrawFan2", false, "ok"},      {9, "DrawFan2", false, "OK"},  {5, "DrawFan4", false, "ookm"},
      {11, "DrawFan1", true, "k"},       {13, "DrawFan1", true, "k"},   {14, "DrawFan1", true, "k"},
  };
  for (const Case& c : cases) {
    // Drops the quad of the previous case, so the single fan expected below belongs to this mode
    // alone.
    display.view.drawList.Clear();
    AddQuad(c.mode);
    // Starts from the opposite state, so the later check passes only if drawing switched the
    // blending itself. It comes before ClearCalls to stay out of the log.
    driver->SetAlphaBlend(!c.blend);
    driver->ClearCalls();
    display.view.SubmitViewPolygons();
    SCOPED_TRACE(driver->Transcript());
    ASSERT_EQ(driver->CountCalls(c.fan), 1) << int(c.mode);
    EXPECT_EQ(driver->alphaBlend(), c.blend) << int(c.mode);

    std::string textures;
    std::vector<const void*> pixels;
    for (const auto& call : driver->Calls()) {
      if (call.name == "GetBitmapTexture" || call.name == "GetBitmapTextureKeyed") {
        const bool transposed = call.numbers[3] != 0.0;
        char kind = call.name == "GetBitmapTexture" ? 'o' : 'k';
        // Taking 32 from a lower-case ASCII letter gives its capital: 'o' is 111 and 'O' is 79.
        textures += transposed ? static_cast<char>(kind - 32) : kind;
        pixels.push_back(call.pointers[0]);
      } else if (call.name == "GetAlphaTexture") {
        textures += 'm';
        pixels.push_back(call.pointers[0]);
      }
    }
    EXPECT_EQ(textures, c.textures) << int(c.mode);
    // Images in unit order, then the masks.
    const std::string kinds = c.textures;
    // AddQuad puts pictures 1 to 3 in the image slots and 4 and 5 in the mask slots, so two
    // counters predict every request. Mode 5 with "ookm" expects pictures 1, 2 and 3, then mask 4.
    int image = 1;
    int mask = 4;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const int expected = (kinds[i] == 'm') ? mask++ : image++;
      EXPECT_EQ(pixels[i], Raw(expected)->Pixels()) << int(c.mode) << " texture " << i;
    }
    const auto* fan = driver->LastCall(c.fan);
    EXPECT_EQ(fan->pointers.size(), kinds.size());
    ASSERT_EQ(fan->vertices.size(), 4u);
    EXPECT_FLOAT_EQ(fan->vertices[1].x, 50.0f);
    // rhw is one over the depth, 1 / 2 = 0.5, except in mode 11, whose vertices carry 1.
    EXPECT_FLOAT_EQ(fan->vertices[1].rhw, c.mode == 11 ? 1.0f : 0.5f);
  }
}

// A floor layer without a border picture covers the layers below it: the polygon is drawn from the
// topmost such layer instead of being dropped (which left a hole in the view).
TEST_F(ViewFixture, AFloorLayerWithoutABorderCoversTheLayersBelow) {
  struct Case {
    int8_t mode;
    uint16_t mask0;
    uint16_t mask1;
    const char* fan;
    // The pictures requested, in order: images 1 to 3 and masks 4 and 5.
    std::vector<int> pictures;
  };
  // A zero mask means no border. In mode 3, a zero mask 0 drops image 1 and leaves images 2 and 3
  // with mask 5; a zero mask 1 leaves image 3 alone, and mask 4 is not even requested. Mode 5 with
  // a zero mask 0 falls back to DrawFan2, the fan of mode 4, with images 2 and 3.
  const Case cases[] = {
      {2, 0, 5, "DrawFan1", {2}},       {3, 4, 0, "DrawFan1", {3}},    {3, 0, 0, "DrawFan1", {3}},
      {3, 0, 5, "DrawFan3", {2, 3, 5}}, {5, 0, 5, "DrawFan2", {2, 3}}, {3, 4, 5, "DrawFan5", {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    display.view.drawList.Clear();
    ViewPolygon& polygon = AddQuad(c.mode);
    polygon.mask[0] = c.mask0;
    polygon.mask[1] = c.mask1;
    driver->ClearCalls();
    display.view.SubmitViewPolygons();
    SCOPED_TRACE(driver->Transcript());
    EXPECT_EQ(driver->CountCalls(c.fan), 1) << int(c.mode);
    std::vector<int> pictures;
    for (const auto& call : driver->Calls()) {
      if (call.name != "GetBitmapTexture" && call.name != "GetBitmapTextureKeyed" &&
          call.name != "GetAlphaTexture")
        continue;
      // Turns the pixel address back into a picture number, so opaque, keyed and mask requests can
      // be compared as one list in call order.
      for (int image = 1; image <= 5; ++image)
        if (call.pointers[0] == Raw(image)->Pixels()) pictures.push_back(image);
    }
    EXPECT_EQ(pictures, c.pictures) << int(c.mode) << " masks " << c.mask0 << "," << c.mask1;
  }
}

TEST_F(ViewFixture, VertexColoursCarryFogAndShade) {
  // The fans are recorded in the order of these four calls, which is how fans[0] to fans[3] are
  // matched to them below.
  AddQuad(1);
  AddQuad(0);
  AddQuad(0, ViewPolygon::kVisible | ViewPolygon::kOwnLight);
  AddQuad(1, ViewPolygon::kVisible | ViewPolygon::kOwnLight);
  display.view.SubmitViewPolygons();
  const auto& calls = driver->Calls();
  std::vector<const DisplayDriverRecording::Call*> fans;
  for (const auto& call : calls) {
    if (call.name == "DrawFan1" || call.name == "DrawColouredFan") fans.push_back(&call);
  }
  ASSERT_EQ(fans.size(), 4u);
  // Shade 0.5 of red fog: red 127 in the colour, 127 in the alpha; 1.5 clamps to full texture,
  // -1 to full fog.
  EXPECT_EQ(fans[0]->vertices[0].colour, 0x7F7F0000u);
  EXPECT_EQ(fans[0]->vertices[2].colour, 0xFF000000u);
  EXPECT_EQ(fans[0]->vertices[3].colour, 0x00FF0000u);
  // The untextured quad is plain opaque fog colour even at shade 0.5. With kOwnLight the red goes
  // away: the untextured quad is white, and the textured one has the shade in all four channels,
  // 0.5 * 255 = 127.5 cut to 127, or 0x7F.
  EXPECT_EQ(fans[1]->vertices[0].colour, 0xFFFF0000u);
  EXPECT_EQ(fans[2]->vertices[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(fans[3]->vertices[0].colour, 0x7F7F7F7Fu);
  EXPECT_FLOAT_EQ(fans[0]->vertices[1].u, 1.0f);
  EXPECT_FLOAT_EQ(fans[0]->vertices[2].v, 1.0f);
}

TEST_F(ViewFixture, InvalidModesAndHiddenPolygonsAreSkipped) {
  // The valid modes run from 0 to 14, so these two lie just outside at either end.
  AddQuad(15);
  AddQuad(-1);
  AddQuad(1, 0);  // not marked visible by the occlusion test
  driver->ClearCalls();
  display.view.SubmitViewPolygons();
  // A skipped polygon must leave no trace: it may not change the blending or reserve vertices
  // either.
  EXPECT_EQ(driver->CountCalls("SetAlphaBlend"), 0);
  EXPECT_EQ(driver->CountCalls("DrawFan1"), 0);
  EXPECT_EQ(driver->CountCalls("ReserveVertices"), 0);
}

TEST_F(ViewFixture, VariantsColouriseAndReplaceThePalette) {
  ViewPolygon& polygon = AddQuad(1);
  // One index selects both the colour ranges in variants and the palette in variantPalettes.
  polygon.variant[0] = 1;
  display.view.SubmitViewPolygons();
  const auto* texture = driver->LastCall("GetBitmapTexture");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pointers[1], replacementPalette);
  // A reference to the driver's live block, so the checks after the second draw see what that draw
  // changed.
  const ColourisationBlock& block = driver->colourisation;
  EXPECT_EQ(block.loaded[0], &variant.ranges);
  EXPECT_FLOAT_EQ(block.ranges[0][0].active, 1.0f);
  EXPECT_FLOAT_EQ(block.ranges[0][0].hueShift, -1.0f);
  EXPECT_FLOAT_EQ(block.ranges[0][0].high, 1.0f);
  EXPECT_FLOAT_EQ(block.ranges[0][1].active, 0.0f);

  // A special picture of a sprite clears the ranges the previous polygon left.
  display.view.drawList.Clear();
  // The flag makes the picture come from view.polygonPicture, although AddQuad also sets image 1.
  AddQuad(11, ViewPolygon::kVisible | ViewPolygon::kSpecialPicture1);
  display.view.SubmitViewPolygons();
  EXPECT_EQ(driver->LastCall("GetBitmapTextureKeyed")->pointers[0],
            reinterpret_cast<SRawBitmap*>(special.data())->Pixels());
  EXPECT_EQ(block.loaded[0], nullptr);
  EXPECT_FLOAT_EQ(block.ranges[0][0].active, 0.0f);
}

TEST_F(ViewFixture, RawPalettesFollowThePixels) {
  struct Case {
    uint8_t format;
    uint16_t width;
    uint16_t height;
    size_t offset;
  };
  // The offsets fit 8, 2 and 4 bits a pixel for formats 0, 1 and 2, with rows packed together and
  // the total rounded up to an even byte: 3 x 3 takes 9 bytes and gives 10, and 100 pixels of 2
  // bits take 25 and give 26.
  const Case cases[] = {{0, 10, 10, 100}, {0, 3, 3, 10}, {1, 10, 10, 26}, {2, 10, 10, 50}};
  for (const Case& c : cases) {
    std::vector<uint16_t> words(200, 0);
    auto* raw = reinterpret_cast<SRawBitmap*>(words.data());
    raw->format = c.format;
    raw->width = c.width;
    raw->height = c.height;
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(raw->GetPalette()) - raw->Pixels(),
              static_cast<ptrdiff_t>(c.offset));
  }
}

TEST_F(ViewFixture, DungeonFrameDrawsTheFarFillInTheViewport) {
  view.viewX = 10;
  view.viewY = 20;
  driver->ClearCalls();
  display.RenderDungeonView();
  SCOPED_TRACE(driver->Transcript());
  const auto names = driver->CallNames();
  // Position of the first call with this name. A name that was not recorded gives names.size(),
  // which compares as later than all recorded calls.
  auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("SetViewport"), at("SetSampling3D"));
  EXPECT_LT(at("SetSampling3D"), at("DrawColouredFan"));
  EXPECT_LT(at("DrawColouredFan"), at("SetSampling2D"));
  EXPECT_EQ(names.back(), "ResetViewport");
  const auto* viewport = driver->LastCall("SetViewport");
  EXPECT_EQ(viewport->numbers, (std::vector<double>{10, 20, 380, 240}));
  const auto* fill = driver->LastCall("DrawColouredFan");
  ASSERT_EQ(fill->vertices.size(), 4u);
  // Vertices are in window coordinates, not relative to the viewport, so the right edge is 10 +
  // 380 = 390.
  EXPECT_FLOAT_EQ(fill->vertices[0].x, 10.0f);
  EXPECT_FLOAT_EQ(fill->vertices[1].x, 390.0f);
  EXPECT_FLOAT_EQ(fill->vertices[0].y, 20.0f + display.view.camera.farFillTop);
  EXPECT_EQ(fill->vertices[0].colour, 0xFFFF0000u);
  EXPECT_EQ(driver->CountCalls("DrawFan1"), 0);
}

TEST_F(ViewFixture, OutdoorFrameDrawsTheSky) {
  view.flags = 1;
  view.outdoor = 1;
  view.ceilingImage = 2;
  view.facing = 240 * kUnit;  // the sky wraps inside the view
  display.RenderDungeonView();
  SCOPED_TRACE(driver->Transcript());
  // The same fixture draws no DrawFan1 in the dungeon frame, so these four are pieces of the sky.
  // The number belongs to this facing, where the wrap falls inside the view.
  EXPECT_EQ(driver->CountCalls("DrawFan1"), 4);
  EXPECT_EQ(driver->CountCalls("DrawColouredFan"), 1);
  EXPECT_EQ(driver->LastCall("GetBitmapTexture")->pointers[0], Raw(2)->Pixels());
}

TEST_F(ViewFixture, HandsAreDrawnOverTheView) {
  view.viewX = 100;
  view.viewY = 50;
  view.mainHandImage = 1;
  // Half of the two columns is 1 and both rows are kept, so the quad lands at x = 100 + 380 - 1 =
  // 479 and y = 50 + 240 - 2 = 288.
  view.mainHandWidthPercent = 50;
  view.mainHandHeightPercent = 100;
  view.offHandImage = 2;
  view.offHandWidthPercent = 100;
  view.offHandHeightPercent = 50;
  view.offHandMirrored = 1;
  display.RenderDungeonView();
  SCOPED_TRACE(driver->Transcript());
  const auto* quad = driver->LastCall("DrawQuad");
  ASSERT_NE(quad, nullptr);
  // 2 x 2 picture, half its width from the right edge, whole height from the bottom.
  EXPECT_EQ(quad->numbers, (std::vector<double>{479, 288, 1, 2, 0, 0, 1, 2, double(0xFFFFFFFFu)}));
  const auto* mirrored = driver->LastCall("DrawQuadMirrored");
  ASSERT_NE(mirrored, nullptr);
  // The off hand starts at the left edge of the view. Half of its two rows is 1, so its top is 50
  // + 240 - 1 = 289.
  EXPECT_EQ(mirrored->numbers[0], 100);
  EXPECT_EQ(mirrored->numbers[1], 289);
  const auto names = driver->CallNames();
  EXPECT_EQ(names.back(), "ResetViewport");
}

TEST_F(ViewFixture, RainFallsBehindAndInFrontOfTheHands) {
  view.mainHandImage = 1;
  view.mainHandWidthPercent = 50;
  view.mainHandHeightPercent = 100;
  // Has to come before StartRain: the seed fixes the drops and with them the split between far and
  // near rain expected below.
  display.random.SeedWith(5);
  display.StartRain(20, 10 * kUnit, 8 * kUnit, 20 * kUnit, 400 * kUnit, 600 * kUnit, 0xFFFF);
  // Bit 2 of the flags turns the rain on and bit 3 leaves out the part in front of the hands. A
  // line has two vertices, so 36 and 4 are 18 drops behind and 2 in front, together the 20 started
  // above.
  const struct {
    uint16_t flags;
    std::vector<size_t> lineCounts;  // vertices of each line draw
  } cases[] = {{0, {}}, {1u << 2, {36, 4}}, {1u << 2 | 1u << 3, {36}}};
  for (const auto& c : cases) {
    view.flags = c.flags;
    driver->ClearCalls();
    display.RenderDungeonView();
    SCOPED_TRACE(driver->Transcript());
    std::vector<size_t> lineCounts;
    std::vector<std::string> order;
    for (const auto& call : driver->Calls()) {
      if (call.name == "DrawLines") lineCounts.push_back(call.vertices.size());
      if (call.name == "DrawLines" || call.name == "DrawQuad" || call.name == "SetSampling2D")
        order.push_back(call.name);
    }
    EXPECT_EQ(lineCounts, c.lineCounts);
    // Only this case has rain on both sides of the hand. The far lines come after the switch to 2D
    // sampling and before the hand's quad, and the near lines after it.
    if (c.lineCounts.size() == 2) {
      EXPECT_EQ(order, (std::vector<std::string>{"SetSampling2D", "DrawLines", "DrawQuad", "DrawLines"}));
    }
  }
}

TEST(SDungeonViewTest, HandSpritesEaseWithTheRaiseCounters) {
  SDungeonView view;
  EXPECT_EQ(view.offHandTargetHeight, 96);
  EXPECT_EQ(view.mainHandTargetWidth, 96);
  view.mainHandTargetHeight = 96;
  // Divisions are in integers: 7 * 378 / 12 gives 220, and 96 * 222 / 380 = 56.08 is cut to 56.
  view.ScaleHandSprites();
  EXPECT_EQ(view.mainHandHeightPercent, 56);  // a = 2 + 7 * 378 / 12 = 222; 96 * 222 / 380
  // While the hand is still rising, a target above 100 counts as 100: the result is 58, where 150
  // would give 87.
  view.mainHandTargetHeight = 150;
  view.ScaleHandSprites();
  EXPECT_EQ(view.mainHandHeightPercent, 100 * 222 / 380);
  // At 380 the hand is fully raised and gets its whole target, without the cap at 100.
  view.mainRaise = 380;
  view.ScaleHandSprites();
  EXPECT_EQ(view.mainHandHeightPercent, 150);
  view.offRaise = 318;
  view.ScaleHandSprites();
  EXPECT_EQ(view.offHandWidthPercent, 95);
  // The counter is low again, but forceFullSize overrides it and gives the full target of 150,
  // which the view has kept from above.
  view.mainRaise = 2;
  view.forceFullSize = 1;
  view.ScaleHandSprites();
  EXPECT_EQ(view.mainHandHeightPercent, 150);
}

}  // namespace
