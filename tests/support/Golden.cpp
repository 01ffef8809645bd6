#include "support/Golden.h"

#include "common/GoldenFrame.h"

namespace OrvaneTest {

::testing::AssertionResult MatchesGoldenFrame(const OrvaneTools::RgbaImage& frame, const std::string& name) {
  const std::string reference = std::string(ORVANE_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  const std::string diff = std::string(ORVANE_BINARY_DIR) + "/golden-diff/" + name + ".diff.png";
  const OrvaneTools::GoldenFrame::Result result =
      OrvaneTools::GoldenFrame::Compare(frame, reference, diff, ORVANE_UPDATE_GOLDEN);
  if (result.matches) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "frame \"" << name << "\": " << result.message;
}

}  // namespace OrvaneTest
