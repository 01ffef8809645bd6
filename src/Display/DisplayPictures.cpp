/*
 * Draws SMediaObject pictures through the Display's shared quad and tiling code. The usual path is
 * a null check, Resolve to get a texture and size, and one Quad call. Variants are applied by
 * loading their colour ranges before that call. Tiled, translucent and rotated draws instead pass
 * the image or bitmap to the matching Display method. A null picture is a fatal error, whereas one
 * with neither form is skipped silently.
 */
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Display.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
#include "Game/SRawBitmap.h"

// Every operation prefers the engine image and falls back on the raw bitmap; which texture kind the
// raw bitmap gets (opaque or keyed) is part of each operation's contract. Only tiling and translucent
// drawing treat the two forms differently; the rest resolve the picture once and draw one quad.

namespace {

constexpr uint32_t kOpaque = 0xFFFFFFFFu;

// A short-lived view of a bitmap's fields. The pointers are borrowed, so it must not outlive the
// SRawBitmap it came from.
struct Raw {
  const uint8_t* pixels;
  const uint16_t* palette;
  int32_t width;
  int32_t height;
  uint8_t format;
};

// False for a picture that has neither form: nothing to draw.
bool RawPictureOf(const SMediaObject* picture, Raw& out) {
  // When there is no bitmap, out is left as it was, so callers must test the result before reading
  // it.
  const SRawBitmap* raw = picture->rawBitmap;
  if (raw == nullptr) return false;
  out = Raw{raw->Pixels(), raw->GetPalette(), raw->width, raw->height, raw->format};
  return true;
}

// A picture resolved to the texture it draws from and its size in pixels.
struct Resolved {
  // Meant to live for one draw only, since the driver may later release the cached texture behind
  // the handle.
  TextureHandle texture = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

// False for a picture that has neither form: nothing to draw.
bool Resolve(DisplayDriver& driver, const SMediaObject* picture, bool keyed, Resolved& out) {
  // The image is tested first and ends the search, so keyed has no effect on a picture that has
  // one; it only selects the texture kind for a raw bitmap.
  if (const Daxo::Image* image = picture->image) {
    driver.GetImageTexture(&out.texture, image);
    out.width = image->width;
    out.height = image->height;
    return true;
  }
  Raw r;
  if (!RawPictureOf(picture, r)) return false;
  if (keyed) {
    driver.GetBitmapTextureKeyed(&out.texture, r.pixels, r.palette, r.format, r.width, r.height, false);
  } else {
    driver.GetBitmapTexture(&out.texture, r.pixels, r.palette, r.format, r.width, r.height, false);
  }
  out.width = r.width;
  out.height = r.height;
  return true;
}

}  // namespace

// Draws the whole picture at its own size; a raw bitmap gets the opaque texture.
void Display::Draw(const SMediaObject* picture, int32_t x, int32_t y) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 284);
  Resolved p;
  if (Resolve(*driver, picture, false, p))
    Quad(p.texture, x, y, p.width, p.height, 0, 0, p.width, p.height, kOpaque, false, false);
}

// Same as Draw except that a raw bitmap gets the keyed texture.
void Display::DrawKeyed(const SMediaObject* picture, int32_t x, int32_t y) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 364);
  Resolved p;
  if (Resolve(*driver, picture, true, p))
    Quad(p.texture, x, y, p.width, p.height, 0, 0, p.width, p.height, kOpaque, false, false);
}

void Display::DrawColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x,
                             int32_t y) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 308);
  // Without a variant there are no ranges to load, and the plain draw gives the same placement and
  // the same opaque texture kind.
  if (variant == nullptr) {
    Draw(picture, x, y);
    return;
  }
  // Must come before Quad: the colourised driver call reads the ranges at the time of the draw,
  // and would otherwise use those left by an earlier picture.
  SetColourRanges(variant->ranges, 0);
  Resolved p;
  if (Resolve(*driver, picture, false, p))
    Quad(p.texture, x, y, p.width, p.height, 0, 0, p.width, p.height, kOpaque, true, false);
}

// The source is always the whole picture, so its proportions change if width and height don't
// match them. A 20 x 10 picture drawn at 40 x 40 is stretched twofold across and fourfold down.
void Display::DrawScaled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 296);
  Resolved p;
  if (Resolve(*driver, picture, false, p))
    Quad(p.texture, x, y, width, height, 0, 0, p.width, p.height, kOpaque, false, false);
}

void Display::DrawScaledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 352);
  Resolved p;
  if (Resolve(*driver, picture, true, p))
    Quad(p.texture, x, y, width, height, 0, 0, p.width, p.height, kOpaque, false, false);
}

void Display::DrawScaledColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x,
                                   int32_t y, int32_t width, int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 330);
  // One flag decides both whether ranges are loaded and whether the colourised call is used, so a
  // null variant can't pick up ranges left by another draw.
  const bool colourised = variant != nullptr;
  if (colourised) SetColourRanges(variant->ranges, 0);
  Resolved p;
  if (Resolve(*driver, picture, false, p))
    Quad(p.texture, x, y, width, height, 0, 0, p.width, p.height, kOpaque, colourised, false);
}

// A raw bitmap is keyed here, unlike in DrawScaled.
void Display::DrawMirroredScaled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width,
                                 int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 388);
  Resolved p;
  if (Resolve(*driver, picture, true, p))
    Quad(p.texture, x, y, width, height, 0, 0, p.width, p.height, kOpaque, false, true);
}

void Display::DrawRegion(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy,
                         int32_t sw, int32_t sh) {
  // sx, sy, sw and sh are in picture pixels and are passed on without being clamped to the
  // picture's size, so the caller must choose a part that lies inside it.
  if (picture == nullptr) FATAL_ERROR("Display/Display", 400);
  Resolved p;
  if (Resolve(*driver, picture, false, p))
    Quad(p.texture, x, y, sw, sh, sx, sy, sw, sh, kOpaque, false, false);
}

void Display::DrawRegionKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy,
                              int32_t sw, int32_t sh) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 434);
  Resolved p;
  if (Resolve(*driver, picture, true, p))
    Quad(p.texture, x, y, sw, sh, sx, sy, sw, sh, kOpaque, false, false);
}

// The only draw here that both picks a part and stretches it: sw x sh pixels from sx, sy fill
// width x height.
void Display::DrawRegionScaledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy,
                                    int32_t sw, int32_t sh, int32_t width, int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 458);
  Resolved p;
  if (Resolve(*driver, picture, true, p))
    Quad(p.texture, x, y, width, height, sx, sy, sw, sh, kOpaque, false, false);
}

// A raw bitmap is keyed here with or without a variant, whereas DrawColourised and
// DrawScaledColourised use the opaque texture.
void Display::DrawRegionColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x,
                                   int32_t y, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 446);
  const bool colourised = variant != nullptr;
  if (colourised) SetColourRanges(variant->ranges, 0);
  Resolved p;
  if (Resolve(*driver, picture, true, p))
    Quad(p.texture, x, y, sw, sh, sx, sy, sw, sh, kOpaque, colourised, false);
}

void Display::DrawTiled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 248);
  if (const Daxo::Image* image = picture->image) {
    // With both offsets 0 the first full tile sits exactly at x, y, and the extra leading column
    // and row of DrawImageTiled come out empty.
    DrawImageTiled(x, y, image, width, height, 0, 0);
    return;
  }
  Raw r;
  if (!RawPictureOf(picture, r)) return;
  DrawBitmapTiled(x, y, r.pixels, r.palette, r.width, r.height, r.format, width, height);
}

// Keying changes only the raw bitmap path; a picture with an image is tiled exactly as in
// DrawTiled.
void Display::DrawTiledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 260);
  if (const Daxo::Image* image = picture->image) {
    DrawImageTiled(x, y, image, width, height, 0, 0);
    return;
  }
  Raw r;
  if (!RawPictureOf(picture, r)) return;
  DrawBitmapTiledKeyed(x, y, r.pixels, r.palette, r.width, r.height, r.format, width, height);
}

void Display::DrawTranslucent(const SMediaObject* picture, int32_t x, int32_t y, int32_t sw, int32_t sh) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 503);
  if (const Daxo::Image* image = picture->image) {
    DrawImageTranslucent(x, y, image, sw, sh);
    return;
  }
  Raw r;
  if (!RawPictureOf(picture, r)) return;
  DrawBitmapTranslucent(x, y, r.pixels, r.palette, r.width, r.height, r.format, sw, sh);
}

// Builds the frame from four bars inside the given rectangle. Top and bottom take the full width
// and the sides fit between them, so no corner is painted twice. For 100 x 50 and t = 2, the sides
// are 2 x 46 and the bottom bar starts at y + 48. The height must be at least 2 * t, or the side
// bars get a negative height.
void Display::DrawRectOutline(int32_t x, int32_t y, int32_t width, int32_t height, int32_t t,
                              uint16_t rgb565) {
  FillRect565(rgb565, x, y, width, t);
  FillRect565(rgb565, x, y + t, t, height - 2 * t);
  FillRect565(rgb565, x, y + height - t, width, t);
  FillRect565(rgb565, x + width - t, y + t, t, height - 2 * t);
}

void Display::DrawRotated(const SMediaObject* picture, int32_t cx, int32_t cy, int32_t angle) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 479);
  if (picture->image != nullptr) {
    DrawImageRotated(cx, cy, picture->image, angle);
    return;
  }
  // The raw bitmap is always keyed on this path, because DrawBitmapRotated asks for that texture
  // kind.
  Raw r;
  if (RawPictureOf(picture, r))
    DrawBitmapRotated(cx, cy, r.pixels, r.palette, r.width, r.height, r.format, angle);
}
