#pragma once

#include <cstdint>
#include <vector>

namespace OrvaneTools {

// Rewrites a TrueType font narrower: every glyph's outline and advance scaled across by `factor`,
// and those of the figures '0' to '9' by `figureFactor` (each in (0, 1]; a factor of 1 keeps the
// glyphs as they are), heights kept; the figures keep one common width when they had one. The
// narrowed glyphs lose their hinting instructions (the game draws unhinted) and the font the tables
// that hold hinted widths (hdmx, LTSH) and the signature (DSIG), which would no longer match; the
// kerning tables stay as they are, since the game does not kern. A font that is not a TrueType font
// with outlines throws std::runtime_error naming what is wrong.
class FontFigures {
 public:
  static std::vector<uint8_t> Narrow(const std::vector<uint8_t>& font, float factor, float figureFactor);

  // The sample data's typeface: DejaVu Sans at nine tenths of its width (the width of its condensed
  // cut), so that the texts of fixed size fit their places: the bullet and "Achat" a 150-wide shop
  // tab, " Mage de guerre" the class list left of its separator. Its figures are narrowed further:
  // a shop cell is 116 to 120 wide (by its lines), and a four-figure price with its gold picture
  // after it (0.86 em) fits in it only with figures of about half an em at the game's text size.
  // Tests that stand in their own font folder for the game's use the same bytes: the built font is
  // cached by its name.
  static constexpr const char* kSampleSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr float kSampleWidth = 0.9f;
  static constexpr float kSampleFigureWidth = 0.8f;
  static std::vector<uint8_t> SampleTypeface();
};

}  // namespace OrvaneTools
