#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Display/Driver/DisplayDriver.h"
#include "Display/Driver/PixelPrograms.h"

namespace Daxo {
class Font;
}
namespace Platform {
class Window;
}

// The display driver on OpenGL 3.3 core. It paints into a framebuffer object of the window's drawable
// size (y down, window pixels) and shows it at Present; the GL context and the pixel programs live for
// the whole process, so a device outlives nothing but its window.
class DisplayDriverGL : public DisplayDriver {
 public:
  // Pixel formats of the driver's textures.
  enum class Format : int32_t { kA8, kX8R8G8B8, kA8R8G8B8, kR5G6B5, kA1R5G5B5, kDxt1, kDxt3, kDxt5 };

  // What a texture handle points to; stable while the cache entry lives.
  struct Texture {
    uint32_t magic;
    uint32_t name;
    Format format;
    int32_t width;  // stored size
    int32_t height;
    int32_t levels;
    bool hasAlpha;
    uint64_t handedAt;  // the draw count when the texture was last handed out
  };

  // Engine image data as the image cache uploads it (format code, stored size, levels, bytes).
  struct ImageData {
    int32_t formatCode;
    int32_t width;
    int32_t height;
    int32_t levels;
    const uint8_t* pixels;
    size_t size;
    const char* name;  // for the reports
  };

  // `settings` (may be null: the defaults) outlives the driver.
  explicit DisplayDriverGL(const DisplaySettings* settings);
  ~DisplayDriverGL() override;
  DisplayDriverGL(const DisplayDriverGL&) = delete;
  DisplayDriverGL& operator=(const DisplayDriverGL&) = delete;

  // The device on a window with an explicit vsync choice (tools and tests).
  void CreateDeviceOnWindow(Platform::Window* window, bool vsync);
  // The back buffer as RGBA rows, top row first (alpha forced to 255).
  void ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t* width, int32_t* height);
  // Texture of image data keyed by `key` in the image cache.
  void GetImageDataTexture(TextureHandle* out, const void* key, const ImageData& image);
  // The program that the last draw used (tests check the choice).
  int32_t LastProgram() const { return lastProgram_; }
  // Text drawn unchanged again is drawn from one coverage texture. The budget bounds the bytes of
  // those textures (0 turns the cache off); the least recently drawn texts go first.
  static constexpr size_t kTextImageBudget = size_t{16} << 20;
  void SetTextImageBudget(size_t bytes);
  size_t TextImageBytes() const { return textImageBytes_; }
  size_t TextImageCount() const;

  void CreateDevice(Platform::Window* window) override;
  void ReleaseDevice() override;
  bool HasDevice() override;
  Size* GetClientSize(Size* out) override;
  void ListDisplayModes(std::vector<DisplayMode>& modes) override;
  void Reserved6() override;
  void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void ResetViewport() override;
  void GetCaptureSize(int32_t* width, int32_t* height) override;
  void LockCapture(CaptureLock* out, int32_t x, int32_t y, int32_t width, int32_t height) override;
  void UnlockCapture() override;
  void CreateCaptureSurfaces(int32_t width, int32_t height, int32_t format) override;
  void ReleaseCaptureSurfaces() override;
  bool HasCaptureSurfaces() override;
  bool BeginScene() override;
  void EndScene() override;
  void Present() override;
  bool IsResetting() override;
  void BeforeFrameWait() override;
  void SetSampling2D() override;
  void SetSampling3D() override;
  bool Reserved22() override;
  void Reserved23(uint32_t value) override;
  void DrawQuad(TextureHandle texture, float x, float y, float w, float h, float sx, float sy, float sw,
                float sh, uint32_t colour) override;
  void DrawQuadColourised(TextureHandle texture, float x, float y, float w, float h, float sx, float sy,
                          float sw, float sh, uint32_t colour) override;
  void DrawQuadMirrored(TextureHandle texture, float x, float y, float w, float h, float sx, float sy,
                        float sw, float sh, uint32_t colour) override;
  void DrawQuadMirroredColourised(TextureHandle texture, float x, float y, float w, float h, float sx,
                                  float sy, float sw, float sh, uint32_t colour) override;
  void DrawQuadRotated(TextureHandle texture, float cx, float cy, float w, float h, float sx, float sy,
                       float sw, float sh, float angle, uint32_t colour) override;
  void DrawQuadRotatedColourised(TextureHandle texture, float cx, float cy, float w, float h, float sx,
                                 float sy, float sw, float sh, float angle, uint32_t colour) override;
  void FillRect(uint32_t colour, float x, float y, float w, float h) override;
  ScreenVertex* ReserveVertices(int32_t count) override;
  void DrawFan1(TextureHandle t0) override;
  void DrawFan2(TextureHandle t0, TextureHandle t1) override;
  void DrawFan3(TextureHandle t0, TextureHandle t1, TextureHandle mask) override;
  void DrawFan4(TextureHandle t0, TextureHandle t1, TextureHandle t2, TextureHandle mask) override;
  void DrawFan5(TextureHandle t0, TextureHandle t1, TextureHandle t2, TextureHandle mask0,
                TextureHandle mask1) override;
  void DrawColouredFan() override;
  void DrawLines() override;
  void DrawText(const char* text, float x, float y, const SFontFace* face, const RenderState* state,
                const float* colour, const float* outlineColour, const float* shadowColour) override;
  void GetImageTexture(TextureHandle* out, const Daxo::Image* image) override;
  void GetAlphaTexture(TextureHandle* out, const AlphaMask* mask) override;
  void GetRgb565Texture(TextureHandle* out, const uint16_t* pixels, int32_t width, int32_t height) override;
  void GetBitmapTexture(TextureHandle* out, const void* pixels, const uint16_t* palette, uint8_t format,
                        int32_t width, int32_t height, bool transposed) override;
  void GetBitmapTextureKeyed(TextureHandle* out, const void* pixels, const uint16_t* palette, uint8_t format,
                             int32_t width, int32_t height, bool transposed) override;
  void GetPalettedTextureKeyed(TextureHandle* out, const uint8_t* indices, const uint16_t* palette,
                               int32_t width, int32_t height) override;
  void ReleaseAllTextures() override;
  void ReleaseImageTexture(const Daxo::Image* image) override;
  void ReleaseBitmapTexture(const void* pixels) override;
  void SetAlphaBlend(bool enabled) override;

 private:
  // One glyph quad of a text layer: the glyph image of its font, window pixels and colour.
  struct GlyphEntry {
    int32_t image;
    float x0, y0, x1, y1;
    float colour[4];
  };
  // A picture drawn inside a line of text.
  struct PictureEntry {
    const Daxo::Image* image;
    float x, y, width, height;
    float sourceWidth, sourceHeight;
    uint32_t colour;
  };

  // Which conversion made a bitmap-cache entry: part of its key, with the transposed flag.
  enum class Kind : uint8_t { kRgb565, kBitmap, kBitmapKeyed, kAlphaMask, kPalettedKeyed };

  struct Key {
    const void* pixels;
    const void* palette;
    Kind kind;
    bool transposed;
    bool operator==(const Key& other) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  using Cache = std::unordered_map<Key, std::unique_ptr<Texture>, KeyHash>;

  bool Sharper2D() const;
  void SetDefaultStates();
  void BindSamplers(uint32_t sampler);
  void CreateTargets();
  void ReleaseTargets();
  Texture* Upload(Format format, int32_t width, int32_t height, int32_t levels, const void* data, size_t size,
                  const char* name);
  // Fills the bound texture's levels; false when GL ran out of memory.
  bool FillLevels(Texture& texture, const void* data, size_t size);
  // Hands a cached texture out to a caller, which may hold it until its next draw.
  TextureHandle Hand(Texture* texture);
  // Frees every cached texture but those handed out since the last draw, which the draw being put
  // together still needs.
  void ReleaseTexturesNotInDraw();
  void DestroyTexture(std::unique_ptr<Texture>& texture);
  Texture* CheckTexture(TextureHandle handle) const;
  TextureHandle Cached(Cache& cache, const Key& key);
  void StoreBitmap(TextureHandle* out, Cache& cache, const Key& key, Format format, const void* pixels,
                   size_t size, int32_t width, int32_t height);
  void GetBitmap(TextureHandle* out, const void* pixels, const uint16_t* palette, uint8_t format,
                 int32_t width, int32_t height, bool transposed, bool keyed);

  // The form of the program for the blending state and, for a nine-range program, `activeRanges`.
  void UseProgram(int32_t index, uint32_t activeRanges = PixelPrograms::kAllRanges);
  // Loads the ranges of the first `units` texture units into the bound program.
  void LoadColourRanges(int32_t units);
  void LoadTexSize(const Texture* texture);
  void BindTexture(int32_t unit, const Texture* texture);
  int32_t ActiveRanges(int32_t unit) const;
  // The active ranges of the first `units` units as a set (bit 3u + k).
  uint32_t ActiveRangeSet(int32_t units) const;
  // Copies the first `count` reserved vertices to the streaming buffer at ringFirst_.
  void StreamVertices(int32_t count);
  void DrawVertices(uint32_t mode, int32_t count);
  // The first 4 x `quads` reserved vertices as quads, each two triangles.
  void DrawQuads(int32_t quads);
  // The states of a one-texture quad drawn with `program`; returns its texture.
  const Texture* SetUpQuad(int32_t program, TextureHandle handle, uint32_t colour);
  void QuadCore(int32_t program, TextureHandle handle, float x, float y, float w, float h, float sx, float sy,
                float sw, float sh, uint32_t colour, bool mirrored);
  void RotatedQuad(int32_t program, TextureHandle handle, float cx, float cy, float w, float h, float sx,
                   float sy, float sw, float sh, float angle, uint32_t colour);
  int32_t QuadProgram(bool colourised);
  // Appends the glyph of `code` at the pen; false for a blank glyph.
  static bool PlaceGlyph(const Daxo::Font& font, uint32_t code, float penX, float baseline,
                         const float colour[4], std::vector<GlyphEntry>& list);
  // A whole glyph list, textured from the font's atlas, in as few draws as the vertex array allows.
  void DrawGlyphList(const std::vector<GlyphEntry>& list, const Daxo::Font& font);

  const DisplaySettings* settings_;
  Platform::Window* window_ = nullptr;

  std::unique_ptr<ScreenVertex[]> vertices_;
  int32_t reserved_ = 0;
  uint64_t draws_ = 0;  // draws sent since the device was made

  // GL objects of the device.
  uint32_t backFramebuffer_ = 0;
  uint32_t backColour_ = 0;
  int32_t backWidth_ = 0;
  int32_t backHeight_ = 0;
  uint32_t vertexArray_ = 0;
  uint32_t vertexBuffer_ = 0;
  uint32_t quadIndexBuffer_ = 0;  // six indices a quad, for every quad the vertex array holds
  static constexpr int32_t kMaxQuads = kMaxVertices / 4;
  int32_t ringFirst_ = 0;             // next free vertex of the streaming buffer
  uint32_t samplers_[3] = {0, 0, 0};  // point, bilinear, trilinear with anisotropy
  float maxAnisotropy_ = 1.0f;
  int32_t maxTextureSize_ = 0;

  // State that the driver switched last, so that nothing is sent twice and nothing is queried.
  bool blend_ = false;
  PixelPrograms::Program* program_ = nullptr;
  int32_t lastProgram_ = -1;
  uint32_t boundTextures_[5] = {0, 0, 0, 0, 0};
  uint32_t boundSampler_ = 0;

  // Capture surfaces.
  bool hasCapture_ = false;
  int32_t captureWidth_ = 0;
  int32_t captureHeight_ = 0;
  uint32_t captureFramebuffer_ = 0;
  uint32_t captureColour_ = 0;
  std::vector<uint16_t> capturePixels_;

  Cache opaqueCache_;
  Cache keyedCache_;
  std::unordered_map<const void*, std::unique_ptr<Texture>> imageCache_;
  // Text layers, kept between lines.
  std::vector<GlyphEntry> fillGlyphs_;
  std::vector<GlyphEntry> outlineGlyphs_;
  std::vector<GlyphEntry> shadowGlyphs_;
  std::vector<PictureEntry> pictureGlyphs_;

  std::vector<uint16_t> scratch16_;
  std::vector<uint16_t> scratch16b_;
  std::vector<uint8_t> scratch8_;

  // ---- Text images ----
  struct PixelRect {
    float left, top, right, bottom;
    bool Meets(const PixelRect& o) const {
      return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    PixelRect Union(const PixelRect& o) const {
      return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
              std::max(bottom, o.bottom)};
    }
  };
  // One quad of a text image: a band of its texture drawn at window pixels with a vertex colour.
  struct TextPlane {
    float x, y;           // window pixels of the top left corner
    int32_t column, row;  // the band's corner in the texture
    int32_t width, height;
    uint32_t colour;
  };
  struct TextImage {
    std::string key;
    std::unique_ptr<Texture> texture;  // null while the text was drawn once only
    std::vector<TextPlane> planes;     // in drawing order
    std::vector<PictureEntry> pictures;
    PixelRect bounds{};  // of the planes
    size_t bytes = 0;
    bool perGlyph = false;  // its glyphs overlap in a way one image cannot draw alike
  };
  using TextImageList = std::list<TextImage>;
  static constexpr size_t kTextImageEntries = 1024;
  static constexpr int32_t kTextImageShelf = 256;  // least texture width: narrow bands share rows

  // The key of a text drawn with these arguments.
  static void MakeTextKey(std::string& key, const char* text, float x, float y, const SFontFace* face,
                          const RenderState* state, const float* colour, const float* outlineColour,
                          const float* shadowColour);
  // Coverage planes of the glyph lists just placed; false when the lists cannot be drawn that way
  // with the same pixels.
  bool BuildTextImage(TextImage& image, const Daxo::Font& font, const Daxo::Font* outline, bool outlined,
                      bool shadowed, const RenderState* state, const float* shadowColour);
  void DrawTextImage(const TextImage& image);
  // The pictures of pictureGlyphs_, in order.
  void DrawTextPictures();
  void DropTextImage(TextImageList::iterator it);
  void ReleaseTextImages();
  // Pictures of texts drawn from their images wait here, so that the pictures of many lines go in one
  // draw per picture. Any other drawing, state change or release draws them first.
  void DeferTextPictures(const TextImage& image);
  static PixelRect Reach(const PictureEntry& picture);
  void FlushTextPictures();
  // SetAlphaBlend without drawing the waiting pictures.
  void SetBlend(bool enabled);

  size_t textImageBudget_ = kTextImageBudget;
  size_t textImageBytes_ = 0;
  TextImageList textImages_;  // most recently drawn first
  std::unordered_map<std::string_view, TextImageList::iterator> textImageIndex_;
  std::string textKey_;
  std::vector<uint8_t> textPixels_;
  std::vector<PictureEntry> pendingPictures_;
  PixelRect pendingReach_{};  // what the waiting pictures can touch, together
  std::vector<PictureEntry> flushedPictures_;
  bool holdPictures_ = false;  // set while pictures are drawn or a text image goes ahead of them
};
