/*
 * Exercises the comparison of a rendered frame with a stored PNG reference, using a temporary
 * directory for each test. A match writes no difference image, while a mismatch leaves a
 * difference image and the frame itself for inspection. In update mode the frame becomes the new
 * reference and the comparison passes.
 */
#include "common/GoldenFrame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/PngReader.h"
#include "common/PngWriter.h"
#include "support/TempDir.h"

namespace {

// The 48 bytes run from 100 to 147, so the tests can add or subtract a few steps without wrapping
// round.
OrvaneTools::RgbaImage Frame() {
  OrvaneTools::RgbaImage frame(4, 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = uint8_t(100 + i);
  return frame;
}

TEST(GoldenFrame, PassesWithinTwoStepsPerChannel) {
  OrvaneTest::TempDir dir;
  ASSERT_TRUE(OrvaneTools::PngWriter::Write(dir / "ref.png", Frame()));
  OrvaneTools::RgbaImage frame = Frame();
  // Both changes are exactly at the limit of 2, one up in red and one down in alpha, so the limit
  // is inclusive and alpha counts too.
  frame.At(1, 1)[0] += 2;
  frame.At(2, 2)[3] -= 2;
  const auto result =
      OrvaneTools::GoldenFrame::Compare(frame, dir / "ref.png", dir / "out/f.diff.png", false);
  EXPECT_TRUE(result.matches) << result.message;
  EXPECT_FALSE(std::filesystem::exists(dir / "out/f.diff.png"));
}

TEST(GoldenFrame, ADifferenceWritesTheDifferenceImageAndTheFrame) {
  OrvaneTest::TempDir dir;
  ASSERT_TRUE(OrvaneTools::PngWriter::Write(dir / "ref.png", Frame()));
  OrvaneTools::RgbaImage frame = Frame();
  // One step beyond the limit in a single channel is enough to fail, and counts as one pixel.
  frame.At(3, 0)[1] += 3;
  const auto result =
      OrvaneTools::GoldenFrame::Compare(frame, dir / "ref.png", dir / "out/f.diff.png", false);
  EXPECT_FALSE(result.matches);
  EXPECT_NE(result.message.find("1 pixels differ"), std::string::npos) << result.message;
  // The test never creates the out directory, so Compare has to. The differing pixel is marked
  // with red 255 and green 0, while an equal one must not have full red.
  const OrvaneTools::RgbaImage diff = OrvaneTools::PngReader::Read(dir / "out/f.diff.png");
  EXPECT_EQ(diff.At(3, 0)[0], 255);
  EXPECT_EQ(diff.At(3, 0)[1], 0);
  EXPECT_NE(diff.At(0, 0)[0], 255);
  // The frame's path comes from the difference path: f.diff.png leads to f.actual.png beside it.
  EXPECT_EQ(OrvaneTools::PngReader::Read(dir / "out/f.actual.png").pixels, frame.pixels);
  // The reference stays as it was.
  EXPECT_EQ(OrvaneTools::PngReader::Read(dir / "ref.png").pixels, Frame().pixels);
}

TEST(GoldenFrame, SizeChangeAndMissingReferenceFail) {
  OrvaneTest::TempDir dir;
  // The reference is 4 x 4 and the frame 4 x 3, so the sizes alone must fail the comparison.
  ASSERT_TRUE(OrvaneTools::PngWriter::Write(dir / "ref.png", OrvaneTools::RgbaImage(4, 4)));
  EXPECT_FALSE(
      OrvaneTools::GoldenFrame::Compare(Frame(), dir / "ref.png", dir / "f.diff.png", false).matches);
  const auto missing =
      OrvaneTools::GoldenFrame::Compare(Frame(), dir / "none.png", dir / "g.diff.png", false);
  EXPECT_FALSE(missing.matches);
  EXPECT_NE(missing.message.find("ORVANE_UPDATE_GOLDEN"), std::string::npos) << missing.message;
  // Even without a reference the frame is saved, so it can be looked at before it is accepted.
  EXPECT_TRUE(std::filesystem::exists(dir / "g.actual.png"));
}

TEST(GoldenFrame, UpdateReplacesTheReference) {
  OrvaneTest::TempDir dir;
  ASSERT_TRUE(OrvaneTools::PngWriter::Write(dir / "ref.png", OrvaneTools::RgbaImage(4, 3)));
  const auto result = OrvaneTools::GoldenFrame::Compare(Frame(), dir / "ref.png", dir / "f.diff.png", true);
  EXPECT_TRUE(result.matches) << result.message;
  EXPECT_EQ(OrvaneTools::PngReader::Read(dir / "ref.png").pixels, Frame().pixels);
  // Update mode also works where there is no reference yet, creating the missing directory on the
  // way.
  EXPECT_TRUE(
      OrvaneTools::GoldenFrame::Compare(Frame(), dir / "new/ref.png", dir / "f.diff.png", true).matches);
  EXPECT_TRUE(std::filesystem::exists(dir / "new/ref.png"));
}

}  // namespace
