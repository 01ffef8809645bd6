/*
 * Draws shapes and text into an RgbaImage that the canvas refers to but does not own. The shape
 * functions return distance functions that can be nested; Fill samples one at each pixel centre,
 * turns the distance into coverage and passes it to Blend. Text takes its coverage from FreeType
 * glyph bitmaps instead and ends in the same Blend, which does the bounds check for both paths.
 * Later calls paint over earlier ones, so the drawing order matters.
 */
#include "common/Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H
#include FT_GLYPH_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace OrvaneTools {

namespace {

float Clamp01(float v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Owns a FreeType library and one face opened from it. A failure in the constructor leaves face
// null, which callers must test before use. Copying is deleted because two copies would release
// the same handles twice.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit FreeTypeFace(const std::string& path, int pixelSize) {
    if (FT_Init_FreeType(&library) != 0) return;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
      face = nullptr;
      return;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  }
  ~FreeTypeFace() {
    // The face goes first, because FT_Done_FreeType also destroys the faces that belong to the
    // library.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
};

}  // namespace

Canvas::Colour Canvas::Colour::Hex(unsigned rgb, float alpha) {
  return Colour(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                float(rgb & 0xFF) / 255.0f, alpha);
}

// A t of 0 gives this colour and 1 gives the other. Nothing is clamped here; Clear and Blend clamp
// when they store.
Canvas::Colour Canvas::Colour::Mix(const Colour& o, float t) const {
  return Colour(r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t);
}

Canvas::Colour Canvas::Colour::Scaled(float f) const {
  return Colour(Clamp01(r * f), Clamp01(g * f), Clamp01(b * f), a);
}

void Canvas::Clear(const Colour& c) {
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x) {
      uint8_t* p = image_.At(x, y);
      // Clear overwrites all four channels, alpha included, without blending. Rounding makes 0.5
      // become 128, where a plain cast would give 127.
      p[0] = uint8_t(std::lround(Clamp01(c.r) * 255));
      p[1] = uint8_t(std::lround(Clamp01(c.g) * 255));
      p[2] = uint8_t(std::lround(Clamp01(c.b) * 255));
      p[3] = uint8_t(std::lround(Clamp01(c.a) * 255));
    }
  }
}

// Source-over blending with colour that is not premultiplied by alpha. Pixels outside the image
// are skipped, so shapes and glyphs may hang over the edges.
void Canvas::Blend(int x, int y, const Colour& c, float coverage) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  uint8_t* p = image_.At(x, y);
  float da = float(p[3]) / 255.0f;
  float oa = a + da * (1 - a);
  auto channel = [&](uint8_t dst, float src) {
    float d = float(dst) / 255.0f;
    // Dividing by the resulting alpha keeps the stored colour unpremultiplied. Over a fully
    // transparent pixel da is 0 and oa equals a, so the source colour is stored unchanged and the
    // hidden old colour does not bleed in.
    float out = oa > 0 ? (Clamp01(src) * a + d * da * (1 - a)) / oa : 0;
    return uint8_t(std::lround(Clamp01(out) * 255));
  };
  p[0] = channel(p[0], c.r);
  p[1] = channel(p[1], c.g);
  p[2] = channel(p[2], c.b);
  p[3] = uint8_t(std::lround(oa * 255));
}

void Canvas::Fill(const Sdf& shape, const Shader& shader) {
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x) {
      float px = float(x) + 0.5f;
      float py = float(y) + 0.5f;
      // The edge is softened over one pixel: a centre on the outline gets 0.5, one 0.25 outside
      // gets 0.25, and one half a pixel or more inside gets 1.
      float coverage = Clamp01(0.5f - shape(px, py));
      if (coverage > 0) Blend(x, y, shader(px, py), coverage);
    }
  }
}

void Canvas::Fill(const Sdf& shape, const Colour& colour) {
  Fill(shape, [colour](float, float) { return colour; });
}

void Canvas::Outline(const Sdf& shape, float width, const Colour& colour) {
  // Intersects the shape with the outside of the same shape shrunk by width. With width 3, a
  // distance of -1 gives max(-1, -2) = -1, in the band, while -4 gives max(-4, 1) = 1, outside it.
  Fill([shape, width](float x, float y) { return std::max(shape(x, y), -shape(x, y) - width); }, colour);
}

Canvas::Sdf Canvas::RoundRect(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Half extents of the inner box, which the radius then grows back to full size. For corners (0,
  // 0) and (10, 10) with radius 2 they are 3, and the centre evaluates to -3 - 2 = -5, its
  // distance to the sides.
  float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hx;
    float qy = std::fabs(y - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Canvas::Sdf Canvas::Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Canvas::Sdf Canvas::Segment(float ax, float ay, float bx, float by, float halfWidth) {
  return [=](float x, float y) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // Clamping to the ends gives the segment round caps. When both ends coincide t stays 0 and the
    // shape is a dot of radius halfWidth.
    float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
  };
}

Canvas::Sdf Canvas::Polygon(std::vector<float> pts) {
  return [pts](float x, float y) {
    size_t n = pts.size() / 2;
    float best = 1e30f;
    bool inside = false;
    // Starting j at the last point closes the polygon. An empty list skips the loop and returns
    // 1e30, so nothing is filled.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
      float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
      float len2 = ex * ex + ey * ey;
      float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
      best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
      // Even-odd test: each edge crossed to the right of the point flips inside. The first
      // condition also rules out horizontal edges, which would divide by zero.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Canvas::Sdf Canvas::Union(Sdf a, Sdf b) {
  return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Canvas::Sdf Canvas::Subtract(Sdf a, Sdf b) {
  return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Canvas::Sdf Canvas::Ring(Sdf a, float halfWidth) {
  // The band straddles the outline and is twice halfWidth across, whereas Outline stays inside the
  // shape.
  return [a, halfWidth](float x, float y) { return std::fabs(a(x, y)) - halfWidth; };
}

int Canvas::TextWidth(const std::string& fontPath, int pixelSize, const std::string& text) {
  FreeTypeFace ft(fontPath, pixelSize);
  if (!ft.face) return 0;
  long width = 0;
  // Unsigned bytes keep codes above 127 from turning negative when passed on as character codes.
  for (unsigned char ch : text) {
    if (FT_Load_Char(ft.face, ch, FT_LOAD_DEFAULT) != 0) continue;
    width += ft.face->glyph->advance.x;
  }
  // Advances are in 1/64 pixel and are summed before the shift, so fractions add up: two of 480
  // give 15, not 14.
  return int(width >> 6);
}

bool Canvas::Text(const std::string& fontPath, int pixelSize, const std::string& text, float cx, float cy,
                  const Colour& colour, float outline, const Colour& outlineColour) {
  FreeTypeFace ft(fontPath, pixelSize);
  if (!ft.face) return false;
  int width = TextWidth(fontPath, pixelSize, text);
  // Centre on the cap height so that capitals sit in the middle.
  float ascent = float(ft.face->size->metrics.ascender >> 6);
  float descent = float(-(ft.face->size->metrics.descender >> 6));
  // With ascent 30, descent 8, size 32 and cy 50 the baseline is 50 + 11 - 2.56 = 58.44.
  float baseline = cy + (ascent - descent) * 0.5f - float(pixelSize) * 0.08f;
  auto drawPass = [&](bool stroke) {
    FT_Stroker stroker = nullptr;
    if (stroke) {
      if (FT_Stroker_New(ft.library, &stroker) != 0) return;
      // The radius is in 1/64 pixel and applies on each side, so an outline of 2 becomes 128.
      FT_Stroker_Set(stroker, FT_Fixed(outline * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    float penX = cx - float(width) * 0.5f;
    for (unsigned char ch : text) {
      if (FT_Load_Char(ft.face, ch, FT_LOAD_DEFAULT) != 0) continue;
      FT_Glyph glyph = nullptr;
      if (FT_Get_Glyph(ft.face->glyph, &glyph) != 0) continue;
      // Replaces the glyph with its outer border, a solid grown shape, which is why the stroke
      // pass must come before the fill pass.
      if (stroke) FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
      // The fraction of the pen position goes into rendering and the whole part into left: 10.25
      // gives an origin of 16 and a column base of 10.
      FT_Vector origin{FT_Pos((penX - std::floor(penX)) * 64), 0};
      if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bm = bitmapGlyph->bitmap;
        int left = int(std::floor(penX)) + bitmapGlyph->left;
        int top = int(std::lround(baseline)) - bitmapGlyph->top;
        for (unsigned row = 0; row < bm.rows; ++row) {
          for (unsigned col = 0; col < bm.width; ++col) {
            float coverage = float(bm.buffer[row * unsigned(bm.pitch) + col]) / 255.0f;
            Blend(left + int(col), top + int(row), stroke ? outlineColour : colour, coverage);
          }
        }
      }
      FT_Done_Glyph(glyph);
      penX += float(ft.face->glyph->advance.x) / 64.0f;
    }
    if (stroker) FT_Stroker_Done(stroker);
  };
  if (outline > 0) drawPass(true);
  drawPass(false);
  return true;
}

}  // namespace OrvaneTools
