/*
 * Paints item icons and first-person hand frames out of signed-distance shapes, negative inside
 * and positive outside. PaintItemLook is the way in: it sends hand looks to PaintHand and the rest
 * to PaintItem, which picks a drawing by its kind. Both draw through Painter, which maps a unit
 * box onto the picture and lays shaded parts and flat details straight into the image it was
 * given. Each call covers what is already there, so the order of calls is the stacking order, back
 * to front. Several Painters may share one image, which is how a hand, a blade and an arrow are
 * combined at different scales and angles.
 */
#include "ItemPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Canvas.h"
#include "common/ShapeDistance.h"

namespace OrvaneData {

using OrvaneTools::Canvas;
using OrvaneTools::RgbaImage;
using Colour = Canvas::Colour;

namespace {

// A material: the light and dark ends of its shading and the rim drawn round it.
struct Material {
  // Part blends light into dark down the picture and uses rim for the outline.
  Colour light, dark, rim;
};

const Material kSteel{Colour::Hex(0xe4e9f0), Colour::Hex(0x7d8796), Colour::Hex(0x2b303a)};
const Material kWood{Colour::Hex(0xb27a48), Colour::Hex(0x6b4424), Colour::Hex(0x2e1c0e)};
const Material kLeather{Colour::Hex(0x9a6238), Colour::Hex(0x5a3217), Colour::Hex(0x24140a)};
const Material kGold{Colour::Hex(0xffe08a), Colour::Hex(0xc08a22), Colour::Hex(0x4a3208)};
const Material kParchment{Colour::Hex(0xf2e6c6), Colour::Hex(0xc8b27e), Colour::Hex(0x5a4624)};
const Material kRed{Colour::Hex(0xe0584a), Colour::Hex(0x86201a), Colour::Hex(0x3a0c08)};
const Material kBlue{Colour::Hex(0x6aa8ec), Colour::Hex(0x23508e), Colour::Hex(0x0c1e3a)};
const Material kGreen{Colour::Hex(0x8ed86a), Colour::Hex(0x3a7a28), Colour::Hex(0x14300c)};
// The light and dark ends carry an alpha below one, so whatever lies behind the glass, its own
// shadow included, shows through; the rim is given none.
const Material kGlass{Colour::Hex(0xdff4ff, 0.7f), Colour::Hex(0x9cc4dc, 0.6f), Colour::Hex(0x2a4050)};
const Material kGem{Colour::Hex(0x9ef0e0), Colour::Hex(0x1a8a78), Colour::Hex(0x0a3a32)};
const Material kSkin{Colour::Hex(0xf0c8a0), Colour::Hex(0xb07a52), Colour::Hex(0x4a2c18)};
const Material kBread{Colour::Hex(0xf0c070), Colour::Hex(0xa8682a), Colour::Hex(0x4a2a0c)};

using Shape = std::function<float(float, float)>;

using OrvaneTools::ShapeDistance::Box;
using OrvaneTools::ShapeDistance::Circle;
using OrvaneTools::ShapeDistance::Polygon;
using OrvaneTools::ShapeDistance::Segment;

// Shapes are drawn in a unit box ([-1, 1] both ways, y down), turned and placed on the picture.
class Painter {
 public:
  // scale is the half size of the unit box as a share of the picture's shorter half side, so
  // shapes keep their proportions in an oblong picture. dx and dy move the centre in half widths
  // and half heights and are not affected by scale: in a picture 200 wide, dx 0.2 moves it 20
  // pixels. angle is in radians and, as y points down, a positive one turns clockwise. The image
  // must outlive the painter, and neither side may be zero, since Pixels divides by half_.
  Painter(RgbaImage& image, float scale = 0.92f, float angle = 0, float dx = 0, float dy = 0)
      : canvas_(image),
        cx_(image.width / 2.0f + dx * image.width / 2.0f),
        cy_(image.height / 2.0f + dy * image.height / 2.0f),
        half_(std::min(image.width, image.height) / 2.0f * scale),
        angle_(angle) {}

  // Turns a unit-box shape into one measured in pixels. The sample point is moved and turned back
  // into the box rather than the shape being turned forward, hence the negated angle. The result
  // is multiplied by half_ because the distance comes out in box units while Canvas is given pixel
  // widths. The returned function holds a copy of the shape but a pointer to this painter, so it
  // must not be kept longer than the painter.
  Canvas::Sdf Pixels(const Shape& shape) const {
    return [=, this](float x, float y) {
      float ux = (x - cx_) / half_, uy = (y - cy_) / half_;
      float c = std::cos(-angle_), s = std::sin(-angle_);
      return shape(ux * c - uy * s, ux * s + uy * c) * half_;
    };
  }

  // A shaded part with its rim and, under everything drawn before, a soft shadow.
  void Part(const Shape& shape, const Material& material) {
    // Shadow, body and rim share this one distance function, so the three cannot drift apart.
    const Canvas::Sdf sdf = Pixels(shape);
    // The shadow offset grows with the picture but never drops below one pixel: with half_ at 25.6
    // it is 1.28, and below 20 the floor takes over.
    const float offset = std::max(1.0f, half_ * 0.05f);
    // Sampling up and to the left moves the shadow down and to the right, and subtracting from the
    // distance swells it a little. It is filled before the body, so it darkens the parts painted
    // earlier but stays beneath this one.
    canvas_.Fill([&](float x, float y) { return sdf(x - offset, y - offset) - offset * 0.3f; },
                 Colour(0, 0, 0, 0.22f));
    // The shading runs over the height of the whole unit box, not of the single part, and stays
    // vertical when the painter is turned. Parts of one item are therefore lit alike: a pommel low
    // in the box is darker than a blade tip near the top.
    const float top = cy_ - half_, height = 2 * half_;
    canvas_.Fill(sdf, [&](float, float y) { return material.light.Mix(material.dark, (y - top) / height); });
    // The rim follows the fill, which would otherwise paint over it.
    canvas_.Outline(sdf, std::max(1.0f, half_ * 0.045f), material.rim);
  }

  // A flat detail without shadow or rim.
  void Detail(const Shape& shape, const Colour& colour) { canvas_.Fill(Pixels(shape), colour); }

 private:
  Canvas canvas_;
  float cx_, cy_, half_, angle_;
};

// The weapon lies on the diagonal from lower left to upper right. Only the blade and its highlight
// stretch with length; guard, grip and pommel stay put. At 1.18 the blade's axis ends at 0.72 *
// 1.18 = 0.85 and its radius of 0.1 brings it to about 0.95, still inside the unit box.
void Sword(Painter& p, float length) {
  p.Part(
      [=](float x, float y) { return Segment(x, y, -0.25f, 0.25f, 0.72f * length, -0.72f * length, 0.1f); },
      kSteel);
  p.Detail(
      [=](float x, float y) { return Segment(x, y, -0.1f, 0.1f, 0.66f * length, -0.66f * length, 0.02f); },
      Colour(1, 1, 1, 0.6f));
  p.Part([](float x, float y) { return Segment(x, y, -0.5f, -0.02f, -0.02f, 0.46f, 0.08f); }, kGold);
  p.Part([](float x, float y) { return Segment(x, y, -0.62f, 0.62f, -0.32f, 0.32f, 0.08f); }, kLeather);
  p.Part([](float x, float y) { return Circle(x, y, -0.7f, 0.7f, 0.12f); }, kGold);
}

// Shapes are combined by arithmetic on distances: min joins two, max keeps their overlap, max with
// a negated distance cuts one out, and fabs(d) - w leaves a band of half width w along the edge.
// Pieces joined inside one Part share a single rim and shadow, while separate Parts show a rim
// where they meet.
void PaintItem(Painter& p, const std::string& kind) {
  if (kind == "sword") {
    Sword(p, 1.0f);
  } else if (kind == "longsword") {
    Sword(p, 1.18f);
  } else if (kind == "knife") {
    p.Part(
        [](float x, float y) {
          return Polygon(x, y, {-0.22f, 0.0f, 0.62f, -0.62f, 0.0f, 0.22f});
        },
        kSteel);
    p.Part([](float x, float y) { return Segment(x, y, -0.5f, 0.5f, -0.05f, 0.05f, 0.09f); }, kLeather);
    p.Part([](float x, float y) { return Circle(x, y, -0.58f, 0.58f, 0.12f); }, kSteel);
  } else if (kind == "mace") {
    p.Part([](float x, float y) { return Segment(x, y, -0.62f, 0.62f, 0.1f, -0.1f, 0.08f); }, kWood);
    p.Part(
        [](float x, float y) {
          // Starts far away so that the first spike replaces it. The eight spikes stand 45 degrees
          // apart and reach 0.46 + 0.08 = 0.54 from the centre, well beyond the ball's radius of
          // 0.28.
          float spikes = 1e9f;
          for (int i = 0; i < 8; ++i) {
            float a = float(i) * std::numbers::pi_v<float> / 4;
            spikes = std::min(spikes, Segment(x, y, 0.3f, -0.3f, 0.3f + 0.46f * std::cos(a),
                                              -0.3f + 0.46f * std::sin(a), 0.08f));
          }
          return std::min(spikes, Circle(x, y, 0.3f, -0.3f, 0.28f));
        },
        kSteel);
  } else if (kind == "axe") {
    p.Part([](float x, float y) { return Segment(x, y, -0.6f, 0.7f, 0.35f, -0.7f, 0.08f); }, kWood);
    p.Part(
        [](float x, float y) {
          // A crescent: the second circle is bitten out of the first. At y = -0.4 the bite reaches
          // x = 0, so the blade begins there and runs to about x = 0.56.
          float blade = std::max(Circle(x, y, 0.02f, -0.3f, 0.55f), -Circle(x, y, -0.55f, -0.4f, 0.55f));
          return std::max(blade, -Segment(x, y, -0.6f, 0.7f, 0.35f, -0.7f, 0.0f) - 0.15f);
        },
        kSteel);
  } else if (kind == "bow") {
    // The limbs are a band along a large circle centred left of the box, kept only where x is at
    // least -0.2. There the arc stands at about y = 1.04 either way, a little outside the unit
    // box, so the bow relies on a scale below one to fit its picture.
    p.Part([](float x,
              float y) { return std::max(std::fabs(Circle(x, y, -0.9f, 0, 1.25f)) - 0.07f, -x - 0.2f); },
           kWood);
    // The string meets the arc at x = 0.02, where the circle gives y = 0.85 either way; moving or
    // resizing the arc means working these ends out again.
    p.Detail([](float x, float y) { return Segment(x, y, 0.02f, -0.87f, 0.02f, 0.87f, 0.018f); },
             Colour::Hex(0xf4ecd8));
  } else if (kind == "quiver") {
    // The arrows come first so that the leather, whose top is at 0.3 - 0.55 = -0.25, hides the
    // lower ends of the shafts.
    for (float dx : {-0.15f, 0.0f, 0.15f}) {
      p.Part([=](float x, float y) { return Segment(x, y, dx, -0.55f, dx, 0.2f, 0.035f); }, kWood);
      p.Part(
          [=](float x, float y) {
            return Polygon(x, y, {dx - 0.1f, -0.62f, dx, -0.82f, dx + 0.1f, -0.62f, dx, -0.5f});
          },
          kRed);
    }
    p.Part([](float x, float y) { return Box(x, y, 0, 0.3f, 0.32f, 0.55f, 0.12f); }, kLeather);
    p.Detail([](float x, float y) { return Box(x, y, 0, 0.05f, 0.32f, 0.05f); }, Colour::Hex(0xd8b56a));
  } else if (kind == "shield") {
    p.Part(
        [](float x, float y) {
          return Polygon(x, y, {-0.7f, -0.7f, 0.7f, -0.7f, 0.65f, 0.1f, 0, 0.85f, -0.65f, 0.1f});
        },
        kWood);
    p.Detail(
        [](float x, float y) {
          // Adding 0.04 moves the middle of the band inside the edge, so it runs from 0.09 inside
          // to 0.01 outside. The points must match those of the wooden shield above, or the band
          // leaves its edge.
          float band = std::fabs(
              Polygon(x, y, {-0.7f, -0.7f, 0.7f, -0.7f, 0.65f, 0.1f, 0, 0.85f, -0.65f, 0.1f}) + 0.04f);
          return band - 0.05f;
        },
        Colour::Hex(0xb8c0cc));
    p.Part([](float x, float y) { return Circle(x, y, 0, -0.05f, 0.2f); }, kSteel);
  } else if (kind == "armour") {
    p.Part(
        [](float x, float y) {
          return Polygon(x, y, {-0.35f, -0.8f, 0.35f,  -0.8f, 0.8f,   -0.55f, 0.62f,  0.0f, 0.48f, -0.1f,
                                0.45f,  0.8f,  -0.45f, 0.8f,  -0.48f, -0.1f,  -0.62f, 0.0f, -0.8f, -0.55f});
        },
        kSteel);
    p.Detail([](float x, float y) { return Box(x, y, 0, -0.7f, 0.2f, 0.12f, 0.08f); },
             Colour(0, 0, 0, 0.45f));
    for (float row : {0.15f, 0.4f, 0.62f})
      p.Detail([=](float x, float y) { return Box(x, y, 0, row, 0.43f, 0.015f); }, Colour(0, 0, 0, 0.3f));
  } else if (kind == "helm") {
    p.Part(
        [](float x, float y) {
          // The dome is a circle cut flat at y = 0.5, joined to a brim wide enough to hide the
          // cut.
          return std::min(std::max(Circle(x, y, 0, 0.1f, 0.65f), y - 0.5f),
                          Box(x, y, 0, 0.45f, 0.68f, 0.08f, 0.04f));
        },
        kSteel);
    p.Detail([](float x, float y) { return Box(x, y, 0, 0.12f, 0.4f, 0.06f, 0.03f); }, Colour(0, 0, 0, 0.7f));
    p.Detail([](float x, float y) { return Box(x, y, 0, 0.32f, 0.05f, 0.16f); }, Colour(0, 0, 0, 0.7f));
    p.Part([](float x, float y) { return Segment(x, y, 0, -0.55f, 0, -0.85f, 0.06f); }, kRed);
  } else if (kind == "boots") {
    // The foot is set 0.14 to the right of the leg, so both boots point the same way. The right
    // boot starts at x = 0.10 and the left one ends at 0.14, so the later boot slightly overlaps
    // the earlier.
    for (float dx : {-0.32f, 0.28f}) {
      p.Part(
          [=](float x, float y) {
            return std::min(Box(x, y, dx, -0.1f, 0.18f, 0.5f, 0.06f),
                            Box(x, y, dx + 0.14f, 0.4f, 0.32f, 0.14f, 0.1f));
          },
          kLeather);
    }
  } else if (kind == "belt") {
    p.Part([](float x, float y) { return std::fabs(Circle(x, y, 0, 0, 0.7f)) - 0.12f; }, kLeather);
    p.Part([](float x, float y) { return std::fabs(Box(x, y, 0.68f, 0, 0.18f, 0.22f, 0.04f)) - 0.05f; },
           kGold);
  } else if (kind == "ring") {
    p.Part([](float x, float y) { return std::fabs(Circle(x, y, 0, 0.15f, 0.5f)) - 0.1f; }, kGold);
    p.Part(
        [](float x, float y) {
          return Polygon(x, y, {0, -0.75f, 0.22f, -0.45f, 0, -0.22f, -0.22f, -0.45f});
        },
        kGem);
  } else if (kind == "amulet") {
    p.Part(
        [](float x, float y) {
          return std::max(std::fabs(Circle(x, y, 0, -0.25f, 0.6f)) - 0.04f, -y - 0.4f + y * 0);
        },
        kGold);
    // The pendant starts at y = 0.2 and so covers the lowest part of the chain, which hangs to
    // about 0.39.
    p.Part([](float x, float y) { return Circle(x, y, 0, 0.5f, 0.3f); }, kGold);
    p.Part([](float x, float y) { return Circle(x, y, 0, 0.5f, 0.17f); }, kRed);
  } else if (kind == "book" || kind == "spellbook") {
    // The pages are as large as the cover but shifted right and down. The cover painted over them
    // leaves a strip 0.08 wide at the right and 0.04 high at the bottom.
    p.Part([](float x, float y) { return Box(x, y, 0.08f, 0.04f, 0.58f, 0.78f, 0.06f); }, kParchment);
    p.Part([](float x, float y) { return Box(x, y, 0, 0, 0.58f, 0.78f, 0.08f); },
           kind == "book" ? kRed : kBlue);
    p.Part([](float x, float y) { return Box(x, y, -0.5f, 0, 0.09f, 0.78f, 0.04f); }, kLeather);
    if (kind == "spellbook") {
      p.Detail(
          [](float x, float y) {
            // A five-pointed star: ten corners 36 degrees apart, alternating between radius 0.3
            // and 0.12. The first angle is minus a quarter turn, which is up because y points
            // down, so corner 0 lies at (0.08, -0.3). The list is rebuilt for each sampled point.
            std::vector<float> points;
            for (int i = 0; i < 10; ++i) {
              float r = i % 2 ? 0.12f : 0.3f,
                    a = -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / 5;
              points.push_back(0.08f + r * std::cos(a));
              points.push_back(r * std::sin(a));
            }
            return Polygon(x, y, points);
          },
          Colour::Hex(0xffe08a));
    } else {
      p.Detail([](float x, float y) { return Box(x, y, 0.08f, -0.3f, 0.3f, 0.06f); }, Colour::Hex(0xffe08a));
    }
  } else if (kind == "letter") {
    p.Part([](float x, float y) { return Box(x, y, 0, 0, 0.8f, 0.55f, 0.04f); }, kParchment);
    p.Detail(
        [](float x, float y) {
          // Both flap lines belong to one shape, so the translucent colour is laid down once where
          // they meet; the seal then covers the joint.
          return std::min(Segment(x, y, -0.75f, -0.5f, 0, 0.1f, 0.03f),
                          Segment(x, y, 0, 0.1f, 0.75f, -0.5f, 0.03f));
        },
        Colour(0, 0, 0, 0.35f));
    p.Part([](float x, float y) { return Circle(x, y, 0, 0.12f, 0.16f); }, kRed);
  } else if (kind == "mortar") {
    p.Part([](float x, float y) { return Segment(x, y, 0.05f, -0.1f, 0.6f, -0.75f, 0.09f); }, kWood);
    p.Part(
        [](float x, float y) {
          // The circle is kept only below y = 0, which makes the flat mouth. Its bottom at 0.67
          // overlaps the foot, which starts at 0.62, so the two join without a gap.
          return std::min(std::max(Circle(x, y, 0, -0.05f, 0.72f), -y + 0.0f),
                          Box(x, y, 0, 0.72f, 0.35f, 0.1f, 0.04f));
        },
        kSteel);
  } else if (kind == "ingredient") {
    p.Part([](float x,
              float y) { return std::max(Circle(x, y, -0.3f, 0.3f, 0.8f), Circle(x, y, 0.3f, -0.3f, 0.8f)); },
           kGreen);
    p.Detail([](float x, float y) { return Segment(x, y, -0.55f, 0.55f, 0.45f, -0.45f, 0.03f); },
             Colour::Hex(0x14300c));
    p.Part([](float x, float y) { return Segment(x, y, -0.75f, 0.75f, -0.5f, 0.5f, 0.05f); }, kWood);
  } else if (kind == "potion") {
    p.Part([](float x,
              float y) { return std::min(Circle(x, y, 0, 0.3f, 0.55f), Box(x, y, 0, -0.4f, 0.18f, 0.35f)); },
           kGlass);
    // The liquid's radius is 0.07 smaller than the glass, leaving a visible wall, and the cut at y
    // = 0.1 gives it a level surface. It goes on after the glass, and the highlight after both.
    p.Detail([](float x, float y) { return std::max(Circle(x, y, 0, 0.3f, 0.48f), -y + 0.1f); },
             Colour::Hex(0xd83040));
    p.Detail([](float x, float y) { return Circle(x, y, -0.2f, 0.12f, 0.1f); }, Colour(1, 1, 1, 0.6f));
    p.Part([](float x, float y) { return Box(x, y, 0, -0.78f, 0.16f, 0.1f, 0.03f); }, kWood);
  } else if (kind == "scroll") {
    p.Part([](float x, float y) { return Box(x, y, 0, 0, 0.52f, 0.62f, 0.02f); }, kParchment);
    // The rolls follow the sheet and reach from 0.56 to 0.80 on either side of the middle, hiding
    // the sheet's ends at 0.62.
    p.Part([](float x, float y) { return Box(x, y, 0, -0.68f, 0.62f, 0.12f, 0.1f); }, kParchment);
    p.Part([](float x, float y) { return Box(x, y, 0, 0.68f, 0.62f, 0.12f, 0.1f); }, kParchment);
    for (float row : {-0.35f, -0.15f, 0.05f, 0.25f})
      p.Detail([=](float x, float y) { return Box(x, y, 0, row, 0.35f, 0.025f); },
               Colour(0.3f, 0.2f, 0.1f, 0.6f));
    p.Part([](float x, float y) { return Box(x, y, 0, 0.42f, 0.1f, 0.08f, 0.03f); }, kRed);
  } else if (kind == "wand") {
    p.Part([](float x, float y) { return Segment(x, y, -0.7f, 0.7f, 0.35f, -0.35f, 0.07f); }, kWood);
    p.Part(
        [](float x, float y) {
          std::vector<float> points;
          for (int i = 0; i < 8; ++i) {
            // Eight corners alternating between a long and a short radius make a four-pointed
            // star, its first point to the right.
            float r = i % 2 ? 0.12f : 0.36f, a = float(i) * std::numbers::pi_v<float> / 4;
            points.push_back(0.45f + r * std::cos(a));
            points.push_back(-0.45f + r * std::sin(a));
          }
          return Polygon(x, y, points);
        },
        kGem);
  } else if (kind == "gold") {
    // Stacked from the bottom up, at y = 0.45, 0.23 and 0.01, so that no coin's shadow, which
    // falls downwards, is covered by the coin beneath it.
    for (int i = 0; i < 3; ++i) {
      const float y0 = 0.45f - float(i) * 0.22f;
      p.Part([=](float x, float y) { return Box(x, y, -0.2f, y0, 0.42f, 0.1f, 0.1f); }, kGold);
    }
    p.Part([](float x, float y) { return Circle(x, y, 0.35f, -0.25f, 0.38f); }, kGold);
    p.Detail([](float x, float y) { return std::fabs(Circle(x, y, 0.35f, -0.25f, 0.26f)) - 0.03f; },
             Colour::Hex(0x8a5a10));
  } else if (kind == "key") {
    p.Part([](float x, float y) { return std::fabs(Circle(x, y, -0.45f, -0.35f, 0.25f)) - 0.08f; }, kGold);
    p.Part(
        [](float x, float y) {
          // Shank and teeth are one union, so no rim is drawn across the shank where the teeth
          // join it.
          return std::min({Segment(x, y, -0.25f, -0.15f, 0.6f, 0.65f, 0.07f),
                           Box(x, y, 0.45f, 0.62f, 0.06f, 0.14f), Box(x, y, 0.28f, 0.46f, 0.06f, 0.1f)});
        },
        kGold);
  } else if (kind == "lockpick") {
    p.Part([](float x, float y) { return Segment(x, y, -0.6f, 0.6f, 0.5f, -0.5f, 0.08f); }, kSteel);
    // Starts exactly where the shaft above ends, giving that pick a bent tip.
    p.Part([](float x, float y) { return Segment(x, y, 0.5f, -0.5f, 0.72f, -0.58f, 0.08f); }, kSteel);
    p.Part([](float x, float y) { return Segment(x, y, -0.45f, 0.72f, 0.62f, -0.05f, 0.08f); }, kSteel);
    p.Part([](float x, float y) { return Box(x, y, -0.62f, 0.66f, 0.16f, 0.1f, 0.05f); }, kLeather);
  } else if (kind == "hammer") {
    p.Part([](float x, float y) { return Segment(x, y, -0.6f, 0.7f, 0.25f, -0.3f, 0.08f); }, kWood);
    p.Part(
        [](float x, float y) {
          // The sample point is turned about the head's centre (0.3, -0.35) so that an upright box
          // can serve as a slanted head. The angle of 45 degrees plus 0.04 radians puts the head's
          // long side within about 2 degrees of square to the handle.
          float c = std::cos(std::numbers::pi_v<float> / 4 + 0.04f),
                s = std::sin(std::numbers::pi_v<float> / 4 + 0.04f);
          float u = (x - 0.3f) * c - (y + 0.35f) * s, v = (x - 0.3f) * s + (y + 0.35f) * c;
          return Box(u, v, 0, 0, 0.18f, 0.42f, 0.05f);
        },
        kSteel);
  } else if (kind == "food") {
    p.Part([](float x, float y) { return Box(x, y, 0, 0.1f, 0.78f, 0.45f, 0.42f); }, kBread);
    for (float dx : {-0.35f, 0.0f, 0.35f})
      p.Detail([=](float x, float y) { return Segment(x, y, dx - 0.1f, -0.1f, dx + 0.1f, 0.2f, 0.035f); },
               Colour(0.4f, 0.2f, 0.05f, 0.6f));
  } else if (kind == "water") {
    p.Part([](float x,
              float y) { return std::min(Circle(x, y, 0, 0.25f, 0.58f), Box(x, y, 0, -0.45f, 0.16f, 0.3f)); },
           kLeather);
    p.Detail([](float x, float y) { return Circle(x, y, 0, 0.3f, 0.3f); }, Colour::Hex(0x4a90d8));
    p.Part([](float x, float y) { return Box(x, y, 0, -0.78f, 0.18f, 0.08f, 0.03f); }, kWood);
  } else if (kind == "gem") {
    p.Part(
        [](float x, float y) {
          return Polygon(x, y, {-0.6f, -0.25f, -0.3f, -0.6f, 0.3f, -0.6f, 0.6f, -0.25f, 0, 0.7f});
        },
        kGem);
    p.Detail(
        [](float x, float y) {
          // The facet lines are joined into one shape so that the half-transparent white is not
          // laid on twice where they touch.
          return std::min({Segment(x, y, -0.6f, -0.25f, 0.6f, -0.25f, 0.02f),
                           Segment(x, y, -0.2f, -0.25f, 0, 0.65f, 0.02f),
                           Segment(x, y, 0.2f, -0.25f, 0, 0.65f, 0.02f)});
        },
        Colour(1, 1, 1, 0.5f));
  } else {
    // The leading i that PaintItemLook took off is put back, so the message shows the picture's
    // name as it was asked for.
    throw std::invalid_argument("unknown item picture \"i" + kind + "\"");
  }
}

// A fist or open hand at the bottom of a first-person frame.
void Hand(Painter& p, bool open) {
  // The sleeve reaches down to 0.78 + 0.3 = 1.08, past the unit box. Even the fist raised by 0.3
  // at scale 1.4 then ends at -0.3 + 1.08 * 1.4 = 1.21, beyond the lower edge at 1 when the
  // picture is no taller than wide. InRestingCorner depends on this, because it repeats the lowest
  // row as sleeve.
  p.Part([](float x, float y) { return Box(x, y, 0.1f, 0.78f, 0.26f, 0.3f, 0.1f); }, kLeather);
  if (open) {
    p.Part(
        [](float x, float y) {
          // The fingers are 0.1 apart at the palm and 0.12 at the tips, so they fan out slightly.
          // Palm, fingers and thumb form one union and get a single outline.
          float fingers = 1e9f;
          for (int i = 0; i < 4; ++i)
            fingers = std::min(fingers, Segment(x, y, -0.12f + float(i) * 0.1f, 0.35f,
                                                -0.2f + float(i) * 0.12f, 0.05f, 0.05f));
          return std::min({Box(x, y, 0.05f, 0.45f, 0.22f, 0.18f, 0.08f), fingers,
                           Segment(x, y, 0.25f, 0.45f, 0.42f, 0.25f, 0.06f)});
        },
        kSkin);
  } else {
    p.Part([](float x, float y) { return Box(x, y, 0.08f, 0.38f, 0.25f, 0.22f, 0.12f); }, kSkin);
    // The fist is one rounded box, so these short lines are what separates its fingers.
    for (int i = 0; i < 3; ++i)
      p.Detail(
          [=](float x, float y) {
            return Segment(x, y, -0.1f + float(i) * 0.12f, 0.22f, -0.1f + float(i) * 0.12f, 0.3f, 0.012f);
          },
          Colour(0.3f, 0.15f, 0.05f, 0.6f));
  }
}

// The view shows a hand picture's top-left part against its bottom-right corner: a little more than
// half of it while the hand rises, all but its right and lower edges once the hand is up (the sample's
// animations take 4 to 8 per cent off the width and 10 to 12 off the height). A hand held in the
// corner is painted into the part shown at rest, its lower right there, and its lowest row (the
// sleeve) runs on to the picture's lower edge, so that the arm still reaches the view's edge when a
// swing shows the whole picture.
RgbaImage InRestingCorner(const RgbaImage& hand, int width, int height) {
  RgbaImage image(width, height);
  // For a 200 by 100 picture with a 100 by 50 hand, left is 176 - 100 = 76 and top is 84 - 50 =
  // 34. A hand larger than the shown part starts at 0 instead of at a negative place.
  const int left = std::max(width * 88 / 100 - hand.width, 0);
  const int top = std::max(height * 84 / 100 - hand.height, 0);
  const int columns = std::min(hand.width, width - left);
  for (int y = top; y < height; ++y) {
    // Below the hand its last row is repeated: in the same example rows 34 to 83 copy the hand and
    // rows 84 to 99 copy row 49 again. The hand must have at least one row, or this would ask for
    // row -1.
    const int row = std::min(y - top, hand.height - 1);
    std::copy_n(hand.At(0, row), size_t(columns) * 4, image.At(left, y));
  }
  return image;
}

// Paints one frame of a first-person animation, named like fpsswing2. An unknown animation throws
// std::invalid_argument, and a frame number too large for an int makes std::stoi throw
// std::out_of_range.
RgbaImage PaintHand(const std::string& name, int width, int height) {
  // The animation is the name without its frame number.
  size_t digits = name.find_last_not_of("0123456789");
  // If the name is empty or all digits, the search gives npos and adding one wraps to 0. The
  // animation is then empty and ends in the throw below.
  const std::string animation = name.substr(0, digits + 1);
  // A name without a number counts as frame 1.
  const int frame = digits + 1 < name.size() ? std::stoi(name.substr(digits + 1)) : 1;
  // The throw's pictures also fly as a monster's missile: they stay whole and small.
  const bool held = animation == "fpsfist" || animation == "fpsswing";
  // Held hands are painted at half size and moved into place at the end, so the offsets below are
  // shares of the small picture, not of the requested one.
  RgbaImage image = held ? RgbaImage(width / 2, height / 2) : RgbaImage(width, height);
  if (animation == "fpsfist") {
    Painter p(image, 1.4f, 0, frame == 1 ? 0.2f : 0.0f, frame == 1 ? 0.05f : -0.3f);
    Hand(p, false);
  } else if (animation == "fpsthrow") {
    // Frame 1 is a closed hand with the knife painted over it; in later frames the hand is open,
    // turned anticlockwise, raised and empty.
    Painter p(image, 1.3f, frame == 1 ? 0 : -0.5f, 0.15f, frame == 1 ? 0 : -0.2f);
    Hand(p, frame != 1);
    if (frame == 1) {
      Painter blade(image, 0.7f, 0.2f, 0.1f, 0.3f);
      PaintItem(blade, "knife");
    }
  } else if (animation == "fpsswing") {
    // The blade comes down from the upper right across the view.
    const float angles[] = {0.35f, -0.25f, -0.9f};
    // Offsets in half heights, one per angle above. Sword and hand both use them, so the hand
    // stays with the hilt as the swing sinks.
    const float lift[] = {-0.15f, 0.0f, 0.25f};
    // Frame numbers outside 1 to 3 take the nearest frame instead of reading past the arrays.
    const int index = std::clamp(frame, 1, 3) - 1;
    Painter sword(image, 0.85f, angles[index], 0.05f, lift[index]);
    Sword(sword, 1.1f);
    // The hand comes after the sword so that it closes over the grip.
    Painter hand(image, 1.3f, 0, -0.05f, lift[index] + 0.05f);
    Hand(hand, false);
  } else if (animation == "fpsbow") {
    Painter bow(image, 0.95f, std::numbers::pi_v<float> / 2, 0, 0.3f);
    PaintItem(bow, "bow");
    // Only frame 1 has an arrow on the string; afterwards the bow is empty and the hand, painted
    // last, is open and slightly lower.
    if (frame == 1) {
      Painter arrow(image, 0.95f, 0, 0, 0);
      arrow.Part([](float x, float y) { return Segment(x, y, 0, 0.75f, 0, -0.35f, 0.03f); }, kWood);
      arrow.Part(
          [](float x, float y) {
            return Polygon(x, y, {-0.07f, -0.33f, 0, -0.5f, 0.07f, -0.33f});
          },
          kSteel);
    }
    Painter hand(image, 1.3f, 0, -0.05f, frame == 1 ? 0.05f : 0.15f);
    Hand(hand, frame != 1);
  } else if (animation == "fpsarrow") {
    // Frame 1 is the arrow the drawing hand holds to the string; frame 2 the arrow in flight, seen from
    // behind and a little above as it leaves for the far cells.
    const bool held = frame == 1;
    Painter arrow(image, held ? 0.95f : 0.7f, held ? 0 : 0.5f, 0, held ? 0 : -0.1f);
    arrow.Part([](float x, float y) { return Segment(x, y, 0, 0.75f, 0, -0.35f, 0.035f); }, kWood);
    arrow.Part(
        [](float x, float y) {
          return Polygon(x, y, {-0.08f, -0.33f, 0, -0.52f, 0.08f, -0.33f});
        },
        kSteel);
    // One fletching on each side of the shaft, mirrored by the sign of side.
    for (float side : {-1.0f, 1.0f})
      arrow.Part(
          [=](float x, float y) {
            return Polygon(x, y, {0, 0.45f, side * 0.16f, 0.62f, side * 0.16f, 0.8f, 0, 0.7f});
          },
          kRed);
    // Painted after the arrow so that the fist closes over its tail.
    if (held) {
      Painter hand(image, 1.3f, 0, -0.05f, 0.35f);
      Hand(hand, false);
    }
  } else {
    throw std::invalid_argument("unknown first-person frame \"" + name + "\"");
  }
  // This is the flag set at the top, not the one of the same name inside the fpsarrow branch. It
  // is false for fpsarrow and fpsbow, whose pictures are returned whole.
  return held ? InRestingCorner(image, width, height) : image;
}

}  // namespace

// Uses only the look, name, width and height of the request. Hand looks must branch off first,
// because their names start with fps and would fail the check for a leading i. Any other look is
// taken as an item: isword becomes the kind sword.
RgbaImage PaintItemLook(const InterfacePainter::Request& request) {
  if (request.look == "hand") return PaintHand(request.name, request.width, request.height);
  if (request.name.size() < 2 || request.name[0] != 'i')
    throw std::invalid_argument("an item picture's name is i<kind>, not \"" + request.name + "\"");
  RgbaImage image(request.width, request.height);
  // The scale of 0.8 leaves a margin for rims, shadows and shapes that overrun the unit box, such
  // as the bow's limbs.
  Painter painter(image, 0.8f);
  PaintItem(painter, request.name.substr(1));
  return image;
}

}  // namespace OrvaneData
