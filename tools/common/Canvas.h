#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Anti-aliased drawing on an RgbaImage for the generated sample pictures: shapes are signed distance
// functions (negative inside, in pixels), filled with a colour or a shader and blended over what is
// there. Text is rendered with FreeType from a font file.
class Canvas {
 public:
  struct Colour {
    float r, g, b, a;
    Colour() : r(0), g(0), b(0), a(1) {}
    Colour(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    // 0xRRGGBB
    static Colour Hex(unsigned rgb, float alpha = 1);
    Colour Mix(const Colour& other, float t) const;
    Colour Scaled(float factor) const;  // rgb times factor, alpha kept
    Colour WithAlpha(float alpha) const { return Colour(r, g, b, alpha); }
  };
  using Sdf = std::function<float(float x, float y)>;
  using Shader = std::function<Colour(float x, float y)>;

  explicit Canvas(RgbaImage& image) : image_(image) {}

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }

  void Clear(const Colour& colour);
  // Pixel centres are at x + 0.5, y + 0.5.
  void Fill(const Sdf& shape, const Shader& shader);
  void Fill(const Sdf& shape, const Colour& colour);
  // A band of the given width along the shape's outline, inside it.
  void Outline(const Sdf& shape, float width, const Colour& colour);
  void Blend(int x, int y, const Colour& colour, float coverage);

  // Text centred on (cx, cy) at a pixel size; false when the font cannot be used.
  bool Text(const std::string& fontPath, int pixelSize, const std::string& text, float cx, float cy,
            const Colour& colour, float outline = 0, const Colour& outlineColour = Colour());
  // The advance width of the text at that size (0 when the font cannot be used).
  static int TextWidth(const std::string& fontPath, int pixelSize, const std::string& text);

  // Shapes.
  static Sdf RoundRect(float x0, float y0, float x1, float y1, float radius);
  static Sdf Circle(float cx, float cy, float radius);
  static Sdf Segment(float ax, float ay, float bx, float by, float halfWidth);
  // A convex or concave polygon given as x, y pairs.
  static Sdf Polygon(std::vector<float> points);
  static Sdf Union(Sdf a, Sdf b);
  static Sdf Subtract(Sdf a, Sdf b);
  static Sdf Ring(Sdf a, float halfWidth);  // the band around a's outline

 private:
  RgbaImage& image_;
};

}  // namespace OrvaneTools
