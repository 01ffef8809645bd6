/*
 * Draws textured, recoloured and flat-coloured shapes through OpenGL 3.3 into an offscreen buffer,
 * which Present then copies to the window. A device has to be created first; after that a frame is
 * BeginScene, draws, EndScene and Present. Textures are uploaded on first request, cached by the
 * address of their source data and handed out as raw pointers that are checked again at each draw.
 * A draw fills the shared vertex array, picks a program, loads its uniforms, binds textures and
 * streams the vertices into a ring buffer. Blend state, program, samplers and bound textures are
 * mirrored in members so that repeated GL calls can be skipped, which means a mirror and the real
 * GL state have to change together.
 */
#include "Display/Driver/DisplayDriverGL.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "Daxo/Memory/FatalError.h"
#include "Display/Driver/PixelPrograms.h"
#include "Display/Driver/TextureConversion.h"
#include "Platform/Window/Window.h"

namespace {

// Upload stores this in each Texture and CheckTexture compares it, so a null or stray handle stops
// with an error before GL sees it.
constexpr uint32_t kTextureMagic = 0x54584752;  // "RGXT"

// Capacity of the vertex buffer, 131072 vertices. It must not be less than kMaxVertices, because
// one draw has to fit into a freshly started buffer.
constexpr int32_t kRingVertices = 1 << 17;
// Texture units that receive a sampler. DrawFan5 uses the most, units 0 to 4, so a draw with more
// textures needs a larger value here.
constexpr int32_t kUnits = 5;

// One set of programs for the one context of the process: compiled once, kept across devices.
PixelPrograms& Programs() {
  // Constructed on the first call, which CreateDeviceOnWindow makes once the context is current.
  static PixelPrograms programs;
  return programs;
}

// How one texture format is described to GL. The compressed formats leave format and type at 0
// because glCompressedTexImage2D takes neither.
struct FormatInfo {
  GLint internalFormat;
  GLenum format;
  GLenum type;
  int32_t bytesPerPixel;  // block bytes for the compressed formats
  bool compressed;
  bool hasAlpha;
};

// hasAlpha decides whether a quad is blended for its texture's sake. DXT1 says false, so a DXT1
// quad blends only when its vertex colour is translucent.
FormatInfo Info(DisplayDriverGL::Format format) {
  using F = DisplayDriverGL::Format;
  switch (format) {
    case F::kA8:
      // The single byte is stored as red; FillLevels sets a swizzle that makes shaders read it as
      // alpha.
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, true};
    case F::kX8R8G8B8:
      // The internal format has no alpha, so the fourth byte of each pixel is dropped and alpha
      // samples as 1.
      return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false, false};
    case F::kA8R8G8B8:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false, true};
    case F::kR5G6B5:
      return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, false, false};
    case F::kA1R5G5B5:
      // With GL_BGRA and the REV type, blue sits in the low five bits and alpha in the top bit.
      return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, false, true};
    case F::kDxt1:
      // Sizes of compressed data count blocks of 4 by 4 texels: 8 bytes each here, 16 for the
      // other two.
      return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 8, true, false};
    case F::kDxt3:
      return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 16, true, true};
    case F::kDxt5:
      return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 16, true, true};
  }
  // Reached only when format holds a value outside the enumeration, since each case above returns.
  FATAL_ERROR("Display/Driver/DisplayDriverGL", 61);
}

}  // namespace

// Mixes all four parts of the key, as one pixel address can have several textures. The kind is
// shifted left by one so that the transposed flag has a bit to itself: kind 2 gives 4, or 5 when
// transposed.
size_t DisplayDriverGL::KeyHash::operator()(const Key& key) const {
  size_t seed = std::hash<const void*>()(key.pixels);
  seed ^= std::hash<const void*>()(key.palette) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
  seed ^= (static_cast<size_t>(key.kind) << 1 | static_cast<size_t>(key.transposed)) + 0x9e3779b9 +
          (seed << 6) + (seed >> 2);
  return seed;
}

// Makes no GL calls, so the object can exist before there is a context. A null settings pointer is
// allowed and reads as both options off.
DisplayDriverGL::DisplayDriverGL(const DisplaySettings* settings)
    : settings_(settings), vertices_(std::make_unique<ScreenVertex[]>(kMaxVertices)) {
  std::memset(vertices_.get(), 0, sizeof(ScreenVertex) * kMaxVertices);
}

// Makes GL calls when a device still exists, so the context has to be current at that moment.
DisplayDriverGL::~DisplayDriverGL() {
  ReleaseDevice();
}

// QuadProgram asks this at each draw, but the sampler is chosen only in SetSampling2D. After the
// setting changes, SetSampling2D has to run again or program and sampler no longer match.
bool DisplayDriverGL::Sharper2D() const {
  return settings_ != nullptr && settings_->sharper2D;
}

// ---- Device ----

void DisplayDriverGL::CreateDevice(Platform::Window* window) {
  CreateDeviceOnWindow(window, settings_ != nullptr && settings_->vsync);
}

// The order matters: the context must be current before the version and limits can be asked for,
// the targets need window_ for their size, and the default states need the targets' size and
// samplers. Each failed requirement ends in a fatal error, so there is no half-made device to
// handle.
void DisplayDriverGL::CreateDeviceOnWindow(Platform::Window* window, bool vsync) {
  ReleaseDevice();
  if (!window->MakeContextCurrent()) {
    int32_t width = 0;
    int32_t height = 0;
    window->GetDrawableSize(&width, &height);
    FATAL_ERROR_DETAIL("Display/Driver/DisplayDriverGL", 97,
                       "OpenGL: Failed to create device. (Error: %u, windowsize: %ux%u, refresh: %u)", 0u,
                       static_cast<unsigned>(width), static_cast<unsigned>(height), 0u);
  }
  int32_t major = 0;
  int32_t minor = 0;
  Platform::Window::GetContextVersion(&major, &minor);
  // Major and minor are folded into one number, so 3.2 gives 32 and fails while 4.1 gives 41 and
  // passes. Sampler objects and texture swizzles, both used below, are core from 3.3 on.
  if (major * 10 + minor < 33) {
    FATAL_ERROR_DETAIL("Display/Driver/DisplayDriverGL", 105,
                       "OpenGL: Pixel Shader 3.0 support required. (Only version %i.%i is detected.)",
                       static_cast<int>(major), static_cast<int>(minor));
  }
  // The three DXT formats come with one extension.
  if (!epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc")) {
    FATAL_ERROR_DETAIL("Display/Driver/DisplayDriverGL", 111,
                       "OpenGL: DXT1 texture format support required.");
  }
  // A value of 1 means no anisotropic filtering; CreateTargets then leaves that sampler parameter
  // alone.
  maxAnisotropy_ = 1.0f;
  // Anisotropic filtering is core from 4.6, where the extension need not be listed.
  if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
  }
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);

  window->SetSwapInterval(vsync);
  if (window->IsExclusiveFullScreen()) Daxo::useErrorDesktop = true;
  // Set only after the checks above, and before CreateTargets, which asks the window for its size.
  // A non-null window_ is what the other methods take to mean that a device exists.
  window_ = window;

  Programs().Create();
  CreateTargets();
  SetDefaultStates();
}

// Puts GL and the members that mirror it into the same known state. It must run after
// CreateTargets, because it uses the back buffer's size and the new samplers.
void DisplayDriverGL::SetDefaultStates() {
  // Pixel rows are passed without padding. At GL's default alignment of 4, a one-byte format 5
  // texels wide would be read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The same holds for reading back: a 16-bit capture 3 pixels wide takes 6 bytes a row, and
  // padding to 8 would write past the end of capturePixels_.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glDisable(GL_DEPTH_TEST);
  // Back faces are dropped, so vertices must run clockwise on the screen or the shape does not
  // appear.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Clockwise on the screen is front; the y flip into GL's coordinates keeps the winding.
  glFrontFace(GL_CW);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  // Written together with the glDisable above, since SetBlend skips the GL call when blend_
  // already has the wanted value.
  blend_ = false;
  glEnable(GL_SCISSOR_TEST);
  ResetViewport();
  program_ = nullptr;
  glUseProgram(0);
  // Zero stands for nothing known to be bound. GL may give a new object the name of a deleted one,
  // and an old value kept here would make BindTexture or BindSamplers skip a bind that is needed.
  for (uint32_t& bound : boundTextures_) bound = 0;
  boundSampler_ = 0;
  SetSampling2D();
}

// Frames are drawn into a renderbuffer of our own and not into the window's back buffer, whose
// contents are undefined after a swap. ReadBackBuffer and LockCapture can therefore still read the
// frame after Present.
void DisplayDriverGL::CreateTargets() {
  window_->GetDrawableSize(&backWidth_, &backHeight_);
  // A framebuffer with a zero-sized attachment is incomplete, so a window that reports no area
  // still gets a 1 by 1 target.
  if (backWidth_ < 1) backWidth_ = 1;
  if (backHeight_ < 1) backHeight_ = 1;
  glGenRenderbuffers(1, &backColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, backColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, backWidth_, backHeight_);
  glGenFramebuffers(1, &backFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColour_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    FATAL_ERROR_DETAIL("Display/Driver/DisplayDriverGL", 158,
                       "OpenGL: Failed to create render target. Out of video memory.");
  }
  glViewport(0, 0, backWidth_, backHeight_);
  // glClear respects the scissor rectangle, and one left over from an earlier device could cover
  // only part of the new target.
  glDisable(GL_SCISSOR_TEST);
  // Set only here; BeginScene relies on it and clears to opaque black.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  glGenVertexArrays(1, &vertexArray_);
  // Stays bound for the life of the device. It records the index buffer and the attribute layout,
  // so the draw calls set up neither.
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  // Also stays bound, because StreamVertices maps whatever buffer is bound to GL_ARRAY_BUFFER.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kRingVertices) * sizeof(ScreenVertex), nullptr,
               GL_STREAM_DRAW);
  ringFirst_ = 0;
  // Quads of four vertices each as two triangles: (0, 1, 2) and (2, 1, 3), as a strip would split them.
  std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuads) * 6);
  // Quad 2 gets the indices 8, 9, 10, 10, 9, 11. The indices are 16 bits wide, so kMaxQuads times
  // 4 must not exceed 65536; DrawQuads reaches later parts of the ring through a base vertex.
  for (int32_t q = 0; q < kMaxQuads; ++q) {
    const auto first = static_cast<uint16_t>(4 * q);
    const uint16_t corners[6] = {first,
                                 uint16_t(first + 1),
                                 uint16_t(first + 2),
                                 uint16_t(first + 2),
                                 uint16_t(first + 1),
                                 uint16_t(first + 3)};
    std::copy(corners, corners + 6, indices.begin() + 6 * q);
  }
  glGenBuffers(1, &quadIndexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(ScreenVertex);
  // Attribute 0 is the position, 1 the colour and 2 the texture coordinates. The numbers have to
  // agree with the inputs of the programs.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ScreenVertex, x)));
  // The colour's bytes in memory are B, G, R, A: GL_BGRA hands them to the program as r, g, b, a.
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(ScreenVertex, colour)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ScreenVertex, u)));

  // Sampler 0 takes point samples, 1 is linear, and 2 is linear between mipmap levels with
  // anisotropy where available. SetSampling2D picks one of the first two and SetSampling3D the
  // third.
  glGenSamplers(3, samplers_);
  for (int i = 0; i < 3; ++i) {
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glSamplerParameteri(samplers_[0], GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(samplers_[0], GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(samplers_[1], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(samplers_[1], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(samplers_[2], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(samplers_[2], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (maxAnisotropy_ > 1.0f) glSamplerParameterf(samplers_[2], GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy_);
}

// Unbinds before deleting and zeroes the names, which GL ignores if they are deleted again.
// boundSampler_ keeps its old value until SetDefaultStates clears it for the next device.
void DisplayDriverGL::ReleaseTargets() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &backFramebuffer_);
  glDeleteRenderbuffers(1, &backColour_);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &quadIndexBuffer_);
  glDeleteSamplers(3, samplers_);
  backFramebuffer_ = backColour_ = vertexArray_ = vertexBuffer_ = quadIndexBuffer_ = 0;
  samplers_[0] = samplers_[1] = samplers_[2] = 0;
}

// May be called repeatedly or with no device. Textures go first, then capture surfaces and
// targets, and window_ is cleared last. All texture handles are invalid afterwards.
void DisplayDriverGL::ReleaseDevice() {
  FlushTextPictures();
  // Without a window there are no GL objects to free, and possibly no context to call into.
  if (window_ == nullptr) return;
  ReleaseAllTextures();
  ReleaseCaptureSurfaces();
  ReleaseTargets();
  program_ = nullptr;
  glUseProgram(0);
  // The programs stay: they belong to the process's one context.
  Daxo::useErrorDesktop = false;
  window_ = nullptr;
}

bool DisplayDriverGL::HasDevice() {
  return window_ != nullptr;
}

// Fills the caller's struct and returns the same pointer. Calling it without a device is a fatal
// error, not a size of zero.
Size* DisplayDriverGL::GetClientSize(Size* out) {
  if (window_ == nullptr)
    FATAL_ERROR_FORMAT("Display/Driver/DisplayDriverGL", 228, "Windows error: %u", 1400u);
  window_->GetDrawableSize(&out->width, &out->height);
  return out;
}

// Replaces whatever the vector held. It asks the platform layer directly and so needs no device.
void DisplayDriverGL::ListDisplayModes(std::vector<DisplayMode>& modes) {
  std::vector<Platform::WindowMode> windowModes;
  Platform::Window::ListDisplayModes(windowModes);
  modes.clear();
  for (const auto& mode : windowModes) modes.push_back({mode.width, mode.height, mode.refreshRate});
}

void DisplayDriverGL::Reserved6() {}
bool DisplayDriverGL::Reserved22() {
  return true;
}
void DisplayDriverGL::Reserved23(uint32_t) {}

// Sets the scissor rectangle and leaves the GL viewport on the full buffer, so coordinates passed
// to the draw calls do not shift with it.
void DisplayDriverGL::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  FlushTextPictures();
  // Positions are already window pixels, so the viewport only clips.
  if (width < 0) width = 0;
  // GL rejects a negative size and would keep the old rectangle; zero clips everything away
  // instead.
  if (height < 0) height = 0;
  // GL counts rows from the bottom. In a buffer 600 high, y 10 with height 100 becomes a lower
  // edge of 600 - 110 = 490.
  glScissor(x, backHeight_ - (y + height), width, height);
}

void DisplayDriverGL::ResetViewport() {
  FlushTextPictures();
  glScissor(0, 0, backWidth_, backHeight_);
}

bool DisplayDriverGL::BeginScene() {
  FlushTextPictures();
  if (window_ == nullptr) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
  // Off for the clear, so that the whole buffer is wiped and not just the current viewport; the
  // rectangle itself is kept and applies again afterwards.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  return true;
}

// Finishes pending text only; showing the frame is left to Present.
void DisplayDriverGL::EndScene() {
  FlushTextPictures();
}

void DisplayDriverGL::Present() {
  FlushTextPictures();
  if (window_ == nullptr) return;
  // The scissor test also limits blits, so a small viewport would otherwise leave most of the
  // window unpainted.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rectangles use the size taken when the targets were created, so pixels are copied one to
  // one without scaling.
  glBlitFramebuffer(0, 0, backWidth_, backHeight_, 0, 0, backWidth_, backHeight_, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  window_->SwapBuffers();
  // Rebinds for reading and drawing alike, so that later draws go to the offscreen buffer again
  // and not to the window.
  glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
  glEnable(GL_SCISSOR_TEST);
}

bool DisplayDriverGL::IsResetting() {
  return false;
}

void DisplayDriverGL::BeforeFrameWait() {
  // Let the GL work on the frame while the thread sleeps.
  if (window_ != nullptr) glFlush();
}

// All units share one sampler, which is why a single remembered name is enough. A sampler object
// overrides the filter and wrap settings of the texture, but not its level range, which FillLevels
// sets.
void DisplayDriverGL::BindSamplers(uint32_t sampler) {
  if (boundSampler_ == sampler) return;
  for (GLuint unit = 0; unit < kUnits; ++unit) glBindSampler(unit, sampler);
  boundSampler_ = sampler;
}

void DisplayDriverGL::SetSampling2D() {
  FlushTextPictures();
  if (window_ == nullptr) return;
  // The sharper filter of the programs needs point samples.
  BindSamplers(Sharper2D() ? samplers_[0] : samplers_[1]);
}

// The choice holds until the next SetSampling2D. The quad methods do not select a sampler
// themselves, so code that goes back to 2D drawing has to switch back first.
void DisplayDriverGL::SetSampling3D() {
  FlushTextPictures();
  if (window_ == nullptr) return;
  BindSamplers(samplers_[2]);
}

void DisplayDriverGL::SetAlphaBlend(bool enabled) {
  // Flushed before the change, so that the flush does not run under the new blend state.
  FlushTextPictures();
  SetBlend(enabled);
}

// Changes the state without flushing. UseProgram reads blend_ both to choose the program variant
// and to set the alpha test, so blending has to be settled before a program is picked.
void DisplayDriverGL::SetBlend(bool enabled) {
  if (blend_ == enabled) return;
  blend_ = enabled;
  if (enabled) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
}

void DisplayDriverGL::ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t* width, int32_t* height) {
  FlushTextPictures();
  *width = backWidth_;
  *height = backHeight_;
  const size_t pitch = static_cast<size_t>(backWidth_) * 4;
  // Four bytes per pixel, with the product formed in size_t. The vector's old contents are
  // overwritten.
  rgba.resize(pitch * backHeight_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
  glReadPixels(0, 0, backWidth_, backHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom-up; turned over in place, a row at a time, rather than through a second frame.
  for (int32_t top = 0, bottom = backHeight_ - 1; top < bottom; ++top, --bottom) {
    uint8_t* upper = rgba.data() + pitch * top;
    // Rows trade places from the outside in. With 5 rows, 0 swaps with 4 and 1 with 3, and row 2
    // stays where it is.
    std::swap_ranges(upper, upper + pitch, rgba.data() + pitch * bottom);
  }
  // Blending also changes the alpha stored in the buffer: half-transparent over opaque leaves 0.5
  // * 0.5 + 0.5 * 1 = 0.75. The picture is meant to be solid, so each alpha byte is overwritten.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

// ---- Capture ----

void DisplayDriverGL::CreateCaptureSurfaces(int32_t width, int32_t height, int32_t format) {
  FlushTextPictures();
  // Only format code 3 is accepted, and LockCapture delivers 16-bit 5-6-5 pixels for it.
  if (format != 3) FATAL_ERROR("Display/Driver/DisplayDriverGL", 324);
  ReleaseCaptureSurfaces();
  captureWidth_ = width;
  captureHeight_ = height;
  glGenRenderbuffers(1, &captureColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, captureColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &captureFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, captureFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, captureColour_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Restored before the result is examined, so that drawing carries on in the back buffer.
  glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
  if (!complete) {
    FATAL_ERROR_DETAIL("Display/Driver/DisplayDriverGL", 337,
                       "OpenGL: Failed to create render target. Out of video memory.");
  }
  // One 16-bit element per pixel, allocated here so that LockCapture can hand out the pointer
  // without allocating.
  capturePixels_.assign(static_cast<size_t>(width) * height, 0);
  // Set last: it is true only once the framebuffer is complete and the pixel memory exists.
  hasCapture_ = true;
}

// Ends the life of any pointer LockCapture gave out. Does nothing when there are no surfaces, so
// CreateCaptureSurfaces can call it unconditionally.
void DisplayDriverGL::ReleaseCaptureSurfaces() {
  FlushTextPictures();
  if (!hasCapture_) return;
  glDeleteFramebuffers(1, &captureFramebuffer_);
  glDeleteRenderbuffers(1, &captureColour_);
  captureFramebuffer_ = captureColour_ = 0;
  capturePixels_.clear();
  // clear alone keeps the capacity; this asks for the memory to be given back.
  capturePixels_.shrink_to_fit();
  hasCapture_ = false;
}

bool DisplayDriverGL::HasCaptureSurfaces() {
  return hasCapture_;
}

// Reports the size last passed to CreateCaptureSurfaces, even after the surfaces were released.
void DisplayDriverGL::GetCaptureSize(int32_t* width, int32_t* height) {
  *width = captureWidth_;
  *height = captureHeight_;
}

// Scales the given part of the back buffer to the capture size and reads it into main memory.
// Without surfaces or a device the result has null pixels and pitch 0, which the caller has to
// check.
void DisplayDriverGL::LockCapture(CaptureLock* out, int32_t x, int32_t y, int32_t width, int32_t height) {
  FlushTextPictures();
  out->pitch = 0;
  out->pixels = nullptr;
  if (!hasCapture_ || window_ == nullptr) return;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, captureFramebuffer_);
  // Turned upside down on the way, so that GL's bottom-up rows read out top row first.
  const GLint top = backHeight_ - y;
  // With a buffer 600 high, y 100 and height 200 give the rows from 300 up to 500 in GL's count.
  const GLint bottom = backHeight_ - (y + height);
  // The destination's y range runs from captureHeight_ down to 0, which is what turns the image
  // over. Linear filtering smooths the change of size.
  glBlitFramebuffer(x, bottom, x + width, top, 0, captureHeight_, captureWidth_, 0, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, captureFramebuffer_);
  glReadPixels(0, 0, captureWidth_, captureHeight_, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, capturePixels_.data());
  glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
  glEnable(GL_SCISSOR_TEST);
  // In bytes: two per pixel with no padding, matching the pack alignment of 1.
  out->pitch = captureWidth_ * 2;
  out->pixels = capturePixels_.data();
}

// Nothing to undo, since the pixels are a copy in main memory. They stay readable until the next
// LockCapture overwrites them or the surfaces are released.
void DisplayDriverGL::UnlockCapture() {}

// ---- Textures ----

DisplayDriverGL::Texture* DisplayDriverGL::Upload(Format format, int32_t width, int32_t height,
                                                  int32_t levels, const void* data, size_t size,
                                                  const char* name) {
  // Checked before any GL object is made, so that the message can name the image and its size.
  if (width > maxTextureSize_ || height > maxTextureSize_) {
    FATAL_ERROR_DETAIL("Display/Driver/DisplayDriverGL", 390, "OpenGL: Texture too large: %s (%dx%d)", name,
                       static_cast<int>(width), static_cast<int>(height));
  }
  const FormatInfo info = Info(format);
  // FillLevels uploads a chain of levels only for compressed data; other formats must come with
  // exactly one.
  if (!info.compressed && levels != 1) FATAL_ERROR("Display/Driver/DisplayDriverGL", 394);
  auto texture = std::make_unique<Texture>();
  *texture = Texture{kTextureMagic, 0, format, width, height, levels, info.hasAlpha, draws_};
  if (!FillLevels(*texture, data, size)) {
    // Out of memory: free what the caches hold and try once more.
    ReleaseTexturesNotInDraw();
    if (!FillLevels(*texture, data, size)) {
      FATAL_ERROR_DETAIL("Display/Driver/DisplayDriverGL", 429,
                         "OpenGL: Failed to create texture. Out of video memory.");
    }
  }
  // Ownership passes to the caller, which puts the pointer straight into a unique_ptr for its
  // cache.
  return texture.release();
}

// Returns false only when GL reports that it is out of memory, which lets Upload free textures and
// try again. Data too short for the stated size is a fatal error instead.
bool DisplayDriverGL::FillLevels(Texture& texture, const void* data, size_t size) {
  // A texture that ran out of memory is left undefined: each try starts from a new one.
  if (texture.name != 0) glDeleteTextures(1, &texture.name);
  glGenTextures(1, &texture.name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // The bind above bypasses BindTexture, so the record for unit 0 is brought up to date by hand.
  boundTextures_[0] = texture.name;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // GL expects a long mipmap chain by default. Without this limit, a texture with fewer levels
  // would count as incomplete under the mipmapping sampler and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.levels - 1);
  if (texture.format == Format::kA8) {
    // Shaders see colour 0 and the stored byte as alpha.
    const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  const FormatInfo info = Info(texture.format);
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (info.compressed) {
    size_t offset = 0;
    int32_t w = texture.width;
    int32_t h = texture.height;
    for (int32_t level = 0; level < texture.levels; ++level) {
      // Partial blocks count as whole ones. A 10 by 6 DXT1 level takes 3 * 2 blocks of 8 bytes, 48
      // in all, and the next level, 5 by 3, takes 2 * 1 blocks, or 16 bytes.
      const size_t levelSize = static_cast<size_t>((w + 3) / 4) * ((h + 3) / 4) * info.bytesPerPixel;
      if (offset + levelSize > size) FATAL_ERROR("Display/Driver/DisplayDriverGL", 414);
      glCompressedTexImage2D(GL_TEXTURE_2D, level, info.internalFormat, w, h, 0,
                             static_cast<GLsizei>(levelSize), bytes + offset);
      offset += levelSize;
      // Each side is halved and rounded down but never falls below 1, so 8 by 2 is followed by 4
      // by 1 and then 2 by 1.
      w = w / 2 > 0 ? w / 2 : 1;
      h = h / 2 > 0 ? h / 2 : 1;
    }
  } else {
    // GL reads width * height * bytes per pixel from the pointer and knows nothing of its length,
    // so the check has to come first. Surplus data is accepted.
    if (static_cast<size_t>(texture.width) * texture.height * info.bytesPerPixel > size) {
      FATAL_ERROR("Display/Driver/DisplayDriverGL", 423);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, info.internalFormat, texture.width, texture.height, 0, info.format,
                 info.type, bytes);
  }
  // Uploads are rare, so asking here costs no frame time.
  return glGetError() != GL_OUT_OF_MEMORY;
}

// Frees the GL texture and the object and leaves the caller's pointer null. A cache entry remains
// with that null pointer, so callers erase it or clear the cache straight afterwards.
void DisplayDriverGL::DestroyTexture(std::unique_ptr<Texture>& texture) {
  if (!texture) return;
  // GL may reuse the deleted name for the next texture. If it were still recorded here,
  // BindTexture would take the new texture for one already bound.
  for (uint32_t& bound : boundTextures_) {
    if (bound == texture->name) bound = 0;
  }
  glDeleteTextures(1, &texture->name);
#ifndef NDEBUG
  // A handle kept past its release shows up at the next draw.
  std::memset(texture.get(), 0xDD, sizeof(Texture));
#endif
  texture.reset();
}

// Turns a handle back into a Texture and treats a null pointer or a wrong magic number as fatal.
// The draw methods call it before they change the program or bind anything.
DisplayDriverGL::Texture* DisplayDriverGL::CheckTexture(TextureHandle handle) const {
  auto* texture = static_cast<Texture*>(handle);
  if (texture == nullptr || texture->magic != kTextureMagic)
    FATAL_ERROR("Display/Driver/DisplayDriverGL", 449);
  return texture;
}

// Stamps the texture with the current draw count, which protects it from ReleaseTexturesNotInDraw
// until the next draw. If a fan's first two textures are fetched at count 57 and the third upload
// runs out of memory, the first two survive. After a draw the stamp is out of date, so handles
// should be requested again for each draw.
TextureHandle DisplayDriverGL::Hand(Texture* texture) {
  texture->handedAt = draws_;
  return texture;
}

// Frees memory when an upload fails, sparing the textures already handed out for the draw being
// prepared. Everything released here is uploaded again on its next request.
void DisplayDriverGL::ReleaseTexturesNotInDraw() {
  auto release = [this](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      if (it->second->handedAt == draws_) {
        ++it;
        continue;
      }
      DestroyTexture(it->second);
      // erase returns the following entry, which is why only the kept entries advance the iterator
      // themselves.
      it = cache.erase(it);
    }
  };
  release(opaqueCache_);
  release(keyedCache_);
  release(imageCache_);
  // Text images are drawn as soon as they are made; one being made has no texture yet.
  for (auto it = textImages_.begin(); it != textImages_.end();) {
    // Taken beforehand so that the loop does not depend on the current entry outliving
    // DropTextImage.
    auto next = std::next(it);
    if (it->texture) DropTextImage(it);
    it = next;
  }
}

// Returns null on a miss; a hit renews the stamp. Entries are found by address and not by content,
// so pixels changed in place keep showing the old texture until it is released.
TextureHandle DisplayDriverGL::Cached(Cache& cache, const Key& key) {
  auto found = cache.find(key);
  return found != cache.end() ? Hand(found->second.get()) : nullptr;
}

void DisplayDriverGL::StoreBitmap(TextureHandle* out, Cache& cache, const Key& key, Format format,
                                  const void* pixels, size_t size, int32_t width, int32_t height) {
  std::unique_ptr<Texture> texture(Upload(format, width, height, 1, pixels, size, "bitmap"));
  *out = Hand(texture.get());
  // Moving the unique_ptr does not move the Texture, so the handle already written to out stays
  // valid. Callers have looked the key up first, because emplace would drop a texture whose key is
  // already present.
  cache.emplace(key, std::move(texture));
}

// The key alone identifies the image; on a hit, the image data is not looked at.
void DisplayDriverGL::GetImageDataTexture(TextureHandle* out, const void* key, const ImageData& image) {
  auto found = imageCache_.find(key);
  if (found != imageCache_.end()) {
    *out = Hand(found->second.get());
    return;
  }
  Format format;
  const void* pixels = image.pixels;
  size_t size = image.size;
  // Translates the image's format code. Codes 6 and 7 both become DXT3, 8 and 9 both DXT5, and a
  // code not listed is fatal.
  switch (image.formatCode) {
    case 0:
      format = Format::kA8;
      break;
    case 1:
      format = Format::kX8R8G8B8;
      break;
    case 2:
      format = Format::kA8R8G8B8;
      break;
    case 5:
      format = Format::kDxt1;
      break;
    case 6:
    case 7:
      format = Format::kDxt3;
      break;
    case 8:
    case 9:
      format = Format::kDxt5;
      break;
    case 18: {
      // One bit per pixel with rows rounded up to whole bytes: a width of 10 takes (10 + 7) / 8 =
      // 2 bytes.
      const size_t pitch = (static_cast<size_t>(image.width) + 7) / 8;
      if (pitch * image.height > image.size) FATAL_ERROR("Display/Driver/DisplayDriverGL", 499);
      TextureConversion::ExpandMonochrome(image.pixels, image.width, image.height, scratch8_);
      format = Format::kA8;
      // From here on the expanded copy is uploaded. scratch8_ is shared with GetAlphaTexture, so
      // its contents count only until the upload returns.
      pixels = scratch8_.data();
      size = scratch8_.size();
      break;
    }
    default:
      FATAL_ERROR("Display/Driver/DisplayDriverGL", 507);
  }
  std::unique_ptr<Texture> texture(
      Upload(format, image.width, image.height, image.levels, pixels, size, image.name));
  *out = Hand(texture.get());
  imageCache_.emplace(key, std::move(texture));
}

// The mask is keyed by its bits and not by the AlphaMask object, so two masks that share bits
// share one texture.
void DisplayDriverGL::GetAlphaTexture(TextureHandle* out, const AlphaMask* mask) {
  const Key key{mask->bits, nullptr, Kind::kAlphaMask, false};
  if ((*out = Cached(keyedCache_, key)) != nullptr) return;
  TextureConversion::ExpandAlphaMask(mask->bits, mask->width, mask->height, scratch8_);
  StoreBitmap(out, keyedCache_, key, Format::kA8, scratch8_.data(), scratch8_.size(), mask->width,
              mask->height);
}

void DisplayDriverGL::GetRgb565Texture(TextureHandle* out, const uint16_t* pixels, int32_t width,
                                       int32_t height) {
  // The source is already 5-6-5 and uploads unconverted. The null palette and this kind form the
  // key that ReleaseBitmapTexture looks for.
  const Key key{pixels, nullptr, Kind::kRgb565, false};
  if ((*out = Cached(opaqueCache_, key)) != nullptr) return;
  StoreBitmap(out, opaqueCache_, key, Format::kR5G6B5, pixels, static_cast<size_t>(width) * height * 2, width,
              height);
}

// Shared by the keyed and unkeyed versions. Keyed results are stored with one alpha bit and are
// therefore drawn blended; the others are opaque 5-6-5. Each sort has its own cache and kind, so
// one bitmap can exist in both.
void DisplayDriverGL::GetBitmap(TextureHandle* out, const void* pixels, const uint16_t* palette,
                                uint8_t format, int32_t width, int32_t height, bool transposed, bool keyed) {
  Cache& cache = keyed ? keyedCache_ : opaqueCache_;
  // Built from the arguments as passed, before width and height may be swapped, so that a later
  // identical request finds the entry.
  const Key key{pixels, palette, keyed ? Kind::kBitmapKeyed : Kind::kBitmap, transposed};
  if ((*out = Cached(cache, key)) != nullptr) return;
  TextureConversion::ConvertBitmap(pixels, palette, format, width, height, keyed, scratch16_);
  std::vector<uint16_t>* result = &scratch16_;
  if (transposed) {
    TextureConversion::Transpose(scratch16_, width, height, scratch16b_);
    result = &scratch16b_;
    // The texture takes the turned dimensions: a 64 by 32 bitmap is uploaded as 32 by 64.
    std::swap(width, height);
  }
  StoreBitmap(out, cache, key, keyed ? Format::kA1R5G5B5 : Format::kR5G6B5, result->data(),
              result->size() * 2, width, height);
}

void DisplayDriverGL::GetBitmapTexture(TextureHandle* out, const void* pixels, const uint16_t* palette,
                                       uint8_t format, int32_t width, int32_t height, bool transposed) {
  GetBitmap(out, pixels, palette, format, width, height, transposed, false);
}

void DisplayDriverGL::GetBitmapTextureKeyed(TextureHandle* out, const void* pixels, const uint16_t* palette,
                                            uint8_t format, int32_t width, int32_t height, bool transposed) {
  GetBitmap(out, pixels, palette, format, width, height, transposed, true);
}

// Uses its own conversion and its own kind, so the same pixels and palette requested through
// GetBitmapTextureKeyed give a separate entry in the same cache.
void DisplayDriverGL::GetPalettedTextureKeyed(TextureHandle* out, const uint8_t* indices,
                                              const uint16_t* palette, int32_t width, int32_t height) {
  const Key key{indices, palette, Kind::kPalettedKeyed, false};
  if ((*out = Cached(keyedCache_, key)) != nullptr) return;
  TextureConversion::ConvertPalettedKeyed(indices, palette, width, height, scratch16_);
  StoreBitmap(out, keyedCache_, key, Format::kA1R5G5B5, scratch16_.data(), scratch16_.size() * 2, width,
              height);
}

void DisplayDriverGL::ReleaseAllTextures() {
  FlushTextPictures();
  // These two caches share a type and can be looped over together; imageCache_ is keyed by a plain
  // address and is handled on its own.
  for (auto* cache : {&opaqueCache_, &keyedCache_}) {
    for (auto& entry : *cache) DestroyTexture(entry.second);
    cache->clear();
  }
  for (auto& entry : imageCache_) DestroyTexture(entry.second);
  imageCache_.clear();
  ReleaseTextImages();
}

// Uses only the address of the image, as the cache key, and never reads the image. If it has no
// texture, the text images are left alone too.
void DisplayDriverGL::ReleaseImageTexture(const Daxo::Image* image) {
  FlushTextPictures();
  auto found = imageCache_.find(image);
  if (found == imageCache_.end()) return;
  DestroyTexture(found->second);
  imageCache_.erase(found);
  // The image may be a font's atlas that text images were copied from.
  ReleaseTextImages();
}

// Removes only the entry made by GetRgb565Texture; textures that GetBitmap made from the same
// address stay.
void DisplayDriverGL::ReleaseBitmapTexture(const void* pixels) {
  FlushTextPictures();
  // The save thumbnails are RGB565 buffers: their entry is the one keyed (pixels, none).
  auto found = opaqueCache_.find(Key{pixels, nullptr, Kind::kRgb565, false});
  if (found == opaqueCache_.end()) return;
  DestroyTexture(found->second);
  opaqueCache_.erase(found);
}

// ---- Drawing ----

void DisplayDriverGL::UseProgram(int32_t index, uint32_t activeRanges) {
  // The variant depends on the index, the set of active ranges and blend_, so SetAlphaBlend must
  // come before this call.
  PixelPrograms::Program& p = Programs().Get(index, {activeRanges, blend_});
  if (program_ != &p) {
    glUseProgram(p.name);
    program_ = &p;
  }
  lastProgram_ = index;
  // Uniform values belong to the program object and survive a switch to another program. Each
  // program therefore remembers what it was last given, and only a difference is sent.
  if (p.loadedTargetWidth != static_cast<float>(backWidth_) ||
      p.loadedTargetHeight != static_cast<float>(backHeight_)) {
    glUniform2f(p.targetSize, static_cast<float>(backWidth_), static_cast<float>(backHeight_));
    p.loadedTargetWidth = static_cast<float>(backWidth_);
    p.loadedTargetHeight = static_cast<float>(backHeight_);
  }
  if (p.loadedAlphaTest != static_cast<int32_t>(blend_)) {
    glUniform1f(p.alphaTest, blend_ ? 1.0f : 0.0f);
    p.loadedAlphaTest = static_cast<int32_t>(blend_);
  }
}

void DisplayDriverGL::LoadColourRanges(int32_t units) {
  const PixelPrograms::Program& p = *program_;
  // A negative location means that the program has no such uniform. program_ must be the one
  // UseProgram just selected, since glUniform calls act on the current program.
  if (p.colourisation < 0 || units == 0) return;
  float registers[PixelPrograms::kColourRegisters * 4];
  int32_t count = 0;
  for (int32_t unit = 0; unit < units; ++unit) {
    // Each range fills two registers: its three shifts, then low, high and active. With three
    // ranges per unit, unit 1 starts at register 6, and three units need 18 registers, which
    // kColourRegisters has to cover.
    for (int32_t k = 0; k < ColourisationBlock::kRanges; ++k) {
      const ColourRange& range = colourisation.ranges[unit][k];
      float* shift = &registers[count * 4];
      shift[0] = range.hueShift;
      shift[1] = range.saturationShift;
      shift[2] = range.lightnessShift;
      shift[3] = 0.0f;
      float* bounds = shift + 4;
      bounds[0] = range.low;
      bounds[1] = range.high;
      bounds[2] = range.active;
      bounds[3] = 0.0f;
      count += 2;
    }
  }
  glUniform4fv(p.colourisation, count, registers);
}

void DisplayDriverGL::LoadTexSize(const Texture* texture) {
  PixelPrograms::Program& p = *program_;
  // Programs without this uniform are skipped; for the others, the size last loaded is remembered
  // with the program.
  if (p.texSize < 0) return;
  const float w = static_cast<float>(texture->width);
  const float h = static_cast<float>(texture->height);
  if (p.loadedTexWidth == w && p.loadedTexHeight == h) return;
  glUniform4f(p.texSize, w, h, 0.0f, 0.0f);
  p.loadedTexWidth = w;
  p.loadedTexHeight = h;
}

// Skips the call when the unit already holds the texture. Any other code that binds or deletes
// textures has to keep boundTextures_ correct for this to work.
void DisplayDriverGL::BindTexture(int32_t unit, const Texture* texture) {
  if (boundTextures_[unit] == texture->name) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture->name);
  boundTextures_[unit] = texture->name;
}

// Gives only how many ranges are on, not which: ranges 0 and 2 active count as 2. ActiveRangeSet
// keeps their positions.
int32_t DisplayDriverGL::ActiveRanges(int32_t unit) const {
  int32_t count = 0;
  for (const ColourRange& range : colourisation.ranges[unit]) count += range.active != 0.0f ? 1 : 0;
  return count;
}

// One bit per range at 3 * unit + k, so range 2 of unit 1 is bit 5, value 32.
uint32_t DisplayDriverGL::ActiveRangeSet(int32_t units) const {
  uint32_t set = 0;
  for (int32_t unit = 0; unit < units; ++unit) {
    for (int32_t k = 0; k < ColourisationBlock::kRanges; ++k) {
      if (colourisation.ranges[unit][k].active != 0.0f) set |= 1u << (3 * unit + k);
    }
  }
  return set;
}

void DisplayDriverGL::DrawVertices(uint32_t mode, int32_t count) {
  StreamVertices(count);
  glDrawArrays(mode, ringFirst_, count);
  // Advanced only after the draw, which reads from the old position. Counting the draw also ends
  // the protection that Hand gave to its textures.
  ringFirst_ += count;
  ++draws_;
}

// Each quad is four vertices in the order top left, top right, bottom left, bottom right. The quad
// count must not exceed kMaxQuads, the number the index buffer was built for.
void DisplayDriverGL::DrawQuads(int32_t quads) {
  const int32_t count = 4 * quads;
  StreamVertices(count);
  // The base vertex is added to each index, so the same index buffer works wherever the batch lies
  // in the ring.
  glDrawElementsBaseVertex(GL_TRIANGLES, 6 * quads, GL_UNSIGNED_SHORT, nullptr, ringFirst_);
  ringFirst_ += count;
  ++draws_;
}

// Copies the first count entries of vertices_ to the ring at ringFirst_. It leaves ringFirst_
// there for the draw call; the caller moves it on.
void DisplayDriverGL::StreamVertices(int32_t count) {
  // At position 131070, four more vertices would end at 131074, beyond 131072, so the buffer is
  // restarted. A batch that ends exactly at the limit still fits.
  if (ringFirst_ + count > kRingVertices) {
    // Start a fresh buffer rather than wait for the GL to finish with the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kRingVertices) * sizeof(ScreenVertex), nullptr,
                 GL_STREAM_DRAW);
    ringFirst_ = 0;
  }
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(count) * sizeof(ScreenVertex);
  // Mapping unsynchronised means GL does not wait for earlier draws. That works because ringFirst_
  // only moves forward within one buffer, so no range still in use is written again.
  void* target =
      glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(ringFirst_) * sizeof(ScreenVertex), bytes,
                       GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  std::memcpy(target, vertices_.get(), static_cast<size_t>(bytes));
  // The buffer has to be unmapped before the draw may read from it.
  glUnmapBuffer(GL_ARRAY_BUFFER);
}

// Gives a program index only and changes no state. A colourised quad counts 1 to 3 ranges, taken
// from unit 0.
int32_t DisplayDriverGL::QuadProgram(bool colourised) {
  const bool sharp = Sharper2D();
  if (!colourised)
    return PixelPrograms::Index(sharp ? PixelPrograms::kSharpQuad : PixelPrograms::kPlainQuad, 0, 0);
  // Range 0 always applies; 1 and 2 when active.
  const auto& ranges = colourisation.ranges[0];
  const int32_t n0 = 1 + (ranges[1].active != 0.0f ? 1 : 0) + (ranges[2].active != 0.0f ? 1 : 0);
  return PixelPrograms::Index(sharp ? PixelPrograms::kSharpColourisedQuad : PixelPrograms::kColourisedQuad,
                              n0, 0);
}

// Prepares everything but the vertices and the texture binding, in a fixed order: blending first,
// then the program that depends on it, then the uniforms that need the program current.
const DisplayDriverGL::Texture* DisplayDriverGL::SetUpQuad(int32_t program, TextureHandle handle,
                                                           uint32_t colour) {
  const Texture* texture = CheckTexture(handle);
  // A translucent vertex colour blends even over a texture without alpha.
  SetAlphaBlend(texture->hasAlpha || (colour >> 24) < 255);
  UseProgram(program);
  LoadTexSize(texture);
  // Relies on the numbering of the programs: those from the first colourised quad upwards may use
  // colour ranges, and the lower quad programs do not.
  if (program >= PixelPrograms::Index(PixelPrograms::kColourisedQuad, 1, 0)) LoadColourRanges(1);
  return texture;
}

void DisplayDriverGL::QuadCore(int32_t program, TextureHandle handle, float x, float y, float w, float h,
                               float sx, float sy, float sw, float sh, uint32_t colour, bool mirrored) {
  // Drawn texel for pixel on whole pixels, every pixel samples a texel at its centre, where the sharper
  // filter weighs that texel alone: its point sample gives the same pixels for a sixteenth of the work.
  if (w == sw && h == sh && x == std::floor(x) && y == std::floor(y) && Sharper2D()) {
    if (program == PixelPrograms::Index(PixelPrograms::kSharpQuad, 0, 0)) {
      program = PixelPrograms::Index(PixelPrograms::kPlainQuad, 0, 0);
    } else {
      // Finds the sharp program's range count so that the plain replacement keeps the same one.
      for (int32_t n = 1; n <= 3; ++n) {
        if (program == PixelPrograms::Index(PixelPrograms::kSharpColourisedQuad, n, 0))
          program = PixelPrograms::Index(PixelPrograms::kColourisedQuad, n, 0);
      }
    }
  }
  const Texture* texture = SetUpQuad(program, handle, colour);
  const float W = static_cast<float>(texture->width);
  const float H = static_cast<float>(texture->height);
  // Texels become fractions of the texture: sx 16 and sw 32 in a texture 128 wide give 0.125 to
  // 0.375.
  float uLeft = sx / W;
  float uRight = (sx + sw) / W;
  // Only the texture coordinates are swapped. Swapping the positions would reverse the winding,
  // and the quad would be culled.
  if (mirrored) std::swap(uLeft, uRight);
  const float vTop = sy / H;
  const float vBottom = (sy + sh) / H;
  ScreenVertex* v = ReserveVertices(4);
  // Strip order: the two upper corners, then the two lower ones.
  v[0] = {x, y, 0.0f, 1.0f, colour, uLeft, vTop};
  v[1] = {x + w, y, 0.0f, 1.0f, colour, uRight, vTop};
  v[2] = {x, y + h, 0.0f, 1.0f, colour, uLeft, vBottom};
  v[3] = {x + w, y + h, 0.0f, 1.0f, colour, uRight, vBottom};
  BindTexture(0, texture);
  DrawVertices(GL_TRIANGLE_STRIP, 4);
}

// Turns the quad about its centre (cx, cy), with the angle in radians. Rotation keeps the winding,
// so culling does not affect it.
void DisplayDriverGL::RotatedQuad(int32_t program, TextureHandle handle, float cx, float cy, float w, float h,
                                  float sx, float sy, float sw, float sh, float angle, uint32_t colour) {
  // Without rotation QuadCore does the work, which also allows its shortcut for whole pixels. It
  // wants the upper left corner: centre 100 and width 40 give 80.
  if (angle == 0.0f) {
    QuadCore(program, handle, cx - w / 2, cy - h / 2, w, h, sx, sy, sw, sh, colour, false);
    return;
  }
  const Texture* texture = SetUpQuad(program, handle, colour);
  const float W = static_cast<float>(texture->width);
  const float H = static_cast<float>(texture->height);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float dxs[4] = {-w / 2, w / 2, -w / 2, w / 2};
  const float dys[4] = {-h / 2, -h / 2, h / 2, h / 2};
  const float us[4] = {sx / W, (sx + sw) / W, sx / W, (sx + sw) / W};
  const float vs[4] = {sy / H, sy / H, (sy + sh) / H, (sy + sh) / H};
  ScreenVertex* v = ReserveVertices(4);
  for (int i = 0; i < 4; ++i) {
    // Since y grows downwards, a positive angle turns clockwise on the screen: at a quarter turn,
    // the offset (10, 0) becomes (0, 10).
    v[i] = {cx + c * dxs[i] - s * dys[i], cy + s * dxs[i] + c * dys[i], 0.0f, 1.0f, colour, us[i], vs[i]};
  }
  BindTexture(0, texture);
  DrawVertices(GL_TRIANGLE_STRIP, 4);
}

void DisplayDriverGL::DrawQuad(TextureHandle texture, float x, float y, float w, float h, float sx, float sy,
                               float sw, float sh, uint32_t colour) {
  FlushTextPictures();
  QuadCore(QuadProgram(false), texture, x, y, w, h, sx, sy, sw, sh, colour, false);
}

// The ranges come from colourisation.ranges[0], which the caller has to fill before the call; the
// values are read at the time of the draw.
void DisplayDriverGL::DrawQuadColourised(TextureHandle texture, float x, float y, float w, float h, float sx,
                                         float sy, float sw, float sh, uint32_t colour) {
  FlushTextPictures();
  QuadCore(QuadProgram(true), texture, x, y, w, h, sx, sy, sw, sh, colour, false);
}

void DisplayDriverGL::DrawQuadMirrored(TextureHandle texture, float x, float y, float w, float h, float sx,
                                       float sy, float sw, float sh, uint32_t colour) {
  FlushTextPictures();
  QuadCore(QuadProgram(false), texture, x, y, w, h, sx, sy, sw, sh, colour, true);
}

void DisplayDriverGL::DrawQuadMirroredColourised(TextureHandle texture, float x, float y, float w, float h,
                                                 float sx, float sy, float sw, float sh, uint32_t colour) {
  FlushTextPictures();
  QuadCore(QuadProgram(true), texture, x, y, w, h, sx, sy, sw, sh, colour, true);
}

void DisplayDriverGL::DrawQuadRotated(TextureHandle texture, float cx, float cy, float w, float h, float sx,
                                      float sy, float sw, float sh, float angle, uint32_t colour) {
  FlushTextPictures();
  RotatedQuad(QuadProgram(false), texture, cx, cy, w, h, sx, sy, sw, sh, angle, colour);
}

void DisplayDriverGL::DrawQuadRotatedColourised(TextureHandle texture, float cx, float cy, float w, float h,
                                                float sx, float sy, float sw, float sh, float angle,
                                                uint32_t colour) {
  FlushTextPictures();
  RotatedQuad(QuadProgram(true), texture, cx, cy, w, h, sx, sy, sw, sh, angle, colour);
}

// Sets blending from the alpha of the colour, so an opaque rectangle simply overwrites what is
// below it.
void DisplayDriverGL::FillRect(uint32_t colour, float x, float y, float w, float h) {
  FlushTextPictures();
  SetAlphaBlend((colour >> 24) < 255);
  ScreenVertex* v = ReserveVertices(4);
  // A fan needs its corners in order around the edge, unlike the strips used for textured quads.
  v[0] = {x, y, 0.0f, 1.0f, colour, 0.0f, 0.0f};
  v[1] = {x + w, y, 0.0f, 1.0f, colour, 0.0f, 0.0f};
  v[2] = {x + w, y + h, 0.0f, 1.0f, colour, 0.0f, 0.0f};
  v[3] = {x, y + h, 0.0f, 1.0f, colour, 0.0f, 0.0f};
  DrawColouredFan();
}

// Returns the start of the one shared array for the caller to fill, without clearing it. A new
// reservation replaces the last one. Drawing does not end it, so the same vertices can be drawn
// several times with different textures.
ScreenVertex* DisplayDriverGL::ReserveVertices(int32_t count) {
  FlushTextPictures();
  if (count < 1 || count > kMaxVertices) FATAL_ERROR("Display/Driver/DisplayDriverGL", 763);
  reserved_ = count;
  return vertices_.get();
}

void DisplayDriverGL::DrawFan1(TextureHandle t0) {
  // Fewer than three vertices make no triangle, so nothing is drawn and the handles are not even
  // checked. The other fans do the same.
  if (reserved_ < 3) return;
  const Texture* a = CheckTexture(t0);
  // The fans leave blending as it is, so the caller sets it with SetAlphaBlend beforehand. The
  // number of active ranges selects the program.
  UseProgram(PixelPrograms::Index(PixelPrograms::kLitFan, ActiveRanges(0), 0));
  LoadColourRanges(1);
  BindTexture(0, a);
  DrawVertices(GL_TRIANGLE_FAN, reserved_);
}

void DisplayDriverGL::DrawFan2(TextureHandle t0, TextureHandle t1) {
  if (reserved_ < 3) return;
  const Texture* a = CheckTexture(t0);
  const Texture* b = CheckTexture(t1);
  UseProgram(PixelPrograms::Index(PixelPrograms::kOverlayFan, ActiveRanges(0), ActiveRanges(1)));
  LoadColourRanges(2);
  BindTexture(0, a);
  BindTexture(1, b);
  DrawVertices(GL_TRIANGLE_FAN, reserved_);
}

void DisplayDriverGL::DrawFan3(TextureHandle t0, TextureHandle t1, TextureHandle mask) {
  if (reserved_ < 3) return;
  const Texture* a = CheckTexture(t0);
  const Texture* b = CheckTexture(t1);
  const Texture* m = CheckTexture(mask);
  UseProgram(PixelPrograms::Index(PixelPrograms::kBlendFan, ActiveRanges(0), ActiveRanges(1)));
  // Only the two colour textures have ranges; the mask on unit 2 has none.
  LoadColourRanges(2);
  BindTexture(0, a);
  BindTexture(1, b);
  BindTexture(2, m);
  DrawVertices(GL_TRIANGLE_FAN, reserved_);
}

void DisplayDriverGL::DrawFan4(TextureHandle t0, TextureHandle t1, TextureHandle t2, TextureHandle mask) {
  if (reserved_ < 3) return;
  const Texture* textures[4] = {CheckTexture(t0), CheckTexture(t1), CheckTexture(t2), CheckTexture(mask)};
  // The index is fixed at 3, 3 and the set of active ranges selects the variant. Units 0 to 2
  // carry ranges, and the mask on unit 3 does not.
  UseProgram(PixelPrograms::Index(PixelPrograms::kBlendOverlayFan, 3, 3), ActiveRangeSet(3));
  LoadColourRanges(3);
  for (int32_t unit = 0; unit < 4; ++unit) BindTexture(unit, textures[unit]);
  DrawVertices(GL_TRIANGLE_FAN, reserved_);
}

void DisplayDriverGL::DrawFan5(TextureHandle t0, TextureHandle t1, TextureHandle t2, TextureHandle mask0,
                               TextureHandle mask1) {
  if (reserved_ < 3) return;
  const Texture* textures[5] = {CheckTexture(t0), CheckTexture(t1), CheckTexture(t2), CheckTexture(mask0),
                                CheckTexture(mask1)};
  UseProgram(PixelPrograms::Index(PixelPrograms::kDoubleBlendFan, 3, 3), ActiveRangeSet(3));
  LoadColourRanges(3);
  // The order of the array fixes the units: three colour textures on 0 to 2, then the masks on 3
  // and 4.
  for (int32_t unit = 0; unit < 5; ++unit) BindTexture(unit, textures[unit]);
  DrawVertices(GL_TRIANGLE_FAN, reserved_);
}

void DisplayDriverGL::DrawColouredFan() {
  if (reserved_ < 3) return;
  UseProgram(PixelPrograms::Index(PixelPrograms::kVertexColour, 0, 0));
  DrawVertices(GL_TRIANGLE_FAN, reserved_);
}

void DisplayDriverGL::DrawLines() {
  // Each pair of vertices is a separate line. An odd last vertex is dropped, so 5 reserved
  // vertices draw 2 lines.
  const int32_t count = reserved_ / 2 * 2;
  if (count < 2) return;
  UseProgram(PixelPrograms::Index(PixelPrograms::kVertexColour, 0, 0));
  DrawVertices(GL_LINES, count);
}
