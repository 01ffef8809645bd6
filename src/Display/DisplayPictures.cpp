#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Display.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
#include "Game/SRawBitmap.h"

// Every operation prefers the engine image and falls back on the raw bitmap; which texture kind the
// raw bitmap gets (opaque or keyed) is part of each operation's contract.

namespace {

struct Raw {
  const uint8_t* pixels;
  const uint16_t* palette;
  int32_t width;
  int32_t height;
  uint8_t format;
};

// False for a picture that has neither form: nothing to draw.
bool RawOf(const SMediaObject* picture, Raw& out) {
  const SRawBitmap* raw = picture->rawBitmap;
  if (raw == nullptr) return false;
  out = Raw{raw->Pixels(), raw->GetPalette(), raw->width, raw->height, raw->format};
  return true;
}

}  // namespace

void Display::Draw(const SMediaObject* picture, int32_t x, int32_t y) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 284);
  if (const Daxo::Image* image = picture->image) {
    DrawImageRegion(x, y, image, 0, 0, image->width, image->height, false);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapRegion(x, y, r.pixels, r.palette, r.width, r.height, r.format, 0, 0, r.width, r.height, false);
}

void Display::DrawKeyed(const SMediaObject* picture, int32_t x, int32_t y) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 364);
  if (const Daxo::Image* image = picture->image) {
    DrawImageRegion(x, y, image, 0, 0, image->width, image->height, false);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapKeyed(x, y, r.pixels, r.palette, r.width, r.height, r.format);
}

void Display::DrawColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x,
                             int32_t y) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 308);
  if (variant == nullptr) {
    Draw(picture, x, y);
    return;
  }
  SetColourRanges(variant->ranges, 0);
  if (const Daxo::Image* image = picture->image) {
    DrawImageRegion(x, y, image, 0, 0, image->width, image->height, true);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapRegion(x, y, r.pixels, r.palette, r.width, r.height, r.format, 0, 0, r.width, r.height, true);
}

void Display::DrawScaled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 296);
  if (const Daxo::Image* image = picture->image) {
    DrawImageScaled(x, y, image, image->width, image->height, width, height, false);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapScaled(x, y, r.pixels, r.palette, r.width, r.height, r.format, r.width, r.height, width, height,
                   false);
}

void Display::DrawScaledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 352);
  if (const Daxo::Image* image = picture->image) {
    DrawImageScaled(x, y, image, image->width, image->height, width, height, false);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapScaledKeyed(x, y, r.pixels, r.palette, r.width, r.height, r.format, r.width, r.height, width,
                        height);
}

void Display::DrawScaledColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x,
                                   int32_t y, int32_t width, int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 330);
  const bool colourised = variant != nullptr;
  if (colourised) SetColourRanges(variant->ranges, 0);
  if (const Daxo::Image* image = picture->image) {
    DrawImageScaled(x, y, image, image->width, image->height, width, height, colourised);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapScaled(x, y, r.pixels, r.palette, r.width, r.height, r.format, r.width, r.height, width, height,
                   colourised);
}

void Display::DrawMirroredScaled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width,
                                 int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 388);
  if (const Daxo::Image* image = picture->image) {
    DrawImageMirroredScaled(x, y, image, image->width, image->height, width, height);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapMirroredScaledKeyed(x, y, r.pixels, r.palette, r.width, r.height, r.format, r.width, r.height,
                                width, height);
}

void Display::DrawRegion(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy,
                         int32_t sw, int32_t sh) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 400);
  if (const Daxo::Image* image = picture->image) {
    DrawImageRegion(x, y, image, sx, sy, sw, sh, false);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapRegion(x, y, r.pixels, r.palette, r.width, r.height, r.format, sx, sy, sw, sh, false);
}

void Display::DrawRegionKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy,
                              int32_t sw, int32_t sh) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 434);
  if (const Daxo::Image* image = picture->image) {
    DrawImageRegion(x, y, image, sx, sy, sw, sh, false);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapRegionKeyed(x, y, r.pixels, r.palette, r.width, r.height, r.format, sx, sy, sw, sh, false);
}

void Display::DrawRegionScaledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy,
                                    int32_t sw, int32_t sh, int32_t width, int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 458);
  TextureHandle texture = nullptr;
  if (const Daxo::Image* image = picture->image) {
    driver->GetImageTexture(&texture, image);
  } else {
    Raw r;
    if (!RawOf(picture, r)) return;
    driver->GetBitmapTextureKeyed(&texture, r.pixels, r.palette, r.format, r.width, r.height, false);
  }
  Quad(texture, x, y, width, height, sx, sy, sw, sh, 0xFFFFFFFFu, false, false);
}

void Display::DrawRegionColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x,
                                   int32_t y, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 446);
  const bool colourised = variant != nullptr;
  if (colourised) SetColourRanges(variant->ranges, 0);
  if (const Daxo::Image* image = picture->image) {
    DrawImageRegion(x, y, image, sx, sy, sw, sh, colourised);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapRegionKeyed(x, y, r.pixels, r.palette, r.width, r.height, r.format, sx, sy, sw, sh, colourised);
}

void Display::DrawTiled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 248);
  if (const Daxo::Image* image = picture->image) {
    DrawImageTiled(x, y, image, width, height, 0, 0);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapTiled(x, y, r.pixels, r.palette, r.width, r.height, r.format, width, height);
}

void Display::DrawTiledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 260);
  if (const Daxo::Image* image = picture->image) {
    DrawImageTiled(x, y, image, width, height, 0, 0);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapTiledKeyed(x, y, r.pixels, r.palette, r.width, r.height, r.format, width, height);
}

void Display::DrawTranslucent(const SMediaObject* picture, int32_t x, int32_t y, int32_t sw, int32_t sh) {
  if (picture == nullptr) FATAL_ERROR("Display/Display", 503);
  if (const Daxo::Image* image = picture->image) {
    DrawImageTranslucent(x, y, image, sw, sh);
    return;
  }
  Raw r;
  if (!RawOf(picture, r)) return;
  DrawBitmapTranslucent(x, y, r.pixels, r.palette, r.width, r.height, r.format, sw, sh);
}

void Display::DrawRectOutline(int32_t x, int32_t y, int32_t width, int32_t height, int32_t t,
                              uint16_t rgb565) {
  FillRect565(rgb565, x, y, width, t);
  FillRect565(rgb565, x, y + t, t, height - 2 * t);
  FillRect565(rgb565, x, y + height - t, width, t);
  FillRect565(rgb565, x + width - t, y + t, t, height - 2 * t);
}
