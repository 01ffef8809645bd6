#include "support/Golden.h"

#include <cstdlib>
#include <cstring>

#include "common/GoldenFrame.h"

namespace OrvaneTest {

namespace {

// The references change only on an explicit switch: the build option or ORVANE_UPDATE_GOLDEN=1.
bool UpdateRequested() {
  const char* value = std::getenv("ORVANE_UPDATE_GOLDEN");
  return ORVANE_UPDATE_GOLDEN || (value != nullptr && std::strcmp(value, "1") == 0);
}

}  // namespace

::testing::AssertionResult MatchesGoldenFrame(const OrvaneTools::RgbaImage& frame, const std::string& name) {
  const std::string reference = std::string(ORVANE_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  const std::string diff = std::string(ORVANE_BINARY_DIR) + "/golden-diff/" + name + ".diff.png";
  const OrvaneTools::GoldenFrame::Result result =
      OrvaneTools::GoldenFrame::Compare(frame, reference, diff, UpdateRequested());
  if (result.matches) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "frame \"" << name << "\": " << result.message;
}

}  // namespace OrvaneTest
