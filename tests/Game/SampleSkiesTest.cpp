// The sample skies as the view wraps them around the horizon: the picture's two edges meet, so
// turning shows no seam, and a moon or sun drawn in it comes out round once the view stretches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Daxo/Graphics/BMP.h"
#include "Daxo/Graphics/Image.h"
#include "common/ImageDecoder.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace {

OrvaneTools::RgbaImage LoadSky(const std::string& name) {
  const std::string bytes =
      OrvaneTest::ReadWholeFile(OrvaneTest::SampleDataFolder() + "/worlds/base/" + name + ".bmp");
  Daxo::Image image;
  Daxo::BMP::LoadImage(image, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
  return OrvaneTools::ImageDecoder::ToRgba(image);
}

TEST(SampleSkies, TheirEdgesMeetAroundTheHorizon) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  for (const char* name : {"skyday0", "skyday50", "skyday100", "skynight0", "skynight50", "skynight100",
                           "skydawn0", "skydawn50", "skydawn100"}) {
    SCOPED_TRACE(name);
    const OrvaneTools::RgbaImage sky = LoadSky(name);
    ASSERT_GT(sky.width, 1);
    // The last column runs on into the first as two neighbouring columns do (the dither and a star
    // make every step a few levels): on average over the rows, no larger a step.
    auto step = [&sky](int a, int b) {
      double total = 0;
      for (int y = 0; y < sky.height; ++y) {
        int largest = 0;
        for (int channel = 0; channel < 3; ++channel)
          largest = std::max(largest, std::abs(int(sky.At(a, y)[channel]) - int(sky.At(b, y)[channel])));
        total += largest;
      }
      return total / sky.height;
    };
    const double neighbours = std::max(step(0, 1), step(sky.width - 2, sky.width - 1));
    EXPECT_LE(step(sky.width - 1, 0), neighbours + 2.0) << "a seam where the view wraps the sky";
  }
}

}  // namespace
