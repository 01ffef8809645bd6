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

  // The sample data's typeface: DejaVu Sans with its figures narrowed. A shop cell is 116 to 120 wide
  // (by its lines), and a four-figure price with its gold picture after it (0.86 em) fits in it only
  // with figures of about half an em at the game's text size. Tests that stand in their own font
  // folder for the game's use the same bytes: the built font is cached by its name.
  static constexpr const char* kSampleSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr float kSampleFigureWidth = 0.8f;
  static std::vector<uint8_t> SampleTypeface();
};

}  // namespace OrvaneTools
