#include "CreaturePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "common/Canvas.h"
#include "common/ShapeDistance.h"

namespace OrvaneData {

using OrvaneTools::Canvas;
using OrvaneTools::RgbaImage;
using Colour = Canvas::Colour;
using Sdf = Canvas::Sdf;

// The looks' helpers, apart from the other painters' (the tool's sources are compiled in batches).
namespace CreatureLooks {

using OrvaneTools::ShapeDistance::Box;
using OrvaneTools::ShapeDistance::Circle;
using OrvaneTools::ShapeDistance::Polygon;
using OrvaneTools::ShapeDistance::Segment;

constexpr float kPi = std::numbers::pi_v<float>;
const Colour kInk = Colour::Hex(0x16161a);

// A figure is designed in units around (cx, cy): x grows to the right (to the left when mirrored, so
// that one profile serves both ways), y downwards, its units `stretch` times as long as x's.
struct Space {
  float cx, cy, unit;
  bool mirror = false;
  float stretch = 1.0f;
};

using UnitShape = std::function<float(float, float)>;

Sdf In(const Space& s, UnitShape shape) {
  return [s, shape](float x, float y) {
    const float ux = (x - s.cx) / s.unit;
    return shape(s.mirror ? -ux : ux, (y - s.cy) / (s.unit * s.stretch)) * s.unit;
  };
}

// A part of a figure: filled lit from the top left, then inked round its edge.
void Part(Canvas& c, const Space& s, const UnitShape& shape, const Colour& colour, float ink = 1.0f) {
  const Sdf sdf = In(s, shape);
  const float top = s.cy - s.unit, span = 2 * s.unit;
  c.Fill(sdf, [=](float x, float y) {
    const float t = std::clamp((y - top) / span, 0.0f, 1.0f);
    return colour.Scaled(1.12f - 0.22f * t - 0.04f * (x - s.cx) / s.unit);
  });
  if (ink > 0) c.Outline(sdf, ink, kInk);
}

// A stroke through points, its half width running from `from` to `to`.
float Tapered(float x, float y, const std::vector<float>& points, float from, float to) {
  float d = 1e9f;
  const size_t n = points.size() / 2;
  for (size_t i = 0; i + 1 < n; ++i) {
    const float w = from + (to - from) * float(i) / float(std::max<size_t>(1, n - 2));
    d = std::min(d, Segment(x, y, points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3], w));
  }
  return d;
}

// What a picture's name says of the pose: the facing of a person (0 its back, 1 its side, 2 its face),
// the swing of a step (-1 to 1), and an action: 1 the wind-up of a blow, 2 the blow, 3 hurt.
struct Pose {
  int facing = 2;
  float swing = 0;
  int action = 0;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Persons are stored three facings of three steps; creatures stand, step twice, wind up, strike and are
// hurt; the walk frames ("-step4" .. "-step8", "-backstep", "-sidestep") and the standing pictures of
// the sprite table name their facing.
Pose PoseOf(const std::string& name, bool creature) {
  Pose pose;
  const size_t digits = name.find_last_not_of("0123456789") + 1;
  const int n = digits < name.size() ? std::stoi(name.substr(digits)) : 0;
  const std::string stem = name.substr(0, digits);
  const float walk = std::sin(2 * kPi * float(n - 4) / 5);
  if (EndsWith(stem, "-backstep") || EndsWith(stem, "-backstand")) {
    pose.facing = 0;
    pose.swing = EndsWith(stem, "step") ? walk : 0;
  } else if (EndsWith(stem, "-sidestep") || EndsWith(stem, "-sidestand")) {
    pose.facing = 1;
    pose.swing = EndsWith(stem, "step") ? walk : 0;
  } else if (EndsWith(stem, "-step")) {
    pose.swing = walk;
  } else if (EndsWith(stem, "-stand")) {
  } else if (creature) {
    pose.swing = n == 1 ? 1.0f : n == 2 ? -1.0f : 0.0f;
    pose.action = n >= 3 && n <= 5 ? n - 2 : 0;
  } else {
    pose.facing = std::clamp(n / 3, 0, 2);
    pose.swing = n % 3 == 1 ? 1.0f : n % 3 == 2 ? -1.0f : 0.0f;
  }
  return pose;
}

// ---- People ----

struct Clothes {
  Colour skin, hair, tunic, sleeves, trousers, shoes, belt;
  bool helmet = false;
  bool oneEye = false;
  // A woman's dress down to her shoes (`tunic`), an apron over it tied with the `belt`, a shawl round
  // her shoulders, and her hair gathered in a bun.
  bool dress = false;
  Colour apron{}, shawl{};
  bool aged = false;  // lines from the nose to the mouth
  // A hermit's robe down to the shoes (`tunic`) tied with a cord (`belt`), its hood up over his
  // head and shoulders, a long beard of his hair's colour and a walking staff.
  bool robe = false;
  Colour hood{}, staff{};
  // The garment falls to the shoes.
  bool Long() const { return dress || robe; }
};

Clothes ClothesOf(const std::string& name, const Scheme& s) {
  if (name.rfind("hermit", 0) == 0) {
    // The cave's hermit: white-haired and weathered, in a dusty brown robe with its hood up.
    Clothes k{Colour::Hex(0xcf9e78), Colour::Hex(0xdedad0), Colour::Hex(0x8a7456), Colour::Hex(0x8a7456),
              Colour::Hex(0x4a3c2c), Colour::Hex(0x3a2c1e), Colour::Hex(0xc8b47e)};
    k.robe = true;
    k.aged = true;
    k.hood = Colour::Hex(0x7a6448);
    k.staff = Colour::Hex(0x6a4a2a);
    return k;
  }
  if (name.rfind("villagew", 0) == 0) {
    // The village's old woman: grey hair, a long blue dress.
    Clothes k{Colour::Hex(0xdcb090), Colour::Hex(0xc4c2bc), Colour::Hex(0x4a5a86), Colour::Hex(0x4a5a86),
              Colour::Hex(0x3a3430), Colour::Hex(0x2a2420), Colour::Hex(0xb8ae98)};
    k.dress = true;
    k.aged = true;
    k.apron = Colour::Hex(0xe2dac6);
    k.shawl = Colour::Hex(0x7e3a46);
    return k;
  }
  if (name.rfind("guard", 0) == 0)
    return {Colour::Hex(0xd0a078),
            Colour::Hex(0x9aa2ae),
            Colour::Hex(0x8e2e2a),
            Colour::Hex(0x7c8490),
            Colour::Hex(0x4a4c54),
            Colour::Hex(0x2c2a2a),
            Colour::Hex(0x4a3220),
            true,
            false};
  if (name.rfind("cyclops", 0) == 0)
    return {Colour::Hex(0x8c9a6c),
            Colour::Hex(0x8c9a6c),
            Colour::Hex(0x6e4e2c),
            Colour::Hex(0x8c9a6c),
            Colour::Hex(0x5a4228),
            Colour::Hex(0x3a2a1a),
            Colour::Hex(0x3a2a1a),
            false,
            true};
  if (name.rfind("village", 0) == 0)
    return {Colour::Hex(0xd9a87c),
            Colour::Hex(0x5c3c22),
            Colour::Hex(0x557a3a),
            Colour::Hex(0x557a3a),
            Colour::Hex(0x6a5238),
            Colour::Hex(0x3a2616),
            Colour::Hex(0x3a2616),
            false,
            false};
  return {
      Colour::Hex(0xd9a87c), s.dark, s.base, s.light, s.dark.Mix(s.base, 0.5f), s.dark, s.dark, false, false};
}

// The head at (hx, hy) of radius r, as the facing shows it: the face with its eyes, the profile with
// its nose to the right, or the back of the head all hair.
void Head(Canvas& c, const Space& s, const Clothes& k, int facing, float hx, float hy, float r) {
  Part(
      c, s, [=](float x, float y) { return Box(x, y, hx, hy + r * 1.05f, r * 0.42f, r * 0.45f); }, k.skin);
  if (facing == 1)
    Part(
        c, s, [=](float x, float y) { return Circle(x, y, hx + r * 0.95f, hy + r * 0.05f, r * 0.24f); },
        k.skin);
  Part(
      c, s, [=](float x, float y) { return Circle(x, y, hx, hy, r); }, k.skin);
  // Hair or a helmet: a cap over the top, down the back in profile, over all of it from behind; a
  // woman's hair is drawn back over her ears into a bun.
  const float line = facing == 0 ? hy + r * 0.55f : hy - r * 0.2f;
  const bool locks = k.dress && facing == 2;
  Part(
      c, s,
      [=](float x, float y) {
        // Parted in the middle, her hair leaves the brow in an arch.
        const float edge = locks ? hy - r * 0.4f + 0.45f * std::fabs(x - hx) : line;
        const float cap = std::max(Circle(x, y, hx, hy - r * 0.06f, r * 1.06f), y - edge);
        const float nape = facing == 1 ? std::max(Circle(x, y, hx, hy - r * 0.06f, r * 1.06f),
                                                  Circle(x, y, hx - r * 0.5f, hy - r * 0.1f, r * 0.85f))
                                       : 1e9f;
        const float sides =
            locks ? std::min(Box(x, y, hx - r * 0.84f, hy + r * 0.02f, r * 0.22f, r * 0.4f, r * 0.18f),
                             Box(x, y, hx + r * 0.84f, hy + r * 0.02f, r * 0.22f, r * 0.4f, r * 0.18f))
                  : 1e9f;
        return std::min({cap, nape, sides});
      },
      k.hair);
  if (locks)
    c.Fill(In(s, [=](float x,
                     float y) { return Segment(x, y, hx, hy - r * 1.08f, hx, hy - r * 0.42f, r * 0.04f); }),
           k.hair.Scaled(0.7f));
  if (k.dress && facing != 2) {
    const float bx = facing == 1 ? hx - r * 0.95f : hx, by = facing == 1 ? hy - r * 0.3f : hy + r * 0.2f;
    Part(
        c, s, [=](float x, float y) { return Circle(x, y, bx, by, r * 0.42f); }, k.hair.Scaled(0.9f));
  }
  if (k.helmet && facing != 0)
    Part(
        c, s, [=](float x, float y) { return Box(x, y, hx, line, r * 1.1f, r * 0.09f, r * 0.05f); },
        k.hair.Scaled(0.85f));
  if (k.robe) {
    // The hood and its cowl over the shoulders, open round the face; from behind it hides the head.
    // In profile the cowl hangs down the back and leaves the face and the beard free.
    const bool side = facing == 1;
    Part(
        c, s,
        [=](float x, float y) {
          const float cowl = side ? Polygon(x, y,
                                            {hx - r * 1.12f, hy, hx + r * 0.45f, hy + r * 0.9f, hx + r * 0.6f,
                                             hy + r * 1.9f, hx - r * 1.3f, hy + r * 1.9f})
                                  : Polygon(x, y,
                                            {hx - r * 1.18f, hy, hx + r * 1.18f, hy, hx + r * 1.7f,
                                             hy + r * 1.9f, hx - r * 1.7f, hy + r * 1.9f});
          const float hood =
              std::min(Circle(x, y, hx - (side ? r * 0.15f : 0.0f), hy - r * 0.08f, r * 1.2f), cowl);
          if (facing == 0) return hood;
          const float face = side ? Circle(x, y, hx + r * 0.9f, hy + r * 0.25f, r * 0.75f)
                                  : Circle(x, y, hx, hy + r * 0.2f, r * 0.84f);
          return std::max(hood, -face);
        },
        k.hood);
    if (facing != 0)
      Part(
          c, s,
          [=](float x, float y) {
            return facing == 1 ? Polygon(x, y,
                                         {hx + r * 0.25f, hy + r * 0.45f, hx + r * 1.0f, hy + r * 0.5f,
                                          hx + r * 0.7f, hy + r * 1.6f, hx + r * 0.15f, hy + r * 1.05f})
                               : Polygon(x, y,
                                         {hx - r * 0.62f, hy + r * 0.42f, hx + r * 0.62f, hy + r * 0.42f,
                                          hx + r * 0.4f, hy + r * 1.35f, hx, hy + r * 1.8f, hx - r * 0.4f,
                                          hy + r * 1.35f});
          },
          k.hair);
  }
  const Colour eye = Colour::Hex(0x1a1410);
  if (facing == 2) {
    if (k.oneEye) {
      Part(
          c, s, [=](float x, float y) { return Circle(x, y, hx, hy + r * 0.08f, r * 0.3f); },
          Colour::Hex(0xf2efe4));
      c.Fill(In(s, [=](float x, float y) { return Circle(x, y, hx, hy + r * 0.1f, r * 0.14f); }), eye);
    } else {
      for (float side : {-1.0f, 1.0f})
        c.Fill(In(s, [=](float x,
                         float y) { return Circle(x, y, hx + side * r * 0.38f, hy + r * 0.12f, r * 0.13f); }),
               eye);
      c.Fill(In(s,
                [=](float x, float y) {
                  return Segment(x, y, hx - r * 0.22f, hy + r * 0.6f, hx + r * 0.22f, hy + r * 0.6f,
                                 r * 0.05f);
                }),
             k.skin.Scaled(0.6f));
      if (k.aged)
        for (float side : {-1.0f, 1.0f})
          c.Fill(In(s,
                    [=](float x, float y) {
                      return Segment(x, y, hx + side * r * 0.24f, hy + r * 0.3f, hx + side * r * 0.34f,
                                     hy + r * 0.6f, r * 0.035f);
                    }),
                 k.skin.Scaled(0.75f));
    }
  } else if (facing == 1) {
    c.Fill(In(s, [=](float x, float y) { return Circle(x, y, hx + r * 0.55f, hy + r * 0.1f, r * 0.13f); }),
           eye);
  }
}

// A person standing on its feet at y 0.92, its hair's top at -0.87, in units of half the picture's
// height: every pose and facing keeps that height.
void PaintPerson(Canvas& c, const std::string& name, const Pose& pose, const Scheme& scheme) {
  const float w = float(c.Width()), h = float(c.Height());
  const Clothes k = ClothesOf(name, scheme);
  const Space s{w / 2, h / 2, h / 2};
  const float sw = pose.swing;
  auto shoe = [&](float fx, float fy, float dir) {
    Part(
        c, s, [=](float x, float y) { return Box(x, y, fx + dir * 0.025f, fy, 0.07f, 0.045f, 0.03f); },
        k.shoes);
  };
  if (pose.facing == 1) {
    // In profile, facing right: the far arm and leg behind, darker; the steps scissor, shorter under a
    // dress, which falls to the shoes.
    const float reach = (k.Long() ? 0.08f : 0.16f) * sw;
    Part(
        c, s, [=](float x, float y) { return Segment(x, y, 0.0f, 0.12f, -reach, 0.8f, 0.07f); },
        k.trousers.Scaled(0.75f));
    shoe(-reach + 0.03f, 0.865f, 1);
    Part(
        c, s,
        [=](float x, float y) {
          return Tapered(x, y, {0.0f, -0.42f, 0.08f * sw, -0.12f, 0.12f * sw, 0.1f}, 0.06f, 0.05f);
        },
        k.sleeves.Scaled(0.75f));
    Part(
        c, s, [=](float x, float y) { return Segment(x, y, 0.0f, 0.12f, reach, 0.8f, 0.07f); }, k.trousers);
    shoe(reach + 0.03f, 0.865f, 1);
    const float hem = k.Long() ? 0.84f : 0.27f, flare = k.Long() ? 0.2f : 0.15f;
    Part(
        c, s,
        [=](float x, float y) {
          return std::min(Polygon(x, y, {-0.12f, -0.5f, 0.11f, -0.5f, flare, hem, -flare, hem}),
                          Circle(x, y, 0.0f, -0.46f, 0.1f));
        },
        k.tunic);
    if (k.dress)
      Part(
          c, s,
          [](float x, float y) {
            return Polygon(x, y, {0.05f, 0.08f, 0.135f, 0.08f, 0.19f, 0.72f, 0.08f, 0.72f});
          },
          k.apron);
    Part(
        c, s, [](float x, float y) { return Box(x, y, 0.0f, 0.1f, 0.145f, 0.025f); }, k.belt);
    const float hand = -0.08f * sw;
    if (k.robe)
      Part(
          c, s,
          [=](float x, float y) { return Segment(x, y, hand + 0.07f, -0.72f, hand + 0.07f, 0.88f, 0.022f); },
          k.staff);
    Part(
        c, s,
        [=](float x, float y) {
          return Tapered(x, y, {0.0f, -0.42f, hand * 0.6f, -0.12f, hand, 0.1f}, 0.06f, 0.05f);
        },
        k.sleeves);
    Part(
        c, s, [=](float x, float y) { return Circle(x, y, hand, 0.14f, 0.05f); }, k.skin);
    if (k.dress)
      Part(
          c, s,
          [](float x, float y) {
            return std::min(Polygon(x, y, {-0.15f, -0.5f, 0.13f, -0.5f, 0.15f, -0.34f, -0.16f, -0.2f}),
                            Circle(x, y, 0.0f, -0.47f, 0.12f));
          },
          k.shawl);
    Head(c, s, k, 1, 0.0f, -0.7f, 0.13f);
    return;
  }
  // From the front or behind: the legs apart, a step shortening one of them towards the viewer.
  for (float side : {-1.0f, 1.0f}) {
    const float foot = side * (0.1f + 0.02f * side * sw);
    Part(
        c, s, [=](float x, float y) { return Segment(x, y, side * 0.08f, 0.12f, foot, 0.8f, 0.07f); },
        k.trousers);
    shoe(foot, 0.865f, 0);
  }
  const float hem = k.Long() ? 0.84f : 0.27f, flare = k.Long() ? 0.3f : 0.24f;
  Part(
      c, s,
      [=](float x, float y) {
        return std::min({Polygon(x, y, {-0.18f, -0.5f, 0.18f, -0.5f, flare, hem, -flare, hem}),
                         Circle(x, y, -0.15f, -0.45f, 0.07f), Circle(x, y, 0.15f, -0.45f, 0.07f)});
      },
      k.tunic);
  if (k.dress && pose.facing == 2)
    Part(
        c, s,
        [](float x, float y) {
          return Polygon(x, y, {-0.15f, 0.08f, 0.15f, 0.08f, 0.2f, 0.74f, -0.2f, 0.74f});
        },
        k.apron);
  Part(
      c, s, [](float x, float y) { return Box(x, y, 0.0f, 0.1f, 0.225f, 0.028f); }, k.belt);
  // The staff stands in the hand on the viewer's right.
  if (k.robe)
    Part(
        c, s, [=](float x, float y) { return Segment(x, y, 0.31f, -0.74f, 0.31f, 0.88f, 0.022f); }, k.staff);
  // The arms: at rest they hang, and swing with the step; the blow's wind-up draws the right arm
  // (the viewer's left) back beside the head, the blow throws it out, hurt both arms come up.
  for (float side : {-1.0f, 1.0f}) {
    float ex = side * 0.25f, ey = -0.14f, wx = side * 0.27f, wy = 0.12f - 0.03f * side * sw;
    if (pose.action == 1 && side < 0) {
      ex = -0.34f, ey = -0.4f, wx = -0.3f, wy = -0.66f;
    } else if (pose.action == 2 && side < 0) {
      ex = -0.33f, ey = -0.28f, wx = -0.4f, wy = -0.06f;
    } else if (pose.action == 3) {
      ex = side * 0.3f, ey = -0.2f, wx = side * 0.14f, wy = -0.34f;
    }
    Part(
        c, s,
        [=](float x, float y) {
          return Tapered(x, y, {side * 0.19f, -0.44f, ex, ey, wx, wy}, 0.065f, 0.055f);
        },
        k.sleeves);
    const float fist = pose.action == 2 && side < 0 ? 0.075f : 0.055f;
    Part(
        c, s, [=](float x, float y) { return Circle(x, y, wx, wy + 0.03f, fist); }, k.skin);
  }
  // The shawl over the shoulders and the arms' tops: a point down the back, open at the throat in front.
  if (k.dress) {
    const bool back = pose.facing == 0;
    Part(
        c, s,
        [=](float x, float y) {
          const float shawl = Polygon(
              x, y,
              {-0.22f, -0.53f, 0.22f, -0.53f, 0.23f, -0.37f, 0.0f, back ? -0.05f : -0.12f, -0.23f, -0.37f});
          return back ? shawl
                      : std::max(shawl, -Polygon(x, y, {-0.07f, -0.54f, 0.07f, -0.54f, 0.0f, -0.32f}));
        },
        k.shawl);
  }
  Head(c, s, k, pose.facing, 0.0f, -0.7f, 0.13f);
}

// The panels show a portrait of 64 x 96 in a square: a portrait is painted this much taller.
constexpr float kPortraitStretch = 1.5f;

// A person's head and shoulders, face on, for the panels.
void PaintBust(Canvas& c, const std::string& name, const Scheme& scheme) {
  const float w = float(c.Width()), h = float(c.Height());
  const Clothes k = ClothesOf(name, scheme);
  const Space s{w / 2, h * 0.5f, w / 2, false, kPortraitStretch};
  auto shoulders = [](float x, float y) {
    return std::min({Polygon(x, y, {-0.66f, 0.52f, 0.66f, 0.52f, 0.95f, 1.2f, -0.95f, 1.2f}),
                     Circle(x, y, -0.6f, 0.68f, 0.2f), Circle(x, y, 0.6f, 0.68f, 0.2f)});
  };
  Part(c, s, shoulders, k.tunic);
  if (k.dress)
    Part(
        c, s,
        [=](float x, float y) {
          return std::max(shoulders(x, y), -Polygon(x, y, {-0.3f, 0.5f, 0.3f, 0.5f, 0.0f, 1.05f}));
        },
        k.shawl);
  if (k.helmet)
    Part(
        c, s, [](float x, float y) { return Box(x, y, 0.0f, 0.9f, 0.12f, 0.36f, 0.04f); }, k.sleeves);
  Head(c, s, k, 2, 0.0f, -0.12f, 0.46f);
}

// The equipment page's outline of a body, a pale shape the worn things are laid over.
void PaintMannequin(Canvas& c, const Scheme& s) {
  const float w = float(c.Width()), h = float(c.Height());
  c.Fill(In({w / 2, h / 2, h / 2},
            [](float x, float y) {
              return std::min({Circle(x, y, 0, -0.72f, 0.13f), Box(x, y, 0, -0.25f, 0.22f, 0.3f, 0.08f),
                               Segment(x, y, -0.28f, -0.45f, -0.42f, 0.05f, 0.06f),
                               Segment(x, y, 0.28f, -0.45f, 0.42f, 0.05f, 0.06f),
                               Segment(x, y, -0.11f, 0.08f, -0.16f, 0.82f, 0.08f),
                               Segment(x, y, 0.11f, 0.08f, 0.16f, 0.82f, 0.08f)});
            }),
         s.rim.WithAlpha(0.55f));
}

// ---- Creatures ----

// A rat in profile, its snout to the right, on feet at y 0.28 and its ears' top at -0.245, in units
// of half the picture's width; the poses move it along, never up.
void PaintRat(Canvas& c, const Pose& pose) {
  const float w = float(c.Width()), h = float(c.Height());
  const Space s{w / 2, h - 0.3f * w / 2, w / 2};
  const Colour fur = Colour::Hex(0x76685c), belly = Colour::Hex(0xa8988a), pink = Colour::Hex(0xd89c94);
  const float dx = pose.action == 1 ? -0.05f : pose.action == 2 ? 0.08f : pose.action == 3 ? -0.05f : 0.0f;
  const float sw = pose.action == 2 ? 1.3f : pose.action == 1 ? -0.6f : pose.swing;
  const float lift = pose.action == 1 ? -0.1f : 0.0f;
  // The tail, a long curve from the rump.
  Part(
      c, s,
      [=](float x, float y) {
        std::vector<float> points;
        for (int i = 0; i <= 8; ++i) {
          const float t = float(i) / 8;
          points.push_back(dx - 0.44f - 0.48f * t);
          points.push_back(0.04f + (0.22f + lift) * std::sin(t * kPi * 0.8f) - 0.1f * t * t);
        }
        return Tapered(x, y, points, 0.03f, 0.01f);
      },
      pink.Scaled(0.9f), 0.8f);
  // The far legs, darker, then the body, then the near legs.
  auto leg = [&](float hip, float step, const Colour& colour) {
    Part(
        c, s,
        [=](float x, float y) {
          return Segment(x, y, dx + hip, 0.12f, dx + hip + 0.07f * step, 0.245f, 0.035f);
        },
        colour, 0.8f);
    Part(
        c, s,
        [=](float x, float y) {
          return Box(x, y, dx + hip + 0.07f * step + 0.025f, 0.265f, 0.045f, 0.016f, 0.014f);
        },
        pink.Scaled(colour.r < fur.r ? 0.75f : 1.0f), 0.8f);
  };
  leg(0.2f, -sw, fur.Scaled(0.7f));
  leg(-0.3f, sw, fur.Scaled(0.7f));
  Part(
      c, s,
      [=](float x, float y) {
        const float body = std::hypot((x - (dx - 0.08f)) / 0.4f, (y - 0.03f) / 0.18f) - 1;
        return std::min(body * 0.18f, Circle(x, y, dx - 0.3f, 0.06f, 0.15f));
      },
      fur);
  c.Fill(In(s,
            [=](float x, float y) {
              const float body = std::hypot((x - (dx - 0.08f)) / 0.36f, (y - 0.1f) / 0.1f) - 1;
              return std::max(body * 0.1f, 0.1f - y);
            }),
         belly);
  leg(0.2f, sw, fur);
  leg(-0.3f, -sw, fur);
  // The head: a wedge to the snout, the near ear, the eye and the whiskers.
  const float hx = dx + 0.3f;
  const bool open = pose.action >= 2;
  if (open) {
    // The lower jaw dropped under the snout, the mouth dark between them.
    c.Fill(In(s,
              [=](float x, float y) {
                return Polygon(x, y,
                               {hx + 0.04f, 0.02f, hx + 0.31f, 0.02f, hx + 0.29f, 0.11f, hx + 0.04f, 0.1f});
              }),
           Colour::Hex(0x4a1614));
    Part(
        c, s,
        [=](float x, float y) {
          return Polygon(x, y, {hx + 0.04f, 0.08f, hx + 0.29f, 0.11f, hx + 0.04f, 0.14f});
        },
        fur.Scaled(0.85f));
  }
  Part(
      c, s,
      [=](float x, float y) {
        return std::min(
            Circle(x, y, hx, -0.02f, 0.14f),
            Polygon(x, y,
                    open ? std::vector<float>{hx, -0.15f, hx + 0.33f, -0.01f, hx + 0.3f, 0.03f, hx, 0.05f}
                         : std::vector<float>{hx, -0.15f, hx + 0.33f, 0.03f, hx + 0.3f, 0.07f, hx, 0.11f}));
      },
      fur);
  if (open)
    c.Fill(In(s,
              [=](float x, float y) {
                return Polygon(x, y, {hx + 0.26f, 0.02f, hx + 0.29f, 0.02f, hx + 0.275f, 0.07f});
              }),
           Colour::Hex(0xf4f0e4));
  Part(
      c, s, [=](float x, float y) { return Circle(x, y, hx + 0.32f, 0.04f - (open ? 0.02f : 0.0f), 0.03f); },
      pink, 0.8f);
  Part(
      c, s, [=](float x, float y) { return Circle(x, y, hx - 0.04f, -0.17f, 0.075f); }, fur.Scaled(1.05f));
  c.Fill(In(s, [=](float x, float y) { return Circle(x, y, hx - 0.035f, -0.165f, 0.04f); }), pink);
  const Colour eye = Colour::Hex(0x140c0a);
  if (pose.action == 3) {
    c.Fill(In(s, [=](float x,
                     float y) { return Segment(x, y, hx + 0.08f, -0.03f, hx + 0.14f, -0.04f, 0.012f); }),
           eye);
  } else {
    c.Fill(In(s, [=](float x, float y) { return Circle(x, y, hx + 0.1f, -0.04f, 0.026f); }), eye);
    c.Fill(In(s, [=](float x, float y) { return Circle(x, y, hx + 0.093f, -0.048f, 0.008f); }),
           Colour(1, 1, 1));
  }
  for (float end : {-0.04f, 0.03f, 0.1f})
    c.Fill(In(s, [=](float x, float y) { return Segment(x, y, hx + 0.27f, 0.04f, hx + 0.45f, end, 0.006f); }),
           Colour::Hex(0xd8d2c8, 0.9f));
}

// A rat's head face on, for the panels.
void PaintRatHead(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  const Space s{w / 2, h * 0.5f, w / 2, false, kPortraitStretch};
  const Colour fur = Colour::Hex(0x76685c), pink = Colour::Hex(0xd89c94);
  for (float side : {-1.0f, 1.0f}) {
    Part(
        c, s, [=](float x, float y) { return Circle(x, y, side * 0.5f, -0.42f, 0.3f); }, fur);
    c.Fill(In(s, [=](float x, float y) { return Circle(x, y, side * 0.5f, -0.42f, 0.18f); }), pink);
  }
  Part(
      c, s,
      [](float x, float y) {
        return std::min(Circle(x, y, 0.0f, -0.05f, 0.52f),
                        Polygon(x, y, {-0.42f, 0.1f, 0.42f, 0.1f, 0.0f, 0.75f}));
      },
      fur);
  for (float side : {-1.0f, 1.0f}) {
    c.Fill(In(s, [=](float x, float y) { return Circle(x, y, side * 0.2f, -0.08f, 0.08f); }),
           Colour::Hex(0x140c0a));
    c.Fill(In(s, [=](float x, float y) { return Circle(x, y, side * 0.2f - 0.025f, -0.11f, 0.025f); }),
           Colour(1, 1, 1));
    for (float end : {0.45f, 0.6f, 0.75f})
      c.Fill(In(s, [=](float x,
                       float y) { return Segment(x, y, side * 0.12f, 0.6f, side * 0.95f, end, 0.012f); }),
             Colour::Hex(0xd8d2c8, 0.9f));
  }
  Part(
      c, s, [](float x, float y) { return Box(x, y, 0.0f, 0.8f, 0.07f, 0.07f, 0.02f); },
      Colour::Hex(0xf4f0e4), 0.8f);
  Part(
      c, s, [](float x, float y) { return Circle(x, y, 0.0f, 0.68f, 0.09f); }, pink, 0.8f);
}

const Colour kBone = Colour::Hex(0xe2d8be);

// A skeleton face on, its feet at y 0.92 and its skull's top at -0.84, in units of half the picture's
// height; a rusty blade in its right hand (the viewer's left).
void PaintSkeleton(Canvas& c, const Pose& pose) {
  const float w = float(c.Width()), h = float(c.Height());
  const Space s{w / 2, h / 2, h / 2};
  const float sw = pose.swing;
  const float bone = 0.024f;
  auto shaft = [&](float ax, float ay, float bx, float by, float width) {
    Part(
        c, s,
        [=](float x, float y) {
          return std::min({Segment(x, y, ax, ay, bx, by, width), Circle(x, y, ax, ay, width * 1.5f),
                           Circle(x, y, bx, by, width * 1.5f)});
        },
        kBone, 0.9f);
  };
  // Legs, with the feet on the ground.
  for (float side : {-1.0f, 1.0f}) {
    const float knee = side * (0.11f + 0.02f * side * sw), foot = side * (0.11f + 0.03f * side * sw);
    shaft(side * 0.07f, 0.18f, knee, 0.5f, bone * 1.2f);
    shaft(knee, 0.5f, foot, 0.84f, bone);
    Part(
        c, s, [=](float x, float y) { return Box(x, y, foot + side * 0.03f, 0.885f, 0.06f, 0.03f, 0.02f); },
        kBone, 0.9f);
  }
  // Pelvis, spine and ribs.
  Part(
      c, s,
      [](float x, float y) {
        return std::max(Box(x, y, 0.0f, 0.15f, 0.13f, 0.07f, 0.05f), -Circle(x, y, 0.0f, 0.19f, 0.05f));
      },
      kBone, 0.9f);
  for (int i = 0; i < 8; ++i) {
    const float y0 = -0.55f + float(i) * 0.09f;
    Part(
        c, s, [=](float x, float y) { return Box(x, y, 0.0f, y0, 0.026f, 0.03f, 0.012f); }, kBone, 0.8f);
  }
  for (int i = 0; i < 4; ++i) {
    const float y0 = -0.42f + float(i) * 0.085f, rx = 0.17f - 0.018f * float(i);
    Part(
        c, s,
        [=](float x, float y) {
          const float ring = std::fabs(std::hypot(x / rx, (y - y0) / 0.05f) - 1) * 0.05f - 0.012f;
          return std::max(ring, y0 - 0.01f - y);
        },
        kBone, 0.8f);
  }
  shaft(-0.2f, -0.5f, 0.2f, -0.5f, bone * 0.8f);
  // Arms: hanging and swinging, or the blade drawn back and thrown out.
  for (float side : {-1.0f, 1.0f}) {
    float ex = side * 0.25f, ey = -0.2f, wx = side * 0.27f, wy = 0.08f - 0.03f * side * sw;
    if (pose.action == 1 && side < 0) {
      ex = -0.36f, ey = -0.42f, wx = -0.3f, wy = -0.64f;
    } else if (pose.action == 2 && side < 0) {
      ex = -0.34f, ey = -0.3f, wx = -0.42f, wy = -0.08f;
    } else if (pose.action == 3) {
      ex = side * 0.32f, ey = -0.22f, wx = side * 0.14f, wy = -0.36f;
    }
    shaft(side * 0.21f, -0.5f, ex, ey, bone);
    shaft(ex, ey, wx, wy, bone * 0.9f);
    Part(
        c, s, [=](float x, float y) { return Circle(x, y, wx, wy + 0.02f, 0.04f); }, kBone, 0.9f);
    if (side < 0) {
      // The blade points down and out from the fist, or across while drawn back.
      const float bx = pose.action == 1 ? wx - 0.28f : wx - 0.12f,
                  by = pose.action == 1 ? wy - 0.1f : wy + 0.34f;
      Part(
          c, s, [=](float x, float y) { return Segment(x, y, wx, wy + 0.02f, bx, by, 0.022f); },
          Colour::Hex(0x8a7a68), 0.9f);
      Part(
          c, s,
          [=](float x, float y) {
            return Segment(x, y, wx - 0.05f, wy - 0.0f, wx + 0.05f, wy + 0.04f, 0.014f);
          },
          Colour::Hex(0x6a5030), 0.8f);
    }
  }
  // The skull, with its dark eyes.
  Part(
      c, s,
      [](float x, float y) {
        return std::min(Circle(x, y, 0.0f, -0.72f, 0.12f), Box(x, y, 0.0f, -0.61f, 0.065f, 0.045f, 0.02f));
      },
      kBone);
  const Colour hollow = Colour::Hex(0x1a1410);
  const float tilt = pose.action == 3 ? 0.02f : 0.0f;
  for (float side : {-1.0f, 1.0f})
    c.Fill(In(s, [=](float x, float y) { return Circle(x, y, side * 0.048f, -0.72f + side * tilt, 0.035f); }),
           hollow);
  c.Fill(In(s,
            [](float x, float y) {
              return Polygon(x, y, {0.0f, -0.67f, 0.018f, -0.635f, -0.018f, -0.635f});
            }),
         hollow);
  for (int i = -2; i <= 2; ++i)
    c.Fill(In(s,
              [=](float x, float y) {
                return Segment(x, y, float(i) * 0.022f, -0.605f, float(i) * 0.022f, -0.575f, 0.004f);
              }),
           hollow);
}

// A skull face on, for the panels.
void PaintSkull(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  const Space s{w / 2, h * 0.5f, w / 2, false, kPortraitStretch};
  Part(
      c, s,
      [](float x, float y) {
        return std::min(Circle(x, y, 0.0f, -0.1f, 0.7f), Box(x, y, 0.0f, 0.62f, 0.38f, 0.22f, 0.1f));
      },
      kBone);
  const Colour hollow = Colour::Hex(0x1a1410);
  for (float side : {-1.0f, 1.0f})
    c.Fill(In(s, [=](float x, float y) { return Circle(x, y, side * 0.27f, 0.0f, 0.19f); }), hollow);
  c.Fill(In(s,
            [](float x, float y) {
              return Polygon(x, y, {0.0f, 0.2f, 0.1f, 0.42f, -0.1f, 0.42f});
            }),
         hollow);
  for (int i = -3; i <= 3; ++i)
    c.Fill(
        In(s, [=](float x,
                  float y) { return Segment(x, y, float(i) * 0.1f, 0.56f, float(i) * 0.1f, 0.78f, 0.015f); }),
        hollow);
}

}  // namespace CreatureLooks

bool PaintCreatureLook(RgbaImage& image, const InterfacePainter::Request& q, const Scheme& s) {
  using namespace CreatureLooks;
  Canvas c(image);
  if (q.look == "figure") {
    PaintPerson(c, q.name, PoseOf(q.name, q.name.rfind("cyclops", 0) == 0), s);
  } else if (q.look == "mannequin") {
    PaintMannequin(c, s);
  } else if (q.look == "bust") {
    PaintBust(c, q.name, s);
  } else if (q.look == "rat") {
    PaintRat(c, PoseOf(q.name, true));
  } else if (q.look == "rathead") {
    PaintRatHead(c);
  } else if (q.look == "skeleton") {
    PaintSkeleton(c, PoseOf(q.name, true));
  } else if (q.look == "skull") {
    PaintSkull(c);
  } else {
    return false;
  }
  return true;
}

}  // namespace OrvaneData
