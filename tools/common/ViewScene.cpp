/*
 * Paints a set of pictures from formulas and hash noise, then lays out small grid worlds that use
 * them and exposes the result through the public view member. The constructor runs the painters,
 * wraps their words as bitmaps and hands the view the picture tables. A Make method then calls
 * Reset, appends records to the shared lists, stores their numbers in cells, and ends with Publish
 * and Place. Cells refer to records by number while the view holds raw pointers into the lists, so
 * after a later addition Publish must run again before the view is used.
 */
#include "ViewScene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Game/SMediaObject.h"
#include "Game/SRawBitmap.h"
#include "common/RawBitmapWords.h"

namespace OrvaneTools {

namespace {

constexpr int32_t kUnit = 65536;
constexpr uint16_t kKey = 0xFFFF;  // transparent in keyed pictures

uint16_t Rgb(int r, int g, int b) {
  // An argument outside one byte would spill into the neighbouring channel once shifted, so the
  // painters may add and subtract offsets freely.
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 254);  // never the key colour
  // Packs five bits of red, six of green and five of blue: Rgb(60, 56, 50) becomes 7, 14 and 6,
  // together 0x39C6.
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Depends on nothing but its arguments, so a picture gets the same noise on every run. Unsigned
// arithmetic is needed, as the products are meant to wrap.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// 0..1 noise per pixel.
float Noise(int x, int y, uint32_t seed) {
  // Keeps the low 16 bits, so both 0 and 1 can come out. Callers divide the coordinates first to
  // get patches: x / 8 and y / 8 give one value to a block of 8 x 8 pixels.
  return static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xFFFFu) /
         65535.0f;
}

// A format-0 raw bitmap: every pixel is its own palette entry, so any colour can be painted.
std::vector<uint16_t> Paint(int w, int h, const std::function<uint16_t(int, int)>& colour) {
  // One palette entry per distinct colour, at most 256.
  std::vector<uint16_t> palette;
  std::vector<uint8_t> indexes(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint16_t c = colour(x, y);
      // Colours get their index in the order they are first met, row by row from the top. kKey is
      // looked up like any other colour, so a keyed painter should stay well under 256 colours or
      // its transparent pixels may be matched to an opaque one.
      auto it = std::find(palette.begin(), palette.end(), c);
      if (it == palette.end()) {
        if (palette.size() == 256) {
          // Nearest by a cheap distance once the palette is full.
          int best = 0;
          int bestDistance = 1 << 30;
          for (size_t i = 0; i < palette.size(); ++i) {
            const int dr = ((palette[i] >> 11) & 31) - ((c >> 11) & 31);
            // Green has six bits against five for the others; halving it gives the three channels
            // equal weight. On a tie the earlier palette entry stays.
            const int dg = ((palette[i] >> 5) & 63) / 2 - ((c >> 5) & 63) / 2;
            const int db = (palette[i] & 31) - (c & 31);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
              bestDistance = d;
              best = static_cast<int>(i);
            }
          }
          it = palette.begin() + best;
        } else {
          palette.push_back(c);
          it = palette.end() - 1;
        }
      }
      // The limit of 256 entries is what lets the index fit in one byte.
      indexes[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(it - palette.begin());
    }
  }
  return RawBitmapWords(w, h, indexes, palette);
}

// Quantised shade so that palettes stay small.
int Q(float value) {
  // Drops the fraction and then the low three bits: 127.9 becomes 127 and then 120. A step of 8 is
  // exactly one step of red or blue in Rgb.
  return static_cast<int>(value) & ~7;
}

// Wall and pit pictures are stored transposed, as the view draws them.
std::vector<uint16_t> StoneWall() {
  // Paint passes the column first, so naming the first parameter y is all it takes to transpose
  // the picture. PitWall and Crack do the same.
  return Paint(64, 64, [](int y, int x) {
    const int row = y / 16;
    // Odd rows move by half a brick so that the joints alternate. At y = 20, x = 20 the row is 1,
    // shifted is 36 and the brick is number 1, four pixels in from its joint.
    const int shifted = x + (row % 2) * 16;
    const int brick = shifted / 32;
    if (y % 16 < 2 || shifted % 32 < 2) return Rgb(60, 56, 50);
    // The brick's own number feeds this noise, so a whole brick shares one base shade; the grain
    // then varies by pixel.
    const float base = 120.0f + 40.0f * Noise(brick, row, 1);
    const float grain = 18.0f * Noise(x, y, 2);
    const int v = Q(base + grain);
    return Rgb(v, v - 10, v - 24);
  });
}

std::vector<uint16_t> Flagstones() {
  return Paint(64, 64, [](int x, int y) {
    const int tx = x / 32;
    const int ty = y / 32;
    if (x % 32 < 2 || y % 32 < 2) return Rgb(40, 38, 36);
    // The slab numbers give each of the four slabs one base shade.
    const float base = 100.0f + 30.0f * Noise(tx, ty, 3);
    const int v = Q(base + 16.0f * Noise(x, y, 4));
    return Rgb(v + 6, v, v - 12);
  });
}

std::vector<uint16_t> Ceiling() {
  return Paint(64, 64, [](int x, int y) {
    if (x % 32 < 3) return Rgb(50, 34, 20);
    // Halving x makes each noise sample two pixels wide.
    const int v = Q(70.0f + 20.0f * Noise(x / 2, y, 5));
    return Rgb(v + 20, v + 6, v - 8);
  });
}

std::vector<uint16_t> PitWall() {
  return Paint(64, 64, [](int y, int x) {
    const float stone = Noise(x / 8, y / 8, 6);
    // A block whose noise passes 0.7 gets a flat 104 after Q; the others vary by pixel between 64
    // and 88.
    const int v = Q(stone > 0.7f ? 110.0f : 70.0f + 20.0f * Noise(x, y, 7));
    return Rgb(v + 10, v - 6, v - 24);
  });
}

// A stone arch of 224 x 160 with an open middle.
std::vector<uint16_t> DoorFrame() {
  return Paint(224, 160, [](int x, int y) {
    // The posts and lintel leave columns 19 to 204 and rows 22 to 159 open, which is 186 x 138,
    // the size of DoorLeaf and Stairs. MakeDungeon places the leaf at 19, 22, so these numbers
    // have to change together.
    const bool post = x < 19 || x >= 205;
    const bool lintel = y < 22;
    if (!post && !lintel) return kKey;
    // A dark line one pixel wide along the inner edge of the opening. It is tested before the
    // stone shades, which would otherwise cover it.
    if ((post && (x == 18 || x == 205)) || (lintel && y == 21 && !post)) return Rgb(30, 28, 26);
    const int block = (y / 20) * 3 + (x / 40);
    const int v = Q(130.0f + 30.0f * Noise(block, 0, 8) + 10.0f * Noise(x, y, 9));
    if (y % 20 == 0 || (lintel && x % 40 == 0)) return Rgb(70, 66, 60);
    return Rgb(v, v - 6, v - 16);
  });
}

// Vertical planks with two iron bands and a ring.
std::vector<uint16_t> DoorLeaf() {
  return Paint(186, 138, [](int x, int y) {
    if ((y > 24 && y < 32) || (y > 104 && y < 112)) return Rgb(50, 50, 56);
    const int dx = x - 150;
    const int dy = y - 70;
    const int d2 = dx * dx + dy * dy;
    // Compares squared distances, so the ring lies between radius 7 and 10 without a square root.
    // The test comes before the plank seams because the seam at x = 155 would cut through the
    // ring.
    if (d2 >= 49 && d2 <= 100) return Rgb(90, 90, 96);
    if (x % 31 < 2) return Rgb(50, 30, 14);
    // Adding 17 for each plank moves it to another part of the noise, so the grain does not run on
    // from one plank to the next.
    const float grain = 20.0f * Noise(x / 2, y / 9 + (x / 31) * 17, 10);
    const int v = Q(120.0f + 20.0f * Noise(x / 31, 0, 11) + grain);
    return Rgb(v + 20, v - 20, v - 60);
  });
}

// A green, long-armed creature with yellow eyes.
std::vector<uint16_t> Creature() {
  return Paint(128, 192, [](int x, int y) {
    auto inEllipse = [&](float cx, float cy, float rx, float ry) {
      const float dx = (static_cast<float>(x) - cx) / rx;
      const float dy = (static_cast<float>(y) - cy) / ry;
      return dx * dx + dy * dy <= 1.0f;
    };
    // Brightest at column 54, a little left of the middle, and darker to both sides: at column 99
    // the shade is 0.5.
    const float shade = 1.0f - static_cast<float>(std::abs(x - 54)) / 90.0f;
    auto skin = [&](float f) {
      const int g = Q(150.0f * shade * f + 10.0f * Noise(x / 3, y / 3, 12));
      return Rgb(g / 2, g, g / 3);
    };
    // The shapes are tested from front to back and the first hit wins: pupils, eyes, mouth, head,
    // body, arms, legs. Moving the head test up would hide the face.
    if (inEllipse(52, 46, 9, 7) || inEllipse(76, 46, 9, 7)) {
      if (inEllipse(54, 47, 3, 4) || inEllipse(78, 47, 3, 4)) return Rgb(10, 10, 10);
      return Rgb(240, 220, 40);
    }
    if (inEllipse(64, 68, 12, 4)) return Rgb(60, 20, 20);
    if (inEllipse(64, 52, 30, 30)) return skin(1.0f);
    if (inEllipse(64, 120, 40, 46)) return skin(0.85f);
    if (inEllipse(20, 120, 9, 40) || inEllipse(108, 120, 9, 40)) return skin(0.7f);
    if ((x > 40 && x < 56 && y > 150) || (x > 72 && x < 88 && y > 150)) return skin(0.6f);
    return kKey;
  });
}

std::vector<uint16_t> Barrel() {
  return Paint(96, 128, [](int x, int y) {
    const float t = (static_cast<float>(y) - 64.0f) / 64.0f;
    // Half the width bulges with the height: t is 0 at row 64, which gives 48, and -1 at row 0,
    // which gives 40. The next test paints four pixels less on each side.
    const float half = 40.0f + 8.0f * (1.0f - t * t);
    const float dx = static_cast<float>(x) - 48.0f;
    if (std::fabs(dx) > half - 4.0f) return kKey;
    if ((y > 14 && y < 22) || (y > 104 && y < 112)) return Rgb(60, 60, 66);
    const float across = dx / half;
    // Spreads across, which lies between -1 and 1, over ten staves numbered 0 to 9.
    const int stave = static_cast<int>((across + 1.0f) * 5.0f);
    const float light = 1.0f - across * across * 0.6f;
    // The fraction left within a stave is near zero at its left edge, and there the dark seam
    // goes.
    if (std::fabs(std::fmod((across + 1.0f) * 5.0f, 1.0f)) < 0.06f) return Rgb(40, 24, 10);
    const int v = Q((110.0f + 30.0f * Noise(stave, 0, 13)) * light);
    return Rgb(v + 30, v - 10, v - 50);
  });
}

std::vector<uint16_t> Torch() {
  return Paint(24, 72, [](int x, int y) {
    const float dx = static_cast<float>(x) - 12.0f;
    if (y >= 28) return std::fabs(dx) < 3.0f ? Rgb(90, 60, 30) : kKey;
    // The flame's half width follows half a sine wave: 0 at row 0, 9 at row 14 and almost 0 again
    // where the stick begins at row 28.
    const float r = 9.0f * std::sin(static_cast<float>(y) / 28.0f * 3.1415927f);
    if (std::fabs(dx) > r) return kKey;
    // At row 0 the radius is 0 and the middle pixel still gets here; the added 0.01 keeps that
    // from being 0 / 0.
    const float heat = 1.0f - std::fabs(dx) / (r + 0.01f);
    return Rgb(255, Q(120.0f + 130.0f * heat), Q(30.0f + 80.0f * heat * heat));
  });
}

std::vector<uint16_t> Banner() {
  return Paint(120, 180, [](int x, int y) {
    if (y < 6) return Rgb(110, 80, 40);
    // The cloth narrows to a point: row 161 still allows 57 pixels to each side of the middle, row
    // 179 only 3. This must precede the border test, which would paint the cut corners gold.
    if (y > 160 && std::abs(x - 60) > (180 - y) * 3) return kKey;
    if (x < 6 || x > 113 || y < 12) return Rgb(220, 180, 60);
    const int dx = std::abs(x - 60);
    const int dy = std::abs(y - 80);
    // The sum of the two distances is constant along a diamond, so this draws a hollow diamond and
    // the next test a solid one inside it.
    if (dx + dy < 30 && dx + dy > 22) return Rgb(230, 190, 60);
    if (dx + dy < 12) return Rgb(230, 190, 60);
    const int v = Q(150.0f + 30.0f * Noise(x / 4, y / 4, 14));
    return Rgb(v, 24, 30);
  });
}

std::vector<uint16_t> BannerSide() {
  // Has the height and the six-row rod of Banner, so the two line up when used together as image
  // and panel.
  return Paint(14, 180, [](int x, int y) {
    if (y < 6) return Rgb(110, 80, 40);
    if (x < 3) return Rgb(220, 180, 60);
    return Rgb(Q(120.0f + 20.0f * Noise(x, y / 4, 15)), 20, 26);
  });
}

std::vector<uint16_t> Crack() {
  // The line is walked once before painting, because Paint asks for single pixels and each must
  // know where its row's line lies.
  std::vector<int> path(64);
  int at = 20;
  for (int y = 0; y < 64; ++y) {
    // The remainder 0, 1 or 2 becomes a step of -1, 0 or 1, so the line never breaks between rows.
    // The clamp applies to the stored column, not to the walk itself.
    at += static_cast<int>(Hash(static_cast<uint32_t>(y), 0, 16) % 3) - 1;
    path[static_cast<size_t>(y)] = std::clamp(at, 4, 60);
  }
  return Paint(64, 64, [path](int y, int x) {
    const int d = std::abs(x - path[static_cast<size_t>(y)]);
    // A side branch one pixel wide that leaves the line by one column a row, from 1 at row 31 to
    // 19 at row 49.
    const bool branch = y > 30 && y < 50 && std::abs(x - (path[static_cast<size_t>(y)] + (y - 30))) < 1;
    if (d < 2 || branch) return Rgb(20, 18, 16);
    return kKey;
  });
}

std::vector<uint16_t> Coin() {
  return Paint(28, 14, [](int x, int y) {
    // The middle of 28 columns numbered from 0 is 13.5, not 14; using it keeps the oval
    // symmetrical.
    const float dx = (static_cast<float>(x) - 13.5f) / 13.5f;
    const float dy = (static_cast<float>(y) - 6.5f) / 6.5f;
    if (dx * dx + dy * dy > 1.0f) return kKey;
    return dy < -0.2f ? Rgb(250, 220, 90) : Rgb(200, 160, 40);
  });
}

std::vector<uint16_t> Gem() {
  return Paint(20, 20, [](int x, int y) {
    const int d = std::abs(x - 10) + std::abs(y - 10);
    if (d > 9) return kKey;
    return x < 10 ? Rgb(80, 140, 250) : Rgb(30, 70, 200);
  });
}

std::vector<uint16_t> Potion() {
  return Paint(24, 36, [](int x, int y) {
    if (y < 4) return std::abs(x - 12) < 3 ? Rgb(140, 100, 60) : kKey;
    if (y < 14) return std::abs(x - 12) < 3 ? Rgb(200, 210, 220) : kKey;
    const float dx = (static_cast<float>(x) - 12.0f) / 11.0f;
    const float dy = (static_cast<float>(y) - 25.0f) / 11.0f;
    if (dx * dx + dy * dy > 1.0f) return kKey;
    return (dx < -0.3f && dy < -0.2f) ? Rgb(255, 160, 160) : Rgb(200, 20, 40);
  });
}

std::vector<uint16_t> Sparkle() {
  return Paint(48, 48, [](int x, int y) {
    const float dx = static_cast<float>(x) - 23.5f;
    const float dy = static_cast<float>(y) - 23.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Upright, level and diagonal rays: on a diagonal the two distances are nearly equal.
    const bool ray =
        std::fabs(dx) < 3.0f || std::fabs(dy) < 3.0f || std::fabs(std::fabs(dx) - std::fabs(dy)) < 2.5f;
    if (r < 8.0f || (ray && r < 22.0f)) return Rgb(200, 240, 255);
    return kKey;
  });
}

// A spider's web: eight spokes and rings; torn, only its left part still hangs.
std::vector<uint16_t> Web(bool torn) {
  return Paint(64, 64, [torn](int x, int y) {
    const float dx = static_cast<float>(x) - 31.5f;
    const float dy = static_cast<float>(y) - 31.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 31.0f) return kKey;
    // Keeps columns up to 28, and below row 40 only those up to 12.
    if (torn && (x > 28 || (y > 40 && x > 12))) return kKey;
    const bool spoke = std::fabs(dx) < 0.8f || std::fabs(dy) < 0.8f || std::fabs(std::fabs(dx) - std::fabs(dy)) < 1.0f;
    // The remainder is under 1 just past the radii 0, 7, 14, 21 and 28, so rings come out one
    // pixel thick.
    const bool ring = std::fmod(r, 7.0f) < 1.0f;
    return spoke || ring ? Rgb(225, 225, 215) : kKey;
  });
}

// A shimmer of blue light in wavy upright bands.
std::vector<uint16_t> Force() {
  return Paint(64, 64, [](int x, int y) {
    const float wave = static_cast<float>(x) + 3.0f * std::sin(static_cast<float>(y) / 5.0f);
    // The wave can be as low as -3, and fmod keeps the sign of its argument; adding 64, a multiple
    // of the band width 8, keeps the remainder positive without moving the bands.
    if (std::fmod(wave + 64.0f, 8.0f) > 5.0f) return kKey;
    const int v = Q(150.0f + 80.0f * Noise(x / 2, y / 4, 21));
    return Rgb(v / 3, v * 2 / 3, v);
  });
}

// Steps seen through a door frame's opening: rising and lit, or going down into the dark.
std::vector<uint16_t> Stairs(bool down) {
  return Paint(186, 138, [down](int x, int y) {
    const int step = y / 17;
    const bool edge = y % 17 < 2;
    if (down) {
      // The shade grows towards the bottom, from 20 at step 0 to 116 at step 8, before noise, so
      // the far steps at the top are dark. The rising stairs do the reverse, from 150 down to 54.
      const int v = Q(20.0f + 12.0f * static_cast<float>(step) + 8.0f * Noise(x / 4, step, 22));
      return edge ? Rgb(v + 30, v + 26, v + 20) : Rgb(v, v - 2, v - 6);
    }
    const int v = Q(150.0f - 12.0f * static_cast<float>(step) + 12.0f * Noise(x / 4, step, 23));
    return edge ? Rgb(60, 56, 50) : Rgb(v, v - 8, v - 20);
  });
}

// An upright oval of violet light whose ring widens with the frame.
std::vector<uint16_t> Portal(int frame) {
  return Paint(96, 128, [frame](int x, int y) {
    const float dx = (static_cast<float>(x) - 47.5f) / 46.0f;
    const float dy = (static_cast<float>(y) - 63.5f) / 62.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 1.0f) return kKey;
    // Frames 0 to 3 put the ring at 0.45, 0.60, 0.75 and 0.90. With 0.08 to each side the last one
    // still fits inside the oval; a fifth frame would not.
    const float ring = 0.45f + 0.15f * static_cast<float>(frame);
    if (std::fabs(r - ring) < 0.08f) return Rgb(240, 200, 255);
    if (r < ring) return Rgb(Q(120.0f + 60.0f * Noise(x / 3, y / 3, 24 + frame)), 40, 200);
    return kKey;
  });
}

std::vector<uint16_t> Grass() {
  return Paint(64, 64, [](int x, int y) {
    const float blade = Noise(x, y / 3, 17);
    const int g = Q(110.0f + 50.0f * blade + 20.0f * Noise(x / 8, y / 8, 18));
    return Rgb(g / 3, g, g / 5);
  });
}

std::vector<uint16_t> Bank() {
  return Paint(64, 64, [](int x, int y) {
    const int g = Q(100.0f + 40.0f * Noise(x, y / 2, 19));
    // The lower edge of the grass is jagged: each group of four columns ends somewhere between
    // rows 44 and 50, with bare earth below.
    if (static_cast<float>(y) > 44.0f + 6.0f * Noise(x / 4, 0, 20)) return Rgb(g - 10, g - 40, g - 70);
    return Rgb(g / 3 + 10, g, g / 5);
  });
}

std::vector<uint16_t> Tree() {
  return Paint(160, 300, [](int x, int y) {
    const float dx = static_cast<float>(x) - 80.0f;
    // The trunk is tested first and so cuts off the crown at row 170. Its half width is 10, and
    // from row 281 it widens by one pixel a row for the roots.
    if (y > 170)
      return std::fabs(dx) < 10.0f + (y > 280 ? (y - 280) : 0)
                 ? Rgb(Q(90.0f + 30.0f * Noise(x, y / 4, 21)), 60, 30)
                 : kKey;
    // Noise in patches of 12 pixels takes up to 0.35 off the oval's limit, which makes the outline
    // ragged.
    const float blob = 0.35f * Noise(x / 12, y / 12, 22);
    const float fx = dx / 78.0f;
    const float fy = (static_cast<float>(y) - 95.0f) / 95.0f;
    if (fx * fx + fy * fy > 1.0f - blob) return kKey;
    const int g = Q(90.0f + 60.0f * Noise(x / 4, y / 4, 23) - 30.0f * fx);
    return Rgb(g / 4, g, g / 4);
  });
}

std::vector<uint16_t> Bush() {
  return Paint(120, 80, [](int x, int y) {
    const float fx = (static_cast<float>(x) - 60.0f) / 58.0f;
    // The oval's centre lies at the lower edge of the picture, so only its upper half shows and
    // the bush sits flat on the ground.
    const float fy = (static_cast<float>(y) - 80.0f) / 78.0f;
    if (fx * fx + fy * fy > 1.0f - 0.3f * Noise(x / 8, y / 8, 24)) return kKey;
    const int g = Q(80.0f + 60.0f * Noise(x / 3, y / 3, 25));
    return Rgb(g / 3, g, g / 4);
  });
}

std::vector<uint16_t> Sky() {
  return Paint(128, 44, [](int x, int y) {
    // The last four rows are a warm band at the horizon; above it the blue lightens row by row,
    // with clouds possible in rows 11 to 19.
    if (y >= 40) return Rgb(230, 170, 110);
    if (y > 10 && y < 20 && Noise(x / 8, y / 3, 26) > 0.55f) return Rgb(240, 240, 250);
    return Rgb(60 + y * 3, 110 + y * 2, 200 + y);
  });
}

ViewObject Object(uint8_t kind) {
  ViewObject object{};
  object.kind = kind;
  return object;
}

// Takes the height last. Each value is stored plus one, x in bits 0 to 4, z in bits 5 to 9 and y
// from bit 10: Packed(2, 15, 18) is 3 | 16 << 5 | 19 << 10, or 0x4E03. x and z must not pass 30,
// or they run into the next field.
uint16_t Packed(int x, int z, int y) {
  return static_cast<uint16_t>((x + 1) | (z + 1) << 5 | (y + 1) << 10);
}

}  // namespace

ViewScene::ViewScene() {
  words_.resize(kPictureCount);
  words_[kStoneWall] = StoneWall();
  words_[kFlagstones] = Flagstones();
  words_[kCeiling] = Ceiling();
  words_[kPitWall] = PitWall();
  words_[kDoorFrame] = DoorFrame();
  words_[kDoorLeaf] = DoorLeaf();
  words_[kCreature] = Creature();
  words_[kBarrel] = Barrel();
  words_[kTorch] = Torch();
  words_[kBanner] = Banner();
  words_[kBannerSide] = BannerSide();
  words_[kCrack] = Crack();
  words_[kCoin] = Coin();
  words_[kGem] = Gem();
  words_[kPotion] = Potion();
  words_[kSparkle] = Sparkle();
  words_[kGrass] = Grass();
  words_[kBank] = Bank();
  words_[kTree] = Tree();
  words_[kBush] = Bush();
  words_[kSky] = Sky();
  words_[kWeb] = Web(false);
  words_[kWebTorn] = Web(true);
  words_[kForce] = Force();
  words_[kStairsUp] = Stairs(false);
  words_[kStairsDown] = Stairs(true);
  words_[kPortal0] = Portal(0);
  words_[kPortal1] = Portal(1);
  words_[kPortal2] = Portal(2);
  words_[kPortal3] = Portal(3);
  // Entry 0 is null for kNone, so a Picture value can index these tables directly.
  images_.push_back(nullptr);
  raws_.push_back(nullptr);
  feet_.assign(kPictureCount, 0);
  for (size_t i = 1; i < kPictureCount; ++i) {
    media_.push_back(std::make_unique<SMediaObject>());
    // The bitmap is not a copy but a view of the words in words_[i], so those vectors must not be
    // resized or replaced while the scene lives.
    auto* raw = reinterpret_cast<SRawBitmap*>(words_[i].data());
    media_.back()->rawBitmap = raw;
    images_.push_back(media_.back().get());
    raws_.push_back(raw);
  }
  // The tree's roots reach a little below the point it stands on.
  feet_[kTree] = 12;
  // The addresses are taken only now, as the push_back calls above may move the tables. Nothing
  // adds to them afterwards.
  view.images = images_.data();
  view.rawBitmaps = raws_.data();
  view.footOffsets = feet_.data();
  view.viewWidth = 380;
  view.viewHeight = 240;
  view.polygonPicture = raws_[kSparkle];
  view.effectPicture = raws_[kSparkle];
}

// Defined here because the header only declares SMediaObject, and unique_ptr needs the full type
// to delete it.
ViewScene::~ViewScene() = default;

// Gives each record list a blank entry 0, so the first record added is number 1; this is why the
// scenes write floor = 1 or pile = 1. Numbers and cell references from an earlier scene are void
// after it.
void ViewScene::Reset(uint16_t width, uint16_t height) {
  cells_.assign(static_cast<size_t>(width) * height, ViewCell{});
  upper_.assign(static_cast<size_t>(width) * height, ViewUpperCell{});
  floors_.assign(1, ViewFloor{});
  objects_.assign(1, ViewObject{});
  sides_.assign(1, ViewSide{});
  piles_.assign(1, ViewItemPile{});
  monsters_.assign(1, ViewMonster{});
  view.gridWidth = width;
  view.gridHeight = height;
  for (ViewCell& cell : cells_) cell.light = 256;
}

ViewCell& ViewScene::CellAt(int32_t column, int32_t row) {
  // Rows follow one another: column 3, row 2 of a grid 7 wide is entry 17. The position is not
  // checked, so it must lie within the size given to Reset.
  return cells_[static_cast<size_t>(column + row * view.gridWidth)];
}

ViewUpperCell& ViewScene::UpperAt(int32_t column, int32_t row) {
  return upper_[static_cast<size_t>(column + row * view.gridWidth)];
}

// Returns the new record's number for use in a cell. It is cut to 16 bits, so a list can have at
// most 65536 records, the blank one included.
uint16_t ViewScene::AddObject(const ViewObject& object) {
  objects_.push_back(object);
  return static_cast<uint16_t>(objects_.size() - 1);
}

uint16_t ViewScene::AddSide(const ViewSide& side) {
  sides_.push_back(side);
  return static_cast<uint16_t>(sides_.size() - 1);
}

// Takes the address of each list afresh, because push_back may have moved its storage. The grid
// size is already set by Reset.
void ViewScene::Publish() {
  view.cells = cells_.data();
  view.upperCells = upper_.data();
  view.floors = floors_.data();
  view.objects = objects_.data();
  view.sides = sides_.data();
  view.itemPiles = piles_.data();
  view.monsters = monsters_.data();
}

void ViewScene::Place(int32_t column, int32_t row, int32_t facingDegrees) {
  // Positions are fixed point with 65536 to a cell, and the half puts the player in the middle:
  // column 3 becomes 196608 + 32768 = 229376. The facing is scaled the same way.
  view.playerX = column * kUnit + kUnit / 2;
  view.playerY = row * kUnit + kUnit / 2;
  view.facing = facingDegrees * kUnit;
}

void ViewScene::MakeDungeon() {
  // # # # # # # #
  // # . . m . . #   a room two storeys high with a pit, banners, a creature and a barrel
  // # . . P . . #
  // # . . . . b #
  // # # # D # # #   a door, half slid open
  // # # # . # # #   a low corridor with torches, a cracked wall and an item pile
  // # # # i # # #
  // # # # . # # #
  // # # # # # # #
  Reset(7, 9);
  view.flags = 0;
  view.outdoor = 0;
  view.ceilingImage = kCeiling;
  view.ceilingVariant = 0;
  view.ambientColour = Rgb(18, 16, 22);
  view.fogStart = 0;
  view.fogEnd = 7 * 336;
  view.skyName = nullptr;

  // The order of the push_back calls sets the numbers used below: the plain floor is 1, the pit is
  // 2.
  ViewFloor plain{};
  plain.image[0] = kFlagstones;
  floors_.push_back(plain);
  ViewFloor pit{};
  pit.image[0] = kPitWall;
  pit.flags = ViewFloor::kSunken;
  floors_.push_back(pit);

  ViewObject wall = Object(ViewKindWallBlock);
  wall.image[0] = kStoneWall;
  const uint16_t lowerWall = AddObject(wall);
  ViewObject upperWall = Object(ViewKindWallBlock);
  upperWall.image[0] = kStoneWall;
  upperWall.image[2] = kCeiling;
  const uint16_t upperBlock = AddObject(upperWall);

  ViewObject door = Object(ViewKindDoor);
  door.image[3] = kDoorFrame;
  door.image[1] = kDoorLeaf;
  door.x[1] = 19;
  door.y[1] = 22;
  // Puts 3 in the low two bits and 32 in the six above: 128 | 3 = 131. The upper value must stay
  // under 64 to fit the byte.
  door.mode = static_cast<uint8_t>(32 << 2 | 3);
  const uint16_t doorObject = AddObject(door);

  ViewObject barrel = Object(ViewKindStanding);
  barrel.image[0] = kBarrel;
  barrel.image[1] = kGem;
  barrel.x[0] = 0x8000;
  barrel.y[0] = 0x6000;
  barrel.x[1] = 38;
  // Gives 0xFFEC, the 16-bit two's complement form of -20.
  barrel.y[1] = -20 & 0xFFFF;
  const uint16_t barrelObject = AddObject(barrel);

  for (int32_t row = 0; row < 9; ++row) {
    for (int32_t column = 0; column < 7; ++column) {
      const bool room = row >= 1 && row <= 3 && column >= 1 && column <= 5;
      const bool corridor = row >= 4 && row <= 7 && column == 3;
      ViewCell& cell = CellAt(column, row);
      // Every cell outside the room and corridor is solid on both storeys; the many walls share
      // two records.
      if (!room && !corridor) {
        cell.centreObject = lowerWall;
        UpperAt(column, row).upperObject = upperBlock;
        continue;
      }
      cell.floor = 1;
      // The corridor is one storey high: the block above it gives its low ceiling.
      if (corridor) UpperAt(column, row).upperObject = upperBlock;
      cell.light = corridor ? 210 : 256;
    }
  }
  // These overwrite what the loop has set, so they must come after it.
  CellAt(3, 2).floor = 2;
  CellAt(3, 4).centreObject = doorObject;
  CellAt(5, 3).centreObject = barrelObject;

  // Torches on both corridor walls, a crack painted on its east wall.
  ViewSide torches{};
  // Slot 0 is the north wall, 1 the east and 3 the west. The west torch has a small x of 2 and the
  // east one a large x of 28; both have z 15, about the middle of the wall.
  torches.image[3] = kTorch;
  torches.position[3] = Packed(2, 15, 18);
  torches.image[1] = kTorch;
  torches.position[1] = Packed(28, 15, 18);
  CellAt(3, 5).side = AddSide(torches);
  ViewSide cracked{};
  cracked.overlayPosition[1] = -1;
  cracked.overlayImage[1] = kCrack;
  CellAt(3, 6).side = AddSide(cracked);
  // Banners on the room's north wall and one on its west wall.
  for (int32_t column : {2, 4}) {
    ViewSide banner{};
    banner.image[0] = kBanner;
    banner.panel[0] = kBannerSide;
    banner.position[0] = Packed(15, 0, 8);
    CellAt(column, 1).side = AddSide(banner);
  }
  ViewSide westBanner{};
  westBanner.image[3] = kBanner;
  westBanner.panel[3] = kBannerSide;
  westBanner.position[3] = Packed(0, 15, 8) | ViewSide::kStandsOut;
  CellAt(1, 1).side = AddSide(westBanner);

  ViewItemPile loot{};
  loot.image[0] = kCoin;
  loot.image[1] = kGem;
  loot.image[2] = kPotion;
  loot.image[3] = kCoin;
  loot.image[4] = kCoin;
  piles_.push_back(loot);
  CellAt(3, 6).pile = 1;

  ViewMonster creature{};
  creature.image = kCreature;
  creature.x = kUnit / 2;
  creature.z = kUnit / 2;
  creature.effectSize = 160;
  monsters_.push_back(creature);
  CellAt(3, 1).monster[0] = 1;

  // Comes after the last addition to a list, so that no pointer goes stale.
  Publish();
  // The south end of the corridor, looking north through the door into the room.
  Place(3, 7, 0);
}

void ViewScene::MakeBareRoom() {
  Reset(7, 7);
  view.flags = 0;
  view.outdoor = 0;
  view.ceilingImage = kCeiling;
  view.ceilingVariant = 0;
  view.ambientColour = Rgb(18, 16, 22);
  view.fogStart = 0;
  view.fogEnd = 7 * 336;
  view.skyName = nullptr;
  ViewFloor plain{};
  plain.image[0] = kFlagstones;
  floors_.push_back(plain);
  ViewObject wall = Object(ViewKindWallBlock);
  wall.image[0] = kStoneWall;
  const uint16_t block = AddObject(wall);
  ViewObject upperWall = Object(ViewKindWallBlock);
  upperWall.image[0] = kStoneWall;
  upperWall.image[2] = kCeiling;
  const uint16_t upperBlock = AddObject(upperWall);
  for (int32_t row = 0; row < 7; ++row) {
    for (int32_t column = 0; column < 7; ++column) {
      const bool inside = row >= 1 && row <= 5 && column >= 1 && column <= 5;
      if (!inside) CellAt(column, row).centreObject = block;
      else CellAt(column, row).floor = 1;
      // The upper block is set for the inner cells too; as in the dungeon's corridor, it gives
      // them their low ceiling.
      UpperAt(column, row).upperObject = upperBlock;
    }
  }
  Publish();
  Place(3, 5, 0);
}

// Appends a copy and points the cell at it. An object the cell had before stays in the list, as
// other cells may share it. Call Publish after the last change.
void ViewScene::SetCentre(int32_t column, int32_t row, const ViewObject& object) {
  CellAt(column, row).centreObject = AddObject(object);
}

void ViewScene::SetSide(int32_t column, int32_t row, const ViewSide& side) {
  CellAt(column, row).side = AddSide(side);
}

void ViewScene::MakeOutdoor() {
  // A grass field under the sky: a ridge of ramps and raised corners, a low stone wall, a tree
  // and a few bushes.
  Reset(7, 7);
  view.flags = 1;
  view.outdoor = 0;
  view.ceilingImage = kSky;
  view.ceilingVariant = 0;
  view.ambientColour = Rgb(170, 190, 210);
  view.fogStart = 2 * 336;
  view.fogEnd = 6 * 336;
  view.skyName = nullptr;

  ViewFloor grass{};
  grass.image[0] = kGrass;
  floors_.push_back(grass);
  // Set for the whole field before the pieces are placed; terrain and the walls fill only
  // centreObject and leave the grass in place.
  for (ViewCell& cell : cells_) cell.floor = 1;

  // Adds a separate record for each piece, since the mode differs from cell to cell.
  auto terrain = [&](int32_t column, int32_t row, uint8_t model) {
    ViewObject piece = Object(ViewKindTerrain);
    piece.image[0] = kBank;
    piece.mode = model;
    CellAt(column, row).centreObject = AddObject(piece);
  };
  terrain(3, 2, 48);  // ramps meeting in a ridge
  terrain(3, 1, 50);
  terrain(2, 2, 55);  // raised corners at its ends
  terrain(4, 2, 52);
  terrain(2, 1, 54);
  terrain(4, 1, 53);

  ViewObject wall = Object(ViewKindWallBlock);
  wall.image[0] = kStoneWall;
  const uint16_t lowWall = AddObject(wall);
  CellAt(5, 4).centreObject = lowWall;
  CellAt(5, 3).centreObject = lowWall;

  ViewObject tree = Object(ViewKindStanding);
  tree.image[0] = kTree;
  tree.x[0] = 0x8000;
  tree.y[0] = 0x8000;
  CellAt(1, 1).centreObject = AddObject(tree);

  // One record carries both bushes, each slot with its own picture and its own place in the cell.
  ViewObject bushes = Object(ViewKindDecorations);
  bushes.image[0] = kBush;
  bushes.x[0] = 0x4000;
  bushes.y[0] = 0x5000;
  bushes.image[1] = kBush;
  bushes.x[1] = 0xB000;
  bushes.y[1] = 0x9000;
  CellAt(4, 4).centreObject = AddObject(bushes);

  Publish();
  Place(3, 5, 0);
}

}  // namespace OrvaneTools
