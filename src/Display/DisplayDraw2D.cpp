#include "Display/Display.h"

// The 2D primitives come with the picture-drawing work; until then they draw nothing.

void Display::FillRect(uint32_t, int32_t, int32_t, int32_t, int32_t) {}

void Display::FillRect565(uint16_t, int32_t, int32_t, int32_t, int32_t) {}

void Display::DrawTiled(SMediaObject*, int32_t, int32_t, int32_t, int32_t) {}

void Display::DrawImageTiled(int32_t, int32_t, const Daxo::Image*, int32_t, int32_t, int32_t, int32_t) {}

void Display::DrawImageScaled(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                              int32_t w, int32_t h, bool colourised) {
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  const float px = offsetX + scale * static_cast<float>(x);
  const float py = offsetY + scale * static_cast<float>(y);
  const float pw = scale * static_cast<float>(w);
  const float ph = scale * static_cast<float>(h);
  if (colourised) {
    driver->DrawQuadColourised(texture, px, py, pw, ph, 0.0f, 0.0f, float(sw), float(sh), 0xFFFFFFFFu);
  } else {
    driver->DrawQuad(texture, px, py, pw, ph, 0.0f, 0.0f, float(sw), float(sh), 0xFFFFFFFFu);
  }
}

void Display::DrawImageRegion(int32_t x, int32_t y, const Daxo::Image* image, int32_t sx, int32_t sy,
                              int32_t sw, int32_t sh, bool colourised) {
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  const float px = offsetX + scale * static_cast<float>(x);
  const float py = offsetY + scale * static_cast<float>(y);
  const float w = scale * static_cast<float>(sw);
  const float h = scale * static_cast<float>(sh);
  if (colourised) {
    driver->DrawQuadColourised(texture, px, py, w, h, float(sx), float(sy), float(sw), float(sh),
                               0xFFFFFFFFu);
  } else {
    driver->DrawQuad(texture, px, py, w, h, float(sx), float(sy), float(sw), float(sh), 0xFFFFFFFFu);
  }
}

void Display::DrawImageMirrored(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                                bool colourised) {
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  const float px = offsetX + scale * static_cast<float>(x);
  const float py = offsetY + scale * static_cast<float>(y);
  const float w = scale * static_cast<float>(sw);
  const float h = scale * static_cast<float>(sh);
  if (colourised) {
    driver->DrawQuadMirroredColourised(texture, px, py, w, h, 0.0f, 0.0f, float(sw), float(sh), 0xFFFFFFFFu);
  } else {
    driver->DrawQuadMirrored(texture, px, py, w, h, 0.0f, 0.0f, float(sw), float(sh), 0xFFFFFFFFu);
  }
}

void Display::DrawBitmapRegionKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                    int32_t bw, int32_t bh, uint8_t format, int32_t sx, int32_t sy,
                                    int32_t sw, int32_t sh, bool colourised) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTextureKeyed(&texture, pixels, palette, format, bw, bh, false);
  const float px = offsetX + scale * static_cast<float>(x);
  const float py = offsetY + scale * static_cast<float>(y);
  const float w = scale * static_cast<float>(sw);
  const float h = scale * static_cast<float>(sh);
  if (colourised) {
    driver->DrawQuadColourised(texture, px, py, w, h, float(sx), float(sy), float(sw), float(sh),
                               0xFFFFFFFFu);
  } else {
    driver->DrawQuad(texture, px, py, w, h, float(sx), float(sy), float(sw), float(sh), 0xFFFFFFFFu);
  }
}

void Display::DrawBitmapMirroredKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                      int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTextureKeyed(&texture, pixels, palette, format, bw, bh, false);
  const float px = offsetX + scale * static_cast<float>(x);
  const float py = offsetY + scale * static_cast<float>(y);
  driver->DrawQuadMirrored(texture, px, py, scale * static_cast<float>(bw), scale * static_cast<float>(bh),
                           0.0f, 0.0f, float(sw), float(sh), 0xFFFFFFFFu);
}
