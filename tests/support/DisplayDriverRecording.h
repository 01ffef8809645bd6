/*
 * Serves two sides at once. A test sets the answer fields and paints the capture buffer, display
 * code then calls the overrides, and the test reads the result through Calls, CountCalls, LastCall
 * or Transcript. Device, capture, vertex and texture state lives beside the log and is not rebuilt
 * from it. A test can therefore do its setup, call ClearCalls and check just the calls that
 * follow.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Display/Driver/DisplayDriver.h"

// A driver without a graphics API: it logs every call with its arguments (and, for fans and lines,
// the reserved vertices), answers from fields that a test sets, and keeps the contract's checks with the
// platform driver's own fatal reports. Logic tests use it where no window exists.
class DisplayDriverRecording : public DisplayDriver {
 public:
  // The display's driver factory for tests that record instead of draw.
  static std::unique_ptr<DisplayDriver> Make(Display* display) {
    // The caller owns the driver, while the driver merely borrows the display.
    return std::make_unique<DisplayDriverRecording>(display);
  }

  struct Call {
    // The method's fixed number, 1 to 49, in the order in which the overrides are declared below.
    int slot = 0;
    std::string name;
    std::vector<double> numbers;         // the numeric arguments in order (colours as their u32 value)
    std::vector<const void*> pointers;   // handles, keys and records, in order
    std::string text;                    // DrawText only
    std::vector<ScreenVertex> vertices;  // fans and lines: the reserved vertices
  };

  // Leaves display_ null, which the driver tolerates because it only hands the pointer back.
  DisplayDriverRecording() = default;
  explicit DisplayDriverRecording(Display* display) : display_(display) {}
  ~DisplayDriverRecording() override;

  // What the driver answers; a test changes them at will.
  bool beginSceneAnswer = true;
  // Creating or releasing a device does not touch this; it changes only when a test sets it.
  bool resetting = false;
  // Separate from the capture size, which comes from CreateCaptureSurfaces.
  Size clientSize{1920, 1080};
  // Empty by default, so ListDisplayModes then empties the caller's list.
  std::vector<DisplayMode> displayModes;

  // A live view of the log, not a snapshot: calls made later appear in it, and iterators into it
  // may break when it grows.
  const std::vector<Call>& Calls() const { return calls_; }
  // Forgets the entries only. Device, textures, blend flag and reserved vertices stay, and
  // pointers from LastCall become invalid.
  void ClearCalls() { calls_.clear(); }
  std::vector<std::string> CallNames() const;
  int CountCalls(const std::string& name) const;
  const Call* LastCall(const std::string& name) const;
  // One line per call ("DrawQuad #1 0 0 16 16 ..."), for messages of failing tests.
  std::string Transcript() const;

  // Reads the state without adding an entry, unlike HasDevice or HasCaptureSurfaces.
  bool alphaBlend() const { return alphaBlend_; }
  // The count of the latest ReserveVertices, still set after the fan that used it.
  int32_t reservedCount() const { return reserved_; }
  Display* display() const { return display_; }
  // The pixels that LockCapture hands out; a test paints them.
  std::vector<uint16_t>& captureBuffer() { return captureBuffer_; }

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
  // Part of the cache key, so one address can have a handle of several kinds at once, such as
  // Bitmap and BitmapKeyed.
  enum class TextureKind { Image, Alpha, Rgb565, Bitmap, BitmapKeyed, PalettedKeyed };
  using TextureKey = std::pair<int, std::pair<const void*, const void*>>;

  Call& Log(int slot, const char* name);
  void LogQuad(int slot, const char* name, TextureHandle texture, std::initializer_list<double> numbers);
  void LogFan(int slot, const char* name, std::initializer_list<TextureHandle> textures);
  TextureHandle Texture(TextureKind kind, const void* key, const void* key2);

  // Borrowed, and not dereferenced by this class.
  Display* display_ = nullptr;
  // Decides the answer of HasDevice and, together with captureSurfaces_, whether LockCapture gives
  // out pixels. Textures can be requested without it.
  bool device_ = false;
  bool alphaBlend_ = false;
  bool captureSurfaces_ = false;
  int32_t captureWidth_ = 0;
  int32_t captureHeight_ = 0;
  // Rows follow one another without padding, so pixel (x, y) is at y * captureWidth_ + x: at width
  // 640, pixel (3, 2) is element 1283. Empty while there are no capture surfaces.
  std::vector<uint16_t> captureBuffer_;
  int32_t reserved_ = 0;
  // Storage inside the object, so the pointer from ReserveVertices stays valid as long as the
  // driver does. Elements from reserved_ on may still hold an earlier, larger batch.
  ScreenVertex vertices_[kMaxVertices] = {};
  // Compares addresses only: if pixels are freed without a release call and new ones land at the
  // same address, they get the old handle.
  std::map<TextureKey, TextureHandle> textures_;
  // Starts at 1 because 0 would make a null handle, and is not reset when textures go, so numbers
  // are not reused.
  uintptr_t nextTexture_ = 1;
  // Owns copies of the names, texts and vertices, but the logged pointers are bare addresses whose
  // objects may be gone by the time a test reads them.
  std::vector<Call> calls_;
};
