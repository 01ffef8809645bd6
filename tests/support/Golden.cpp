/*
 * Compares what a test produced with references in the source tree, or rewrites those references
 * when an update is asked for. Frames go through the shared image comparison, while seeds are read
 * and compared here byte for byte. Failures come back as assertion results with the reason, so the
 * calling test decides how to report them.
 */
#include "support/Golden.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/GoldenFrame.h"

namespace OrvaneTest {

namespace {

// The references change only on an explicit switch: the build option or ORVANE_UPDATE_GOLDEN=1.
bool UpdateRequested() {
  const char* value = std::getenv("ORVANE_UPDATE_GOLDEN");
  // Only the exact text "1" counts in the environment; the build option alone is enough.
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

::testing::AssertionResult MatchesCommittedSeed(const std::vector<uint8_t>& bytes, const std::string& path) {
  const std::filesystem::path file = std::filesystem::path(ORVANE_SOURCE_DIR) / path;
  if (UpdateRequested()) {
    // Written beside and renamed over, so that a failed write never leaves half a seed.
    const std::filesystem::path temporary = file.string() + ".new";
    {
      // The inner block closes the stream before the rename. The flush brings buffered write
      // errors to light while the old seed is still in place.
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out.flush()) return ::testing::AssertionFailure() << "cannot write " << temporary;
    }
    // With an error code the rename reports failure instead of throwing.
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) return ::testing::AssertionFailure() << "cannot replace " << file << ": " << error.message();
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no committed seed " << path;
  const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (committed == bytes) return ::testing::AssertionSuccess();
  // The four-iterator form stops at the end of the shorter range. If 12 bytes are written and the
  // file holds the first 10 of them, the difference is reported at byte 10.
  const auto mismatch = std::mismatch(bytes.begin(), bytes.end(), committed.begin(), committed.end());
  return ::testing::AssertionFailure()
         << "seed " << path << ": the writer gives " << bytes.size() << " bytes, the file holds "
         << committed.size() << ", first difference at byte " << (mismatch.first - bytes.begin())
         << "; if the format changed on purpose, run the test with ORVANE_UPDATE_GOLDEN=1 and commit the "
            "seed";
}

std::vector<uint8_t> WithFixedDates(std::vector<uint8_t> bytes) {
  const uint8_t date[4] = {0xE7, 0x45, 0x3F, 0x39};
  // Each date takes four bytes, at 36 and at 40. The length is checked for each, so an image of 42
  // bytes gets only the first and a shorter one than 40 comes back unchanged.
  for (size_t at : {36, 40})
    if (bytes.size() >= at + 4) std::copy(date, date + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

}  // namespace OrvaneTest
