#pragma once

#include <cstdint>
#include <vector>

namespace OrvaneTools {

// Rewrites a TrueType font so that its figures '0' to '9' are narrower: their outlines and advances
// are scaled across by `factor` (0 < factor <= 1), heights kept; the figures keep one common width
// when they had one. Their hinting instructions are dropped (the game draws unhinted) and so are the
// tables that hold hinted widths (hdmx, LTSH) and the signature (DSIG), which would no longer match.
// A font that is not a TrueType font with outlines, or whose figures are not plain outlines, throws
// std::runtime_error naming what is wrong.
class FontFigures {
 public:
  static std::vector<uint8_t> Narrow(const std::vector<uint8_t>& font, float factor);
};

}  // namespace OrvaneTools
