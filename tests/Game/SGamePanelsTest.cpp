/*
 * Checks how SPanels tiles nine-patches, three-patches and border sets by reading back what
 * reached the recording driver. SetUp builds pictures of known sizes, and each picture is
 * remembered under a short name. Drawn turns the driver's calls into strings in drawing order, so
 * that a test compares a whole frame at once. The driver keeps adding to its calls, so a test that
 * draws again clears them first.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Controls/SPanels.h"
#include "Daxo/Graphics/Image.h"
#include "Game/GameFixture.h"
#include "Game/SMediaObject.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

// Frame pieces of distinct sizes: the corners small and uneven, the edges and the centre larger than
// any area they tile here, so that every tiled area is one quad.
class SGamePanelsTest : public GameFixture {
 protected:
  const Daxo::Image* Image(const std::string& name, int32_t w, int32_t h) {
    auto image = std::make_unique<Daxo::Image>();
    image->format = Daxo::kImageBgra8;
    image->width = image->storedWidth = w;
    image->height = image->storedHeight = h;
    image->pixels.assign(size_t(w) * size_t(h) * 4, 255);
    // The name is stored before the move, as image.get() is null afterwards. The picture's address
    // stays the same when the vector grows, so it can serve as the key.
    names_[image.get()] = name;
    images_.push_back(std::move(image));
    return images_.back().get();
  }
  SMediaObject* Picture(const std::string& name, int32_t w, int32_t h) {
    pictures_.push_back(std::make_unique<SMediaObject>());
    pictures_.back()->image = Image(name, w, h);
    return pictures_.back().get();
  }

  void SetUp() override {
    GameFixture::SetUp();
    // The pieces run column by column, each from top to bottom, so index 3 is the top edge and
    // index 4 the centre.
    const char* names[9] = {"tl", "l", "bl", "t", "c", "b", "tr", "r", "br"};
    const int32_t sizes[9][2] = {{10, 6},  {64, 64}, {9, 8},   {64, 64}, {64, 64},
                                 {64, 64}, {12, 7},  {64, 64}, {11, 8}};
    for (int i = 0; i < 9; ++i) nine.pieces[i] = Picture(names[i], sizes[i][0], sizes[i][1]);
    three.pieces[0] = Picture("left", 14, 30);
    three.pieces[1] = Picture("middle", 64, 30);
    three.pieces[2] = Picture("right", 13, 30);
    // A border set has no centre, so index 4 is skipped and the later pieces move down by one: its
    // piece 4 is the bottom edge. It points at the same images as the nine-patch.
    const int order[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) border.pieces[i] = nine.pieces[order[i]]->image;
    // Calls made during the set-up must not show up in Drawn.
    driver->ClearCalls();
  }

  // Each piece drawn, as "name x,y wxh" (the bounds of its quads), and fills as "fill x,y wxh".
  Strings Drawn() const {
    Strings out;
    const void* image = nullptr;
    for (const auto& call : driver->Calls()) {
      // DrawQuad does not say which picture it draws, so the latest GetImageTexture call names it
      // for the quads that follow.
      if (call.name == "GetImageTexture") image = call.pointers[0];
      if (call.name == "FillRect") {
        // The first number of a FillRect is its colour, so the box starts at the second.
        out.push_back("fill " + Box(call.numbers[1], call.numbers[2], call.numbers[3], call.numbers[4]));
      }
      if (call.name == "DrawQuad") {
        // The at() call throws for an image without a name, so a quad drawn before its texture was
        // asked for cannot pass unnoticed.
        out.push_back(names_.at(image) + " " +
                      Box(call.numbers[0], call.numbers[1], call.numbers[2], call.numbers[3]));
      }
    }
    return out;
  }
  static std::string Box(double x, double y, double w, double h) {
    return std::to_string(int(x)) + "," + std::to_string(int(y)) + " " + std::to_string(int(w)) + "x" +
           std::to_string(int(h));
  }

  SNinePatch nine;
  SThreePatch three;
  SBorderSet border;

 private:
  std::map<const void*, std::string> names_;
  std::vector<std::unique_ptr<Daxo::Image>> images_;
  std::vector<std::unique_ptr<SMediaObject>> pictures_;
};

TEST_F(SGamePanelsTest, NinePatchTakesColumnsFromTheTopCornersAndRowsFromTheLeftCorners) {
  // The left column is as wide as tl (10) and the right one as tr (12), which leaves 60 - 10 - 12
  // = 38. The rows take 6 from tl and 8 from bl, leaving 40 - 6 - 8 = 26. The corners keep their
  // own size, so tr reaches one pixel below its row.
  SPanels::DrawNinePatch(game->display.get(), &nine, false, 100, 50, 60, 40);
  EXPECT_EQ(Drawn(),
            (Strings{"tl 100,50 10x6", "t 110,50 38x6", "tr 148,50 12x7", "l 100,56 10x26", "c 110,56 38x26",
                     "r 148,56 12x26", "bl 100,82 9x8", "b 110,82 38x8", "br 148,82 11x8"}));
}

TEST_F(SGamePanelsTest, ThreePatchTilesTheMiddleBetweenTheEnds) {
  // The ends take 14 and 13 of the 100 pixels. The 73 between them are one whole middle of 64 and
  // a second one cut to 9.
  SPanels::DrawThreePatch(game->display.get(), &three, true, 20, 30, 100, 30);
  EXPECT_EQ(Drawn(),
            (Strings{"left 20,30 14x30", "middle 34,30 64x30", "middle 98,30 9x30", "right 107,30 13x30"}));
}

TEST_F(SGamePanelsTest, FrameEdgesDrawTheMaskedEdgesWithEachCornerOnce) {
  // The cases show the bits: 1 is the top edge, 2 the left, 4 the bottom, 8 the right and 0x80 the
  // fill of the inside. Mask 9 has top and right meet at tr, which is drawn just once.
  const struct {
    int32_t mask;
    Strings drawn;
  } cases[] = {
      {0x85,
       {"fill 110,56 38x26", "tl 100,50 10x6", "t 110,50 38x6", "tr 148,50 12x7", "bl 100,82 9x8",
        "b 110,82 38x8", "br 148,82 11x8"}},
      {2, {"tl 100,50 10x6", "l 100,56 10x26", "bl 100,82 9x8"}},
      {0x0f,
       {"tl 100,50 10x6", "t 110,50 38x6", "tr 148,50 12x7", "bl 100,82 9x8", "b 110,82 38x8",
        "br 148,82 11x8", "l 100,56 10x26", "r 148,56 12x26"}},
      {9, {"tl 100,50 10x6", "t 110,50 38x6", "tr 148,50 12x7", "r 148,56 12x26", "br 148,82 11x8"}},
      {0x80, {"fill 110,56 38x26"}},
      {0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    driver->ClearCalls();
    SPanels::DrawFrameEdges(game->display.get(), &nine, false, 100, 50, 60, 40, c.mask, 0xff102030u);
    EXPECT_EQ(Drawn(), c.drawn);
  }
}

TEST_F(SGamePanelsTest, BorderSetFillsTheInsideOrTheWholeRectangle) {
  SPanels::DrawBorderSet(game->display.get(), &border, 100, 50, 60, 40, 0x85, 0xff102030u, false);
  EXPECT_EQ(Drawn(), (Strings{"fill 110,56 38x26", "tl 100,50 10x6", "t 110,50 38x6", "tr 148,50 12x7",
                              "bl 100,82 9x8", "b 110,82 38x8", "br 148,82 11x8"}));
  driver->ClearCalls();
  // Mask 0x8a is the fill with the left and right edges; the last argument makes the fill cover
  // the whole 60 x 40 instead of the inside.
  SPanels::DrawBorderSet(game->display.get(), &border, 100, 50, 60, 40, 0x8a, 0xff102030u, true);
  EXPECT_EQ(Drawn(), (Strings{"fill 100,50 60x40", "tl 100,50 10x6", "l 100,56 10x26", "bl 100,82 9x8",
                              "tr 148,50 12x7", "r 148,56 12x26", "br 148,82 11x8"}));
  EXPECT_EQ(driver->LastCall("FillRect")->numbers[0], double(0xff102030u));
}

TEST_F(SGamePanelsTest, AMissingPieceIsReportedByTheDrawingCall) {
  nine.pieces[3] = nullptr;
  EXPECT_FATAL_AT(SPanels::DrawNinePatch(game->display.get(), &nine, false, 0, 0, 60, 40), "Display/Display",
                  248);
  // Mask 1 asks for the top edge, whose middle piece is the one taken away.
  EXPECT_FATAL_AT(SPanels::DrawFrameEdges(game->display.get(), &nine, true, 0, 0, 60, 40, 1, 0),
                  "Display/Display", 260);
  // An eight-piece border set leaves its tees empty; a missing frame piece draws nothing.
  border.pieces[3] = nullptr;
  driver->ClearCalls();
  SPanels::DrawBorderSet(game->display.get(), &border, 100, 50, 60, 40, 1, 0, false);
  // Index 3 is the top edge here too, so the two corners remain with a gap between them.
  EXPECT_EQ(Drawn(), (Strings{"tl 100,50 10x6", "tr 148,50 12x7"}));
}

}  // namespace
}  // namespace OrvaneTest
