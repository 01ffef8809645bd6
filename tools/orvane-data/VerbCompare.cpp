// orvane-data compare: a frame against its reference, with the golden frames' tolerance.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "Verb.h"
#include "common/GoldenFrame.h"
#include "common/PngReader.h"

namespace OrvaneData {
namespace {

// Loads the frame, then hands it to the golden-frame comparison along with the reference and diff
// paths. The exit code separates the outcomes: 0 for a match, 1 for a difference, 2 for wrong
// arguments or an unreadable frame.
int RunCompare(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: orvane-data compare FRAME.png REFERENCE.png DIFF.png\n");
    return 2;
  }
  OrvaneTools::RgbaImage frame;
  // Only the frame's own read is guarded here; a runtime_error from the comparison below would not
  // be caught by this handler.
  try {
    frame = OrvaneTools::PngReader::Read(args[0]);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "orvane-data: %s\n", error.what());
    return 2;
  }
  const OrvaneTools::GoldenFrame::Result result =
      OrvaneTools::GoldenFrame::Compare(frame, args[1], args[2], false);
  if (!result.matches) {
    std::printf("%s\n", result.message.c_str());
    return 1;
  }
  return 0;
}

RegisterVerb compareVerb(
    {"compare", "FRAME.png REFERENCE.png DIFF.png",
     "compares a frame with a reference frame channel by channel within the golden frames' "
     "tolerance; on a difference writes DIFF.png and the frame beside it and exits 1",
     &RunCompare});

}  // namespace
}  // namespace OrvaneData
