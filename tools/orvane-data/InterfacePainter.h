#pragma once

#include <string>

#include "common/Canvas.h"
#include "common/RgbaImage.h"

namespace OrvaneData {

// Draws the sample interface pictures: one look per kind of picture, in a handful of colour schemes
// that share their shapes, so that every screen looks of one piece.
class InterfacePainter {
 public:
  struct Request {
    std::string look;    // tile, frame, bar, button, icon, mark, mapicon, border, ...
    std::string scheme;  // slate, bronze, stone, flint, parchment, jade, ember, violet
    std::string glyph;   // a symbol name, or empty
    std::string label;   // a caption, or empty
    std::string name;    // the picture's own name (map icons and heads take their shape from it)
    int width = 0;
    int height = 0;
    int piece = 0;       // which piece of a piece set
    int pieceCount = 1;  // 3, 8, 9 or 13 for piece sets
    bool pressed = false;
    bool idle = false;  // the third picture of a triple
    int frame = 0;
    int frameCount = 1;
    int inset = -1;  // borders: the line this far in from the outer edge; -1 along the middle
  };

  // `fontPath` is the typeface of captions and the logo.
  explicit InterfacePainter(std::string fontPath) : font_(std::move(fontPath)) {}

  // Throws std::invalid_argument for an unknown look, scheme or glyph.
  OrvaneTools::RgbaImage Paint(const Request& request) const;

  // Draws a symbol centred on (cx, cy) within a box of the given size.
  static void DrawGlyph(OrvaneTools::Canvas& canvas, const std::string& glyph, float cx, float cy, float size,
                        const OrvaneTools::Canvas::Colour& colour);

 private:
  std::string font_;
};

}  // namespace OrvaneData
