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
    // The last column runs on into the first as two neighbouring columns do: on average over the rows
    // a step of a few levels (a star may fall on an edge).
    double total = 0;
    for (int y = 0; y < sky.height; ++y) {
      int step = 0;
      for (int channel = 0; channel < 3; ++channel)
        step = std::max(step, std::abs(int(sky.At(0, y)[channel]) - int(sky.At(sky.width - 1, y)[channel])));
      total += step;
    }
    EXPECT_LE(total / sky.height, 4.0) << "a seam where the view wraps the sky";
  }
}

}  // namespace
