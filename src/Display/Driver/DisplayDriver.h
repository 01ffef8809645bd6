#pragma once

#include <cstdint>
#include <vector>

#include "Core/Geometry.h"

class Display;
class SFontFace;
struct SColourRanges;
namespace Daxo {
class Image;
}
namespace Platform {
class Window;
}

// The few settings a driver reads while it runs; their owner keeps them current.
struct DisplaySettings {
  bool sharper2D = false;  // 2D pictures sampled at points rather than filtered
  bool vsync = false;      // presents wait for the display's refresh
};

// One vertex of the driver's array: window pixels, reciprocal depth, ARGB colour, texture position.
struct ScreenVertex {
  float x;
  float y;
  float z;
  float rhw;
  uint32_t colour;
  float u;
  float v;
};
static_assert(sizeof(ScreenVertex) == 28, "the vertex record is 28 bytes");

// A texture of the driver's caches; valid until the cache entry is released or the device reset.
using TextureHandle = void*;

struct DisplayMode {
  uint32_t width;
  uint32_t height;
  uint32_t refreshRate;
};

// Both 0 when the device was lost before the read.
struct CaptureLock {
  int32_t pitch;
  void* pixels;
};

// width x height bits in 32-bit words, least significant bit first, rows not padded; set = opaque.
struct AlphaMask {
  int16_t width;
  int16_t height;
  const uint32_t* bits;
};

// Text style handed to DrawText.
struct RenderState {
  uint32_t mode;  // 1 draws a drop shadow
  float shadowX;
  float shadowY;
  uint8_t outline;  // non-zero draws the outline layer when the font has one

  RenderState() { SetDefaults(); }
  void SetDefaults() {
    mode = 0;
    shadowX = 0.0f;
    shadowY = 0.0f;
    outline = 1;
  }
};

// Colour ranges per texture unit. Display writes them right before a colourised draw, drivers read them.
struct ColourRange {
  float hueShift = 0.0f;
  float saturationShift = 0.0f;
  float lightnessShift = 0.0f;
  float low = 0.0f;
  float high = 0.0f;
  float active = 0.0f;  // 1.0 or 0.0
};

struct ColourisationBlock {
  static constexpr int kUnits = 3;
  static constexpr int kRanges = 3;
  ColourRange ranges[kUnits][kRanges];
  const SColourRanges* loaded[kUnits] = {nullptr, nullptr, nullptr};
};

// The renderer's one boundary to the graphics API. Works in window pixels of the back buffer; the
// picture is painted in call order (no depth buffer). Slot order is part of the contract.
class DisplayDriver {
 public:
  static constexpr int kMaxVertices = 2048;

  virtual ~DisplayDriver() = default;                                                     // 0
  virtual void CreateDevice(Platform::Window* window) = 0;                                // 1
  virtual void ReleaseDevice() = 0;                                                       // 2
  virtual bool HasDevice() = 0;                                                           // 3
  virtual Size* GetClientSize(Size* out) = 0;                                             // 4
  virtual void ListDisplayModes(std::vector<DisplayMode>& modes) = 0;                     // 5
  virtual void Reserved6() = 0;                                                           // 6
  virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;      // 7
  virtual void ResetViewport() = 0;                                                       // 8
  virtual void GetCaptureSize(int32_t* width, int32_t* height) = 0;                       // 9
  virtual void LockCapture(CaptureLock* out, int32_t x, int32_t y, int32_t width,         //
                           int32_t height) = 0;                                           // 10
  virtual void UnlockCapture() = 0;                                                       // 11
  virtual void CreateCaptureSurfaces(int32_t width, int32_t height, int32_t format) = 0;  // 12
  virtual void ReleaseCaptureSurfaces() = 0;                                              // 13
  virtual bool HasCaptureSurfaces() = 0;                                                  // 14
  virtual bool BeginScene() = 0;                                                          // 15
  virtual void EndScene() = 0;                                                            // 16
  virtual void Present() = 0;                                                             // 17
  virtual bool IsResetting() = 0;                                                         // 18
  virtual void BeforeFrameWait() = 0;                                                     // 19
  virtual void SetSampling2D() = 0;                                                       // 20
  virtual void SetSampling3D() = 0;                                                       // 21
  virtual bool Reserved22() = 0;                                                          // 22
  virtual void Reserved23(uint32_t value) = 0;                                            // 23
  virtual void DrawQuad(TextureHandle texture, float x, float y, float w, float h, float sx, float sy,
                        float sw, float sh, uint32_t colour) = 0;  // 24
  virtual void DrawQuadColourised(TextureHandle texture, float x, float y, float w, float h, float sx,
                                  float sy, float sw, float sh, uint32_t colour) = 0;  // 25
  virtual void DrawQuadMirrored(TextureHandle texture, float x, float y, float w, float h, float sx, float sy,
                                float sw, float sh, uint32_t colour) = 0;  // 26
  virtual void DrawQuadMirroredColourised(TextureHandle texture, float x, float y, float w, float h, float sx,
                                          float sy, float sw, float sh, uint32_t colour) = 0;  // 27
  virtual void DrawQuadRotated(TextureHandle texture, float cx, float cy, float w, float h, float sx,
                               float sy, float sw, float sh, float angle, uint32_t colour) = 0;  // 28
  virtual void DrawQuadRotatedColourised(TextureHandle texture, float cx, float cy, float w, float h,
                                         float sx, float sy, float sw, float sh, float angle,
                                         uint32_t colour) = 0;                                          // 29
  virtual void FillRect(uint32_t colour, float x, float y, float w, float h) = 0;                       // 30
  virtual ScreenVertex* ReserveVertices(int32_t count) = 0;                                             // 31
  virtual void DrawFan1(TextureHandle t0) = 0;                                                          // 32
  virtual void DrawFan2(TextureHandle t0, TextureHandle t1) = 0;                                        // 33
  virtual void DrawFan3(TextureHandle t0, TextureHandle t1, TextureHandle mask) = 0;                    // 34
  virtual void DrawFan4(TextureHandle t0, TextureHandle t1, TextureHandle t2, TextureHandle mask) = 0;  // 35
  virtual void DrawFan5(TextureHandle t0, TextureHandle t1, TextureHandle t2, TextureHandle mask0,
                        TextureHandle mask1) = 0;  // 36
  virtual void DrawColouredFan() = 0;              // 37
  virtual void DrawLines() = 0;                    // 38
  // Colours are r, g, b, a in 0..1.
  virtual void DrawText(const char* text, float x, float y, const SFontFace* face, const RenderState* state,
                        const float* colour, const float* outlineColour,
                        const float* shadowColour) = 0;                            // 39
  virtual void GetImageTexture(TextureHandle* out, const Daxo::Image* image) = 0;  // 40
  virtual void GetAlphaTexture(TextureHandle* out, const AlphaMask* mask) = 0;     // 41
  virtual void GetRgb565Texture(TextureHandle* out, const uint16_t* pixels, int32_t width,
                                int32_t height) = 0;  // 42
  virtual void GetBitmapTexture(TextureHandle* out, const void* pixels, const uint16_t* palette,
                                uint8_t format, int32_t width, int32_t height, bool transposed) = 0;  // 43
  virtual void GetBitmapTextureKeyed(TextureHandle* out, const void* pixels, const uint16_t* palette,
                                     uint8_t format, int32_t width, int32_t height,
                                     bool transposed) = 0;  // 44
  virtual void GetPalettedTextureKeyed(TextureHandle* out, const uint8_t* indices, const uint16_t* palette,
                                       int32_t width, int32_t height) = 0;  // 45
  virtual void ReleaseAllTextures() = 0;                                    // 46
  virtual void ReleaseImageTexture(const Daxo::Image* image) = 0;           // 47
  virtual void ReleaseBitmapTexture(const void* pixels) = 0;                // 48
  virtual void SetAlphaBlend(bool enabled) = 0;                             // 49

  // Written by Display right before a colourised draw; drivers only read it.
  ColourisationBlock colourisation;
};
