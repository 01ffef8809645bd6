/*
 * Draws filled rectangles, images, raw bitmaps, RGB565 buffers and text by mapping drawing
 * coordinates to window pixels and handing the result to the driver. The mapping is always offset
 * plus scale times coordinate, with offsetX, offsetY and scale shared by all the methods. Picture
 * methods first ask the driver for a texture handle and then go through Quad, except the rotated
 * ones, which call the driver directly. A colourised draw takes no colour ranges as arguments, so
 * they must be in the driver's colourisation block before the call.
 */
#include <algorithm>
#include <string>

#include "Core/SFont.h"
#include "Core/SFontDrawState.h"
#include "Daxo/Graphics/Color32.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Display.h"
#include "Game/SGameContext.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// The alpha byte is 0x7F, 127 of 255, so just under half opaque.
constexpr uint32_t kTranslucentWhite = 0x7FFFFFFFu;

// 16.16 degrees to the driver's radians, turned the other way round.
float RotationRadians(int32_t angle) {
  // A quarter turn, 90 * 65536, becomes 270 degrees or about 4.712 radians. An angle of 0 becomes
  // a full turn, which looks the same as no turn.
  return (360.0f - static_cast<float>(angle) / 65536.0f) * 3.1415927f / 180.0f;
}

}  // namespace

// The common end of the unrotated picture draws. With scale 2 and offsetX 10, an x of 5 lands at
// window pixel 20 and a width of 30 covers 60 pixels. Sizes are scaled but not offset.
void Display::Quad(TextureHandle texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sx,
                   int32_t sy, int32_t sw, int32_t sh, uint32_t colour, bool colourised, bool mirrored) {
  const float px = offsetX + scale * static_cast<float>(x);
  const float py = offsetY + scale * static_cast<float>(y);
  const float w = scale * static_cast<float>(width);
  const float h = scale * static_cast<float>(height);
  // The source rectangle stays in texture pixels: scaling it as well would read a different part
  // of the picture, not enlarge it.
  const float fx = static_cast<float>(sx);
  const float fy = static_cast<float>(sy);
  const float fw = static_cast<float>(sw);
  const float fh = static_cast<float>(sh);
  // Mirroring and colourising are separate driver entry points, not flags, so the two booleans
  // pick one of four calls. The arguments are the same for each.
  if (mirrored) {
    if (colourised) {
      driver->DrawQuadMirroredColourised(texture, px, py, w, h, fx, fy, fw, fh, colour);
    } else {
      driver->DrawQuadMirrored(texture, px, py, w, h, fx, fy, fw, fh, colour);
    }
  } else if (colourised) {
    driver->DrawQuadColourised(texture, px, py, w, h, fx, fy, fw, fh, colour);
  } else {
    driver->DrawQuad(texture, px, py, w, h, fx, fy, fw, fh, colour);
  }
}

// ---- Rectangles ----

void Display::FillRect(uint32_t argb, int32_t x, int32_t y, int32_t width, int32_t height) {
  // Takes the same mapping as Quad but needs no texture, so it goes straight to the driver. The
  // other two fill methods convert their colour to ARGB and end here.
  driver->FillRect(argb, offsetX + scale * static_cast<float>(x), offsetY + scale * static_cast<float>(y),
                   scale * static_cast<float>(width), scale * static_cast<float>(height));
}

void Display::FillRect565(uint16_t rgb565, int32_t x, int32_t y, int32_t width, int32_t height) {
  const Daxo::Color32 c = Daxo::Color32::FromRgb565(rgb565);
  // Each channel is widened to 32 bits before its shift, so that an alpha of 128 or more does not
  // shift into the sign bit of an int.
  const uint32_t argb = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
  FillRect(argb, x, y, width, height);
}

void Display::FillRectAbgr(uint32_t abgr, int32_t x, int32_t y, int32_t width, int32_t height) {
  // Alpha and green keep their places while red and blue change over: 0x80112233 splits into
  // 0x80002200, 0x00330000 and 0x00000011, which join to 0x80332211.
  const uint32_t argb = (abgr & 0xFF00FF00u) | (abgr & 0xFFu) << 16 | (abgr >> 16 & 0xFFu);
  FillRect(argb, x, y, width, height);
}

// ---- Engine images ----

void Display::DrawImageRegion(int32_t x, int32_t y, const Daxo::Image* image, int32_t sx, int32_t sy,
                              int32_t sw, int32_t sh, bool colourised) {
  // The handle is fetched anew on each draw and not stored, because it stays valid only until the
  // cache entry is released or the device is reset. Source and target share one size here, so only
  // the display scale enlarges the picture.
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  Quad(texture, x, y, sw, sh, sx, sy, sw, sh, kOpaqueWhite, colourised, false);
}

void Display::DrawImage(int32_t x, int32_t y, const Daxo::Image* image, bool colourised) {
  DrawImageRegion(x, y, image, 0, 0, image->width, image->height, colourised);
}

// The source rectangle comes before the image in this parameter list, unlike in DrawImageRegion;
// all of these are plain integers, so the compiler won't catch a swapped pair.
void Display::DrawImagePart(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                            const Daxo::Image* image) {
  DrawImageRegion(x, y, image, sx, sy, sw, sh, false);
}

// Stretches the top-left sw x sh part of the image over width x height. A 16 x 16 part drawn at 32
// x 32 is doubled before the display scale applies on top.
void Display::DrawImageScaled(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                              int32_t width, int32_t height, bool colourised) {
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  Quad(texture, x, y, width, height, 0, 0, sw, sh, kOpaqueWhite, colourised, false);
}

// The target keeps its place and size; the mirrored driver call flips the picture inside it, so
// callers don't adjust x.
void Display::DrawImageMirrored(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                                bool colourised) {
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  Quad(texture, x, y, sw, sh, 0, 0, sw, sh, kOpaqueWhite, colourised, true);
}

void Display::DrawImageMirroredScaled(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                                      int32_t width, int32_t height) {
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  Quad(texture, x, y, width, height, 0, 0, sw, sh, kOpaqueWhite, false, true);
}

void Display::DrawImageTranslucent(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh) {
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  Quad(texture, x, y, image->width, image->height, 0, 0, sw, sh, kTranslucentWhite, false, false);
}

// x and y reach the driver as its cx and cy after the usual mapping, with no half width or height
// taken off here. The whole image is the source, and the angle is in 16.16 degrees.
void Display::DrawImageRotated(int32_t x, int32_t y, const Daxo::Image* image, int32_t angle) {
  TextureHandle texture = nullptr;
  driver->GetImageTexture(&texture, image);
  const float iw = static_cast<float>(image->width);
  const float ih = static_cast<float>(image->height);
  driver->DrawQuadRotated(texture, offsetX + scale * static_cast<float>(x),
                          offsetY + scale * static_cast<float>(y), scale * iw, scale * ih, 0.0f, 0.0f, iw, ih,
                          RotationRadians(angle), kOpaqueWhite);
}

// Fills width x height at x, y with copies of the image, the grid being shifted by ox and oy. The
// source arithmetic holds for ox from 0 to the image width and oy from 0 to its height; outside
// that, the first column or row no longer matches its cut.
void Display::DrawImageTiled(int32_t x, int32_t y, const Daxo::Image* image, int32_t width, int32_t height,
                             int32_t ox, int32_t oy) {
  const int32_t iw = image->width;
  const int32_t ih = image->height;
  // An empty image would divide by zero just below.
  if (iw <= 0 || ih <= 0) return;
  // One extra tile covers the part column on the left and one the remainder on the right. For a 32
  // pixel image, width 100 and ox 8, this gives 5 columns at -24, 8, 40, 72 and 104.
  const int32_t columns = width / iw + 2;
  const int32_t rows = height / ih + 2;
  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      // The grid starts one tile up and left, shifted by the offsets; each tile is cut to the area.
      const int32_t tileX = ox - iw + c * iw;
      const int32_t tileY = oy - ih + r * ih;
      // The cut is done in coordinates relative to the area; x and y are added only in the Quad
      // call. In the example above, the first tile keeps 0 to 8 and the fourth keeps 72 to 100.
      const int32_t left = std::max(tileX, 0);
      const int32_t top = std::max(tileY, 0);
      const int32_t right = std::min(tileX + iw, width);
      const int32_t bottom = std::min(tileY + ih, height);
      // Drops tiles that lie wholly outside, such as the one at 104 in a width of 100, or the
      // whole first column when ox is 0.
      if (right - left <= 0 || bottom - top <= 0) continue;
      // Only the first column and row can be cut at their near edge, so only they start inside the
      // image: with ox 8 and a 32 pixel image, the visible 8 pixels start at source column 24.
      // Later tiles start at 0 and lose pixels only at the far edge.
      const int32_t sx = c == 0 ? iw - ox : 0;
      const int32_t sy = r == 0 ? ih - oy : 0;
      TextureHandle texture = nullptr;
      driver->GetImageTexture(&texture, image);
      Quad(texture, x + left, y + top, right - left, bottom - top, sx, sy, right - left, bottom - top,
           kOpaqueWhite, false, false);
    }
  }
}

// ---- Raw bitmaps ----

void Display::DrawBitmapRegion(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                               int32_t bw, int32_t bh, uint8_t format, int32_t sx, int32_t sy, int32_t sw,
                               int32_t sh, bool colourised) {
  // bw and bh describe the whole bitmap, which becomes the texture; the sx, sy, sw, sh part is
  // chosen only when the quad is drawn. Different parts of one bitmap therefore ask for the same
  // texture.
  TextureHandle texture = nullptr;
  driver->GetBitmapTexture(&texture, pixels, palette, format, bw, bh, false);
  Quad(texture, x, y, sw, sh, sx, sy, sw, sh, kOpaqueWhite, colourised, false);
}

// Differs from DrawBitmapRegion only in asking for the keyed texture, so the choice between opaque
// and keyed is made by which method is called.
void Display::DrawBitmapRegionKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                    int32_t bw, int32_t bh, uint8_t format, int32_t sx, int32_t sy,
                                    int32_t sw, int32_t sh, bool colourised) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTextureKeyed(&texture, pixels, palette, format, bw, bh, false);
  Quad(texture, x, y, sw, sh, sx, sy, sw, sh, kOpaqueWhite, colourised, false);
}

void Display::DrawBitmapKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                              int32_t bw, int32_t bh, uint8_t format) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTextureKeyed(&texture, pixels, palette, format, bw, bh, false);
  Quad(texture, x, y, bw, bh, 0, 0, bw, bh, kOpaqueWhite, false, false);
}

// The bitmap has three sizes here: bw x bh is the whole of it, sw x sh the top-left part that is
// read, and width x height the area that part is stretched over.
void Display::DrawBitmapScaled(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                               int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh, int32_t width,
                               int32_t height, bool colourised) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTexture(&texture, pixels, palette, format, bw, bh, false);
  Quad(texture, x, y, width, height, 0, 0, sw, sh, kOpaqueWhite, colourised, false);
}

void Display::DrawBitmapScaledKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                    int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh,
                                    int32_t width, int32_t height) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTextureKeyed(&texture, pixels, palette, format, bw, bh, false);
  Quad(texture, x, y, width, height, 0, 0, sw, sh, kOpaqueWhite, false, false);
}

void Display::DrawBitmapMirroredKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                      int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTextureKeyed(&texture, pixels, palette, format, bw, bh, false);
  Quad(texture, x, y, bw, bh, 0, 0, sw, sh, kOpaqueWhite, false, true);
}

void Display::DrawBitmapMirroredScaledKeyed(int32_t x, int32_t y, const uint8_t* pixels,
                                            const uint16_t* palette, int32_t bw, int32_t bh, uint8_t format,
                                            int32_t sw, int32_t sh, int32_t width, int32_t height) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTextureKeyed(&texture, pixels, palette, format, bw, bh, false);
  Quad(texture, x, y, width, height, 0, 0, sw, sh, kOpaqueWhite, false, true);
}

void Display::DrawBitmapTranslucent(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                    int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTexture(&texture, pixels, palette, format, bw, bh, false);
  Quad(texture, x, y, sw, sh, 0, 0, sw, sh, kTranslucentWhite, false, false);
}

// Takes the keyed texture, with no opaque counterpart among these methods. Position and angle are
// handled as in DrawImageRotated.
void Display::DrawBitmapRotated(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                int32_t bw, int32_t bh, uint8_t format, int32_t angle) {
  TextureHandle texture = nullptr;
  driver->GetBitmapTextureKeyed(&texture, pixels, palette, format, bw, bh, false);
  const float w = static_cast<float>(bw);
  const float h = static_cast<float>(bh);
  driver->DrawQuadRotated(texture, offsetX + scale * static_cast<float>(x),
                          offsetY + scale * static_cast<float>(y), scale * w, scale * h, 0.0f, 0.0f, w, h,
                          RotationRadians(angle), kOpaqueWhite);
}

// Tiles from the top-left corner in four groups: whole tiles, a cut right column, a cut bottom row
// and the cut corner. A bitmap with no width or height draws nothing, which also protects the
// divisions.
void Display::DrawBitmapTiled(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                              int32_t bw, int32_t bh, uint8_t format, int32_t width, int32_t height) {
  if (bw <= 0 || bh <= 0) return;
  // For a 32 pixel bitmap and width 100 there are 3 whole columns and 4 pixels left over; the
  // partial column then starts at x + 96, right after the last whole one. A width of 20 gives no
  // whole columns and a remainder of 20.
  const int32_t n = width / bw;
  const int32_t rw = width - n * bw;
  const int32_t m = height / bh;
  const int32_t rh = height - m * bh;
  for (int32_t c = 0; c < n; ++c) {
    for (int32_t r = 0; r < m; ++r) {
      DrawBitmapRegion(x + c * bw, y + r * bh, pixels, palette, bw, bh, format, 0, 0, bw, bh, false);
    }
  }
  // Partial tiles show the bitmap's top-left part.
  if (rw > 0 && m > 0) {
    for (int32_t r = 0; r < m; ++r) {
      DrawBitmapRegion(x + width - rw, y + r * bh, pixels, palette, bw, bh, format, 0, 0, rw, bh, false);
    }
  }
  // The right column and bottom row each stop at the last whole tile, leaving the corner where
  // they would meet to the step after this one.
  if (rh > 0 && n > 0) {
    for (int32_t c = 0; c < n; ++c) {
      DrawBitmapRegion(x + c * bw, y + height - rh, pixels, palette, bw, bh, format, 0, 0, bw, rh, false);
    }
  }
  // Depends only on the two remainders, so it also covers an area smaller than one tile in both
  // directions, where no other group draws.
  if (rw > 0 && rh > 0) {
    DrawBitmapRegion(x + width - rw, y + height - rh, pixels, palette, bw, bh, format, 0, 0, rw, rh, false);
  }
}

// Splits the area the same way as DrawBitmapTiled, but whole and partial tiles alike use the keyed
// texture. Mixing the two kinds would make the edge tiles treat keyed pixels differently from the
// rest.
void Display::DrawBitmapTiledKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                   int32_t bw, int32_t bh, uint8_t format, int32_t width, int32_t height) {
  if (bw <= 0 || bh <= 0) return;
  const int32_t n = width / bw;
  const int32_t rw = width - n * bw;
  const int32_t m = height / bh;
  const int32_t rh = height - m * bh;
  for (int32_t c = 0; c < n; ++c) {
    for (int32_t r = 0; r < m; ++r) DrawBitmapKeyed(x + c * bw, y + r * bh, pixels, palette, bw, bh, format);
  }
  if (rw > 0 && m > 0) {
    for (int32_t r = 0; r < m; ++r) {
      DrawBitmapRegionKeyed(x + width - rw, y + r * bh, pixels, palette, bw, bh, format, 0, 0, rw, bh, false);
    }
  }
  if (rh > 0 && n > 0) {
    for (int32_t c = 0; c < n; ++c) {
      DrawBitmapRegionKeyed(x + c * bw, y + height - rh, pixels, palette, bw, bh, format, 0, 0, bw, rh,
                            false);
    }
  }
  if (rw > 0 && rh > 0) {
    DrawBitmapRegionKeyed(x + width - rw, y + height - rh, pixels, palette, bw, bh, format, 0, 0, rw, rh,
                          false);
  }
}

// ---- RGB565 buffers ----

void Display::DrawRgb565Region(const uint16_t* pixels, int32_t pw, int32_t ph, int32_t x, int32_t y,
                               int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  // pw and ph give the size of the whole buffer, as the texture needs it, even when a smaller part
  // is drawn. No palette or format is passed, since the pixels are already RGB565 colours.
  TextureHandle texture = nullptr;
  driver->GetRgb565Texture(&texture, pixels, pw, ph);
  Quad(texture, x, y, sw, sh, sx, sy, sw, sh, kOpaqueWhite, false, false);
}

void Display::DrawRgb565Scaled(const uint16_t* pixels, int32_t pw, int32_t ph, int32_t x, int32_t y,
                               int32_t sw, int32_t sh, int32_t width, int32_t height) {
  TextureHandle texture = nullptr;
  driver->GetRgb565Texture(&texture, pixels, pw, ph);
  Quad(texture, x, y, width, height, 0, 0, sw, sh, kOpaqueWhite, false, false);
}

// ---- Text ----

void Display::DrawTextRecord(const SFontDrawState& state) {
  // The font belongs to the game context, so without a game there is no font and the text cannot
  // be drawn. Callers that have their own face can use DrawTextWith, which needs no game.
  SFont* font = game != nullptr ? SGameContext(game).GetFont() : nullptr;
  if (font == nullptr || font->GetEngineFont() == nullptr) {
    FATAL_ERROR("Display/DisplayDraw2D", 413);
  }
  // Dereferences font, so the check above relies on FATAL_ERROR not returning.
  DrawTextWith(state, font->GetFace());
}

// Draws one text record with the given face. Only the first gradient entry is used, so the whole
// text has a single colour.
void Display::DrawTextWith(const SFontDrawState& state, const SFontFace& face) {
  const uint32_t argb = state.gradient[0];
  // The driver wants r, g, b, a from 0 to 1, while the record packs alpha in the top byte; the
  // factor is 1/255. For example, 0x80FF0000 becomes 1, 0, 0 and about 0.502.
  const float colour[4] = {static_cast<float>(argb >> 16 & 0xFF) * 0.003921569f,
                           static_cast<float>(argb >> 8 & 0xFF) * 0.003921569f,
                           static_cast<float>(argb & 0xFF) * 0.003921569f,
                           static_cast<float>(argb >> 24) * 0.003921569f};
  // A record without text is drawn as an empty string, so the driver gets a valid pointer. The
  // copy sits in a member, which keeps that pointer good until textLine is next changed.
  textLine.assign(state.text != nullptr ? *state.text : std::string());
  // The defaults ask for the outline layer, if the font has one, and for no drop shadow.
  const RenderState renderState;
  static constexpr float kOutline[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr float kShadow[4] = {0.0f, 0.0f, 0.0f, 0.625f};
  driver->DrawText(textLine.c_str(), offsetX + scale * static_cast<float>(state.x),
                   offsetY + scale * static_cast<float>(state.y), &face, &renderState, colour, kOutline,
                   kShadow);
}
