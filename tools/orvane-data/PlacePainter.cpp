#include "PlacePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "common/Canvas.h"
#include "common/ShapeDistance.h"

namespace OrvaneData {

using OrvaneTools::Canvas;
using OrvaneTools::RgbaImage;
using Colour = Canvas::Colour;
using Sdf = Canvas::Sdf;

// The looks' helpers, apart from the other painters' (the tool's sources are compiled in batches).
namespace PlaceLooks {

using OrvaneTools::ShapeDistance::Box;
using OrvaneTools::ShapeDistance::Circle;
using OrvaneTools::ShapeDistance::Segment;

constexpr float kPi = std::numbers::pi_v<float>;

const Colour kIron = Colour::Hex(0x3c3f46);
const Colour kIronLight = Colour::Hex(0x80858f);
const Colour kWood = Colour::Hex(0x7a5230);
const Colour kWoodDark = Colour::Hex(0x3e2814);
const Colour kStone = Colour::Hex(0x8a8c92);
const Colour kStoneDark = Colour::Hex(0x4a4c52);
const Colour kOutline = Colour::Hex(0x16161a);

// The phase of frame i of n, once round the circle over the animation.
float Phase(const InterfacePainter::Request& q) {
  return 2 * kPi * float(q.frame) / float(std::max(1, q.frameCount));
}

// A soft round light: alpha falls from `strength` at the centre to 0 at the radii.
void Glow(Canvas& c, float cx, float cy, float rx, float ry, const Colour& colour, float strength) {
  c.Fill([](float, float) { return -1.0f; },
         [=](float x, float y) {
           const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
           const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
           return colour.WithAlpha(strength * t * t);
         });
}

// Three tongues of flame standing on (cx, base), `width` wide at the foot and `height` tall; the phase
// sways them.
void Flames(Canvas& c, float cx, float base, float width, float height, float phase) {
  const Colour colours[3] = {Colour::Hex(0xd8502a), Colour::Hex(0xf0a030), Colour::Hex(0xfff0b0)};
  for (int i = 0; i < 3; ++i) {
    const float scale = 1.0f - 0.28f * float(i);
    const float r = width * 0.32f * scale;
    const float sway = 0.3f * width * scale * std::sin(phase + float(i) * 1.3f);
    const float tip = base - height * scale * (0.9f + 0.1f * std::sin(phase * 2 + float(i)));
    const Sdf tongue = Canvas::Polygon({cx - r, base - r * 0.6f, cx + sway, tip, cx + r, base - r * 0.6f});
    c.Fill([=](float x, float y) { return std::min(Circle(x, y, cx, base - r, r), tongue(x, y)); },
           colours[i]);
  }
}

// Wood across a shape: lighter in the middle, with a grain along its length.
Colour WoodAt(float across, float along, const Colour& wood) {
  return wood.Scaled(1.05f - 0.35f * across * across + 0.05f * std::sin(along * 0.7f + across * 3));
}

// A standing stone arch on a slab; while on (a frame of the animation) a vortex turns in it.
void PaintTeleport(Canvas& c, const Scheme& s, const InterfacePainter::Request& q) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2;
  const float outerR = w * 0.46f, thick = w * 0.13f, topY = h * 0.42f, slab = h * 0.9f;
  const float innerR = outerR - thick;
  const Sdf outer = [=](float x, float y) {
    return std::min(Circle(x, y, cx, topY, outerR),
                    Box(x, y, cx, (topY + slab) / 2, outerR, (slab - topY) / 2));
  };
  const Sdf inner = [=](float x, float y) {
    return std::min(Circle(x, y, cx, topY, innerR),
                    Box(x, y, cx, (topY + slab) / 2, innerR, (slab - topY) / 2 + 1));
  };
  if (q.frameCount > 1) {
    const float phase = Phase(q), midY = (topY - innerR + slab) / 2, half = (slab - topY + innerR) / 2;
    c.Fill(inner, [=](float x, float y) {
      const float dx = (x - cx) / innerR, dy = (y - midY) / half;
      const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
      const float swirl = 0.5f + 0.5f * std::sin(3 * a + 9 * r - phase);
      Colour colour = s.base.Mix(s.rim, 0.15f + 0.75f * swirl * (1 - 0.4f * r));
      colour = colour.Mix(Colour(1, 1, 1), std::clamp(1 - r * 2.2f, 0.0f, 1.0f) * 0.7f);
      return colour.WithAlpha(0.92f);
    });
  }
  const Sdf ring = Canvas::Subtract(outer, inner);
  c.Fill(ring, [=](float x, float y) {
    // Lit from above, each stone a little different.
    const int block = int(std::atan2(y - topY, x - cx) * 4) + int(y / (h * 0.12f)) * 7;
    return kStone.Scaled(1.1f - 0.35f * y / h + 0.12f * (Hash(block, 3) - 0.5f));
  });
  c.Outline(ring, 1.5f, kOutline);
  // Carved marks along the arch, glowing while the teleport is on.
  const Colour mark = q.frameCount > 1 ? s.accent : s.rim.Scaled(0.55f);
  for (int i = 0; i < 7; ++i) {
    const float a = kPi * (1.0f + float(i) / 6.0f);
    const float mx = cx + std::cos(a) * (innerR + thick / 2), my = topY + std::sin(a) * (innerR + thick / 2);
    InterfacePainter::DrawGlyph(c, i % 2 ? "dot" : "star", mx, my, thick * 0.7f, mark);
  }
  const Sdf base = Canvas::RoundRect(w * 0.02f, slab - 1, w * 0.98f, h - 1, 2);
  c.Fill(base, [=](float, float y) { return kStoneDark.Scaled(1.2f - 0.3f * (y - slab) / (h - slab)); });
  c.Outline(base, 1.2f, kOutline);
}

// The light that hangs over a teleport's slab: a pale pool with sparks that move from frame to frame.
void PaintPortalGlow(Canvas& c, const Scheme& s, const InterfacePainter::Request& q) {
  const float w = float(c.Width()), h = float(c.Height());
  Glow(c, w / 2, h * 0.6f, w * 0.5f, h * 0.45f, s.accent, 0.75f);
  Glow(c, w / 2, h * 0.65f, w * 0.25f, h * 0.2f, Colour(1, 1, 1), 0.6f);
  for (int i = 0; i < 7; ++i) {
    const float x = w * (0.15f + 0.7f * Hash(i, q.frame + 11));
    const float y = h * (0.2f + 0.7f * Hash(i, q.frame + 23));
    InterfacePainter::DrawGlyph(c, "star", x, y, h * 0.22f, Colour(1, 1, 1, 0.9f));
  }
}

// A banner hanging from a rod in the middle of a wall face (the picture is laid over the whole face).
void PaintBanner(Canvas& c, const Scheme& s) {
  const float w = float(c.Width()), h = float(c.Height());
  const float left = w * 0.37f, right = w * 0.63f, top = h * 0.14f, bottom = h * 0.84f, notch = h * 0.72f;
  const Sdf cloth = Canvas::Polygon({left, top, right, top, right, bottom, w / 2, notch, left, bottom});
  c.Fill(cloth, [=](float x, float y) {
    const float fold = std::sin((x - left) / (right - left) * kPi * 4);
    return s.light.Mix(s.base, (y - top) / (bottom - top)).Scaled(1.0f + 0.1f * fold);
  });
  c.Fill(Canvas::Ring(cloth, w * 0.008f), s.rim);
  c.Outline(cloth, 1.2f, kOutline);
  InterfacePainter::DrawGlyph(c, "star", w / 2, h * 0.4f, (right - left) * 0.8f, s.accent);
  const Sdf rod = Canvas::Segment(w * 0.33f, top, w * 0.67f, top, h * 0.022f);
  c.Fill(rod, Colour::Hex(0xb08a4a));
  c.Outline(rod, 1, kOutline);
  for (float x : {w * 0.33f, w * 0.67f}) {
    c.Fill(Canvas::Circle(x, top, h * 0.035f), Colour::Hex(0xd8b56a));
    c.Outline(Canvas::Circle(x, top, h * 0.035f), 1, kOutline);
  }
  c.Fill(Canvas::Segment(w / 2, top, w / 2, h * 0.04f, h * 0.01f), kIron);
}

// A torch in an iron bracket; the frames of its animation burn.
void PaintTorch(Canvas& c, const InterfacePainter::Request& q) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2;
  const float head = h * 0.4f;
  if (q.frameCount > 1) Glow(c, cx, head - h * 0.1f, w * 0.5f, h * 0.3f, Colour::Hex(0xffb050), 0.55f);
  const Sdf plate = Canvas::RoundRect(w * 0.28f, h * 0.62f, w * 0.72f, h * 0.84f, w * 0.08f);
  c.Fill(plate, [=](float, float y) { return kIronLight.Mix(kIron, (y - h * 0.62f) / (h * 0.22f)); });
  c.Outline(plate, 1, kOutline);
  const Sdf handle = Canvas::Polygon(
      {cx - w * 0.08f, h * 0.95f, cx + w * 0.08f, h * 0.95f, cx + w * 0.13f, head, cx - w * 0.13f, head});
  c.Fill(handle, [=](float x, float y) { return WoodAt((x - cx) / (w * 0.13f), y, kWood); });
  c.Outline(handle, 1, kOutline);
  const Sdf band = Canvas::RoundRect(cx - w * 0.16f, h * 0.64f, cx + w * 0.16f, h * 0.69f, 1);
  c.Fill(band, kIronLight);
  c.Outline(band, 0.8f, kOutline);
  const Sdf pitch = [=](float x, float y) {
    return std::hypot((x - cx) / (w * 0.17f), (y - head) / (h * 0.05f)) - 1;
  };
  c.Fill(pitch, Colour::Hex(0x2a1a10));
  c.Outline(pitch, 0.8f, kOutline);
  if (q.frameCount > 1) Flames(c, cx, head + h * 0.02f, w * 0.36f, h * 0.36f, Phase(q));
}

// A lantern hanging from a hook; the frames of its animation are lit.
void PaintLamp(Canvas& c, const InterfacePainter::Request& q) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2;
  const bool lit = q.frameCount > 1;
  const float phase = Phase(q);
  if (lit)
    Glow(c, cx, h * 0.52f, w * 0.55f, h * 0.42f, Colour::Hex(0xffc060), 0.45f + 0.1f * std::sin(phase));
  c.Fill(Canvas::Segment(cx, 0, cx, h * 0.16f, w * 0.04f), kIron);
  c.Fill(Canvas::Ring(Canvas::Circle(cx, h * 0.16f, w * 0.08f), w * 0.025f), kIron);
  const Sdf cap = Canvas::Polygon({cx, h * 0.2f, cx + w * 0.34f, h * 0.3f, cx - w * 0.34f, h * 0.3f});
  c.Fill(cap, kIron);
  c.Outline(cap, 0.8f, kOutline);
  const Sdf glass = Canvas::RoundRect(cx - w * 0.27f, h * 0.3f, cx + w * 0.27f, h * 0.76f, 1);
  if (lit) {
    c.Fill(glass, [=](float x, float y) {
      const float d = std::hypot((x - cx) / (w * 0.27f), (y - h * 0.55f) / (h * 0.23f));
      return Colour::Hex(0xffe9a8).Mix(Colour::Hex(0xe08a30), std::clamp(d, 0.0f, 1.0f));
    });
    Flames(c, cx, h * 0.66f, w * 0.2f, h * 0.22f, phase);
  } else {
    c.Fill(glass, Colour::Hex(0x3a4452, 0.85f));
  }
  for (float x : {cx - w * 0.27f, cx, cx + w * 0.27f})
    c.Fill(Canvas::Segment(x, h * 0.3f, x, h * 0.76f, w * 0.035f), kIron);
  const Sdf foot = Canvas::RoundRect(cx - w * 0.32f, h * 0.76f, cx + w * 0.32f, h * 0.84f, 1);
  c.Fill(foot, kIron);
  c.Outline(foot, 0.8f, kOutline);
}

// A lever on a riveted wall plate: its handle stands up when on, hangs down when off.
void PaintLever(Canvas& c, const Scheme& s, bool on) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2, pivot = h * 0.52f;
  const Sdf plate = Canvas::RoundRect(w * 0.16f, h * 0.16f, w * 0.84f, h * 0.88f, w * 0.08f);
  c.Fill(plate, [=](float, float y) { return s.light.Mix(s.dark, y / h); });
  c.Outline(plate, std::max(1.5f, w * 0.04f), s.rim);
  for (float x : {w * 0.26f, w * 0.74f})
    for (float y : {h * 0.24f, h * 0.8f}) c.Fill(Canvas::Circle(x, y, w * 0.04f), s.rim);
  c.Fill(Canvas::RoundRect(cx - w * 0.06f, h * 0.26f, cx + w * 0.06f, h * 0.78f, w * 0.05f), kOutline);
  const float endY = on ? h * 0.06f : h * 0.98f, endX = cx + w * 0.1f;
  const Sdf rod = Canvas::Segment(cx, pivot, endX, endY + (on ? h * 0.06f : -h * 0.06f), w * 0.055f);
  c.Fill(rod, [=](float x, float) { return kIronLight.Mix(kIron, std::fabs(x - cx) / (w * 0.2f)); });
  c.Outline(rod, 1, kOutline);
  const Sdf knob = Canvas::Circle(endX, endY + (on ? h * 0.06f : -h * 0.06f), w * 0.11f);
  c.Fill(knob, Colour::Hex(0xb8402e));
  c.Outline(knob, 1, kOutline);
  c.Fill(Canvas::Circle(cx, pivot, w * 0.1f), kIronLight);
  c.Outline(Canvas::Circle(cx, pivot, w * 0.1f), 1, kOutline);
}

// A plank door with iron straps and a ring, filling a round-topped stone doorway down to the floor.
void PaintDoorway(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2;
  const float topY = w * 0.5f, innerR = w * 0.36f;
  const Sdf outer = [=](float x, float y) {
    return std::min(Circle(x, y, cx, topY, w * 0.5f - 0.5f),
                    Box(x, y, cx, (topY + h) / 2, w * 0.5f - 0.5f, (h - topY) / 2));
  };
  const Sdf opening = [=](float x, float y) {
    return std::min(Circle(x, y, cx, topY, innerR),
                    Box(x, y, cx, (topY + h) / 2 + 1, innerR, (h - topY) / 2 + 1));
  };
  // The stones of the frame: wedges round the arch, courses down the sides.
  c.Fill(Canvas::Subtract(outer, opening), [=](float x, float y) {
    int block = 0;
    float joint = 1e9f;
    if (y < topY) {
      const float a = std::atan2(y - topY, x - cx) + kPi;  // 0 to pi over the arch
      block = int(a / (kPi / 7));
      joint = std::fabs(a - (float(block) + 0.5f) * kPi / 7) < kPi / 7 * 0.45f ? 1e9f : 0;
    } else {
      const float course = h * 0.13f;
      block = 100 + int((y - topY) / course) * 2 + (x > cx ? 1 : 0);
      joint = std::fmod(y - topY, course);
    }
    Colour stone = kStone.Scaled(1.08f - 0.3f * y / h + 0.14f * (Hash(block, 5) - 0.5f));
    if (joint < 1.2f) stone = stone.Scaled(0.55f);
    return stone;
  });
  c.Outline(outer, 1.5f, kOutline);
  // The door: planks, two straps with hinges, a ring.
  const float plank = innerR * 2 / 5;
  c.Fill(opening, [=](float x, float y) {
    const float px = x - (cx - innerR);
    const int column = int(px / plank);
    const float edge = std::min(std::fmod(px, plank), plank - std::fmod(px, plank));
    Colour wood = WoodAt((std::fmod(px, plank) / plank - 0.5f) * 1.2f, y * 0.4f, kWood)
                      .Scaled(0.85f + 0.25f * Hash(column, 9));
    if (edge < 1.2f) wood = wood.Mix(kWoodDark, 0.8f);
    // In the shadow of the arch at the top.
    return wood.Scaled(std::clamp(0.6f + (y - (topY - innerR)) / (h * 0.3f), 0.6f, 1.0f));
  });
  for (float y : {h * 0.45f, h * 0.82f}) {
    const Sdf strap = [=](float x, float yy) {
      return std::max(opening(x, yy), std::fabs(yy - y) - h * 0.025f);
    };
    c.Fill(strap, kIron);
    c.Fill(Canvas::Circle(cx - innerR * 0.85f, y, h * 0.03f), kIronLight);
  }
  const Sdf ring = Canvas::Ring(Canvas::Circle(cx + innerR * 0.55f, h * 0.62f, w * 0.06f), w * 0.015f);
  c.Fill(ring, kIronLight);
  c.Outline(opening, 1.5f, kOutline);
}

// A bowl of twigs on the ground, with shells and a feather in it.
void PaintNest(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2, cy = h * 0.74f;
  const float rx = w * 0.46f, ry = h * 0.2f;
  const Sdf bowl = [=](float x, float y) {
    return std::max(std::hypot((x - cx) / rx, (y - cy) / ry) - 1, cy - ry * 0.2f - y) * ry;
  };
  const Sdf hollow = [=](float x, float y) {
    return (std::hypot((x - cx) / (rx * 0.8f), (y - (cy - ry * 0.25f)) / (ry * 0.55f)) - 1) * ry;
  };
  c.Fill(hollow, Colour::Hex(0x2e2014));
  // Shells and a feather lie in the hollow.
  for (int i = 0; i < 3; ++i) {
    const float sx = cx + (float(i) - 1) * rx * 0.45f, sy = cy - ry * 0.3f;
    const Sdf shell =
        Canvas::Polygon({sx, sy + h * 0.07f, sx - w * 0.1f, sy - h * 0.02f, sx - w * 0.05f, sy - h * 0.08f,
                         sx + w * 0.05f, sy - h * 0.08f, sx + w * 0.1f, sy - h * 0.02f});
    c.Fill(shell, Colour::Hex(0xece4d6).Scaled(0.9f + 0.1f * float(i)));
    c.Outline(shell, 0.8f, Colour::Hex(0x8a8070));
  }
  const Sdf feather = [=](float x, float y) {
    return std::hypot((x - (cx + rx * 0.3f)) / (w * 0.16f), (y - (cy - ry * 0.75f)) / (h * 0.035f)) - 1;
  };
  c.Fill(feather, Colour::Hex(0xd8dce0));
  c.Fill(Canvas::Segment(cx + rx * 0.02f, cy - ry * 0.7f, cx + rx * 0.62f, cy - ry * 0.8f, 0.6f),
         Colour::Hex(0x8a8c90));
  // The twigs: the bowl filled with short strokes in brown shades.
  c.Fill(bowl, Colour::Hex(0x5a3e22));
  for (int i = 0; i < 70; ++i) {
    const float a = Hash(i, 1) * 2 * kPi;
    const float px = cx + (Hash(i, 2) * 2 - 1) * rx * 0.9f;
    const float py = cy - ry * 0.15f + Hash(i, 3) * ry * 1.05f;
    const float len = w * (0.08f + 0.08f * Hash(i, 4));
    const Sdf twig = Canvas::Segment(px - std::cos(a) * len / 2, py - std::sin(a) * len * 0.25f,
                                     px + std::cos(a) * len / 2, py + std::sin(a) * len * 0.25f, 0.7f);
    c.Fill([=](float x, float y) { return std::max(twig(x, y), bowl(x, y)); },
           Colour::Hex(0x8a6a42).Scaled(0.7f + 0.5f * Hash(i, 5)));
  }
  c.Outline(bowl, 1, kOutline);
}

// A signpost: two arrow-shaped boards on a post, the words on them carved too small to read from afar.
void PaintSignpost(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2;
  const Sdf post = Canvas::RoundRect(cx - w * 0.05f, h * 0.05f, cx + w * 0.05f, h, 1);
  c.Fill(post,
         [=](float x, float y) { return WoodAt((x - cx) / (w * 0.05f), y, kWoodDark.Mix(kWood, 0.5f)); });
  c.Outline(post, 1, kOutline);
  const float boards[2][3] = {{0.08f, 0.36f, -1}, {0.42f, 0.7f, 1}};
  for (const auto& b : boards) {
    const float top = h * b[0], bottom = h * b[1], mid = (top + bottom) / 2, dir = b[2];
    const float back = cx - dir * w * 0.34f, front = cx + dir * w * 0.3f, tip = cx + dir * w * 0.46f;
    const Sdf board = Canvas::Polygon({back, top, front, top, tip, mid, front, bottom, back, bottom});
    c.Fill(board, [=](float, float y) { return WoodAt((y - mid) / (bottom - top), y, kWood); });
    c.Outline(board, 1, kOutline);
    for (float line : {0.38f, 0.62f}) {
      const float y = top + (bottom - top) * line;
      c.Fill(Canvas::Segment(cx - w * 0.22f, y, cx + w * 0.2f, y, 0.7f), kWoodDark);
    }
  }
}

// The village stocks: two posts and a split board with holes for the head and the hands.
void PaintStocks(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  for (float x : {w * 0.14f, w * 0.86f}) {
    const Sdf post = Canvas::RoundRect(x - w * 0.06f, h * 0.28f, x + w * 0.06f, h, 1);
    c.Fill(post,
           [=](float px, float y) { return WoodAt((px - x) / (w * 0.06f), y, kWoodDark.Mix(kWood, 0.4f)); });
    c.Outline(post, 1, kOutline);
  }
  const float top = h * 0.36f, split = h * 0.47f, bottom = h * 0.58f;
  const Sdf holes = [=](float x, float y) {
    return std::min({Circle(x, y, w / 2, split, h * 0.075f), Circle(x, y, w * 0.28f, split, h * 0.045f),
                     Circle(x, y, w * 0.72f, split, h * 0.045f)});
  };
  const float planks[2][2] = {{top, split}, {split, bottom}};
  for (const auto& edges : planks) {
    const float y0 = edges[0], y1 = edges[1];
    const Sdf plank = Canvas::Subtract(Canvas::RoundRect(w * 0.04f, y0, w * 0.96f, y1, 2), holes);
    c.Fill(plank,
           [=](float x, float y) { return WoodAt((y - (y0 + y1) / 2) / (y1 - y0) * 2, x * 0.3f, kWood); });
    c.Outline(plank, 1, kOutline);
  }
  c.Fill(Canvas::Segment(w * 0.93f, split - h * 0.03f, w * 0.93f, split + h * 0.03f, w * 0.025f), kIron);
  const Sdf foot = Canvas::RoundRect(0, h * 0.93f, w, h, 1);
  c.Fill(foot, kWoodDark);
}

// A bronze plaque with rivets and engraved lines.
void PaintPlaque(Canvas& c, const Scheme& s) {
  const float w = float(c.Width()), h = float(c.Height());
  const Sdf plate = Canvas::RoundRect(1, 1, w - 1, h - 1, h * 0.12f);
  c.Fill(plate, [=](float x, float y) { return s.rim.Mix(s.light, 0.3f + 0.4f * (x / w + y / h) / 2); });
  c.Outline(plate, std::max(1.5f, h * 0.06f), s.base);
  for (float x : {w * 0.1f, w * 0.9f})
    for (float y : {h * 0.2f, h * 0.8f}) c.Fill(Canvas::Circle(x, y, h * 0.05f), s.base);
  for (int i = 0; i < 3; ++i) {
    const float y = h * (0.3f + 0.2f * float(i)), length = w * (i == 2 ? 0.4f : 0.6f);
    c.Fill(Canvas::Segment(w / 2 - length / 2, y, w / 2 + length / 2, y, h * 0.03f), s.dark);
  }
}

// A village well: a round wall of stones with the dark water inside, two posts holding a windlass
// with its rope and bucket, and a little shingled roof over it all.
void PaintWell(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2;
  const float left = w * 0.08f, right = w * 0.92f, rimY = h * 0.64f, rimRy = h * 0.07f, bottom = h * 0.99f;
  const float rx = (right - left) / 2;
  // The posts first: the wall stands in front of their feet.
  for (float x : {left + w * 0.07f, right - w * 0.07f}) {
    const Sdf post = Canvas::RoundRect(x - w * 0.035f, h * 0.16f, x + w * 0.035f, rimY + rimRy, 1);
    c.Fill(post, [=](float px, float y) { return WoodAt((px - x) / (w * 0.035f), y, kWood); });
    c.Outline(post, 1, kOutline);
  }
  const float axleY = h * 0.3f;
  const Sdf axle =
      Canvas::RoundRect(left + w * 0.07f, axleY - h * 0.022f, right - w * 0.07f, axleY + h * 0.022f, 2);
  c.Fill(axle,
         [=](float, float y) { return WoodAt((y - axleY) / (h * 0.022f), y, kWoodDark.Mix(kWood, 0.6f)); });
  c.Outline(axle, 0.8f, kOutline);
  // The crank on the right post.
  c.Fill(Canvas::Segment(right - w * 0.02f, axleY, right + w * 0.05f, axleY + h * 0.06f, w * 0.015f), kIron);
  // The water inside the wall's rim, and the wall's top course seen from above.
  const Sdf rim = [=](float x, float y) {
    return (std::hypot((x - cx) / rx, (y - rimY) / rimRy) - 1) * rimRy;
  };
  const Sdf water = [=](float x, float y) {
    return (std::hypot((x - cx) / (rx * 0.78f), (y - rimY) / (rimRy * 0.6f)) - 1) * rimRy * 0.6f;
  };
  c.Fill(rim, kStone.Scaled(1.1f));
  c.Fill(water, [=](float, float y) {
    return Colour::Hex(0x0e1a22).Mix(Colour::Hex(0x2a4a5a), (y - rimY) / rimRy);
  });
  c.Outline(rim, 0.8f, kOutline);
  // The rope from the windlass down into the well, and the bucket on it.
  const float bucketTop = h * 0.46f, bucketBottom = h * 0.56f;
  c.Fill(Canvas::Segment(cx, axleY, cx, bucketTop, 0.6f), Colour::Hex(0xc8b080));
  const Sdf bucket = Canvas::Polygon({cx - w * 0.08f, bucketTop, cx + w * 0.08f, bucketTop, cx + w * 0.06f,
                                      bucketBottom, cx - w * 0.06f, bucketBottom});
  c.Fill(bucket, [=](float x, float) { return WoodAt((x - cx) / (w * 0.08f), x, kWood); });
  c.Fill(
      Canvas::Segment(cx - w * 0.075f, bucketTop + h * 0.02f, cx + w * 0.075f, bucketTop + h * 0.02f, 0.7f),
      kIron);
  c.Outline(bucket, 0.8f, kOutline);
  // The wall's face, within the well's width, above its foot, below and outside the rim: courses of
  // stones, each a shade of its own, darker towards the sides.
  const Sdf face = [=](float x, float y) {
    return std::max({std::fabs(x - cx) - rx, y - bottom, -rim(x, y), rimY - y});
  };
  const float course = (bottom - rimY) / 4;
  c.Fill(face, [=](float x, float y) {
    const float v = (y - rimY) / course;
    const int row = int(std::floor(v));
    const float across = (x - cx) / rx;
    const float stones = 5.0f;
    const float u =
        (std::asin(std::clamp(across, -1.0f, 1.0f)) / kPi + 0.5f) * stones + 0.5f * float(row % 2);
    const int column = int(std::floor(u));
    const float bu = u - float(column), bv = v - float(row);
    const float edgeU = std::min(bu, 1 - bu) * rx * kPi / stones, edgeV = std::min(bv, 1 - bv) * course;
    Colour stone =
        kStone.Scaled((0.85f + 0.3f * Hash(row * 17 + column, 5)) * (1.05f - 0.4f * across * across));
    if (std::min(edgeU, edgeV) < 1.2f) stone = kStoneDark.Scaled(0.7f);
    return stone;
  });
  c.Outline(face, 1, kOutline);
  // The roof: a shingled gable over the posts.
  const Sdf roof = Canvas::Polygon({cx, h * 0.01f, w * 0.99f, h * 0.19f, w * 0.01f, h * 0.19f});
  c.Fill(roof, [=](float x, float y) {
    const float row = std::floor((y - h * 0.01f) / (h * 0.045f));
    const float shift = std::fmod(row, 2.0f) * w * 0.06f;
    const bool seam = std::fmod(x + shift, w * 0.12f) < 1.0f || std::fmod(y - h * 0.01f, h * 0.045f) < 1.0f;
    return Colour::Hex(0x7a3a26).Scaled(seam ? 0.55f
                                             : 0.9f + 0.2f * Hash(int(row), int((x + shift) / (w * 0.12f))));
  });
  c.Outline(roof, 1, kOutline);
}

// A square slab lying flat on the floor, seen from a standing player a cell away: its top face
// narrows towards the far edge and fills the picture's width at its near edge, its front edge below.
// A raised slab shows a thick edge; a pressed one lies flush and in shadow. A trapdoor is of planks
// with an iron ring.
void PaintFloorPlate(Canvas& c, const Scheme& s, bool pressed, bool trapdoor) {
  const float w = float(c.Width()), h = float(c.Height());
  // A trapdoor lies flush with the ground it covers.
  const float edge = pressed || trapdoor ? h * 0.06f : h * 0.15f, top = h * 0.04f, nearY = h - 1 - edge;
  const float farHalf = w * 0.33f, nearHalf = w * 0.49f, cx = w / 2;
  const Sdf face =
      Canvas::Polygon({cx - farHalf, top, cx + farHalf, top, cx + nearHalf, nearY, cx - nearHalf, nearY});
  const Sdf front = Canvas::Polygon(
      {cx - nearHalf, nearY, cx + nearHalf, nearY, cx + nearHalf, h - 1, cx - nearHalf, h - 1});
  // Paler than the floor around it, so that the slab shows in a dim dungeon.
  const Colour material = trapdoor ? kWood : s.light.Mix(Colour::Hex(0xa89e86), 0.6f);
  const float shade = pressed ? 0.72f : 1.0f;
  c.Fill(front, material.Scaled(0.45f * shade));
  c.Fill(face, [=](float x, float y) {
    const float v = (y - top) / (nearY - top);
    const float half = farHalf + (nearHalf - farHalf) * v;
    const float u = (x - cx) / half;  // -1 .. 1 across, following the perspective
    if (trapdoor) {
      // Planks from the far edge to the near one, and two iron bands across them.
      const float plank = std::fmod((u + 1) * 2.5f, 1.0f);
      Colour wood =
          WoodAt((plank - 0.5f) * 1.4f, v * 9 + std::floor((u + 1) * 2.5f) * 2, kWood).Scaled(shade);
      if (plank < 0.06f) wood = kWoodDark.Scaled(shade);
      if (std::fabs(v - 0.25f) < 0.07f || std::fabs(v - 0.75f) < 0.07f) wood = kIron.Scaled(shade);
      return wood;
    }
    // A flagstone with a worn rim and a bevel darker at its far edge.
    const float rim = std::min({1 - std::fabs(u), v * 4, (1 - v) * 4});
    Colour stone = material.Scaled((0.92f + 0.12f * v + 0.05f * (Hash(int(x), int(y)) - 0.5f)) * shade);
    if (rim < 0.12f) stone = stone.Scaled(v < 0.2f ? 0.7f : 1.15f);
    return stone;
  });
  // A ring carved in a plate's middle; a trapdoor's iron ring to lift it by.
  {
    const float rx = w * (trapdoor ? 0.06f : 0.13f), ry = h * (trapdoor ? 0.1f : 0.2f);
    const Sdf ring = Canvas::Ring(
        [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - (top + nearY) / 2) / ry) - 1) * ry; },
        std::max(0.8f, h * 0.025f));
    c.Fill(ring, trapdoor ? kIronLight : material.Scaled(0.5f * shade));
  }
  c.Outline(face, 1, kOutline.WithAlpha(0.8f));
  c.Outline(front, 1, kOutline.WithAlpha(0.8f));
}

// Coals and flames, the frames of a hearth's or a forge's fire.
void PaintHearthFire(Canvas& c, const InterfacePainter::Request& q) {
  const float w = float(c.Width()), h = float(c.Height());
  const float phase = Phase(q);
  Glow(c, w / 2, h * 0.7f, w * 0.55f, h * 0.45f, Colour::Hex(0xff9a40), 0.5f);
  const float unit = std::min(w, h * 1.5f);
  for (int i = 0; i < 5; ++i) {
    const float x = w * (0.18f + 0.16f * float(i));
    const float tall = h * (0.5f + 0.3f * Hash(i, 31)) * (i == 2 ? 1.15f : 1.0f);
    Flames(c, x, h * 0.9f, unit * 0.3f, tall, phase + float(i) * 1.7f);
  }
  for (int i = 0; i < 9; ++i) {
    const float x = w * (0.12f + 0.76f * float(i) / 8), y = h * 0.92f;
    c.Fill(Canvas::Circle(x, y, w * 0.07f),
           Colour::Hex(0x9a2a10).Mix(Colour::Hex(0xffb040), 0.5f + 0.5f * std::sin(phase + float(i) * 1.9f)));
  }
}

// Courses of blocks over the whole picture, each block a shade of its own: the back walls of the
// interiors.
void Blocks(Canvas& c, float blockW, float blockH, const Colour& top, const Colour& bottom, float bottomY) {
  const float fh = float(c.Height());
  c.Fill([=](float, float y) { return y - bottomY; },
         [=](float x, float y) {
           const int row = int(y / blockH);
           const float shift = float(row % 2) * blockW * 0.5f;
           const int column = int(std::floor((x + shift) / blockW));
           const float bx = x + shift - float(column) * blockW, by = y - float(row) * blockH;
           Colour stone = top.Mix(bottom, y / fh).Scaled(0.85f + 0.3f * Hash(row * 131 + column, 7));
           if (std::min({bx, by, blockW - bx, blockH - by}) < 1.5f) stone = stone.Scaled(0.45f);
           return stone;
         });
}

// Planks of a floor from `topY` down, running away from the viewer.
void PlankFloor(Canvas& c, float topY, const Colour& wood) {
  const float w = float(c.Width()), h = float(c.Height());
  c.Fill([=](float, float y) { return topY - y; },
         [=](float x, float y) {
           const float depth = (y - topY) / (h - topY);
           const float u = (x - w / 2) / (0.4f + 0.6f * depth);
           const float plank = w * 0.1f;
           const int column = int(std::floor(u / plank));
           const float edge = std::fabs(std::fmod(u, plank));
           Colour colour = wood.Scaled((0.6f + 0.5f * depth) * (0.85f + 0.25f * Hash(column, 13)));
           if (std::min(edge, plank - edge) < 1.0f + depth) colour = colour.Scaled(0.5f);
           return colour;
         });
}

// A warm light thrown on the scene from a fire.
void FireLight(Canvas& c, float cx, float cy, float radius) {
  c.Fill([](float, float) { return -1.0f; },
         [=](float x, float y) {
           const float t = std::clamp(1 - std::hypot(x - cx, y - cy) / radius, 0.0f, 1.0f);
           return Colour::Hex(0xff9a40, 0.35f * t * t);
         });
}

// The smith's workshop: a brick forge under its hood with the fire's pit (where the fire frames go),
// an anvil on a stump, a hammer, and the smith's work on a rack.
void PaintSmithy(RgbaImage& image, Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  const float floorY = h * 0.78f;
  Blocks(c, w * 0.16f, h * 0.07f, Colour::Hex(0x4a403a), Colour::Hex(0x2a2420), floorY);
  c.Fill([=](float, float y) { return floorY - y; },
         [=](float x, float y) {
           // Flagstones, larger towards the viewer. The edge's smoothing samples a little above the
           // floor line, where the depth would go negative.
           const float depth = std::clamp((y - floorY) / (h - floorY), 0.0f, 1.0f);
           const float rowH = h * (0.03f + 0.05f * depth), stoneW = w * (0.12f + 0.12f * depth);
           const int row = int(std::sqrt(depth) * 6);
           const float u = (x - w / 2) / (0.5f + 0.5f * depth) + float(row % 2) * stoneW / 2;
           const int column = int(std::floor(u / stoneW));
           Colour stone = Colour::Hex(0x4a4038).Scaled((0.55f + 0.6f * depth) *
                                                       (0.85f + 0.3f * Hash(row * 41 + column, 17)));
           const float edge = std::fabs(std::fmod(u, stoneW));
           const float rowEdge =
               std::fabs(std::sqrt(depth) * 6 - std::round(std::sqrt(depth) * 6)) * rowH * 3;
           if (std::min({edge, stoneW - edge, rowEdge}) < 1.2f) stone = stone.Scaled(0.5f);
           return stone;
         });
  // The rack: a shelf with blades hanging under it.
  const float rackY = h * 0.3f;
  for (int i = 0; i < 5; ++i) {
    const float x = w * (0.6f + 0.075f * float(i));
    const float length = h * (0.2f + 0.04f * float(i % 2));
    c.Fill(Canvas::Segment(x, rackY + h * 0.03f, x, rackY + length, w * 0.009f), Colour::Hex(0xc8ced8));
    c.Fill(Canvas::Segment(x - w * 0.02f, rackY + h * 0.06f, x + w * 0.02f, rackY + h * 0.06f, w * 0.006f),
           Colour::Hex(0xb08a4a));
    c.Fill(Canvas::Segment(x, rackY + h * 0.015f, x, rackY + h * 0.055f, w * 0.007f), kWoodDark);
  }
  const Sdf shelf = Canvas::RoundRect(w * 0.56f, rackY - h * 0.01f, w * 0.96f, rackY + h * 0.015f, 1);
  c.Fill(shelf, kWood);
  c.Outline(shelf, 1, kOutline);
  // The forge: a brick hearth, its pit, and the hood drawing the smoke up.
  const Sdf hearth = Canvas::RoundRect(w * 0.06f, h * 0.44f, w * 0.5f, floorY + h * 0.02f, 3);
  c.Fill(hearth, [=](float x, float y) {
    const float course = h * 0.035f, brick = w * 0.06f;
    const int row = int(y / course);
    const float bx = std::fmod(x + float(row % 2) * brick / 2, brick), by = std::fmod(y, course);
    Colour colour = Colour::Hex(0x7a3e2a).Scaled(0.8f + 0.3f * Hash(row * 31 + int(x / brick), 21));
    if (std::min(bx, by) < 1.2f) colour = colour.Scaled(0.5f);
    return colour;
  });
  c.Outline(hearth, 1.5f, kOutline);
  const Sdf pit = Canvas::RoundRect(w * 0.13f, h * 0.58f, w * 0.43f, h * 0.7f, 4);
  c.Fill(pit, [=](float, float y) {
    return Colour::Hex(0xffc060).Mix(Colour::Hex(0x7a1a08), (y - h * 0.58f) / (h * 0.12f));
  });
  c.Outline(pit, 1.5f, kOutline);
  const Sdf hood = Canvas::Polygon({w * 0.04f, h * 0.44f, w * 0.52f, h * 0.44f, w * 0.36f, h * 0.2f,
                                    w * 0.34f, 0, w * 0.22f, 0, w * 0.2f, h * 0.2f});
  c.Fill(hood, [=](float x, float) { return kIron.Scaled(0.8f + 0.4f * (x - w * 0.04f) / (w * 0.48f)); });
  c.Outline(hood, 1.5f, kOutline);
  FireLight(c, w * 0.28f, h * 0.62f, w * 0.6f);
  // The anvil on its stump, and the hammer leaning on it.
  const float ax = w * 0.72f;
  const Sdf stump = Canvas::RoundRect(ax - w * 0.09f, h * 0.72f, ax + w * 0.09f, h * 0.93f, 3);
  c.Fill(stump, [=](float x, float y) { return WoodAt((x - ax) / (w * 0.09f), y * 0.3f, kWood); });
  c.Outline(stump, 1.2f, kOutline);
  const Sdf anvil =
      Canvas::Polygon({ax - w * 0.16f, h * 0.62f, ax + w * 0.12f, h * 0.62f, ax + w * 0.12f, h * 0.66f,
                       ax + w * 0.05f, h * 0.68f, ax + w * 0.07f, h * 0.73f, ax - w * 0.07f, h * 0.73f,
                       ax - w * 0.05f, h * 0.68f, ax - w * 0.08f, h * 0.66f});
  c.Fill(anvil, [=](float, float y) { return kIronLight.Mix(kIron, (y - h * 0.62f) / (h * 0.11f)); });
  c.Outline(anvil, 1.2f, kOutline);
  c.Fill(Canvas::Segment(ax + w * 0.14f, h * 0.94f, ax + w * 0.2f, h * 0.7f, w * 0.012f), kWood);
  const Sdf hammerHead = Canvas::RoundRect(ax + w * 0.16f, h * 0.67f, ax + w * 0.25f, h * 0.71f, 1);
  c.Fill(hammerHead, kIronLight);
  c.Outline(hammerHead, 1, kOutline);
  DitherFor565(image);
}

// The inn's common room: timber walls, a stone hearth (where the fire frames go) with mugs on its
// mantel, barrels, a lantern, and a table with its mugs in front.
void PaintInn(RgbaImage& image, Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  const float floorY = h * 0.8f;
  c.Fill([=](float, float y) { return y - floorY; },
         [=](float x, float y) {
           const float plank = w * 0.08f;
           const int column = int(x / plank);
           Colour colour = Colour::Hex(0x6a4a2e).Scaled(0.8f + 0.25f * Hash(column, 3) +
                                                        0.04f * std::sin(y * 0.3f + float(column)));
           if (std::fmod(x, plank) < 1.5f) colour = colour.Scaled(0.45f);
           return colour.Scaled(0.75f + 0.25f * y / floorY);
         });
  for (float x : {w * 0.02f, w * 0.5f}) {
    const Sdf post = Canvas::RoundRect(x, 0, x + w * 0.045f, floorY, 1);
    c.Fill(post, [=](float px, float) { return WoodAt((px - x) / (w * 0.0225f) - 1, px, kWoodDark); });
  }
  const Sdf beam = Canvas::RoundRect(0, h * 0.14f, w, h * 0.19f, 1);
  c.Fill(beam, kWoodDark);
  c.Outline(beam, 1, kOutline);
  PlankFloor(c, floorY, Colour::Hex(0x7a5634));
  // The hearth on the right.
  const Sdf chimney = Canvas::RoundRect(w * 0.58f, h * 0.3f, w * 0.94f, floorY + h * 0.01f, 3);
  c.Fill(chimney, [=](float x, float y) {
    const float course = h * 0.05f, block = w * 0.09f;
    const int row = int(y / course);
    const float bx = std::fmod(x + float(row % 2) * block / 2, block), by = std::fmod(y, course);
    Colour colour = kStone.Scaled(0.7f + 0.3f * Hash(row * 17 + int(x / block), 29));
    if (std::min(bx, by) < 1.2f) colour = colour.Scaled(0.55f);
    return colour;
  });
  c.Outline(chimney, 1.5f, kOutline);
  const Sdf mouth = [=](float x, float y) {
    return std::min(Circle(x, y, w * 0.76f, h * 0.6f, w * 0.11f),
                    Box(x, y, w * 0.76f, h * 0.7f, w * 0.11f, h * 0.1f));
  };
  c.Fill(mouth, [=](float, float y) {
    return Colour::Hex(0x1a0e08).Mix(Colour::Hex(0xa04010), (y - h * 0.5f) / (h * 0.3f));
  });
  const Sdf mantel = Canvas::RoundRect(w * 0.55f, h * 0.42f, w * 0.97f, h * 0.46f, 1);
  c.Fill(mantel, kWood);
  c.Outline(mantel, 1, kOutline);
  FireLight(c, w * 0.76f, h * 0.7f, w * 0.55f);
  // Barrels stacked on the left.
  const float barrels[3][2] = {{0.13f, 0.66f}, {0.3f, 0.66f}, {0.215f, 0.47f}};
  for (const auto& at : barrels) {
    const float bx = w * at[0], by = h * at[1], r = w * 0.08f;
    const Sdf barrel = [=](float x, float y) {
      return std::max(std::hypot((x - bx) / r, (y - by) / (r * 1.15f)) - 1, std::fabs(x - bx) - r * 0.92f) *
             r;
    };
    c.Fill(barrel, [=](float x, float) { return WoodAt((x - bx) / r, x, Colour::Hex(0x8a5a30)); });
    for (float dx : {-0.55f, 0.55f})
      c.Fill([=](float x, float y) { return std::max(barrel(x, y), std::fabs(x - (bx + dx * r)) - 1.5f); },
             kIron);
    c.Outline(barrel, 1, kOutline);
  }
  // The lantern under the beam.
  c.Fill(Canvas::Segment(w * 0.38f, h * 0.19f, w * 0.38f, h * 0.25f, 1), kIron);
  Glow(c, w * 0.38f, h * 0.3f, w * 0.12f, h * 0.1f, Colour::Hex(0xffd27a), 0.7f);
  const Sdf lantern = Canvas::RoundRect(w * 0.36f, h * 0.25f, w * 0.4f, h * 0.33f, 1);
  c.Fill(lantern, Colour::Hex(0xffe2a0));
  c.Outline(lantern, 1, kIron);
  // The table, its mugs and the bench before it.
  const Sdf top = Canvas::RoundRect(w * 0.04f, h * 0.76f, w * 0.52f, h * 0.8f, 2);
  for (float x : {w * 0.08f, w * 0.46f})
    c.Fill(Canvas::RoundRect(x, h * 0.8f, x + w * 0.025f, h * 0.95f, 1), kWoodDark);
  c.Fill(top, [=](float x, float) { return WoodAt(0, x, Colour::Hex(0x9a6a3c)); });
  c.Outline(top, 1, kOutline);
  for (float x : {w * 0.14f, w * 0.3f, w * 0.42f}) {
    const Sdf mug = Canvas::RoundRect(x, h * 0.71f, x + w * 0.035f, h * 0.76f, 1);
    c.Fill(mug, Colour::Hex(0xb08a5a));
    c.Fill(Canvas::Ring(Canvas::Circle(x + w * 0.045f, h * 0.735f, w * 0.01f), w * 0.004f),
           Colour::Hex(0xb08a5a));
    c.Outline(mug, 0.8f, kOutline);
  }
  const Sdf bench = Canvas::RoundRect(w * 0.08f, h * 0.9f, w * 0.48f, h * 0.93f, 1);
  c.Fill(bench, kWood);
  c.Outline(bench, 1, kOutline);
  DitherFor565(image);
}

// A crown of leaves: rounded masses (x, y, radius in picture widths or heights), painted back to front,
// each lit from the top left and speckled with leaves, with a few red berries among them.
void PaintCrown(Canvas& c, const std::vector<std::array<float, 3>>& lobes, float berries) {
  const float w = float(c.Width()), h = float(c.Height());
  const Colour leaf = Colour::Hex(0x2f5e2c), shade = Colour::Hex(0x173416), light = Colour::Hex(0x5a9444);
  int n = 0;
  for (const auto& lobe : lobes) {
    const float lx = lobe[0] * w, ly = lobe[1] * h, r = lobe[2] * w;
    const Sdf mass = Canvas::Circle(lx, ly, r);
    c.Fill(mass, [=](float x, float y) {
      const float u = (x - lx) / r, v = (y - ly) / r;
      const float lit = std::clamp(0.55f - 0.45f * (u + v) / 1.4f, 0.0f, 1.0f);
      const float speck = Hash(int(x / 2.5f) + 31 * n, int(y / 2.5f)) < 0.3f ? 0.8f : 1.0f;
      return shade.Mix(leaf, std::min(1.0f, lit * 1.6f))
          .Mix(light, std::max(0.0f, lit - 0.65f) * 2)
          .Scaled(speck);
    });
    c.Outline(mass, 1.2f, shade.Scaled(0.6f));
    ++n;
  }
  for (int i = 0; i < int(berries); ++i) {
    const auto& lobe = lobes[size_t(i) % lobes.size()];
    const float a = Hash(i, 5) * 2 * kPi, d = Hash(i, 9) * 0.6f;
    const float bx = (lobe[0] + std::cos(a) * lobe[2] * d) * w,
                by = lobe[1] * h + std::sin(a) * lobe[2] * d * w;
    c.Fill(Canvas::Circle(bx, by, std::max(1.2f, w * 0.016f)), Colour::Hex(0xc8302a));
  }
}

// An old tree: a gnarled trunk on spreading roots under a dark evergreen crown.
void PaintTree(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height()), cx = w / 2;
  const Colour bark = Colour::Hex(0x6a4a30);
  const Sdf trunk = [=](float x, float y) {
    const float t = std::clamp((y - h * 0.35f) / (h * 0.65f), 0.0f, 1.0f);
    const float half = w * (0.07f + 0.06f * t + 0.16f * std::pow(t, 6.0f));
    const float bend = w * 0.03f * std::sin(t * kPi * 1.5f);
    return std::max(std::fabs(x - cx - bend) - half, std::max(h * 0.35f - y, y - (h - 1)));
  };
  const Sdf boughs = [=](float x, float y) {
    return std::min(Segment(x, y, cx, h * 0.55f, cx - w * 0.24f, h * 0.36f, w * 0.035f),
                    Segment(x, y, cx, h * 0.5f, cx + w * 0.22f, h * 0.3f, w * 0.035f));
  };
  const Sdf wood = Canvas::Union(trunk, boughs);
  c.Fill(wood, [=](float x, float y) {
    const float across = std::clamp((x - cx) / (w * 0.2f), -1.0f, 1.0f);
    return WoodAt(across, y * 0.5f, bark).Scaled(0.95f + 0.1f * std::sin(x * 0.9f + y * 0.08f));
  });
  c.Outline(wood, 1.2f, kOutline);
  // Bark furrows along the trunk.
  for (float at : {-0.5f, 0.1f, 0.6f})
    c.Fill(
        [=](float x, float y) {
          const float t = std::clamp((y - h * 0.35f) / (h * 0.65f), 0.0f, 1.0f);
          const float half = w * (0.07f + 0.06f * t + 0.16f * std::pow(t, 6.0f));
          return std::max(std::fabs(x - cx - w * 0.03f * std::sin(t * kPi * 1.5f) - at * half) - 0.6f,
                          std::max(h * 0.62f - y, y - (h - 3)));
        },
        bark.Scaled(0.6f));
  // The crown from its top and back to its low front masses.
  PaintCrown(c,
             {{0.5f, 0.14f, 0.18f},
              {0.3f, 0.24f, 0.2f},
              {0.7f, 0.24f, 0.2f},
              {0.5f, 0.28f, 0.24f},
              {0.24f, 0.42f, 0.2f},
              {0.76f, 0.42f, 0.2f},
              {0.5f, 0.46f, 0.23f}},
             12);
}

// A low bush: the crown without a trunk, on the ground.
void PaintBush(Canvas& c) {
  PaintCrown(c, {{0.26f, 0.66f, 0.24f}, {0.74f, 0.66f, 0.24f}, {0.5f, 0.62f, 0.3f}, {0.5f, 0.46f, 0.24f}}, 4);
}

// A flight of stairs seen through a door's frame, which the picture fills: stone walls and a ceiling
// drawn towards the far end, the steps between them going down into the dark, or up towards daylight.
void PaintStairs(Canvas& c, bool down) {
  const float w = float(c.Width()), h = float(c.Height());
  // The far end of the stairwell: a small opening, low for stairs down and high for stairs up.
  const float fx0 = w * 0.34f, fx1 = w * 0.66f, fy0 = h * (down ? 0.34f : 0.12f),
              fy1 = h * (down ? 0.56f : 0.4f);
  auto along = [](float a, float b, float t) { return a + (b - a) * t; };
  const Colour stone = Colour::Hex(0x8a8478), wall = Colour::Hex(0x5a5650);
  // Ceiling and walls, darker towards the far end.
  const Sdf ceiling = Canvas::Polygon({0, 0, w, 0, fx1, fy0, fx0, fy0});
  c.Fill(ceiling, [=](float, float y) { return wall.Scaled(0.55f - 0.3f * y / fy0); });
  for (float side : {-1.0f, 1.0f}) {
    const float nx = side < 0 ? 0.0f : w, fx = side < 0 ? fx0 : fx1;
    const Sdf face = Canvas::Polygon({nx, 0, fx, fy0, fx, fy1, nx, h});
    c.Fill(face, [=](float x, float y) {
      const float t = std::clamp((x - nx) / (fx - nx), 0.0f, 1.0f);
      const float joint = std::fabs(std::sin(t * kPi * 3.5f)) < 0.08f ? 0.7f : 1.0f;
      const float course =
          std::fabs(std::sin((y - along(0, fy0, t)) / (along(h, fy1 - fy0, t) + 1) * kPi * 4)) < 0.1f ? 0.75f
                                                                                                      : 1.0f;
      return wall.Scaled((0.95f - 0.6f * t) * joint * course * (down ? 1.0f : 0.85f + 0.3f * (1 - y / h)));
    });
    c.Outline(face, 1.0f, kOutline);
  }
  // The far end: darkness below, daylight above.
  const Sdf far = Canvas::RoundRect(fx0, fy0, fx1, fy1, 0);
  if (down) {
    c.Fill(far, Colour::Hex(0x0a0908));
  } else {
    c.Fill(far, [=](float, float y) {
      return Colour::Hex(0xfff2c8).Mix(Colour::Hex(0xd8b878), (y - fy0) / (fy1 - fy0));
    });
  }
  // The steps from the near edge (t 0) to the far end (t 1), each a band narrower than the last.
  const float stepsAt[] = {0.0f, 0.27f, 0.47f, 0.62f, 0.74f, 0.84f, 0.92f, 1.0f};
  for (int k = 0; k + 1 < int(std::size(stepsAt)); ++k) {
    const float t0 = stepsAt[k], t1 = stepsAt[k + 1];
    const float y0 = along(h, fy1, t0), y1 = along(h, fy1, t1);
    const float xl0 = along(0, fx0, t0), xl1 = along(0, fx0, t1), xr0 = along(w, fx1, t0),
                xr1 = along(w, fx1, t1);
    const Sdf band = Canvas::Polygon({xl1, y1, xr1, y1, xr0, y0, xl0, y0});
    const float depth = down ? 1.0f - 0.85f * t0 : 0.6f + 0.4f * t0;
    c.Fill(band, [=](float, float y) {
      const float v = (y - y1) / std::max(1.0f, y0 - y1);
      if (down) {
        // The tread seen from above, its far edge falling away into the shadow of the next step.
        return v < 0.22f ? stone.Scaled(0.25f * depth) : stone.Scaled((0.8f + 0.25f * v) * depth);
      }
      // The riser faces the viewer, the thin tread on top of it catches the light.
      return v < 0.28f ? stone.Scaled(1.15f * depth) : stone.Scaled((0.7f - 0.15f * v) * depth);
    });
    c.Outline(band, 0.8f, kOutline.WithAlpha(0.7f));
  }
  c.Outline(far, 1.0f, kOutline);
}

}  // namespace PlaceLooks

bool PaintPlaceLook(RgbaImage& image, const InterfacePainter::Request& q, const Scheme& s) {
  using namespace PlaceLooks;
  Canvas c(image);
  if (q.look == "teleport") {
    PaintTeleport(c, s, q);
  } else if (q.look == "portalglow") {
    PaintPortalGlow(c, s, q);
  } else if (q.look == "banner") {
    PaintBanner(c, s);
  } else if (q.look == "torch") {
    PaintTorch(c, q);
  } else if (q.look == "lamp") {
    PaintLamp(c, q);
  } else if (q.look == "lever") {
    PaintLever(c, s, q.name.size() >= 2 && q.name.compare(q.name.size() - 2, 2, "on") == 0);
  } else if (q.look == "doorway") {
    PaintDoorway(c);
  } else if (q.look == "nest") {
    PaintNest(c);
  } else if (q.look == "signpost") {
    PaintSignpost(c);
  } else if (q.look == "stocks") {
    PaintStocks(c);
  } else if (q.look == "plaque") {
    PaintPlaque(c, s);
  } else if (q.look == "well") {
    PaintWell(c);
  } else if (q.look == "floorplate" || q.look == "trapdoor") {
    const bool pressed = q.name.size() >= 2 && q.name.compare(q.name.size() - 2, 2, "on") == 0;
    PaintFloorPlate(c, s, pressed, q.look == "trapdoor");
  } else if (q.look == "hearthfire") {
    PaintHearthFire(c, q);
  } else if (q.look == "smithy") {
    PaintSmithy(image, c);
  } else if (q.look == "inn") {
    PaintInn(image, c);
  } else if (q.look == "tree") {
    PaintTree(c);
  } else if (q.look == "bush") {
    PaintBush(c);
  } else if (q.look == "stairsdown" || q.look == "stairsup") {
    PaintStairs(c, q.look == "stairsdown");
  } else {
    return false;
  }
  return true;
}

}  // namespace OrvaneData
