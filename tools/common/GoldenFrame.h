#pragma once

#include <string>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Compares a rendered frame with its reference PNG, channel by channel within a tolerance. On a
// difference it writes a difference image (differing pixels red over a dimmed copy of the frame) and
// the frame itself beside it, for a person to look at.
class GoldenFrame {
 public:
  struct Result {
    bool matches = false;
    std::string message;  // what differed and where the pictures went
  };

  static constexpr int kTolerance = 2;  // out of 255

  // `diffPath` names the difference image ("name.diff.png"); the frame goes to "name.actual.png".
  // With `update` the frame replaces the reference instead and the comparison passes.
  static Result Compare(const RgbaImage& frame, const std::string& referencePath, const std::string& diffPath,
                        bool update);
};

}  // namespace OrvaneTools
