#include "ProgramPainter.h"

#include "common/Canvas.h"

namespace OrvaneData {

using OrvaneTools::Canvas;
using OrvaneTools::RgbaImage;
using Colour = Canvas::Colour;

namespace {

// The logo's gold and the interface's slate.
const Colour kGoldLight = Colour::Hex(0xfff0c0);
const Colour kGoldDark = Colour::Hex(0xb07a2c);
const Colour kGoldRim = Colour::Hex(0x4a3208);
const Colour kSlateLight = Colour::Hex(0x3e4e68);
const Colour kSlateDark = Colour::Hex(0x141a25);

}  // namespace

RgbaImage PaintProgramIcon() {
  constexpr int kSize = 64;
  RgbaImage image(kSize, kSize);
  Canvas c(image);
  const float s = kSize / 64.0f;
  // A slate shield with a gold rim, on a clear ground.
  const Canvas::Sdf shield = Canvas::Polygon({6 * s, 5 * s, 58 * s, 5 * s, 58 * s, 30 * s, 48 * s, 48 * s,
                                              32 * s, 60 * s, 16 * s, 48 * s, 6 * s, 30 * s});
  c.Fill(shield, [&](float, float y) { return kSlateLight.Mix(kSlateDark, y / kSize); });
  c.Outline(shield, 4 * s, kGoldDark);
  c.Outline(shield, 1.5f * s, kGoldRim);
  // On it the logo's diamond between two rules, and a ring above.
  auto gold = [&](float, float y) { return kGoldLight.Mix(kGoldDark, y / kSize); };
  c.Fill(Canvas::Ring(Canvas::Circle(32 * s, 22 * s, 9 * s), 2.6f * s), gold);
  c.Fill(Canvas::Polygon({32 * s, 34 * s, 40 * s, 42 * s, 32 * s, 50 * s, 24 * s, 42 * s}), gold);
  c.Fill(Canvas::Segment(16 * s, 42 * s, 22 * s, 42 * s, 1.3f * s), gold);
  c.Fill(Canvas::Segment(42 * s, 42 * s, 48 * s, 42 * s, 1.3f * s), gold);
  return image;
}

RgbaImage PaintProgramCursor() {
  constexpr int kSize = 32;
  RgbaImage image(kSize, kSize);
  Canvas c(image);
  // An arrow whose tip is the top-left pixel: gold with a dark edge, so that it shows on light pages
  // and on the dark dungeon alike.
  const Canvas::Sdf arrow =
      Canvas::Polygon({0.5f, 0.5f, 0.5f, 22, 6, 17, 10.5f, 26.5f, 14.5f, 24.5f, 10.5f, 15.5f, 17.5f, 15.5f});
  c.Fill(arrow, [](float, float y) { return kGoldLight.Mix(kGoldDark, y / 24); });
  c.Outline(arrow, 1.5f, kGoldRim);
  return image;
}

}  // namespace OrvaneData
