#include "InterfacePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "CreaturePainter.h"
#include "ItemPainter.h"
#include "PainterCommon.h"
#include "PlacePainter.h"
#include "common/ShapeDistance.h"

namespace OrvaneData {

using OrvaneTools::Canvas;
using OrvaneTools::RgbaImage;
using Colour = Canvas::Colour;
using Sdf = Canvas::Sdf;

const Scheme& SchemeByName(const std::string& name) {
  static const std::map<std::string, Scheme> schemes = {
      {"slate",
       {Colour::Hex(0x2a3548), Colour::Hex(0x3e4e68), Colour::Hex(0x141a25), Colour::Hex(0x9fb7d0),
        Colour::Hex(0x95c8e5)}},
      {"bronze",
       {Colour::Hex(0x4a3a24), Colour::Hex(0x6e5634), Colour::Hex(0x241a10), Colour::Hex(0xd8b56a),
        Colour::Hex(0xf2d898)}},
      {"stone",
       {Colour::Hex(0x4c4f56), Colour::Hex(0x6b6f78), Colour::Hex(0x25272c), Colour::Hex(0xb0b4bc),
        Colour::Hex(0xe4e8ee)}},
      // A darker stone for the buttons that the game writes its light captions on.
      {"flint",
       {Colour::Hex(0x393c42), Colour::Hex(0x4a4d54), Colour::Hex(0x1c1e22), Colour::Hex(0xb0b4bc),
        Colour::Hex(0xe4e8ee)}},
      {"parchment",
       {Colour::Hex(0xd9c8a0), Colour::Hex(0xeee2c4), Colour::Hex(0xa08a60), Colour::Hex(0x6e5430),
        Colour::Hex(0x4a3820)}},
      {"jade",
       {Colour::Hex(0x1f4a42), Colour::Hex(0x2f6a5e), Colour::Hex(0x0e231e), Colour::Hex(0x7fd1b0),
        Colour::Hex(0xbff2dc)}},
      {"violet",
       {Colour::Hex(0x3a2448), Colour::Hex(0x553568), Colour::Hex(0x1a0f22), Colour::Hex(0xc8a0e0),
        Colour::Hex(0xe8d0ff)}},
      {"ember",
       {Colour::Hex(0x5a2620), Colour::Hex(0x7c3a2e), Colour::Hex(0x2a100d), Colour::Hex(0xe89a6a),
        Colour::Hex(0xffd2a6)}},
  };
  auto found = schemes.find(name.empty() ? "slate" : name);
  if (found == schemes.end()) throw std::invalid_argument("unknown scheme \"" + name + "\"");
  return found->second;
}

float Hash(int a, int b) {
  uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000);
}

// The large backdrops are stored as DXT1, whose colours are 5-6-5: a dark sky's slow gradients would
// come out as bands. An ordered dither of one such step lets the blocks' in-between colours smooth them.
void DitherFor565(RgbaImage& image) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float offset = (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
      uint8_t* p = image.At(x, y);
      for (int channel = 0; channel < 3; ++channel) {
        const float step = channel == 1 ? 4.0f : 8.0f;
        p[channel] = uint8_t(std::clamp(std::lround(float(p[channel]) + offset * step), 0L, 255L));
      }
    }
}

namespace {

// Points of a shape designed in a [-1, 1] box, rotated by quarter turns (0 north, 1 west, 2 south,
// 3 east) and an extra angle, then scaled into the box around (cx, cy).
struct Frame2 {
  float cx, cy, half, angle;
  void Local(float x, float y, float& lx, float& ly) const {
    float dx = (x - cx) / half, dy = (y - cy) / half;
    float c = std::cos(-angle), s = std::sin(-angle);
    lx = dx * c - dy * s;
    ly = dx * s + dy * c;
  }
};

// A shape in unit space turned into a pixel-space distance.
Sdf Unit(const Frame2& f, std::function<float(float, float)> shape) {
  return [f, shape](float x, float y) {
    float lx, ly;
    f.Local(x, y, lx, ly);
    return shape(lx, ly) * f.half;
  };
}

using OrvaneTools::ShapeDistance::Box;
using OrvaneTools::ShapeDistance::Circle;
using OrvaneTools::ShapeDistance::Polygon;
using OrvaneTools::ShapeDistance::Segment;

float Min(std::initializer_list<float> values) {
  return *std::min_element(values.begin(), values.end());
}

// Symbols in unit space: negative inside.
std::function<float(float, float)> GlyphShape(const std::string& g) {
  if (g == "up")
    return [](float x, float y) { return Polygon(x, y, {0, -0.55f, 0.6f, 0.35f, -0.6f, 0.35f}); };
  if (g == "down")
    return [](float x, float y) { return Polygon(x, y, {0, 0.55f, 0.6f, -0.35f, -0.6f, -0.35f}); };
  if (g == "left")
    return [](float x, float y) { return Polygon(x, y, {-0.55f, 0, 0.35f, -0.6f, 0.35f, 0.6f}); };
  if (g == "right")
    return [](float x, float y) { return Polygon(x, y, {0.55f, 0, -0.35f, -0.6f, -0.35f, 0.6f}); };
  if (g == "up2")
    return [](float x, float y) {
      return Min({Segment(x, y, -0.5f, -0.05f, 0, -0.5f, 0.12f), Segment(x, y, 0, -0.5f, 0.5f, -0.05f, 0.12f),
                  Segment(x, y, -0.5f, 0.45f, 0, 0.0f, 0.12f), Segment(x, y, 0, 0.0f, 0.5f, 0.45f, 0.12f)});
    };
  if (g == "down2")
    return [](float x, float y) {
      return Min({Segment(x, y, -0.5f, 0.05f, 0, 0.5f, 0.12f), Segment(x, y, 0, 0.5f, 0.5f, 0.05f, 0.12f),
                  Segment(x, y, -0.5f, -0.45f, 0, 0.0f, 0.12f), Segment(x, y, 0, 0.0f, 0.5f, -0.45f, 0.12f)});
    };
  if (g == "plus")
    return [](float x, float y) {
      return std::min(Box(x, y, 0, 0, 0.55f, 0.14f), Box(x, y, 0, 0, 0.14f, 0.55f));
    };
  if (g == "minus") return [](float x, float y) { return Box(x, y, 0, 0, 0.55f, 0.14f); };
  if (g == "cross")
    return [](float x, float y) {
      return std::min(Segment(x, y, -0.45f, -0.45f, 0.45f, 0.45f, 0.13f),
                      Segment(x, y, -0.45f, 0.45f, 0.45f, -0.45f, 0.13f));
    };
  if (g == "check")
    return [](float x, float y) {
      return std::min(Segment(x, y, -0.5f, 0.0f, -0.15f, 0.4f, 0.13f),
                      Segment(x, y, -0.15f, 0.4f, 0.55f, -0.45f, 0.13f));
    };
  if (g == "dot") return [](float x, float y) { return Circle(x, y, 0, 0, 0.32f); };
  if (g == "none")
    return [](float x, float y) {
      return std::min(std::fabs(Circle(x, y, 0, 0, 0.5f)) - 0.1f,
                      Segment(x, y, -0.35f, 0.35f, 0.35f, -0.35f, 0.1f));
    };
  if (g == "empty") return [](float, float) { return 1.0f; };
  if (g == "menu")
    return [](float x, float y) {
      return Min({Box(x, y, 0, -0.4f, 0.55f, 0.1f, 0.08f), Box(x, y, 0, 0, 0.55f, 0.1f, 0.08f),
                  Box(x, y, 0, 0.4f, 0.55f, 0.1f, 0.08f)});
    };
  if (g == "lines")
    return [](float x, float y) {
      return Min({Box(x, y, 0, -0.45f, 0.55f, 0.07f), Box(x, y, -0.1f, -0.15f, 0.45f, 0.07f),
                  Box(x, y, 0, 0.15f, 0.55f, 0.07f), Box(x, y, -0.15f, 0.45f, 0.4f, 0.07f)});
    };
  if (g == "grid" || g == "all")
    return [](float x, float y) {
      return Min(
          {Box(x, y, -0.28f, -0.28f, 0.22f, 0.22f, 0.05f), Box(x, y, 0.28f, -0.28f, 0.22f, 0.22f, 0.05f),
           Box(x, y, -0.28f, 0.28f, 0.22f, 0.22f, 0.05f), Box(x, y, 0.28f, 0.28f, 0.22f, 0.22f, 0.05f)});
    };
  if (g == "dots")
    return [](float x, float y) {
      return Min({Circle(x, y, -0.45f, 0, 0.14f), Circle(x, y, 0, 0, 0.14f), Circle(x, y, 0.45f, 0, 0.14f)});
    };
  if (g == "bag")
    return [](float x, float y) {
      return std::min(Box(x, y, 0, 0.2f, 0.5f, 0.4f, 0.2f),
                      std::fabs(Circle(x, y, 0, -0.25f, 0.25f)) - 0.08f);
    };
  if (g == "person")
    return [](float x, float y) {
      return std::min(Circle(x, y, 0, -0.4f, 0.22f), Box(x, y, 0, 0.35f, 0.42f, 0.3f, 0.25f));
    };
  if (g == "scroll")
    return [](float x, float y) {
      return Min({Box(x, y, 0, 0, 0.4f, 0.45f, 0.03f), Circle(x, y, -0.4f, -0.45f, 0.14f),
                  Circle(x, y, 0.4f, 0.45f, 0.14f), Box(x, y, 0, -0.5f, 0.4f, 0.1f),
                  Box(x, y, 0, 0.5f, 0.4f, 0.1f)});
    };
  if (g == "star")
    return [](float x, float y) {
      std::vector<float> pts;
      for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? 0.26f : 0.62f;
        float a = -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / 5;
        pts.push_back(r * std::cos(a));
        pts.push_back(r * std::sin(a) + 0.05f);
      }
      return Polygon(x, y, pts);
    };
  if (g == "sword")
    return [](float x, float y) {
      return Min({Segment(x, y, -0.45f, 0.45f, 0.45f, -0.45f, 0.08f),
                  Segment(x, y, -0.42f, 0.12f, -0.12f, 0.42f, 0.08f),
                  Segment(x, y, -0.5f, 0.5f, -0.35f, 0.35f, 0.12f)});
    };
  if (g == "shield")
    return [](float x, float y) {
      return Polygon(x, y, {-0.48f, -0.5f, 0.48f, -0.5f, 0.45f, 0.05f, 0.0f, 0.58f, -0.45f, 0.05f});
    };
  if (g == "ring")
    return [](float x, float y) {
      return std::min(std::fabs(Circle(x, y, 0, 0.12f, 0.36f)) - 0.09f,
                      Polygon(x, y, {0, -0.62f, 0.2f, -0.38f, 0, -0.18f, -0.2f, -0.38f}));
    };
  if (g == "book")
    return [](float x, float y) {
      return std::max(
          std::min(Box(x, y, 0.05f, 0, 0.42f, 0.52f, 0.05f), Box(x, y, -0.42f, 0, 0.1f, 0.52f, 0.05f)),
          -Box(x, y, 0.12f, -0.2f, 0.22f, 0.05f));
    };
  if (g == "leaf")
    return [](float x, float y) {
      float a = std::max(Circle(x, y, -0.25f, 0.25f, 0.62f), Circle(x, y, 0.25f, -0.25f, 0.62f));
      return std::min(a, Segment(x, y, -0.5f, 0.5f, -0.25f, 0.25f, 0.06f));
    };
  if (g == "flask")
    return [](float x, float y) {
      return Min({Circle(x, y, 0, 0.22f, 0.38f), Box(x, y, 0, -0.3f, 0.13f, 0.25f),
                  Box(x, y, 0, -0.55f, 0.2f, 0.06f)});
    };
  if (g == "wand")
    return [](float x, float y) {
      std::vector<float> pts;
      for (int i = 0; i < 8; ++i) {
        float r = i % 2 ? 0.1f : 0.3f;
        float a = float(i) * std::numbers::pi_v<float> / 4;
        pts.push_back(0.3f + r * std::cos(a));
        pts.push_back(-0.3f + r * std::sin(a));
      }
      return std::min(Segment(x, y, -0.5f, 0.5f, 0.2f, -0.2f, 0.08f), Polygon(x, y, pts));
    };
  if (g == "heart")
    return [](float x, float y) {
      return Min({Circle(x, y, -0.22f, -0.15f, 0.27f), Circle(x, y, 0.22f, -0.15f, 0.27f),
                  Polygon(x, y, {-0.47f, -0.05f, 0.47f, -0.05f, 0, 0.55f})});
    };
  if (g == "flame")
    return [](float x, float y) {
      return std::min(Circle(x, y, 0, 0.2f, 0.35f), Polygon(x, y, {-0.33f, 0.1f, 0.05f, -0.6f, 0.33f, 0.1f}));
    };
  if (g == "drop")
    return [](float x, float y) {
      return std::min(Circle(x, y, 0, 0.2f, 0.33f), Polygon(x, y, {-0.3f, 0.07f, 0, -0.58f, 0.3f, 0.07f}));
    };
  if (g == "eye")
    return [](float x, float y) {
      float almond = std::max(Circle(x, y, 0, 0.45f, 0.72f), Circle(x, y, 0, -0.45f, 0.72f));
      return std::max(almond, -std::max(Circle(x, y, 0, 0, 0.24f), -Circle(x, y, 0, 0, 0.11f)));
    };
  if (g == "skull")
    return [](float x, float y) {
      float head = std::min(Circle(x, y, 0, -0.12f, 0.45f), Box(x, y, 0, 0.35f, 0.25f, 0.18f, 0.06f));
      float holes = Min({Circle(x, y, -0.17f, -0.08f, 0.12f), Circle(x, y, 0.17f, -0.08f, 0.12f),
                         Box(x, y, 0, 0.42f, 0.03f, 0.12f)});
      return std::max(head, -holes);
    };
  if (g == "letter")
    return [](float x, float y) {
      float body = Box(x, y, 0, 0, 0.55f, 0.38f, 0.04f);
      float fold = std::min(Segment(x, y, -0.5f, -0.32f, 0, 0.05f, 0.06f),
                            Segment(x, y, 0, 0.05f, 0.5f, -0.32f, 0.06f));
      return std::max(body, -fold);
    };
  if (g == "hammer")
    return [](float x, float y) {
      return std::min(Segment(x, y, -0.4f, 0.5f, 0.15f, -0.05f, 0.08f),
                      Unit({0, 0, 1, std::numbers::pi_v<float> / 4}, [](float u, float v) {
                        return Box(u, v, 0.1f, -0.3f, 0.35f, 0.16f, 0.04f);
                      })(x, y));
    };
  if (g == "lock")
    return [](float x, float y) {
      float body = std::max(Box(x, y, 0, 0.2f, 0.42f, 0.32f, 0.06f), -Circle(x, y, 0, 0.15f, 0.09f));
      return std::min(body, std::max(std::fabs(Circle(x, y, 0, -0.15f, 0.27f)) - 0.08f, y + 0.1f));
    };
  if (g == "sun")
    return [](float x, float y) {
      float rays = 1e9f;
      for (int i = 0; i < 8; ++i) {
        float a = float(i) * std::numbers::pi_v<float> / 4;
        rays = std::min(rays, Segment(x, y, 0.42f * std::cos(a), 0.42f * std::sin(a), 0.6f * std::cos(a),
                                      0.6f * std::sin(a), 0.06f));
      }
      return std::min(rays, Circle(x, y, 0, 0, 0.3f));
    };
  if (g == "moon")
    return [](float x, float y) {
      return std::max(Circle(x, y, 0, 0, 0.5f), -Circle(x, y, 0.25f, -0.15f, 0.42f));
    };
  if (g == "globe")
    return [](float x, float y) {
      float ring = std::fabs(Circle(x, y, 0, 0, 0.5f)) - 0.07f;
      float meridian =
          std::fabs(std::max(Circle(x, y, -0.3f, 0, 0.55f), Circle(x, y, 0.3f, 0, 0.55f))) - 0.06f;
      float equator = Box(x, y, 0, 0, 0.5f, 0.05f);
      return std::max(Min({ring, meridian, equator}), Circle(x, y, 0, 0, 0.57f));
    };
  if (g == "coin")
    return [](float x, float y) {
      return std::max(Circle(x, y, 0, 0, 0.55f), -(std::fabs(Circle(x, y, 0, 0, 0.38f)) - 0.04f));
    };
  if (g == "pickup")
    return [](float x, float y) {
      return Min({Polygon(x, y, {0, -0.6f, 0.38f, -0.18f, -0.38f, -0.18f}), Box(x, y, 0, 0.05f, 0.12f, 0.25f),
                  Box(x, y, 0, 0.5f, 0.5f, 0.08f)});
    };
  if (g == "putdown")
    return [](float x, float y) {
      return Min({Polygon(x, y, {0, 0.3f, 0.38f, -0.1f, -0.38f, -0.1f}), Box(x, y, 0, -0.35f, 0.12f, 0.25f),
                  Box(x, y, 0, 0.52f, 0.5f, 0.08f)});
    };
  if (g == "cube")
    return [](float x, float y) {
      return Polygon(x, y, {0, -0.6f, 0.52f, -0.3f, 0.52f, 0.3f, 0, 0.6f, -0.52f, 0.3f, -0.52f, -0.3f});
    };
  if (g == "one")
    return [](float x, float y) {
      return std::min(Box(x, y, 0.05f, 0, 0.1f, 0.5f), Segment(x, y, 0.05f, -0.5f, -0.2f, -0.28f, 0.09f));
    };
  if (g == "two")
    return [](float x, float y) {
      float arc = std::max(std::fabs(Circle(x, y, 0, -0.2f, 0.28f)) - 0.09f, y + 0.1f - x * 0.6f);
      return Min({arc, Segment(x, y, 0.25f, -0.05f, -0.3f, 0.45f, 0.09f), Box(x, y, 0, 0.45f, 0.3f, 0.09f)});
    };
  if (g == "slash")
    return [](float x, float y) {
      return Min({Segment(x, y, -0.55f, 0.5f, 0.15f, -0.5f, 0.06f),
                  Segment(x, y, -0.25f, 0.5f, 0.45f, -0.5f, 0.06f),
                  Segment(x, y, 0.05f, 0.5f, 0.6f, -0.3f, 0.06f)});
    };
  if (g == "axe")
    return [](float x, float y) {
      const float c = std::cos(std::numbers::pi_v<float> / 4), s = std::sin(std::numbers::pi_v<float> / 4);
      const float u = x * c + y * s, v = -x * s + y * c;  // the axe stands along v, its head up
      const float blade = std::max(Circle(u, v, 0.12f, -0.3f, 0.56f), u + 0.2f);
      return Min(
          {Box(u, v, 0.05f, 0.05f, 0.06f, 0.62f, 0.03f), blade, Box(u, v, -0.08f, -0.3f, 0.16f, 0.12f)});
    };
  if (g == "fire")
    return [](float x, float y) {
      return Min({Circle(x, y, 0, 0.25f, 0.32f), Polygon(x, y, {-0.3f, 0.15f, 0.02f, -0.62f, 0.3f, 0.15f}),
                  Polygon(x, y, {-0.3f, 0.3f, -0.45f, -0.25f, -0.05f, 0.05f}),
                  Polygon(x, y, {0.3f, 0.3f, 0.46f, -0.18f, 0.05f, 0.05f})});
    };
  if (g == "dagger")
    return [](float x, float y) {
      return Min({Polygon(x, y, {0, -0.62f, 0.11f, -0.45f, 0.11f, 0.12f, -0.11f, 0.12f, -0.11f, -0.45f}),
                  Box(x, y, 0, 0.18f, 0.3f, 0.06f, 0.03f), Box(x, y, 0, 0.4f, 0.06f, 0.17f),
                  Circle(x, y, 0, 0.6f, 0.08f)});
    };
  if (g == "towershield")
    return [](float x, float y) {
      const float body = Box(x, y, 0, 0, 0.4f, 0.6f, 0.1f);
      return std::max(body, -(std::fabs(Box(x, y, 0, 0, 0.28f, 0.48f, 0.06f)) - 0.03f));
    };
  if (g == "armour")
    return [](float x, float y) {
      const float plate = Polygon(x, y,
                                  {-0.55f, -0.45f, -0.22f, -0.55f, 0, -0.38f, 0.22f, -0.55f, 0.55f, -0.45f,
                                   0.42f, 0.08f, 0.32f, 0.58f, -0.32f, 0.58f, -0.42f, 0.08f});
      return std::max(plate, -Segment(x, y, 0, -0.3f, 0, 0.45f, 0.035f));
    };
  if (g == "arrow")
    return [](float x, float y) {
      return Min({Segment(x, y, -0.5f, 0.5f, 0.3f, -0.3f, 0.05f),
                  Polygon(x, y, {0.58f, -0.58f, 0.12f, -0.42f, 0.42f, -0.12f}),
                  Segment(x, y, -0.5f, 0.5f, -0.5f, 0.22f, 0.05f),
                  Segment(x, y, -0.5f, 0.5f, -0.22f, 0.5f, 0.05f)});
    };
  if (g == "bow")
    return [](float x, float y) {
      const float limb = std::max(std::fabs(Circle(x, y, 0.4f, 0, 0.75f)) - 0.07f, x - 0.05f);
      return Min({limb, Segment(x, y, 0.05f, -0.68f, 0.05f, 0.68f, 0.025f),
                  Segment(x, y, -0.5f, 0, 0.45f, 0, 0.04f),
                  Polygon(x, y, {0.62f, 0, 0.4f, -0.14f, 0.4f, 0.14f})});
    };
  if (g == "pit")
    return [](float x, float y) { return (std::hypot(x / 0.62f, (y - 0.1f) / 0.32f) - 1) * 0.32f; };
  if (g == "wind")
    return [](float x, float y) {
      const float hook = std::max(std::fabs(Circle(x, y, 0.3f, -0.45f, 0.15f)) - 0.05f, -0.3f - x);
      return Min({Segment(x, y, -0.5f, -0.3f, 0.3f, -0.3f, 0.05f), hook,
                  Segment(x, y, -0.35f, 0, 0.5f, 0, 0.05f), Segment(x, y, -0.55f, 0.3f, 0.2f, 0.3f, 0.05f)});
    };
  if (g == "wave")
    return [](float x, float y) {
      auto line = [&](float y0) { return std::fabs(y - y0 - 0.12f * std::sin(x * 7)) - 0.07f; };
      return std::max(std::min(line(-0.22f), line(0.2f)), std::fabs(x) - 0.58f);
    };
  if (g == "rock")
    return [](float x, float y) {
      return Polygon(x, y,
                     {-0.58f, 0.42f, -0.42f, -0.08f, -0.1f, -0.45f, 0.3f, -0.36f, 0.56f, 0.05f, 0.5f, 0.42f});
    };
  if (g == "snowflake")
    return [](float x, float y) {
      float d = 1e9f;
      for (int i = 0; i < 6; ++i) {
        const float a = float(i) * std::numbers::pi_v<float> / 3, ca = std::cos(a), sa = std::sin(a);
        d = std::min(d, Segment(x, y, 0, 0, 0.58f * ca, 0.58f * sa, 0.05f));
        for (float side : {-0.7f, 0.7f})
          d = std::min(d, Segment(x, y, 0.32f * ca, 0.32f * sa, 0.32f * ca + 0.17f * std::cos(a + side),
                                  0.32f * sa + 0.17f * std::sin(a + side), 0.04f));
      }
      return d;
    };
  if (g == "bolt")
    return [](float x, float y) {
      return Polygon(
          x, y,
          {0.3f, -0.65f, -0.3f, 0.08f, 0, 0.08f, -0.2f, 0.65f, 0.38f, -0.12f, 0.08f, -0.12f, 0.45f, -0.65f});
    };
  if (g == "crack")
    return [](float x, float y) {
      const float ground = Box(x, y, 0, 0.25f, 0.6f, 0.32f, 0.05f);
      const float crack = Min({Segment(x, y, -0.05f, -0.1f, 0.1f, 0.1f, 0.05f),
                               Segment(x, y, 0.1f, 0.1f, -0.08f, 0.3f, 0.05f),
                               Segment(x, y, -0.08f, 0.3f, 0.06f, 0.6f, 0.05f)});
      return Min({std::max(ground, -crack), Segment(x, y, -0.5f, -0.45f, -0.25f, -0.3f, 0.05f),
                  Segment(x, y, 0.25f, -0.3f, 0.5f, -0.45f, 0.05f)});
    };
  if (g == "swirl")
    return [](float x, float y) {
      auto arc = [&](float cx, float r, bool upper) {
        return std::max(std::fabs(Circle(x, y, cx, 0, r)) - 0.06f, upper ? y : -y);
      };
      return Min(
          {arc(0, 0.55f, true), arc(0.1f, 0.45f, false), arc(0, 0.35f, true), arc(0.07f, 0.28f, false)});
    };
  if (g == "fang")
    return [](float x, float y) {
      return Min({Box(x, y, 0, -0.5f, 0.55f, 0.1f, 0.05f),
                  Polygon(x, y, {-0.45f, -0.42f, -0.05f, -0.42f, -0.22f, 0.58f}),
                  Polygon(x, y, {0.05f, -0.42f, 0.45f, -0.42f, 0.22f, 0.58f})});
    };
  if (g == "cloud")
    return [](float x, float y) {
      return Min({Circle(x, y, -0.3f, 0.05f, 0.26f), Circle(x, y, 0, -0.14f, 0.33f),
                  Circle(x, y, 0.3f, 0.05f, 0.26f), Box(x, y, 0, 0.16f, 0.52f, 0.15f, 0.12f)});
    };
  if (g == "ghost")
    return [](float x, float y) {
      const float body = std::max(std::min(Circle(x, y, 0, -0.15f, 0.4f), Box(x, y, 0, 0.22f, 0.4f, 0.37f)),
                                  y - 0.5f - 0.08f * std::sin(x * 16));
      return std::max(body,
                      -std::min(Circle(x, y, -0.14f, -0.15f, 0.08f), Circle(x, y, 0.14f, -0.15f, 0.08f)));
    };
  if (g == "wall")
    return [](float x, float y) {
      const float joints = Min({Box(x, y, 0, -0.15f, 0.6f, 0.03f), Box(x, y, 0, 0.15f, 0.6f, 0.03f),
                                Box(x, y, -0.2f, -0.3f, 0.03f, 0.15f), Box(x, y, 0.3f, -0.3f, 0.03f, 0.15f),
                                Box(x, y, 0.05f, 0, 0.03f, 0.15f), Box(x, y, -0.2f, 0.3f, 0.03f, 0.15f),
                                Box(x, y, 0.3f, 0.3f, 0.03f, 0.15f)});
      return std::max(Box(x, y, 0, 0, 0.6f, 0.45f, 0.03f), -joints);
    };
  if (g == "bone")
    return [](float x, float y) {
      return Min({Segment(x, y, -0.35f, 0.35f, 0.35f, -0.35f, 0.09f), Circle(x, y, -0.47f, 0.3f, 0.12f),
                  Circle(x, y, -0.3f, 0.47f, 0.12f), Circle(x, y, 0.47f, -0.3f, 0.12f),
                  Circle(x, y, 0.3f, -0.47f, 0.12f)});
    };
  if (g == "grave")
    return [](float x, float y) {
      const float stone = std::min(Circle(x, y, 0, -0.2f, 0.36f), Box(x, y, 0, 0.17f, 0.36f, 0.37f));
      const float mark = std::min(Box(x, y, 0, -0.05f, 0.04f, 0.22f), Box(x, y, 0, -0.13f, 0.15f, 0.04f));
      return std::min(std::max(stone, -mark), Box(x, y, 0, 0.56f, 0.6f, 0.06f, 0.03f));
    };
  if (g == "bat")
    return [](float x, float y) {
      const float ax = std::fabs(x);  // the bat is mirrored about its body
      return Min({Circle(x, y, 0, 0.02f, 0.15f), Polygon(ax, y, {0.04f, -0.1f, 0.14f, -0.3f, 0.12f, -0.05f}),
                  Polygon(ax, y,
                          {0.08f, -0.08f, 0.62f, -0.32f, 0.52f, -0.05f, 0.64f, 0.12f, 0.42f, 0.05f, 0.3f,
                           0.2f, 0.08f, 0.1f})});
    };
  if (g == "bug")
    return [](float x, float y) {
      float d =
          std::min((std::hypot(x / 0.26f, (y - 0.12f) / 0.36f) - 1) * 0.26f, Circle(x, y, 0, -0.36f, 0.15f));
      for (float ly : {-0.08f, 0.12f, 0.32f})
        d = std::min({d, Segment(x, y, -0.2f, ly, -0.5f, ly + 0.12f, 0.04f),
                      Segment(x, y, 0.2f, ly, 0.5f, ly + 0.12f, 0.04f)});
      return d;
    };
  throw std::invalid_argument("unknown glyph \"" + g + "\"");
}

void PaintTile(Canvas& c, const Scheme& s) {
  // Only periods that divide the size, so the tile repeats seamlessly.
  int w = c.Width(), h = c.Height();
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           float diag = std::sin(2 * std::numbers::pi_v<float> * (x + y) / float(std::max(w, h) / 8));
           float weave = std::sin(2 * std::numbers::pi_v<float> * x / float(w / 4)) *
                         std::sin(2 * std::numbers::pi_v<float> * y / float(h / 4));
           return s.base.Scaled(1.0f + 0.035f * diag + 0.05f * weave);
         });
}

// A bevelled frame over the whole canvas: outer rim, a band, an inner rim, and the centre when wanted.
void PaintFrame(Canvas& c, const Scheme& s, float band, bool centre) {
  float w = float(c.Width()), h = float(c.Height());
  float radius = band * 0.9f;
  Sdf outer = Canvas::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, radius);
  Sdf inner = Canvas::RoundRect(band, band, w - band, h - band, std::max(1.0f, radius - band * 0.6f));
  if (centre) c.Fill(inner, s.base);
  Sdf bandShape = Canvas::Subtract(outer, inner);
  c.Fill(bandShape, [&](float x, float y) {
    // Shade across the band only, so that straight edges repeat along their length.
    float d = -outer(x, y) / band;
    float t = std::clamp(d, 0.0f, 1.0f);
    Colour mid = s.light.Mix(s.base, 0.3f);
    return t < 0.5f ? mid.Mix(s.light, 1 - t * 2) : mid.Mix(s.dark, (t - 0.5f) * 2);
  });
  c.Outline(outer, std::max(1.0f, band * 0.14f), s.rim);
  c.Fill(Canvas::Ring(inner, std::max(0.5f, band * 0.07f)), s.rim.Scaled(0.75f));
  c.Outline(Canvas::RoundRect(band * 0.45f, band * 0.45f, w - band * 0.45f, h - band * 0.45f, radius * 0.6f),
            std::max(1.0f, band * 0.08f), s.dark.WithAlpha(0.6f));
}

// A raised (or pressed) button face over the whole canvas.
void PaintButtonFace(Canvas& c, const Scheme& s, bool pressed, bool idle, float radius) {
  float w = float(c.Width()), h = float(c.Height());
  Scheme k = s;
  if (idle) {
    auto grey = [](const Colour& col) {
      float v = col.r * 0.3f + col.g * 0.59f + col.b * 0.11f;
      return col.Mix(Colour(v, v, v, col.a), 0.7f).Scaled(0.8f);
    };
    k = {grey(s.base), grey(s.light), grey(s.dark), grey(s.rim), grey(s.accent)};
  }
  Sdf outer = Canvas::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, radius);
  c.Fill(outer, [&](float, float y) {
    float t = y / h;
    return pressed ? k.dark.Mix(k.base, t) : k.light.Mix(k.base, std::min(1.0f, t * 1.4f));
  });
  float rim = std::max(1.5f, std::min(w, h) * 0.06f);
  c.Outline(outer, rim, pressed ? k.accent.Scaled(0.8f) : k.rim);
  if (!pressed) {
    // A light line under the top rim.
    c.Fill(Canvas::RoundRect(rim + 1, rim + 1, w - rim - 1, rim + 2.5f, 1),
           k.light.Mix(Colour(1, 1, 1), 0.25f).WithAlpha(0.5f));
  } else {
    c.Fill(Canvas::RoundRect(rim, rim, w - rim, rim + 3, 1), Colour(0, 0, 0, 0.35f));
  }
}

// A round button face: the side panel's action buttons are round, so that what lies beside them on the
// panel shows past their corners.
void PaintRoundButtonFace(Canvas& c, const Scheme& s, bool pressed) {
  const float w = float(c.Width()), h = float(c.Height());
  const float r = std::min(w, h) / 2 - 0.5f;
  const Sdf disc = Canvas::Circle(w / 2, h / 2, r);
  c.Fill(disc, [&](float, float y) {
    const float t = y / h;
    return pressed ? s.dark.Mix(s.base, t) : s.light.Mix(s.base, std::min(1.0f, t * 1.4f));
  });
  const float rim = std::max(1.5f, r * 0.12f);
  c.Outline(disc, rim, pressed ? s.accent.Scaled(0.8f) : s.rim);
  c.Outline(Canvas::Circle(w / 2, h / 2, r - rim * 1.2f), 1.5f,
            pressed ? Colour(0, 0, 0, 0.35f) : s.light.Mix(Colour(1, 1, 1), 0.25f).WithAlpha(0.5f));
}

// The weapon-set buttons lie under the round attack button; their face is a tab at the left end of
// the picture, the part that shows past the round button, and the rest is clear.
void PaintWeaponTab(Canvas& c, const Scheme& s, bool pressed, const std::string& glyph, float tabWidth) {
  const float h = float(c.Height());
  const Sdf tab = Canvas::RoundRect(1, 3, tabWidth, h - 3, tabWidth * 0.35f);
  c.Fill(tab, [&](float, float y) {
    const float t = y / h;
    return pressed ? s.dark.Mix(s.base, t) : s.light.Mix(s.base, std::min(1.0f, t * 1.4f));
  });
  c.Outline(tab, 2, pressed ? s.accent.Scaled(0.8f) : s.rim);
  InterfacePainter::DrawGlyph(c, glyph, tabWidth * 0.5f, h / 2, tabWidth * 0.7f,
                              pressed ? s.accent : s.accent.Scaled(0.82f));
}

Colour GlyphColour(const Scheme& s, bool pressed, bool idle) {
  if (idle) return Colour(0.55f, 0.55f, 0.55f);
  return pressed ? s.accent.Scaled(0.82f) : s.accent;
}

void PaintMapIcon(Canvas& c, const std::string& name) {
  float w = float(c.Width());
  float half = w / 2;
  // Orientation from the last letters: n, w, s, e (and ne, se, sw, nw for borders; ns, we for axes).
  auto ends = [&](const std::string& suffix) {
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  std::string base = name;
  float angle = 0;
  bool diagonal = false;
  const char* diag[] = {"ne", "se", "sw", "nw"};
  const float diagAngle[] = {0, -std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>,
                             std::numbers::pi_v<float> / 2};
  bool found = false;
  for (int i = 0; i < 4 && !found; ++i) {
    if (name.rfind("border", 0) == 0 && ends(diag[i])) {
      base = name.substr(0, name.size() - 2);
      angle = diagAngle[i];
      diagonal = true;
      found = true;
    }
  }
  const std::string dirs = "nwse";
  if (!found && name.size() > 1 && dirs.find(name.back()) != std::string::npos) {
    static const std::map<char, float> quarter = {{'n', 0},
                                                  {'w', -std::numbers::pi_v<float> / 2},
                                                  {'s', std::numbers::pi_v<float>},
                                                  {'e', std::numbers::pi_v<float> / 2}};
    std::string stem = name.substr(0, name.size() - 1);
    static const char* oriented[] = {"citydoor", "citywindow", "container",      "lever",  "npc",
                                     "shelf",    "walldecor",  "wallfloordecor", "player", "border"};
    for (const char* o : oriented) {
      if (stem == o) {
        base = stem;
        angle = quarter.at(name.back());
        found = true;
      }
    }
  }
  if (!found && (ends("ns") || ends("we"))) {
    angle = ends("we") ? std::numbers::pi_v<float> / 2 : 0;
    base = name.substr(0, name.size() - 2);
    found = true;
  }
  Frame2 f{half, half, half, angle};
  Colour floor = Colour::Hex(0x5b5f66), wall = Colour::Hex(0x2a2c31), rim = Colour::Hex(0x9fb7d0);
  Colour wood = Colour::Hex(0x8a6236), green = Colour::Hex(0x3f8a4e), water = Colour::Hex(0x2f6fa8);
  Colour gold = Colour::Hex(0xf2d898), red = Colour::Hex(0xd0503c), blue = Colour::Hex(0x6ab8f0);
  auto fillU = [&](std::function<float(float, float)> shape, const Colour& col) {
    c.Fill(Unit(f, shape), col);
  };
  auto tile = [&](const Colour& col) { c.Fill([](float, float) { return -1.0f; }, col); };

  if (base == "unexp") {
    tile(Colour::Hex(0x101318));
    return;
  }
  if (base == "block" || base == "wall") {
    tile(wall);
    fillU([](float x, float y) { return std::fabs(Box(x, y, 0, 0, 0.9f, 0.9f)) - 0.04f; },
          wall.Mix(rim, 0.35f));
    if (base == "block")
      fillU(
          [](float x, float y) {
            return std::min(Segment(x, y, -0.8f, -0.8f, 0.8f, 0.8f, 0.05f),
                            Segment(x, y, -0.8f, 0.8f, 0.8f, -0.8f, 0.05f));
          },
          wall.Mix(rim, 0.3f));
    return;
  }
  if (base == "water") {
    tile(water);
    fillU([](float x, float y) { return std::fabs(y - 0.15f * std::sin(x * 6)) - 0.06f; }, blue);
    return;
  }
  if (base == "road") {
    tile(Colour::Hex(0x7a6446));
    return;
  }
  tile(floor);
  if (base == "floor") {
    fillU([](float x, float y) { return std::fabs(Box(x, y, 0, 0, 0.92f, 0.92f)) - 0.03f; },
          floor.Scaled(1.2f));
  } else if (base == "border") {
    if (diagonal)
      fillU([](float x, float y) { return Box(x, y, 0.7f, -0.7f, 0.3f, 0.3f); }, wall);
    else
      fillU([](float x, float y) { return Box(x, y, 0, -0.8f, 1.0f, 0.2f); }, wall);
  } else if (base == "bush" || base == "tree") {
    if (base == "tree") fillU([](float x, float y) { return Box(x, y, 0, 0.5f, 0.1f, 0.35f); }, wood);
    fillU(
        [](float x, float y) {
          return Min(
              {Circle(x, y, -0.25f, 0, 0.38f), Circle(x, y, 0.25f, 0, 0.38f), Circle(x, y, 0, -0.3f, 0.38f)});
        },
        green);
  } else if (base == "flower") {
    for (int i = 0; i < 5; ++i) {
      float a = float(i) * 2 * std::numbers::pi_v<float> / 5;
      fillU([a](float x, float y) { return Circle(x, y, 0.35f * std::cos(a), 0.35f * std::sin(a), 0.2f); },
            Colour::Hex(0xe07aa0));
    }
    fillU([](float x, float y) { return Circle(x, y, 0, 0, 0.18f); }, gold);
  } else if (base == "citydoor" || base == "citywindow" || base == "walldecor" || base == "wallfloordecor") {
    fillU([](float x, float y) { return Box(x, y, 0, -0.8f, 1.0f, 0.2f); }, wall);
    if (base == "citydoor") fillU([](float x, float y) { return Box(x, y, 0, -0.75f, 0.35f, 0.15f); }, wood);
    if (base == "citywindow") fillU([](float x, float y) { return Box(x, y, 0, -0.8f, 0.35f, 0.08f); }, blue);
    if (base == "walldecor") fillU([](float x, float y) { return Circle(x, y, 0, -0.5f, 0.18f); }, gold);
    if (base == "wallfloordecor")
      fillU([](float x, float y) { return Box(x, y, 0, -0.35f, 0.4f, 0.12f); }, gold);
  } else if (base == "container") {
    fillU([](float x, float y) { return Box(x, y, 0, -0.35f, 0.55f, 0.35f, 0.08f); }, wood);
    fillU([](float x, float y) { return Box(x, y, 0, -0.35f, 0.55f, 0.05f); }, gold);
  } else if (base == "ddoor") {
    fillU([](float x, float y) { return Box(x, y, 0, 0, 1.0f, 0.22f); }, wood);
    fillU([](float x, float y) { return std::fabs(Box(x, y, 0, 0, 1.0f, 0.22f)) - 0.05f; }, wall);
  } else if (base == "floorswitch") {
    fillU([](float x, float y) { return Box(x, y, 0, 0, 0.4f, 0.4f, 0.08f); }, floor.Scaled(0.7f));
    fillU([](float x, float y) { return Circle(x, y, 0, 0, 0.15f); }, gold);
  } else if (base == "hole") {
    fillU([](float x, float y) { return Circle(x, y, 0, 0, 0.6f); }, Colour::Hex(0x050608));
  } else if (base == "lever") {
    fillU([](float x, float y) { return Box(x, y, 0, -0.8f, 1.0f, 0.2f); }, wall);
    fillU([](float x, float y) { return Segment(x, y, 0, -0.6f, 0.3f, -0.05f, 0.09f); }, gold);
  } else if (base == "npc" || base == "player") {
    Colour col = base == "player" ? gold : blue;
    fillU(
        [](float x, float y) {
          return Polygon(x, y, {0, -0.75f, 0.55f, 0.6f, 0, 0.3f, -0.55f, 0.6f});
        },
        col);
  } else if (base == "pillar" || base == "stand") {
    fillU([](float x, float y) { return Circle(x, y, 0, 0, 0.5f); },
          base == "pillar" ? rim.Scaled(0.7f) : wood);
  } else if (base == "shelf") {
    fillU([](float x, float y) { return Box(x, y, 0, -0.65f, 0.75f, 0.25f); }, wood);
  } else if (base == "stairs") {
    for (int i = 0; i < 4; ++i) {
      float y0 = -0.75f + float(i) * 0.5f;
      fillU([y0](float x, float y) { return Box(x, y, 0, y0, 0.8f, 0.12f); },
            floor.Scaled(1.35f - 0.12f * float(i)));
    }
  } else if (base == "table") {
    fillU([](float x, float y) { return Box(x, y, 0, 0, 0.65f, 0.45f, 0.1f); }, wood);
  } else if (base == "teleport") {
    fillU([](float x, float y) { return std::fabs(Circle(x, y, 0, 0, 0.55f)) - 0.1f; }, blue);
    fillU([](float x, float y) { return Circle(x, y, 0, 0, 0.2f); }, blue.Scaled(1.2f));
  } else if (base == "trap") {
    fillU(
        [](float x, float y) {
          return std::min(Segment(x, y, -0.5f, -0.5f, 0.5f, 0.5f, 0.12f),
                          Segment(x, y, -0.5f, 0.5f, 0.5f, -0.5f, 0.12f));
        },
        red);
  } else if (base == "wallofforce") {
    fillU([](float x, float y) { return Box(x, y, 0, 0, 0.16f, 1.0f); }, blue);
  } else if (base == "web") {
    fillU(
        [](float x, float y) {
          return Min({Segment(x, y, 0, -1, 0, 1, 0.04f), Segment(x, y, -0.7f, -0.7f, 0.7f, 0.7f, 0.04f),
                      Segment(x, y, -0.7f, 0.7f, 0.7f, -0.7f, 0.04f),
                      std::fabs(Circle(x, y, 0, 0, 0.45f)) - 0.04f});
        },
        Colour::Hex(0xdadde2));
  } else {
    // Anything else: a plain marker, so that the icon still shows.
    fillU([](float x, float y) { return Circle(x, y, 0, 0, 0.35f); }, rim);
  }
}

void PaintBackdrop(Canvas& c) {
  int w = c.Width(), h = c.Height();
  float fw = float(w), fh = float(h);
  Colour top = Colour::Hex(0x070b16), horizon = Colour::Hex(0x33406a), glow = Colour::Hex(0x6a6f9a);
  // The moon keeps clear of the centred logo and of the menu below it.
  float moonX = fw - fh * 0.3f, moonY = fh * 0.3f, moonR = fh * 0.07f;
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           float t = std::clamp(y / (fh * 0.72f), 0.0f, 1.0f);
           Colour sky = top.Mix(horizon, t * t);
           float d = std::hypot(x - moonX, y - moonY) / (fh * 0.5f);
           return sky.Mix(glow, std::max(0.0f, 0.35f * (1 - d)));
         });
  // Stars: a fixed scatter, fewer towards the horizon.
  for (int i = 0; i < w * h / 5000; ++i) {
    float sx = Hash(i, 1) * fw, sy = Hash(i, 2) * fh * 0.6f;
    float bright = 0.35f + 0.65f * Hash(i, 3);
    if (Hash(i, 4) > 1.0f - sy / (fh * 0.6f)) continue;
    float r = 0.6f + 0.9f * Hash(i, 5);
    for (int y = int(sy - 2); y <= int(sy + 2); ++y)
      for (int x = int(sx - 2); x <= int(sx + 2); ++x)
        c.Blend(x, y, Colour(0.9f, 0.93f, 1.0f, bright),
                std::clamp(r - std::hypot(float(x) + 0.5f - sx, float(y) + 0.5f - sy), 0.0f, 1.0f));
  }
  c.Fill(Canvas::Circle(moonX, moonY, moonR), [&](float x, float y) {
    float shade = 1.0f - 0.15f * ((x - moonX) + (y - moonY)) / moonR;
    return Colour::Hex(0xe9e4d2).Scaled(std::clamp(shade, 0.85f, 1.05f));
  });
  c.Fill(Canvas::Circle(moonX - moonR * 0.3f, moonY + moonR * 0.2f, moonR * 0.18f),
         Colour::Hex(0xcfc9b4, 0.7f));
  c.Fill(Canvas::Circle(moonX + moonR * 0.35f, moonY - moonR * 0.3f, moonR * 0.12f),
         Colour::Hex(0xcfc9b4, 0.6f));
  // Ridges, far to near: each a sum of slow waves, each darker and lower.
  struct Ridge {
    float base, amp, phase;
    Colour col;
  };
  const Ridge ridges[] = {{0.62f, 0.08f, 0.0f, Colour::Hex(0x28304f)},
                          {0.72f, 0.07f, 1.7f, Colour::Hex(0x1b2139)},
                          {0.83f, 0.05f, 3.1f, Colour::Hex(0x10142a)},
                          {0.93f, 0.03f, 4.6f, Colour::Hex(0x080a16)}};
  for (const Ridge& r : ridges) {
    auto height = [&](float x) {
      float u = x / fh;  // the same hills whatever the width
      return fh * (r.base -
                   r.amp * (0.55f * std::sin(u * 2.1f + r.phase) + 0.3f * std::sin(u * 5.3f + r.phase * 2) +
                            0.15f * std::sin(u * 11.0f + r.phase * 3)));
    };
    std::vector<float> crest(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) crest[size_t(x)] = height(float(x) + 0.5f);
    for (int x = 0; x < w; ++x) {
      for (int y = std::max(0, int(crest[size_t(x)]) - 1); y < h; ++y) {
        float coverage = std::clamp(float(y) + 1.0f - crest[size_t(x)], 0.0f, 1.0f);
        float mist = std::clamp((float(y) - crest[size_t(x)]) / (fh * 0.12f), 0.0f, 1.0f);
        c.Blend(x, y, r.col.Mix(r.col.Scaled(0.7f), mist), coverage);
      }
    }
  }
  // A darker band at the bottom for the version line.
  c.Fill([](float, float) { return -1.0f; },
         [&](float, float y) {
           return Colour(0, 0, 0, std::clamp((y - fh * 0.86f) / (fh * 0.14f), 0.0f, 1.0f) * 0.5f);
         });
}

// A sky of the first-person view, from the part of the day and the cloud level in its name
// ("..night50"). The view wraps the picture around the horizon, half of it across the view's width and
// its height over a band a seventh as tall as that: so everything repeats across the width (the two
// edges meet) and the moon or sun is drawn narrower in the picture, to look round once stretched.
void PaintSky(Canvas& c, const std::string& name) {
  const int w = c.Width(), h = c.Height();
  const float fw = float(w), fh = float(h), tau = 2 * std::numbers::pi_v<float>;
  const bool night = name.find("night") != std::string::npos, dawn = name.find("dawn") != std::string::npos;
  size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  const float clouds =
      digits < name.size() ? std::clamp(std::stof(name.substr(digits)) / 100.0f, 0.0f, 1.0f) : 0;
  const Colour top = night ? Colour::Hex(0x070b16) : dawn ? Colour::Hex(0x2a3560) : Colour::Hex(0x3a6ec0);
  const Colour horizon = night ? Colour::Hex(0x2a3558) : dawn ? Colour::Hex(0xe0a070) : Colour::Hex(0xb0d0ee);
  const Colour cloud = night ? Colour::Hex(0x3a4260) : dawn ? Colour::Hex(0xd8a898) : Colour::Hex(0xf4f6fa);
  // Picture texels per view unit across and down: 2 x 380 units across, 110 down.
  const float squash = (fw / 760.0f) / (fh / 110.0f);
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           const float t = std::clamp(y / fh, 0.0f, 1.0f);
           Colour sky = top.Mix(horizon, t * t);
           // Whole periods across the width only, so the edges meet.
           const float u = x / fw;
           const float billow = 0.5f + 0.28f * std::sin(tau * 3 * u + 2.1f * std::sin(y * 0.09f)) +
                                0.16f * std::sin(tau * 7 * u + y * 0.23f) +
                                0.06f * std::sin(tau * 13 * u - y * 0.4f);
           const float cover = std::clamp((billow - (1.0f - clouds * 0.8f)) * 4.0f, 0.0f, 1.0f) *
                               std::clamp((t - 0.12f) * 3.0f, 0.0f, 1.0f);
           return sky.Mix(cloud.Mix(sky, 0.35f * t), cover * (0.35f + 0.5f * clouds));
         });
  if (night) {
    for (int i = 0; i < w * h / 300; ++i) {
      const float sx = Hash(i, 21) * fw, sy = Hash(i, 22) * fh * 0.75f;
      c.Blend(int(sx), int(sy), Colour(0.9f, 0.93f, 1.0f),
              (0.3f + 0.6f * Hash(i, 23)) * (1.0f - clouds * 0.8f));
    }
  }
  if (clouds < 0.9f) {
    // The moon by night, a pale sun by day and at dawn, low over the picture's left quarter.
    const float cx = fw * 0.22f, cy = fh * (night ? 0.42f : 0.5f), ry = fh * 0.09f, rx = ry * squash;
    const Sdf disc = [cx, cy, rx, ry](float x, float y) {
      return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * ry;
    };
    const Colour body = night ? Colour::Hex(0xe9e4d2) : Colour::Hex(0xfff4d0);
    c.Fill(disc, body.WithAlpha(1.0f - clouds * 0.6f));
  }
}

// The world map: a 9 x 9 grid of surface tiles; the vale (the 3 x 3 tiles from the seventh column and
// third row) in meadow green with its woods, the village and the road, the lake to its west; the
// unknown land beyond on a pale, faded ground.
void PaintWorldMap(Canvas& c) {
  const int w = c.Width(), h = c.Height();
  const float tile = float(w) / 9.0f;
  const Colour land = Colour::Hex(0xcfc39c), meadow = Colour::Hex(0x6f9a4c), water = Colour::Hex(0x4a7fa8);
  const Colour road = Colour::Hex(0xc8a86a), wood = Colour::Hex(0x3f6a34), roof = Colour::Hex(0x9c4a32);
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           // Meadow inside the vale, fading to the pale land a tile's width beyond it.
           const float dx = std::max({6 * tile - x, x - 9 * tile, 0.0f});
           const float dy = std::max({2 * tile - y, y - 5 * tile, 0.0f});
           const float t = std::clamp(std::hypot(dx, dy) / (tile * 1.2f), 0.0f, 1.0f);
           const float grain = 0.04f * (Hash(int(x) / 3 + 1000 * (int(y) / 3), 7) - 0.5f);
           return meadow.Mix(land, t).Scaled(1.0f + grain);
         });
  // The lake west of the vale and the sea along the south.
  c.Fill(Canvas::RoundRect(3.6f * tile, 2.4f * tile, 6.1f * tile, 4.3f * tile, tile * 0.8f), water);
  c.Fill(Canvas::RoundRect(-tile, 7.3f * tile, 10 * tile, 10 * tile, tile * 0.6f), water.Scaled(0.9f));
  // Woods: a fixed scatter of crowns on the vale's north and south tiles.
  for (int i = 0; i < 90; ++i) {
    const float tx = 6 * tile + Hash(i, 11) * 3 * tile;
    const float ty = (Hash(i, 12) < 0.5f ? 2 * tile : 4 * tile) + Hash(i, 13) * tile;
    c.Fill(Canvas::Circle(tx, ty, tile * (0.07f + 0.05f * Hash(i, 14))), wood);
  }
  // The road from the north through the village square and east along the fields.
  c.Fill(Canvas::Segment(7.5f * tile, 0.5f * tile, 7.5f * tile, 3.5f * tile, tile * 0.05f), road);
  c.Fill(Canvas::Segment(7.5f * tile, 3.5f * tile, 8.95f * tile, 3.55f * tile, tile * 0.05f), road);
  // The village: a few roofs around the square; the inn and the smithy in the east field.
  const float houses[][2] = {{7.3f, 3.3f},   {7.7f, 3.3f},  {7.3f, 3.7f},
                             {7.72f, 3.72f}, {8.25f, 3.4f}, {8.7f, 3.4f}};
  for (const auto& house : houses)
    c.Fill(Canvas::RoundRect(house[0] * tile - tile * 0.09f, house[1] * tile - tile * 0.07f,
                             house[0] * tile + tile * 0.09f, house[1] * tile + tile * 0.07f, 1.5f),
           roof);
  // Faint tile lines, as the map is read by tiles.
  for (int k = 1; k < 9; ++k) {
    c.Fill(Canvas::Segment(k * tile, 0, k * tile, float(h), 0.5f), Colour(0, 0, 0, 0.12f));
    c.Fill(Canvas::Segment(0, k * tile, float(w), k * tile, 0.5f), Colour(0, 0, 0, 0.12f));
  }
  c.Outline(Canvas::RoundRect(0, 0, float(w), float(h), 2), 2, Colour::Hex(0x5a4a30));
}

// ---- World pictures: textures and sprites of the first-person view, in the interface's palette ----

// Blocks in a running bond; every period divides the size, so the texture repeats seamlessly.
void PaintStoneWall(Canvas& c, const Scheme& s) {
  const int w = c.Width(), h = c.Height();
  const int rows = 4, columns = 2;
  const float rowHeight = float(h) / rows, blockWidth = float(w) / columns,
              mortar = std::max(1.5f, w / 64.0f);
  c.Fill([](float, float) { return -1.0f; }, s.dark.Scaled(0.8f));
  for (int row = 0; row < rows; ++row) {
    const float shift = (row % 2) * blockWidth / 2;
    for (int column = -1; column < columns; ++column) {
      const float x0 = shift + float(column) * blockWidth, y0 = float(row) * rowHeight;
      const float tone = 0.82f + 0.3f * Hash(row, column + 7 * (row % 2));
      Sdf block = Canvas::RoundRect(x0 + mortar, y0 + mortar, x0 + blockWidth - mortar,
                                    y0 + rowHeight - mortar, mortar);
      // Wrapped copies keep the half blocks at the edges whole across the seam.
      for (float dx : {0.0f, float(w)}) {
        Sdf placed = [block, dx](float x, float y) { return block(x + dx, y); };
        c.Fill(placed, [&, x0, y0, dx](float x, float y) {
          // Lit from the top left, with a grain that varies over the face.
          const float u = (x + dx - x0) / blockWidth, v = (y - y0) / rowHeight;
          const float grain = 0.05f * std::sin(x * 0.9f + y * 0.35f) * std::sin(y * 1.3f - x * 0.2f);
          return s.base.Scaled(tone * (1.08f - 0.16f * (u + v) / 2) + grain);
        });
        c.Outline(placed, std::max(1.0f, mortar * 0.6f), s.light.Scaled(tone * 0.9f).WithAlpha(0.35f));
      }
    }
  }
}

// A stone door frame one cell wide: two posts and a lintel of the wall's blocks around an open
// middle, which the door's leaves or the view down the stairs fill.
void PaintArch(RgbaImage& image, Canvas& c, const Scheme& s) {
  PaintStoneWall(c, s);
  const int post = image.width / 8, lintel = image.height / 7;
  for (int y = lintel; y < image.height; ++y)
    for (int x = post; x < image.width - post; ++x) {
      uint8_t* p = image.At(x, y);
      // A dark rim inside the opening, then nothing.
      if (x == post || x == image.width - post - 1 || y == lintel) {
        p[0] = uint8_t(p[0] / 3);
        p[1] = uint8_t(p[1] / 3);
        p[2] = uint8_t(p[2] / 3);
      } else {
        p[0] = p[1] = p[2] = p[3] = 0;
      }
    }
}

// Square flagstones, two by two, each a little different.
void PaintFlagstones(Canvas& c, const Scheme& s) {
  const int w = c.Width(), h = c.Height();
  const float cell = float(w) / 2, cellHeight = float(h) / 2, mortar = std::max(1.5f, w / 48.0f);
  const Colour stone = s.base.Mix(Colour::Hex(0x6e665a), 0.7f);
  c.Fill([](float, float) { return -1.0f; }, s.dark.Mix(Colour::Hex(0x2a241c), 0.5f));
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const float x0 = float(i) * cell, y0 = float(j) * cellHeight;
      const float tone = 0.85f + 0.25f * Hash(i + 3, j + 11);
      Sdf slab = Canvas::RoundRect(x0 + mortar, y0 + mortar, x0 + cell - mortar, y0 + cellHeight - mortar,
                                   mortar * 1.5f);
      c.Fill(slab, [&, x0, y0, tone](float x, float y) {
        const float u = (x - x0) / cell, v = (y - y0) / cellHeight;
        const float speck = 0.06f * (Hash(int(x), int(y)) - 0.5f);
        return stone.Scaled(tone * (1.06f - 0.12f * (u + v) / 2) + speck);
      });
      c.Outline(slab, std::max(1.0f, mortar * 0.5f), s.light.WithAlpha(0.25f));
    }
}

// A wooden board on two posts.
void PaintSign(Canvas& c, const Scheme& s, const std::string& font) {
  const float w = float(c.Width()), h = float(c.Height());
  const Colour wood = Colour::Hex(0x7a5230), post = Colour::Hex(0x4e3420);
  for (float x : {w * 0.25f, w * 0.75f})
    c.Fill(Canvas::RoundRect(x - w * 0.05f, h * 0.3f, x + w * 0.05f, h, 1), post);
  Sdf board = Canvas::RoundRect(1, 1, w - 1, h * 0.72f, h * 0.08f);
  c.Fill(board,
         [&](float, float y) { return wood.Scaled(1.1f - 0.25f * y / h + 0.05f * std::sin(y * 1.7f)); });
  c.Outline(board, std::max(1.5f, h * 0.05f), s.rim);
  c.Text(font, int(h * 0.36f), "INN", w / 2, h * 0.37f, Colour::Hex(0x2a1a0e), 0, Colour());
}

// A barrel standing upright: staves, two iron hoops and its lid.
void PaintBarrel(Canvas& c, const Scheme& s) {
  const float w = float(c.Width()), h = float(c.Height());
  const float cx = w / 2, top = h * 0.12f, bottom = h * 0.97f, half = w * 0.34f;
  Sdf body = [=](float x, float y) {
    // Wider in the middle.
    const float t = (y - top) / (bottom - top);
    const float r = half * (0.86f + 0.14f * std::sin(std::numbers::pi_v<float> * std::clamp(t, 0.0f, 1.0f)));
    return std::max(std::fabs(x - cx) - r, std::max(top - y, y - bottom));
  };
  const Colour wood = Colour::Hex(0x8a5a30);
  c.Fill(body, [&](float x, float) {
    const float across = (x - cx) / half;
    const float stave = 0.06f * std::cos(across * std::numbers::pi_v<float> * 3.5f);
    return wood.Scaled(1.05f - 0.35f * across * across + stave);
  });
  for (float at : {0.3f, 0.75f}) {
    const float y = top + (bottom - top) * at;
    c.Fill([=](float x, float yy) { return std::max(body(x, yy), std::fabs(yy - y) - h * 0.035f); },
           s.dark.Mix(Colour::Hex(0x3a3a40), 0.5f));
  }
  Sdf lid = [=](float x, float y) {
    return std::hypot((x - cx) / (half * 0.86f), (y - top) / (h * 0.06f)) - 1.0f;
  };
  c.Fill(lid, wood.Scaled(0.75f));
  c.Outline(lid, 1.2f, s.dark);
  c.Outline(body, 1.5f, s.dark);
}

// A wooden chest seen from the front: planked box, rounded lid, iron bands and a lock plate; open, the
// lid stands up behind the dark inside.
void PaintChest(Canvas& c, const Scheme& s, bool open) {
  const float w = float(c.Width()), h = float(c.Height());
  const float left = w * 0.08f, right = w * 0.92f, bottom = h * 0.96f, rim = h * (open ? 0.5f : 0.46f);
  const Colour wood = Colour::Hex(0x8a5a30), iron = s.dark.Mix(Colour::Hex(0x3a3a40), 0.5f);
  const Canvas::Sdf box = Canvas::RoundRect(left, rim, right, bottom, w * 0.03f);
  if (open) {
    // The raised lid behind, then the shadowed inside above the box's front.
    const Canvas::Sdf lid =
        Canvas::RoundRect(left + w * 0.03f, h * 0.1f, right - w * 0.03f, rim + h * 0.04f, w * 0.08f);
    c.Fill(lid, [&](float, float y) { return wood.Scaled(0.7f + 0.2f * (y - h * 0.1f) / (rim - h * 0.1f)); });
    c.Outline(lid, 1.2f, s.dark);
    c.Fill(
        Canvas::RoundRect(left + w * 0.05f, rim - h * 0.06f, right - w * 0.05f, rim + h * 0.08f, w * 0.02f),
        Colour::Hex(0x1c120a));
  } else {
    const Canvas::Sdf lid =
        Canvas::Subtract(Canvas::RoundRect(left, h * 0.2f, right, rim + h * 0.02f, w * 0.22f),
                         Canvas::RoundRect(left - w, rim + h * 0.02f, right + w, h * 2, 0));
    c.Fill(lid,
           [&](float, float y) { return wood.Scaled(1.15f - 0.3f * (y - h * 0.2f) / (rim - h * 0.2f)); });
    c.Outline(lid, 1.2f, s.dark);
  }
  c.Fill(box, [&](float, float y) {
    // Three planks, each lit at its top edge.
    const float t = (y - rim) / (bottom - rim) * 3.0f;
    return wood.Scaled(1.05f - 0.18f * (t - std::floor(t)) - 0.1f * t / 3.0f);
  });
  for (float at : {0.2f, 0.8f})
    c.Fill([=](float x, float y) { return std::max(box(x, y), std::fabs(x - w * at) - w * 0.045f); }, iron);
  c.Outline(box, 1.5f, s.dark);
  // The lock plate under the lid's edge, with its keyhole.
  const Canvas::Sdf plate = Canvas::RoundRect(w * 0.43f, rim, w * 0.57f, rim + h * 0.17f, w * 0.02f);
  c.Fill(plate, s.rim);
  c.Outline(plate, 1.0f, s.dark);
  c.Fill(Canvas::Circle(w * 0.5f, rim + h * 0.07f, w * 0.018f), Colour::Hex(0x140e0a));
}

// An hourglass on a stand: two glass bulbs between wooden caps and posts, sand running down.
void PaintHourglass(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  const float cx = w / 2, top = h * 0.14f, bottom = h * 0.94f, mid = (top + bottom) / 2, half = w * 0.3f;
  const Colour wood = Colour::Hex(0x7a4a26), glass = Colour::Hex(0xb8d8e0), sand = Colour::Hex(0xe0b860);
  Sdf bulbs = [=](float x, float y) {
    // Narrow at the waist, round towards the caps.
    const float t = std::fabs(y - mid) / (mid - top);
    const float r = half * (0.12f + 0.88f * std::sqrt(std::clamp(t, 0.0f, 1.0f)));
    return std::max(std::fabs(x - cx) - r, std::max(top - y, y - bottom));
  };
  c.Fill(bulbs, glass);
  // The sand: what is left in the upper bulb, the heap below and the thread between.
  c.Fill([=](float x,
             float y) { return std::max(bulbs(x, y), std::max(top + (mid - top) * 0.55f - y, y - mid)); },
         sand);
  c.Fill([=](float x, float y) { return std::max(bulbs(x, y), bottom - (bottom - mid) * 0.45f - y); }, sand);
  c.Fill(Canvas::Segment(cx, mid, cx, bottom, w * 0.012f), sand);
  c.Outline(bulbs, 1.2f, glass.Scaled(0.6f));
  for (float y : {top, bottom})
    c.Fill(Canvas::Segment(cx - half * 1.2f, y, cx + half * 1.2f, y, h * 0.035f), wood);
  for (float x : {cx - half * 1.1f, cx + half * 1.1f})
    c.Fill(Canvas::Segment(x, top, x, bottom, w * 0.03f), wood.Scaled(0.8f));
}

// A standing stone: a weathered grey monolith with a ring and a line carved in its face.
void PaintStandingStone(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  const float cx = w / 2;
  const Colour stone = Colour::Hex(0x8c9096), carving = Colour::Hex(0x3c4046);
  const Sdf body = Canvas::RoundRect(cx - w * 0.3f, h * 0.08f, cx + w * 0.3f, h * 0.98f, w * 0.26f);
  c.Fill(body, [&](float x, float y) {
    const float across = (x - cx) / (w * 0.3f);
    return stone.Scaled(1.1f - 0.25f * across * across - 0.2f * y / h);
  });
  c.Fill(
      [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - h * 0.36f) - w * 0.12f) - w * 0.022f; },
      carving);
  c.Fill(Canvas::Segment(cx, h * 0.52f, cx, h * 0.8f, w * 0.022f), carving);
  c.Outline(body, 1.5f, stone.Scaled(0.45f));
}

// A flower with violet petals on a green stem; its variants recolour the petals by their hue.
void PaintFlower(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  const Colour stem = Colour::Hex(0x3f7a34), petal = Colour::Hex(0x6a4ad0), heart = Colour::Hex(0xf0c840);
  const float cx = w / 2, cy = h * 0.32f, r = w * 0.13f;
  c.Fill(Canvas::Segment(cx, cy, cx, h - 1, w * 0.035f), stem);
  c.Fill(Canvas::Polygon({cx, h * 0.78f, cx - w * 0.3f, h * 0.6f, cx - w * 0.05f, h * 0.7f}),
         stem.Scaled(1.15f));
  c.Fill(Canvas::Polygon({cx, h * 0.7f, cx + w * 0.28f, h * 0.52f, cx + w * 0.06f, h * 0.62f}),
         stem.Scaled(0.9f));
  for (int i = 0; i < 5; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * float(i) / 5 - std::numbers::pi_v<float> / 2;
    const float px = cx + std::cos(a) * r * 1.25f, py = cy + std::sin(a) * r * 1.25f;
    c.Fill(Canvas::Circle(px, py, r),
           [&](float x, float y) { return petal.Scaled(1.15f - 0.3f * std::hypot(x - px, y - py) / r); });
  }
  c.Fill(Canvas::Circle(cx, cy, r * 0.7f), heart);
}

// The full-screen backdrop of the list screens: a dim wall of staggered stone blocks, darker towards
// the edges, so that framed rows and light text read on it.
void PaintChamber(Canvas& c) {
  const int w = c.Width(), h = c.Height();
  const float fw = float(w), fh = float(h);
  const float blockH = fh / 12.0f, blockW = blockH * 2.4f, mortar = std::max(2.0f, blockH * 0.06f);
  const Colour top = Colour::Hex(0x24272e), bottom = Colour::Hex(0x15171b), joint = Colour::Hex(0x0b0c0e);
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           const int row = int(y / blockH);
           const float shift = (row % 2) * blockW * 0.5f;
           const int column = int(std::floor((x + shift) / blockW));
           const float bx = x + shift - float(column) * blockW, by = y - float(row) * blockH;
           Colour stone = top.Mix(bottom, y / fh).Scaled(0.88f + 0.24f * Hash(row * 131 + column, 7));
           // A faint light from the upper edge of each block.
           stone = stone.Scaled(1.0f + 0.08f * std::clamp(1.0f - by / (blockH * 0.35f), 0.0f, 1.0f));
           const float edge = std::min({bx, by, blockW - bx, blockH - by});
           if (edge < mortar) stone = stone.Mix(joint, std::clamp(1.0f - (edge - mortar * 0.5f), 0.0f, 1.0f));
           // Darker towards the corners.
           const float dx = (x - fw / 2) / (fw / 2), dy = (y - fh / 2) / (fh / 2);
           return stone.Scaled(1.0f - 0.35f * std::clamp((dx * dx + dy * dy) * 0.5f, 0.0f, 1.0f));
         });
}

// The gold coin that amounts of gold end in. The font draws it in its own colours on light notices and
// dark panels alike: a broad dark rim sets it off from a light page, its gold face from a dark one.
void PaintCoinGlyph(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.45f;
  c.Fill(Canvas::Circle(cx, cy, r), Colour::Hex(0x3a2508));
  const float face = r * 0.74f;
  c.Fill(Canvas::Circle(cx, cy, face), [&](float x, float y) {
    const float t = std::clamp(((x - cx) + (y - cy)) / (4 * face) + 0.5f, 0.0f, 1.0f);
    return Colour::Hex(0xfad86c).Mix(Colour::Hex(0xd49a2c), t);
  });
  c.Outline(Canvas::Circle(cx, cy, face * 0.7f), std::max(1.0f, r * 0.08f), Colour::Hex(0xa86e1c));
}

// The backdrop of the screens that draw dark ink straight on their picture (the quest log, the map,
// the cut-scenes, letters, the spell book and books): an aged parchment sheet. Its tone is kept in a
// narrow band: dark ink reads on it at 5:1 or better, and the few light captions that share the page
// with dark ones (the quest filters, a book's title) still stand out from it.
void PaintParchmentPage(Canvas& c) {
  const int w = c.Width(), h = c.Height();
  const float fw = float(w), fh = float(h);
  const Colour sheet = Colour::Hex(0xc0a47a), rim = Colour::Hex(0x6e5430);
  // Large pictures are laid out in screen pixels; the small ones scale.
  const float border = std::max(2.0f, 10 * (fh >= 1000 ? 1.0f : fh / 1080.0f));
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           // Slow clouds and fine fibres, each a few percent at most.
           const float cloud = 0.025f * std::sin(x * 0.006f + 1.3f * std::sin(y * 0.004f)) *
                               std::sin(y * 0.007f + 0.8f * std::sin(x * 0.003f));
           const float fibre = 0.012f * std::sin(x * 0.21f + y * 0.05f + 2 * std::sin(y * 0.03f)) +
                               0.01f * (Hash(int(x) / 2, int(y) / 2) - 0.5f);
           Colour colour = sheet.Scaled(1.0f + cloud + fibre);
           const float edge = std::min({x, y, fw - x, fh - y});
           if (edge < border) colour = colour.Mix(rim, std::clamp(1.0f - edge / border, 0.0f, 1.0f) * 0.8f);
           return colour;
         });
}

// The spell book's wide page: parchment under the headings, and a dark leather inlay under each of
// its two boxes. The boxes' fill lets a quarter of the page through; on the inlay their pale violet
// text reads at 4.5:1. The inlays span the boxes of the 1920 wide screen (the page at x 128, its own
// size) and of the 1728 wide one (the page stretched to 1600), in the page's 1792 x 1080 pixels.
void PaintSpellPage(Canvas& c) {
  PaintParchmentPage(c);
  const float sx = float(c.Width()) / 1792.0f, sy = float(c.Height()) / 1080.0f;
  const Colour leather = Colour::Hex(0x2a1e12);
  for (const float x0 : {63.0f, 947.0f}) {
    const float x1 = x0 == 63.0f ? 847.0f : 1721.0f;
    c.Fill(Canvas::RoundRect(x0 * sx, 193 * sy, x1 * sx, 1000 * sy, 6 * sx), [&](float x, float y) {
      return leather.Scaled(1.0f + 0.06f * (Hash(int(x) / 3, int(y) / 3) - 0.5f));
    });
  }
}

// ---- The card game: faces, card sides, the portrait frame and the marker slots ----

// The colour a symbol takes on a card face, by what it shows.
Colour GlyphTint(const std::string& g) {
  static const std::map<std::string, unsigned> tints = {
      {"sword", 0xdfe6ee},  {"dagger", 0xdfe6ee},      {"axe", 0xd8dee6},    {"armour", 0xc8d0da},
      {"shield", 0xc8d0da}, {"towershield", 0xc0c8d2}, {"hammer", 0xc0c8d0}, {"slash", 0xf0f0f0},
      {"drop", 0xd83a3a},   {"flame", 0xf09a30},       {"fire", 0xf09a30},   {"heart", 0xe0485a},
      {"leaf", 0x6cc05a},   {"skull", 0xe8e2cc},       {"bone", 0xe8e2cc},   {"grave", 0xb8b4a8},
      {"ghost", 0xd0e8f0},  {"moon", 0xe8e4c8},        {"sun", 0xf2d060},    {"star", 0xf2d060},
      {"wind", 0xcfe8f0},   {"swirl", 0xcfe8f0},       {"wave", 0x5aa8ee},   {"rock", 0xb09070},
      {"crack", 0xb09070},  {"snowflake", 0xc8ecff},   {"bolt", 0xf8e860},   {"cloud", 0x9ad870},
      {"fang", 0xf0ece0},   {"bat", 0xb894d8},         {"bug", 0x9ad870},    {"wall", 0xc0b8a0},
      {"pit", 0x140e0a},    {"bow", 0xc89858},         {"arrow", 0xd8b070},  {"eye", 0xe8f0f8},
      {"plus", 0x78e078},   {"flask", 0xe05a6a},       {"scroll", 0xeadcb8}, {"wand", 0xb890f0},
      {"person", 0xc8a888}, {"lock", 0xd8b56a},        {"dots", 0xd8c090},   {"cross", 0xe05050},
      {"up", 0x90e090},     {"down", 0xe07060},        {"left", 0xe07060},   {"lines", 0xe0c8c8},
  };
  auto found = tints.find(g);
  return Colour::Hex(found != tints.end() ? found->second : 0xeadcb8);
}

// A symbol drawn as DrawGlyph draws it, mirrored left to right when asked.
void DrawGlyphMirrored(Canvas& c, const std::string& glyph, float cx, float cy, float size,
                       const Colour& colour, bool mirrored) {
  auto shape = GlyphShape(glyph);
  auto turned = [shape, mirrored](float x, float y) { return shape(mirrored ? -x : x, y); };
  Frame2 f{cx, cy, size / 2, 0};
  c.Fill(Unit(f, [turned](float x, float y) { return turned(x, y) - 0.06f; }), Colour(0, 0, 0, 0.45f));
  c.Fill(Unit(f, turned), colour);
}

// A card's face picture. The symbol token is "[ring:]MAIN[*2|*3][+BADGE]": a halo behind, two crossed
// or three copies in a row, and a small second symbol in the lower right corner.
void PaintCardFace(Canvas& c, const Scheme& s, std::string token) {
  const float w = float(c.Width()), h = float(c.Height());
  bool ring = false;
  if (token.rfind("ring:", 0) == 0) {
    ring = true;
    token = token.substr(5);
  }
  std::string badge;
  if (size_t plus = token.find('+'); plus != std::string::npos) {
    badge = token.substr(plus + 1);
    token = token.substr(0, plus);
  }
  int copies = 1;
  if (size_t star = token.find('*'); star != std::string::npos) {
    copies = std::stoi(token.substr(star + 1));
    token = token.substr(0, star);
    if (copies < 1 || copies > 3) throw std::invalid_argument("a card face shows one to three copies");
  }
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           const float d = std::hypot(x - w / 2, y - h * 0.45f) / (w * 0.7f);
           return s.light.Mix(s.dark, std::clamp(d, 0.0f, 1.0f));
         });
  if (ring) {
    c.Fill(Canvas::Circle(w / 2, h / 2, w * 0.42f), [&](float x, float y) {
      const float d = std::hypot(x - w / 2, y - h / 2) / (w * 0.42f);
      return s.accent.WithAlpha(0.35f * (1 - d));
    });
    c.Fill(Canvas::Ring(Canvas::Circle(w / 2, h / 2, w * 0.4f), w * 0.025f), s.accent.WithAlpha(0.8f));
  }
  const Colour tint = GlyphTint(token);
  const float cx = badge.empty() ? w / 2 : w * 0.45f, cy = badge.empty() ? h / 2 : h * 0.45f;
  const float size = w * (badge.empty() ? 0.8f : 0.7f);
  if (copies == 1) {
    DrawGlyphMirrored(c, token, cx, cy, size, tint, false);
  } else if (copies == 2) {
    DrawGlyphMirrored(c, token, cx, cy, size, tint, false);
    DrawGlyphMirrored(c, token, cx, cy, size, tint.Scaled(0.85f), true);
  } else {
    for (int i = 0; i < 3; ++i)
      DrawGlyphMirrored(c, token, w * (0.24f + 0.26f * float(i)), h * (i == 1 ? 0.42f : 0.52f), w * 0.5f,
                        tint, false);
  }
  if (!badge.empty()) {
    const float bx = w * 0.75f, by = h * 0.75f, br = w * 0.2f;
    c.Fill(Canvas::Circle(bx, by, br), s.dark.Scaled(0.7f));
    c.Outline(Canvas::Circle(bx, by, br), std::max(1.0f, w * 0.025f), s.rim);
    DrawGlyphMirrored(c, badge, bx, by, br * 1.5f, GlyphTint(badge), false);
  }
  c.Outline(Canvas::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, w * 0.05f), std::max(1.0f, w * 0.02f),
            s.rim.WithAlpha(0.8f));
}

// A card: the empty slot, the two face sides with a window for the face picture, or a deck's back.
void PaintCard(Canvas& c, const Scheme& s, const std::string& glyph) {
  const float w = float(c.Width()), h = float(c.Height());
  const Sdf card = Canvas::RoundRect(1, 1, w - 1, h - 1, w * 0.08f);
  if (glyph == "empty") {
    c.Fill(Canvas::Ring(Canvas::RoundRect(3, 3, w - 3, h - 3, w * 0.07f), 1.2f), s.rim.WithAlpha(0.7f));
    return;
  }
  const bool face = glyph == "none" || glyph == "dot";
  const Scheme& k = face ? SchemeByName("parchment") : s;
  c.Fill(card, [&](float x, float y) {
    if (face) return k.light.Mix(k.base, y / h);
    // A lattice of diamonds on the back.
    const int cell = int(std::floor((x + y) / 14)) + int(std::floor((x - y + 400) / 14));
    return k.light.Mix(k.base, y / h).Scaled(cell % 2 ? 1.0f : 0.86f);
  });
  c.Outline(card, std::max(2.0f, w * 0.03f), k.rim);
  c.Outline(Canvas::RoundRect(w * 0.07f, w * 0.07f, w - w * 0.07f, h - w * 0.07f, w * 0.05f), 1.2f,
            k.rim.WithAlpha(0.7f));
  if (face) {
    // The face picture lies over 72 x 72 pixels at (22, 12): a dark bevel around it.
    c.Fill(Canvas::RoundRect(19, 9, 97, 87, 3), k.dark);
    c.Outline(Canvas::RoundRect(19, 9, 97, 87, 3), 1.2f, k.rim);
    const float mid = w / 2, y = 116;
    c.Fill(Canvas::Segment(20, y, mid - 14, y, 0.9f), k.rim);
    c.Fill(Canvas::Segment(mid + 14, y, w - 20, y, 0.9f), k.rim);
    if (glyph == "dot") {
      // The marked side: a card that stays on the table.
      c.Fill(Canvas::Ring(Canvas::Circle(mid, y, 9), 1.6f), k.rim);
      c.Fill(Canvas::Circle(mid, y, 4), k.rim);
    } else {
      c.Fill(Canvas::Polygon({mid, y - 8, mid + 8, y, mid, y + 8, mid - 8, y}), k.rim);
    }
    return;
  }
  c.Fill(Canvas::Circle(w / 2, h / 2, w * 0.32f), k.dark);
  c.Outline(Canvas::Circle(w / 2, h / 2, w * 0.32f), 2.0f, k.rim);
  InterfacePainter::DrawGlyph(c, glyph, w / 2, h / 2, w * 0.42f, k.accent);
}

// The portrait frame: a bevelled square whose opening fits a 128-pixel portrait 9 pixels in, with a
// shadow to the lower right.
void PaintPortraitFrame(Canvas& c, const Scheme& s) {
  const float w = float(c.Width()), h = float(c.Height());
  const float shadow = 6;
  c.Fill(Canvas::Subtract(Canvas::RoundRect(shadow, shadow, w, h, 8),
                          Canvas::RoundRect(9 + shadow, 9 + shadow, w - 9, h - 9, 2)),
         Colour(0, 0, 0, 0.45f));
  RgbaImage body(int(w - shadow), int(h - shadow));
  Canvas b(body);
  PaintFrame(b, s, 9, false);
  for (int y = 0; y < body.height; ++y)
    for (int x = 0; x < body.width; ++x) {
      const uint8_t* p = body.At(x, y);
      if (p[3] != 0)
        c.Blend(x, y, Colour(float(p[0]) / 255, float(p[1]) / 255, float(p[2]) / 255), float(p[3]) / 255);
    }
}

// The pictures of a marker slot: the slot itself, the empty marker, and the two feedback overlays,
// which leave the card's face visible inside a coloured border.
void PaintMarker(Canvas& c, const Scheme& s, const std::string& glyph) {
  const float w = float(c.Width()), h = float(c.Height());
  if (glyph == "slot" || glyph == "empty") {
    const Sdf box = Canvas::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, w * 0.08f);
    c.Fill(box, [&](float, float y) { return s.dark.Mix(s.base, y / h); });
    c.Outline(box, std::max(1.5f, w * 0.03f), glyph == "slot" ? s.rim : s.rim.WithAlpha(0.6f));
    if (glyph == "empty")
      c.Fill(Canvas::Ring(Canvas::Circle(w / 2, h / 2, w * 0.22f), 1.5f), s.rim.Scaled(0.7f));
    return;
  }
  // Red for a blow taken, gold for a marker at work.
  const Colour colour = glyph == "drop" ? GlyphTint(glyph) : Colour::Hex(0xe8b830);
  c.Fill(Canvas::Subtract(Canvas::RoundRect(0, 0, w, h, w * 0.08f), Canvas::RoundRect(5, 5, w - 5, h - 5, 3)),
         colour);
  const float bx = w - 16, by = 16;
  c.Fill(Canvas::Circle(bx, by, 14), colour.Scaled(0.45f));
  c.Outline(Canvas::Circle(bx, by, 14), 1.5f, colour);
  InterfacePainter::DrawGlyph(c, glyph, bx, by, 20, colour.Mix(Colour(1, 1, 1), 0.4f));
}

// The backdrop of the rooms of houses and inns: a wall of upright planks in warm lamplight.
void PaintPlankWall(Canvas& c) {
  const int w = c.Width(), h = c.Height();
  const float fw = float(w), fh = float(h), plank = fh / 9;
  const Colour wood = Colour::Hex(0x5a3e26), gap = Colour::Hex(0x1c120a);
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           const int column = int(x / plank);
           const float px = x - float(column) * plank;
           const float grain =
               0.035f * std::sin(y * 0.045f + float(column) * 1.7f + 3 * std::sin(y * 0.011f + px * 0.05f)) +
               0.04f * std::sin(px * 0.9f + y * 0.004f);
           Colour colour = wood.Scaled(0.85f + 0.25f * Hash(column, 11) + grain);
           const float edge = std::min(px, plank - px);
           if (edge < 3) colour = colour.Mix(gap, std::clamp(1.0f - (edge - 1.5f) / 1.5f, 0.0f, 1.0f));
           // A lamp above the middle, darker towards the corners.
           const float dx = (x - fw / 2) / fw, dy = (y - fh * 0.3f) / fh;
           return colour.Scaled(std::clamp(1.05f - 1.6f * (dx * dx + dy * dy), 0.3f, 1.0f));
         });
}

}  // namespace

void InterfacePainter::DrawGlyph(Canvas& canvas, const std::string& glyph, float cx, float cy, float size,
                                 const Colour& colour) {
  if (glyph.empty()) return;
  Frame2 f{cx, cy, size / 2, 0};
  auto shape = GlyphShape(glyph);
  // A soft dark edge first, so that light symbols read on light faces too.
  canvas.Fill(Unit(f, [shape](float x, float y) { return shape(x, y) - 0.06f; }), Colour(0, 0, 0, 0.35f));
  canvas.Fill(Unit(f, shape), colour);
}

RgbaImage InterfacePainter::Paint(const Request& q) const {
  if (q.width < 1 || q.height < 1) throw std::invalid_argument("picture size must be positive");
  if (q.look == "item" || q.look == "hand") return PaintItemLook(q);
  const Scheme& s = SchemeByName(q.scheme);
  const float w = float(q.width), h = float(q.height);

  // Piece sets are drawn whole and cut, so that the pieces meet without seams.
  if (q.look == "frame" || q.look == "bar") {
    int cols = 3, rows = q.look == "frame" ? 3 : 1;
    RgbaImage whole(q.width * cols, q.height * rows);
    Canvas c(whole);
    if (q.look == "frame") {
      PaintFrame(c, s, std::min(w, h) * 0.8f, q.pieceCount == 9);
    } else {
      PaintButtonFace(c, s, q.pressed, false, h * 0.3f);
    }
    // Nine-patch order runs down the columns: tl, l, bl, t, c, b, tr, r, br.
    int col = rows == 3 ? q.piece / 3 : q.piece;
    int row = rows == 3 ? q.piece % 3 : 0;
    RgbaImage out(q.width, q.height);
    for (int y = 0; y < q.height; ++y)
      for (int x = 0; x < q.width; ++x) {
        const uint8_t* src = whole.At(col * q.width + x, row * q.height + y);
        std::copy(src, src + 4, out.At(x, y));
      }
    return out;
  }

  RgbaImage image(q.width, q.height);
  Canvas c(image);
  const float glyphBox = std::min(w, h) * 0.62f;

  if (q.look == "tile") {
    PaintTile(c, s);
  } else if (q.look == "ground") {
    // Ivory as light as a raw bitmap holds it (its white is the transparent key), so that a name in dark
    // green reads on it and one in pure red as well as on any ground; faint warm hatching repeats with
    // the tile and leaves most of it bare.
    const float period = std::max(w, h) / 8;
    c.Fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
             const float along = std::fmod(x + y, period) / period;
             return along < 0.15f ? Colour::Hex(0xf3efe6) : Colour::Hex(0xfffff0);
           });
  } else if (q.look == "button") {
    PaintButtonFace(c, s, q.pressed, q.idle, std::min(w, h) * 0.2f);
    float shift = q.pressed ? 1.0f : 0.0f;
    Colour ink = GlyphColour(s, q.pressed, q.idle);
    if (!q.label.empty()) {
      int size = int(h * 0.42f);
      c.Text(font_, size, q.label, w / 2 + shift, h / 2 + shift, ink, 1.5f, Colour(0, 0, 0, 0.55f));
    } else {
      DrawGlyph(c, q.glyph, w / 2 + shift, h / 2 + shift, glyphBox, ink);
    }
  } else if (q.look == "roundbutton") {
    PaintRoundButtonFace(c, s, q.pressed);
    const float shift = q.pressed ? 1.0f : 0.0f;
    DrawGlyph(c, q.glyph, w / 2 + shift, h / 2 + shift, glyphBox * 0.9f, GlyphColour(s, q.pressed, false));
  } else if (q.look == "weapontab") {
    PaintWeaponTab(c, s, q.pressed, q.glyph, 30);
  } else if (q.look == "icon") {
    c.Fill(Canvas::RoundRect(1, 1, w - 1, h - 1, w * 0.16f),
           [&](float, float y) { return s.light.Mix(s.dark, y / h); });
    c.Outline(Canvas::RoundRect(1, 1, w - 1, h - 1, w * 0.16f), std::max(1.5f, w * 0.04f), s.rim);
    DrawGlyph(c, q.glyph, w / 2, h / 2, glyphBox, s.accent);
  } else if (q.look == "mark") {
    c.Fill(Canvas::Circle(w / 2, h / 2, w / 2 - 1),
           [&](float, float y) { return s.light.Mix(s.dark, y / h); });
    c.Outline(Canvas::Circle(w / 2, h / 2, w / 2 - 1), std::max(1.2f, w * 0.07f), s.rim);
    DrawGlyph(c, q.glyph, w / 2, h / 2, w * 0.58f, s.accent);
  } else if (q.look == "glyph" && q.glyph == "coin") {
    PaintCoinGlyph(c);
  } else if (q.look == "glyph") {
    Colour col = q.glyph == "cube"   ? Colour::Hex(0xffffff)
                 : q.glyph == "wand" ? Colour::Hex(0xb890f0)
                                     : Colour::Hex(0xeadcb8);
    DrawGlyph(c, q.glyph, w / 2, h / 2, w * 0.98f, col);
    if (q.glyph == "cube") {
      // Two shaded faces make it read as a solid.
      Frame2 f{w / 2, h / 2, w * 0.49f, 0};
      c.Fill(Unit(f,
                  [](float x, float y) {
                    return Polygon(x, y, {0, 0, 0.52f, -0.3f, 0.52f, 0.3f, 0, 0.6f});
                  }),
             Colour(0, 0, 0, 0.25f));
      c.Fill(Unit(f,
                  [](float x, float y) {
                    return Polygon(x, y, {0, 0, -0.52f, -0.3f, 0, -0.6f, 0.52f, -0.3f});
                  }),
             Colour(1, 1, 1, 0.25f));
    }
  } else if (q.look == "mapicon") {
    PaintMapIcon(c, q.name);
  } else if (q.look == "border") {
    float t = std::max(2.0f, w * 0.3f);
    float m = w / 2;
    // Which arms each piece has: up, left, down, right.
    static const int arms[13][4] = {{0, 0, 1, 1}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1},
                                    {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 1, 1, 1}, {1, 0, 1, 1},
                                    {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}};
    const int piece = std::clamp(q.piece, 0, 12);
    const int* a = arms[piece];
    // The line runs along the middle of the pieces, or near the frame's outer edge when set in, so
    // that what the frame holds comes closer to it.
    float mx = m, my = m;
    if (q.inset >= 0 && piece < 8) {
      const float in = std::min(float(q.inset) + t / 2, m);
      mx = piece <= 2 ? in : piece >= 5 ? w - in : m;
      my = piece == 0 || piece == 3 || piece == 5 ? in : piece == 2 || piece == 4 || piece == 7 ? h - in : m;
    }
    Sdf shape = Canvas::Circle(mx, my, t / 2);
    const float ends[4][2] = {{mx, -1}, {-1, my}, {mx, h + 1}, {w + 1, my}};
    for (int i = 0; i < 4; ++i)
      if (a[i]) shape = Canvas::Union(shape, Canvas::Segment(mx, my, ends[i][0], ends[i][1], t / 2));
    c.Fill(shape, [&](float x, float y) {
      float across = (a[0] || a[2]) && !(a[1] || a[3]) ? std::fabs(x - mx) : std::fabs(y - my);
      return s.rim.Mix(s.base, std::clamp(across / (t / 2), 0.0f, 1.0f) * 0.7f);
    });
  } else if (q.look == "checkbox") {
    bool on = q.name.find("-on") != std::string::npos;
    bool round = q.name.back() == '2';
    Sdf box =
        round ? Canvas::Circle(w / 2, h / 2, w / 2 - 2) : Canvas::RoundRect(2, 2, w - 2, h - 2, w * 0.15f);
    c.Fill(box, [&](float, float y) { return s.dark.Mix(s.base, y / h); });
    c.Outline(box, std::max(1.5f, w * 0.08f), s.rim);
    if (on) DrawGlyph(c, round ? "dot" : "check", w / 2, h / 2, w * 0.7f, s.accent);
  } else if (q.look == "overlay") {
    c.Fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
             float d = std::hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2));
             return s.light.Mix(s.rim, 0.3f).WithAlpha(std::clamp((d - 0.55f) * 1.2f, 0.0f, 0.65f));
           });
  } else if (q.look == "target") {
    // Dark, for the white ground of the target panel that it marks.
    Colour col = Colour::Hex(0x4a3820);
    c.Fill(Canvas::Ring(Canvas::Circle(w / 2, h / 2, w * 0.3f), w * 0.025f), col);
    for (int i = 0; i < 4; ++i) {
      float a = float(i) * std::numbers::pi_v<float> / 2;
      c.Fill(Canvas::Segment(w / 2 + std::cos(a) * w * 0.18f, h / 2 + std::sin(a) * h * 0.18f,
                             w / 2 + std::cos(a) * w * 0.46f, h / 2 + std::sin(a) * h * 0.46f, w * 0.025f),
             col);
    }
  } else if (q.look == "beast") {
    // A four-legged creature in profile, its paws on the bottom edge (where it stands in the view);
    // the number at the end of the name moves the legs, so that the walk frames differ.
    size_t digits = q.name.find_last_not_of("0123456789") + 1;
    const int frame = digits < q.name.size() ? std::stoi(q.name.substr(digits)) : 0;
    const float swing = 0.14f * std::sin(float(frame) * std::numbers::pi_v<float> / 4);
    const Colour fur = Colour::Hex(0x8a8478), belly = Colour::Hex(0x3c3a36);
    Frame2 f{w / 2, h / 2, h / 2, 0};
    c.Fill(
        Unit(f,
             [swing](float x, float y) {
               return Min(
                   {Box(x, y, -0.05f, -0.08f, 0.72f, 0.27f, 0.25f), Circle(x, y, 0.52f, -0.12f, 0.33f),
                    Circle(x, y, -0.55f, -0.02f, 0.29f), Segment(x, y, 0.62f, -0.22f, 0.92f, -0.52f, 0.2f),
                    Circle(x, y, 0.98f, -0.52f, 0.23f),
                    Polygon(x, y, {0.98f, -0.64f, 1.31f, -0.42f, 1.3f, -0.33f, 0.98f, -0.34f}),
                    Polygon(x, y, {0.8f, -0.64f, 0.86f, -0.98f, 1.02f, -0.68f}),
                    Polygon(x, y, {-0.68f, -0.3f, -1.1f, -0.02f, -1.3f, 0.42f, -1.12f, 0.3f, -0.7f, -0.04f}),
                    Segment(x, y, 0.58f, 0.08f, 0.62f + swing, 0.93f, 0.075f),
                    Segment(x, y, 0.4f, 0.08f, 0.36f - swing, 0.93f, 0.075f),
                    Segment(x, y, -0.52f, 0.05f, -0.6f - swing, 0.93f, 0.085f),
                    Segment(x, y, -0.36f, 0.08f, -0.4f + swing, 0.93f, 0.08f)});
             }),
        [&](float, float y) { return fur.Mix(belly, std::clamp(y / h, 0.0f, 1.0f)); });
    c.Fill(Unit(f, [](float x, float y) { return Circle(x, y, 1.06f, -0.55f, 0.045f); }),
           Colour::Hex(0xf0d060));
  } else if (q.look == "head" || q.look == "headunknown") {
    // A head and shoulders in a round frame; nobody in particular is a shadow with a question mark.
    const bool unknown = q.look == "headunknown";
    static const std::map<std::string, unsigned> skins = {{"head00_raceundead", 0x9aa88e},
                                                          {"head00_raceetherim", 0xb8cce8},
                                                          {"head00_raceseiry", 0xd8a878},
                                                          {"head00_racederth", 0x8a6448},
                                                          {"head00_racenogur", 0x7f9a6a}};
    auto found = skins.find(q.name);
    Colour skin = Colour::Hex(found != skins.end() ? found->second : 0xc0a080);
    Colour shadow = s.dark.Scaled(0.8f);
    c.Fill(Canvas::Circle(w / 2, h / 2, w / 2 - 1),
           [&](float, float y) { return s.light.Mix(s.dark, y / h); });
    Frame2 f{w / 2, h / 2, w / 2, 0};
    c.Fill(
        Unit(f, [](float x,
                   float y) { return std::max(Circle(x, y, 0, 1.15f, 0.72f), Circle(x, y, 0, 0, 0.97f)); }),
        unknown ? shadow : skin.Scaled(0.55f));
    if (!unknown)
      c.Fill(Unit(f, [](float x, float y) { return Box(x, y, 0, 0.32f, 0.14f, 0.2f); }), skin.Scaled(0.85f));
    c.Fill(Unit(f, [](float x, float y) { return Circle(x, y, 0, -0.1f, 0.36f); }), unknown ? shadow : skin);
    if (unknown) {
      c.Text(font_, int(h * 0.36f), "?", w / 2, h * 0.42f, s.accent, 2, Colour(0, 0, 0, 0.5f));
    } else {
      c.Fill(Unit(f,
                  [](float x, float y) {
                    return std::min(Circle(x, y, -0.13f, -0.12f, 0.05f), Circle(x, y, 0.13f, -0.12f, 0.05f));
                  }),
             Colour::Hex(0x1a1a1a));
    }
    c.Outline(Canvas::Circle(w / 2, h / 2, w / 2 - 1), std::max(2.0f, w * 0.04f), s.rim);
  } else if (q.look == "wallstone") {
    PaintStoneWall(c, SchemeByName(q.scheme.empty() ? "stone" : q.scheme));
    DitherFor565(image);
  } else if (q.look == "arch") {
    PaintArch(image, c, SchemeByName(q.scheme.empty() ? "stone" : q.scheme));
    DitherFor565(image);
  } else if (q.look == "floorstone") {
    PaintFlagstones(c, SchemeByName(q.scheme.empty() ? "stone" : q.scheme));
    DitherFor565(image);
  } else if (q.look == "sign") {
    PaintSign(c, SchemeByName(q.scheme.empty() ? "bronze" : q.scheme), font_);
  } else if (q.look == "barrel") {
    PaintBarrel(c, s);
  } else if (q.look == "chest" || q.look == "chestopen") {
    PaintChest(c, s, q.look == "chestopen");
  } else if (q.look == "hourglass") {
    PaintHourglass(c);
  } else if (q.look == "standingstone") {
    PaintStandingStone(c);
  } else if (q.look == "flower") {
    PaintFlower(c);
  } else if (q.look == "campfire") {
    float phase = 2 * std::numbers::pi_v<float> * float(q.frame) / float(std::max(1, q.frameCount));
    Frame2 f{w / 2, h / 2, w / 2, 0};
    Colour wood = Colour::Hex(0x6a4426);
    c.Fill(Unit(f,
                [](float x, float y) {
                  return std::min(Segment(x, y, -0.6f, 0.75f, 0.5f, 0.5f, 0.09f),
                                  Segment(x, y, 0.6f, 0.75f, -0.5f, 0.5f, 0.09f));
                }),
           wood);
    const Colour flames[3] = {Colour::Hex(0xd8502a), Colour::Hex(0xf0a030), Colour::Hex(0xfff0b0)};
    for (int i = 0; i < 3; ++i) {
      float scale = 1.0f - 0.28f * float(i);
      float sway = 0.12f * std::sin(phase + float(i)) * scale;
      float tip = -0.75f * scale + 0.06f * std::sin(phase * 2 + float(i));
      c.Fill(Unit(f,
                  [=](float x, float y) {
                    return std::min(Circle(x, y, 0, 0.3f, 0.32f * scale),
                                    Polygon(x, y, {-0.3f * scale, 0.22f, sway, tip, 0.3f * scale, 0.22f}));
                  }),
             flames[i]);
    }
  } else if (q.look == "card") {
    PaintCard(c, s, q.glyph);
  } else if (q.look == "cardface") {
    PaintCardFace(c, s, q.glyph);
  } else if (q.look == "portraitframe") {
    PaintPortraitFrame(c, s);
  } else if (q.look == "marker") {
    PaintMarker(c, s, q.glyph);
  } else if (q.look == "planks") {
    PaintPlankWall(c);
    DitherFor565(image);
  } else if (q.look == "worldmap") {
    PaintWorldMap(c);
    DitherFor565(image);
  } else if (q.look == "backdrop") {
    PaintBackdrop(c);
    DitherFor565(image);
  } else if (q.look == "parchment") {
    PaintParchmentPage(c);
    DitherFor565(image);
  } else if (q.look == "spellpage") {
    PaintSpellPage(c);
    DitherFor565(image);
  } else if (q.look == "sky") {
    PaintSky(c, q.name);
    DitherFor565(image);
  } else if (q.look == "chamber") {
    PaintChamber(c);
    DitherFor565(image);
  } else if (q.look == "logo") {
    // The name in a gold gradient with a dark edge, over a thin rule with a diamond.
    RgbaImage mask(q.width, q.height);
    Canvas m(mask);
    int size = int(h * 0.58f);
    m.Text(font_, size, "ORVANE", w / 2, h * 0.42f, Colour(1, 1, 1), 0, Colour());
    c.Text(font_, size, "ORVANE", w / 2 + 3, h * 0.42f + 4, Colour(0, 0, 0, 0.6f), 5, Colour(0, 0, 0, 0.45f));
    Colour top = Colour::Hex(0xfff0c0), bottom = Colour::Hex(0xb07a2c);
    for (int y = 0; y < q.height; ++y)
      for (int x = 0; x < q.width; ++x) {
        float a = float(mask.At(x, y)[3]) / 255.0f;
        if (a > 0)
          c.Blend(x, y, top.Mix(bottom, std::clamp((float(y) - h * 0.15f) / (h * 0.55f), 0.0f, 1.0f)), a);
      }
    Colour rule = Colour::Hex(0xd8b56a);
    c.Fill(Canvas::Segment(w * 0.12f, h * 0.86f, w * 0.44f, h * 0.86f, 1.5f), rule);
    c.Fill(Canvas::Segment(w * 0.56f, h * 0.86f, w * 0.88f, h * 0.86f, 1.5f), rule);
    c.Fill(Canvas::Polygon(
               {w / 2, h * 0.86f - 12, w / 2 + 16, h * 0.86f, w / 2, h * 0.86f + 12, w / 2 - 16, h * 0.86f}),
           rule);
  } else if (q.look == "playerframe") {
    // A rim around a clear opening that a 128-pixel portrait fills, 9 pixels in from each edge.
    c.Outline(Canvas::RoundRect(4.5f, 4.5f, w - 4.5f, h - 4.5f, 5), 7, s.base);
    c.Outline(Canvas::RoundRect(2, 2, w - 2, h - 2, 6), 2, s.rim);
    c.Outline(Canvas::RoundRect(8, 8, w - 8, h - 8, 2), 1.5f, s.dark);
  } else if (q.look == "page") {
    // A light sheet with a rim and an inner rule: dark ink stays readable on it.
    const Sdf sheet = Canvas::RoundRect(2, 2, w - 2, h - 2, 8);
    c.Fill(sheet, [&](float, float y) { return s.light.Mix(s.base, y / h); });
    c.Outline(sheet, 4, s.rim);
    c.Outline(Canvas::RoundRect(12, 12, w - 12, h - 12, 4), 1.5f, s.rim.WithAlpha(0.6f));
  } else if (q.look == "clear") {
    // Nothing: a picture that only takes clicks.
  } else if (!PaintPlaceLook(image, q, s) && !PaintCreatureLook(image, q, s)) {
    throw std::invalid_argument("unknown look \"" + q.look + "\"");
  }
  return image;
}

}  // namespace OrvaneData
