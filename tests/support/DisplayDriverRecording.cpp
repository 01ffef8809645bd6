/*
 * Records driver calls instead of drawing. Each override first appends one entry through Log,
 * directly or by way of LogQuad or LogFan, and then updates the small state behind the answers:
 * device and capture flags, blend flag, reserved vertices and texture handles. Vertices come in
 * through ReserveVertices, and a later fan or line call copies them into its entry. The texture
 * getters take numbered handles from Texture. Since logging comes before any check or early
 * return, refused calls show up too, while readers such as CallNames and Transcript add nothing.
 */
#include "support/DisplayDriverRecording.h"

#include <cstdio>

#include "Daxo/Memory/FatalError.h"

DisplayDriverRecording::~DisplayDriverRecording() = default;

std::vector<std::string> DisplayDriverRecording::CallNames() const {
  std::vector<std::string> names;
  names.reserve(calls_.size());
  for (const Call& call : calls_) names.push_back(call.name);
  return names;
}

// Compares whole names, so counting "DrawQuad" leaves out "DrawQuadMirrored".
int DisplayDriverRecording::CountCalls(const std::string& name) const {
  int count = 0;
  for (const Call& call : calls_) count += call.name == name ? 1 : 0;
  return count;
}

// Searches from the newest entry back and returns null when the name was not logged. The pointer
// goes into calls_, so ClearCalls or the next logged call, even a query such as HasDevice, can
// leave it dangling.
const DisplayDriverRecording::Call* DisplayDriverRecording::LastCall(const std::string& name) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

std::string DisplayDriverRecording::Transcript() const {
  std::string out;
  char buffer[64];
  for (const Call& call : calls_) {
    out += call.name;
    for (const void* p : call.pointers) {
      std::snprintf(buffer, sizeof(buffer), " %p", p);
      out += buffer;
    }
    for (double n : call.numbers) {
      // %g keeps six significant digits: the colour 0xFFFFFFFF prints as 4.29497e+09, so exact
      // comparisons belong on Call::numbers.
      std::snprintf(buffer, sizeof(buffer), " %g", n);
      out += buffer;
    }
    if (!call.text.empty()) out += " \"" + call.text + "\"";
    if (!call.vertices.empty()) {
      std::snprintf(buffer, sizeof(buffer), " [%zu vertices]", call.vertices.size());
      out += buffer;
    }
    out += '\n';
  }
  return out;
}

// The returned reference points into calls_ and holds only until the next entry is added, so
// callers fill it in before anything else is logged.
DisplayDriverRecording::Call& DisplayDriverRecording::Log(int slot, const char* name) {
  Call& call = calls_.emplace_back();
  call.slot = slot;
  call.name = name;
  return call;
}

// Keeps the argument order: x, y, w, h at 0 to 3 and sx to sh at 4 to 7. Plain quads have the
// colour at 8; rotated ones have the angle at 8 and the colour at 9.
void DisplayDriverRecording::LogQuad(int slot, const char* name, TextureHandle texture,
                                     std::initializer_list<double> numbers) {
  Call& call = Log(slot, name);
  call.pointers.push_back(texture);
  call.numbers.assign(numbers);
}

void DisplayDriverRecording::LogFan(int slot, const char* name,
                                    std::initializer_list<TextureHandle> textures) {
  Call& call = Log(slot, name);
  for (TextureHandle t : textures) call.pointers.push_back(t);
  // Copied because the next batch reuses vertices_. reserved_ is not reset, so a second fan
  // without a new ReserveVertices logs the current buffer again, and a fan before any reservation
  // logs no vertices.
  call.vertices.assign(vertices_, vertices_ + reserved_);
}

// Returns the cached handle for this kind and pair of addresses, or makes one; contents are not
// compared. The first image gets 1, and 1 again when asked for once more. Released and then
// requested anew it gets 2, so a test can tell a kept texture from a recreated one.
TextureHandle DisplayDriverRecording::Texture(TextureKind kind, const void* key, const void* key2) {
  TextureKey cacheKey{static_cast<int>(kind), {key, key2}};
  auto found = textures_.find(cacheKey);
  if (found != textures_.end()) return found->second;
  // The handle is a running number in pointer form: fit for comparing, not for dereferencing.
  TextureHandle handle = reinterpret_cast<TextureHandle>(nextTexture_++);
  textures_.emplace(cacheKey, handle);
  return handle;
}

// The window is logged but not used, so a test can pass null.
void DisplayDriverRecording::CreateDevice(Platform::Window* window) {
  Log(1, "CreateDevice").pointers.push_back(window);
  device_ = true;
}

void DisplayDriverRecording::ReleaseDevice() {
  Log(2, "ReleaseDevice");
  // Without a device the call is still logged, but cached textures and capture surfaces stay as
  // they are.
  if (!device_) return;
  textures_.clear();
  captureSurfaces_ = false;
  captureBuffer_.clear();
  device_ = false;
}

// The question itself is logged, so a test that asks adds an entry of its own.
bool DisplayDriverRecording::HasDevice() {
  Log(3, "HasDevice");
  return device_;
}

Size* DisplayDriverRecording::GetClientSize(Size* out) {
  Log(4, "GetClientSize");
  *out = clientSize;
  return out;
}

void DisplayDriverRecording::ListDisplayModes(std::vector<DisplayMode>& modes) {
  Log(5, "ListDisplayModes");
  modes = displayModes;
}

void DisplayDriverRecording::Reserved6() {
  Log(6, "Reserved6");
}

void DisplayDriverRecording::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Integer to double is a narrowing conversion inside braces, hence the casts; a double holds
  // each 32-bit value exactly.
  Log(7, "SetViewport").numbers = {double(x), double(y), double(width), double(height)};
}

void DisplayDriverRecording::ResetViewport() {
  Log(8, "ResetViewport");
}

// Gives the last created size, which outlives a release, or 0 by 0 before the first creation.
void DisplayDriverRecording::GetCaptureSize(int32_t* width, int32_t* height) {
  Log(9, "GetCaptureSize");
  *width = captureWidth_;
  *height = captureHeight_;
}

void DisplayDriverRecording::LockCapture(CaptureLock* out, int32_t x, int32_t y, int32_t width,
                                         int32_t height) {
  Log(10, "LockCapture").numbers = {double(x), double(y), double(width), double(height)};
  // Both a device and surfaces are required; otherwise the caller gets pitch 0 and null pixels and
  // has to test for that.
  if (!device_ || !captureSurfaces_) {
    *out = CaptureLock{0, nullptr};
    return;
  }
  // The pitch is in bytes, two for each 16-bit pixel: a width of 640 gives 1280.
  out->pitch = captureWidth_ * 2;
  out->pixels = captureBuffer_.data();
}

// Leaves the buffer alone, so painted pixels are there again at the next lock.
void DisplayDriverRecording::UnlockCapture() {
  Log(11, "UnlockCapture");
}

void DisplayDriverRecording::CreateCaptureSurfaces(int32_t width, int32_t height, int32_t format) {
  Log(12, "CreateCaptureSurfaces").numbers = {double(width), double(height), double(format)};
  if (format != 3) FATAL_ERROR("Display/Driver/DisplayDriverGL", 324);
  // Has to precede the sizing below, where a negative width cast to size_t would become enormous.
  if (width <= 0 || height <= 0) FATAL_ERROR("Display/Driver/DisplayDriverRecording", 141);
  captureWidth_ = width;
  captureHeight_ = height;
  // Widening before the multiplication keeps a large area from overflowing int32_t. The assignment
  // also zeroes the buffer, so a test paints its pixels after this call.
  captureBuffer_.assign(size_t(width) * size_t(height), 0);
  captureSurfaces_ = true;
}

// Empties the buffer, so a pixel pointer from an earlier LockCapture must no longer be used.
void DisplayDriverRecording::ReleaseCaptureSurfaces() {
  Log(13, "ReleaseCaptureSurfaces");
  captureSurfaces_ = false;
  captureBuffer_.clear();
}

bool DisplayDriverRecording::HasCaptureSurfaces() {
  Log(14, "HasCaptureSurfaces");
  return captureSurfaces_;
}

// Scenes are not tracked: the answer comes straight from the test's field, and EndScene or Present
// is accepted in any order.
bool DisplayDriverRecording::BeginScene() {
  Log(15, "BeginScene");
  return beginSceneAnswer;
}

void DisplayDriverRecording::EndScene() {
  Log(16, "EndScene");
}
void DisplayDriverRecording::Present() {
  Log(17, "Present");
}

bool DisplayDriverRecording::IsResetting() {
  Log(18, "IsResetting");
  return resetting;
}

void DisplayDriverRecording::BeforeFrameWait() {
  Log(19, "BeforeFrameWait");
}
void DisplayDriverRecording::SetSampling2D() {
  Log(20, "SetSampling2D");
}
void DisplayDriverRecording::SetSampling3D() {
  Log(21, "SetSampling3D");
}

bool DisplayDriverRecording::Reserved22() {
  Log(22, "Reserved22");
  return true;
}

void DisplayDriverRecording::Reserved23(uint32_t value) {
  Log(23, "Reserved23").numbers = {double(value)};
}

void DisplayDriverRecording::DrawQuad(TextureHandle texture, float x, float y, float w, float h, float sx,
                                      float sy, float sw, float sh, uint32_t colour) {
  LogQuad(24, "DrawQuad", texture, {x, y, w, h, sx, sy, sw, sh, double(colour)});
}

void DisplayDriverRecording::DrawQuadColourised(TextureHandle texture, float x, float y, float w, float h,
                                                float sx, float sy, float sw, float sh, uint32_t colour) {
  LogQuad(25, "DrawQuadColourised", texture, {x, y, w, h, sx, sy, sw, sh, double(colour)});
}

void DisplayDriverRecording::DrawQuadMirrored(TextureHandle texture, float x, float y, float w, float h,
                                              float sx, float sy, float sw, float sh, uint32_t colour) {
  LogQuad(26, "DrawQuadMirrored", texture, {x, y, w, h, sx, sy, sw, sh, double(colour)});
}

void DisplayDriverRecording::DrawQuadMirroredColourised(TextureHandle texture, float x, float y, float w,
                                                        float h, float sx, float sy, float sw, float sh,
                                                        uint32_t colour) {
  LogQuad(27, "DrawQuadMirroredColourised", texture, {x, y, w, h, sx, sy, sw, sh, double(colour)});
}

void DisplayDriverRecording::DrawQuadRotated(TextureHandle texture, float cx, float cy, float w, float h,
                                             float sx, float sy, float sw, float sh, float angle,
                                             uint32_t colour) {
  LogQuad(28, "DrawQuadRotated", texture, {cx, cy, w, h, sx, sy, sw, sh, angle, double(colour)});
}

void DisplayDriverRecording::DrawQuadRotatedColourised(TextureHandle texture, float cx, float cy, float w,
                                                       float h, float sx, float sy, float sw, float sh,
                                                       float angle, uint32_t colour) {
  LogQuad(29, "DrawQuadRotatedColourised", texture, {cx, cy, w, h, sx, sy, sw, sh, angle, double(colour)});
}

void DisplayDriverRecording::FillRect(uint32_t colour, float x, float y, float w, float h) {
  // Unlike in the quads, the colour comes first, at index 0, with x to h at 1 to 4.
  Log(30, "FillRect").numbers = {double(colour), x, y, w, h};
  // Blending follows the colour's top byte: 0x80FF0000 has 128 there and turns it on, 0xFFFF0000
  // has 255 and turns it off.
  alphaBlend_ = (colour >> 24) < 255;
}

// Hands out the one shared buffer from its start, so a new reservation overwrites the former
// batch. The caller writes its vertices after this call and before the fan or line call that
// copies them.
ScreenVertex* DisplayDriverRecording::ReserveVertices(int32_t count) {
  Log(31, "ReserveVertices").numbers = {double(count)};
  // The upper bound keeps both the caller's writes and the copy in LogFan inside vertices_.
  if (count < 1 || count > kMaxVertices) FATAL_ERROR("Display/Driver/DisplayDriverGL", 763);
  reserved_ = count;
  return vertices_;
}

void DisplayDriverRecording::DrawFan1(TextureHandle t0) {
  LogFan(32, "DrawFan1", {t0});
}
void DisplayDriverRecording::DrawFan2(TextureHandle t0, TextureHandle t1) {
  LogFan(33, "DrawFan2", {t0, t1});
}
void DisplayDriverRecording::DrawFan3(TextureHandle t0, TextureHandle t1, TextureHandle mask) {
  LogFan(34, "DrawFan3", {t0, t1, mask});
}
void DisplayDriverRecording::DrawFan4(TextureHandle t0, TextureHandle t1, TextureHandle t2,
                                      TextureHandle mask) {
  LogFan(35, "DrawFan4", {t0, t1, t2, mask});
}
void DisplayDriverRecording::DrawFan5(TextureHandle t0, TextureHandle t1, TextureHandle t2,
                                      TextureHandle mask0, TextureHandle mask1) {
  LogFan(36, "DrawFan5", {t0, t1, t2, mask0, mask1});
}
// With no textures to pass, the entry has vertices but an empty pointer list; DrawLines does the
// same.
void DisplayDriverRecording::DrawColouredFan() {
  LogFan(37, "DrawColouredFan", {});
}
void DisplayDriverRecording::DrawLines() {
  LogFan(38, "DrawLines", {});
}

void DisplayDriverRecording::DrawText(const char* text, float x, float y, const SFontFace* face,
                                      const RenderState* state, const float* colour,
                                      const float* outlineColour, const float* shadowColour) {
  Call& call = Log(39, "DrawText");
  // A std::string must not be built from a null pointer, so null text is logged as empty.
  call.text = text != nullptr ? text : "";
  call.pointers = {face, state};
  call.numbers = {x, y};
  for (const float* c : {colour, outlineColour, shadowColour}) {
    // A null colour still fills four places with zeros, which fixes the layout at 14 numbers:
    // position at 0, colour at 2, outline at 6, shadow at 10.
    for (int i = 0; i < 4; ++i) call.numbers.push_back(c != nullptr ? c[i] : 0.0);
  }
  alphaBlend_ = true;
}

void DisplayDriverRecording::GetImageTexture(TextureHandle* out, const Daxo::Image* image) {
  Log(40, "GetImageTexture").pointers = {image};
  *out = Texture(TextureKind::Image, image, nullptr);
}

// Keyed by the mask's bits, not by the AlphaMask record, so two records sharing bits share a
// handle. The mask itself must not be null.
void DisplayDriverRecording::GetAlphaTexture(TextureHandle* out, const AlphaMask* mask) {
  Call& call = Log(41, "GetAlphaTexture");
  call.pointers = {mask->bits};
  call.numbers = {double(mask->width), double(mask->height)};
  *out = Texture(TextureKind::Alpha, mask->bits, nullptr);
}

// The size is logged but is no part of the key: the same pixels with another size get the same
// handle.
void DisplayDriverRecording::GetRgb565Texture(TextureHandle* out, const uint16_t* pixels, int32_t width,
                                              int32_t height) {
  Call& call = Log(42, "GetRgb565Texture");
  call.pointers = {pixels};
  call.numbers = {double(width), double(height)};
  *out = Texture(TextureKind::Rgb565, pixels, nullptr);
}

// The palette belongs to the key, so the same pixels under two palettes get two handles; format,
// size and transposed do not count.
void DisplayDriverRecording::GetBitmapTexture(TextureHandle* out, const void* pixels, const uint16_t* palette,
                                              uint8_t format, int32_t width, int32_t height,
                                              bool transposed) {
  Call& call = Log(43, "GetBitmapTexture");
  call.pointers = {pixels, palette};
  call.numbers = {double(format), double(width), double(height), transposed ? 1.0 : 0.0};
  *out = Texture(TextureKind::Bitmap, pixels, palette);
}

// Uses its own kind, so its handle differs from the one GetBitmapTexture gives for the same pixels
// and palette.
void DisplayDriverRecording::GetBitmapTextureKeyed(TextureHandle* out, const void* pixels,
                                                   const uint16_t* palette, uint8_t format, int32_t width,
                                                   int32_t height, bool transposed) {
  Call& call = Log(44, "GetBitmapTextureKeyed");
  call.pointers = {pixels, palette};
  call.numbers = {double(format), double(width), double(height), transposed ? 1.0 : 0.0};
  *out = Texture(TextureKind::BitmapKeyed, pixels, palette);
}

void DisplayDriverRecording::GetPalettedTextureKeyed(TextureHandle* out, const uint8_t* indices,
                                                     const uint16_t* palette, int32_t width, int32_t height) {
  Call& call = Log(45, "GetPalettedTextureKeyed");
  call.pointers = {indices, palette};
  call.numbers = {double(width), double(height)};
  *out = Texture(TextureKind::PalettedKeyed, indices, palette);
}

// The numbering goes on, so handles made later differ from the dropped ones.
void DisplayDriverRecording::ReleaseAllTextures() {
  Log(46, "ReleaseAllTextures");
  textures_.clear();
}

// Erasing a key that is absent does nothing, so an image that was never requested can be released.
void DisplayDriverRecording::ReleaseImageTexture(const Daxo::Image* image) {
  Log(47, "ReleaseImageTexture").pointers = {image};
  textures_.erase(TextureKey{static_cast<int>(TextureKind::Image), {image, nullptr}});
}

void DisplayDriverRecording::ReleaseBitmapTexture(const void* pixels) {
  Log(48, "ReleaseBitmapTexture").pointers = {pixels};
  textures_.erase(TextureKey{static_cast<int>(TextureKind::Bitmap), {pixels, nullptr}});
  textures_.erase(TextureKey{static_cast<int>(TextureKind::Rgb565), {pixels, nullptr}});
}

// Only this method, FillRect and DrawText change the flag; quads and fans leave it as it was.
void DisplayDriverRecording::SetAlphaBlend(bool enabled) {
  Log(49, "SetAlphaBlend").numbers = {enabled ? 1.0 : 0.0};
  alphaBlend_ = enabled;
}
