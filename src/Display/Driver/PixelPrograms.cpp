/*
 * Assembles GLSL text for a fixed set of fragment programs and links them against one shared
 * vertex shader. A program is known by an integer index: Index packs a family and its range counts
 * into it, and Decode unpacks them when the source is written and when sampler units are assigned.
 * Create has to run first with a current GL context, because it makes the vertex shader that Link
 * attaches. After that, Get hands out the prebuilt programs or links a reduced form on first
 * request and keeps it in forms_. Release deletes the GL objects and needs the context too.
 */
#include "Display/Driver/PixelPrograms.h"

#include <epoxy/gl.h>

#include "Daxo/Memory/FatalError.h"

namespace {

// An index taken apart. n0 and n1 are the numbers of colour ranges applied to texture0 and
// texture1, and stay 0 where the family has no such count.
struct Member {
  PixelPrograms::Family family;
  int32_t n0;
  int32_t n1;
};

// Index layout: the four single programs, the two colourised-quad triples, the lit fans, the two
// 4 x 4 fan families, then the two nine-range fans.
constexpr int32_t kColourisedBase = 4;
constexpr int32_t kSharpColourisedBase = 7;
constexpr int32_t kLitBase = 10;
// Both 4 x 4 families take 16 slots, one for each pair of counts from 0 to 3, hence 14 + 16 = 30
// and 30 + 16 = 46.
constexpr int32_t kOverlayBase = 14;
constexpr int32_t kBlendBase = 30;
constexpr int32_t kBlendOverlay = 46;
constexpr int32_t kDoubleBlend = 47;

// Inverse of PixelPrograms::Index. The tests rely on the bases rising, as each one only checks the
// upper end of its block. Index 25 falls in the overlay block: 25 - 14 = 11, so n0 = 11 / 4 = 2
// and n1 = 11 % 4 = 3.
Member Decode(int32_t index) {
  using P = PixelPrograms;
  if (index < kColourisedBase) return {static_cast<P::Family>(index), 0, 0};
  if (index < kSharpColourisedBase) return {P::kColourisedQuad, index - kColourisedBase + 1, 0};
  if (index < kLitBase) return {P::kSharpColourisedQuad, index - kSharpColourisedBase + 1, 0};
  if (index < kOverlayBase) return {P::kLitFan, index - kLitBase, 0};
  if (index < kBlendBase) return {P::kOverlayFan, (index - kOverlayBase) / 4, (index - kOverlayBase) % 4};
  if (index < kBlendOverlay) return {P::kBlendFan, (index - kBlendBase) / 4, (index - kBlendBase) % 4};
  if (index == kBlendOverlay) return {P::kBlendOverlayFan, 3, 3};
  return {P::kDoubleBlendFan, 3, 3};
}

// Prepended to every fragment source, so the later pieces can use its uniforms and helpers. Hue
// runs from 0 to 1 and a shifted hue is clamped, not wrapped: 0.9 + 0.2 gives 1.0, not 0.1.
// ApplyRange reads only x and y of the bounds, which leaves z free as the on/off flag tested by
// AppendColourise. Lit scales the texel by the vertex alpha and adds the vertex colour, keeping
// the texel's own alpha.
const char kCommon[] = R"(
in vec4 vColour;
in vec2 vTexCoord;
out vec4 fragColour;
uniform vec4 colourisation[18];
uniform vec4 texSize;
uniform float alphaTest;

// Hue, saturation, lightness; grey has hue 0, black and white saturation 0.
vec3 ToHsl(vec3 c) {
  vec4 p = (c.g < c.b) ? vec4(c.b, c.g, -1.0, 2.0 / 3.0) : vec4(c.g, c.b, 0.0, -1.0 / 3.0);
  vec4 q = (c.r < p.x) ? vec4(p.xyw, c.r) : vec4(c.r, p.yzx);
  float d = q.x - min(q.w, q.y);
  float h = abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10));
  float l = (q.x + min(q.w, q.y)) * 0.5;
  float spread = 1.0 - abs(2.0 * l - 1.0);
  float s = spread > 0.0 ? d / spread : 0.0;
  return vec3(h, s, l);
}

// One colour range: texels whose hue lies within the bounds (inclusive) are shifted, clamped.
vec3 ApplyRange(vec3 rgb, vec4 shift, vec4 bounds) {
  vec3 hsl = ToHsl(rgb);
  if (hsl.x < bounds.x || hsl.x > bounds.y) return rgb;
  float h = clamp(hsl.x + shift.x, 0.0, 1.0);
  float s = clamp(hsl.y + shift.y, 0.0, 1.0);
  float l = clamp(hsl.z + shift.z, 0.0, 1.0);
  vec3 hue = vec3(clamp(abs(6.0 * h - 3.0) - 1.0, 0.0, 1.0), clamp(2.0 - abs(6.0 * h - 2.0), 0.0, 1.0),
                  clamp(2.0 - abs(6.0 * h - 4.0), 0.0, 1.0)) - 0.5;
  return l + (1.0 - abs(2.0 * l - 1.0)) * s * hue;
}

vec4 Modulate(vec4 c) { return c * vColour; }
vec4 Lit(vec4 c) { return vec4(c.rgb * vColour.a + vColour.rgb, c.a); }
vec4 Mix(vec4 a, vec4 b, float m) { return a + (b - a) * m; }
)";

// Two-lobe Lanczos, 4 x 4 point samples around the position. The taps lie at pi (1 + f, f, 1 - f, 2 - f),
// whose sines are -sin(pi f), sin(pi f), sin(pi f), -sin(pi f) and whose half-angle sines cos(pi f / 2),
// sin(pi f / 2), cos(pi f / 2), sin(pi f / 2): two trig calls per axis where each tap took two of its own.
const char kSharp[] = R"(
vec4 LanczosWeights(float f) {
  const float pi = 3.14159265358979;
  float s = sin(0.5 * pi * f);
  float c = cos(0.5 * pi * f);
  float sinPiF = 2.0 * s * c;
  vec4 d = max(vec4(1.0 + f, f, 1.0 - f, 2.0 - f), vec4(1e-5 / pi)) * pi;
  vec4 w = vec4(-sinPiF * c, sinPiF * s, sinPiF * c, -sinPiF * s) / (d * d);
  // At its own texel a tap weighs the limit 1/2, which the product of sines no longer reaches in floats.
  w.y = d.y < 1e-3 ? 0.5 : w.y;
  w.z = d.z < 1e-3 ? 0.5 : w.z;
  return w / (w.x + w.y + w.z + w.w);
}

vec4 SharpSample(sampler2D tex) {
  vec2 t = vTexCoord * texSize.xy + 0.5;
  vec2 f = fract(t);
  vec2 texel = 1.0 / texSize.xy;
  vec2 first = (floor(t) - 1.5) * texel;
  vec4 wx = LanczosWeights(f.x);
  vec4 wy = LanczosWeights(f.y);
  vec4 sum = vec4(0.0);
  for (int j = 0; j < 4; ++j) {
    vec4 row = vec4(0.0);
    for (int i = 0; i < 4; ++i) row += wx[i] * texture(tex, first + vec2(float(i), float(j)) * texel);
    sum += wy[j] * row;
  }
  return clamp(sum, 0.0, 1.0);
}
)";

// Writes one ApplyRange call per range into the shader text. The calls run in sequence on the same
// variable, so a later range tests the hue an earlier one has produced. With byFlag the call is
// wrapped in a run-time test, so a single program serves any set of enabled ranges.
void AppendColourise(std::string& s, const char* var, int32_t unit, int32_t n, bool byFlag,
                     uint32_t activeRanges = PixelPrograms::kAllRanges) {
  for (int32_t k = 0; k < n; ++k) {
    if ((activeRanges >> (3 * unit + k) & 1u) == 0) continue;
    // A texture unit owns six vectors, a shift and a bounds pair for each of three ranges. Unit 2,
    // range 1 is mask bit 7 and uses colourisation[14] and [15]; the highest pair, 16 and 17,
    // fills the array of 18.
    const int32_t shift = 6 * unit + 2 * k;
    const std::string call = std::string(var) + ".rgb = ApplyRange(" + var + ".rgb, colourisation[" +
                             std::to_string(shift) + "], colourisation[" + std::to_string(shift + 1) +
                             "]);\n";
    if (byFlag) {
      s += "  if (colourisation[" + std::to_string(shift + 1) + "].z != 0.0) " + call;
    } else {
      s += "  " + call;
    }
  }
}

void Samplers(std::string& s, std::initializer_list<const char*> names) {
  for (const char* name : names) s += std::string("uniform sampler2D ") + name + ";\n";
}

// The caller owns the returned shader. The index serves only the error message, where -1 stands
// for the vertex shader.
GLuint Compile(GLenum kind, const std::string& source, int32_t index) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    FATAL_ERROR_DETAIL("Display/Driver/PixelPrograms", 160, "OpenGL: Failed to compile pixel program %d: %s",
                       static_cast<int>(index), log);
  }
  return shader;
}

}  // namespace

PixelPrograms::~PixelPrograms() {
  // The GL context may already be gone at process end; names are dropped with it.
}

// Only these two fans test range flags at run time, so only they can have ranges left out through
// Form::activeRanges.
bool PixelPrograms::IsNineRange(int32_t index) {
  return index == kBlendOverlay || index == kDoubleBlend;
}

// The colourised quads count from 1, as a quad with no ranges has no slot there; n0 = 0 would land
// on the slot before the block. The fans accept 0 to 3, and a larger n1 would spill into the next
// n0. Blend fan (1, 2) gives 30 + 4 + 2 = 36. The default case needs the single families to have
// enum values 0 to 3.
int32_t PixelPrograms::Index(Family family, int32_t n0, int32_t n1) {
  switch (family) {
    case kColourisedQuad:
      return kColourisedBase + n0 - 1;
    case kSharpColourisedQuad:
      return kSharpColourisedBase + n0 - 1;
    case kLitFan:
      return kLitBase + n0;
    case kOverlayFan:
      return kOverlayBase + 4 * n0 + n1;
    case kBlendFan:
      return kBlendBase + 4 * n0 + n1;
    case kBlendOverlayFan:
      return kBlendOverlay;
    case kDoubleBlendFan:
      return kDoubleBlend;
    default:
      return static_cast<int32_t>(family);
  }
}

// Row 0 of the target maps to ndc y = +1, and position.z is ignored. position.w holds rhw and must
// not be zero, since the shader divides by it. The fixed attribute locations let all programs
// share one vertex layout.
std::string PixelPrograms::VertexSource() {
  // Positions are window pixels of the target (y down); clip = (ndc, 0, 1) / rhw keeps fans
  // perspective-correct. GL's pixel centres already sit at +0.5, so no shift is added.
  return R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texCoord;
uniform vec2 targetSize;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
  vec2 ndc = vec2(position.x * 2.0 / targetSize.x - 1.0, 1.0 - position.y * 2.0 / targetSize.y);
  float w = 1.0 / position.w;
  gl_Position = vec4(ndc * w, 0.0, w);
  vColour = colour;
  vTexCoord = texCoord;
}
)";
}

// Declarations go straight into s while statements collect in body, because samplers and helper
// functions must stand before main. Each family's body has to define a vec4 named result, which
// the shared ending tests and writes out.
std::string PixelPrograms::FragmentSource(int32_t index, Form form) {
  const Member m = Decode(index);
  std::string s = "#version 330 core\n";
  s += kCommon;
  std::string body;
  switch (m.family) {
    case kPlainQuad:
      Samplers(s, {"texture0"});
      body = "  vec4 result = Modulate(texture(texture0, vTexCoord));\n";
      break;
    case kSharpQuad:
      Samplers(s, {"texture0"});
      // SharpSample needs texSize.xy to be the texture size in texels. At a texel centre, say 10.5
      // texels, t is 11 and f is 0, so the taps sit at 9.5 to 12.5 and the second gets the whole
      // weight: the texel comes back unchanged.
      s += kSharp;
      body = "  vec4 result = Modulate(SharpSample(texture0));\n";
      break;
    case kVertexColour:
      body = "  vec4 result = vColour;\n";
      break;
    case kGlyph:
      Samplers(s, {"texture0"});
      body = "  vec4 result = vec4(vColour.rgb, vColour.a * texture(texture0, vTexCoord).a);\n";
      break;
    case kColourisedQuad:
    case kSharpColourisedQuad:
      Samplers(s, {"texture0"});
      if (m.family == kSharpColourisedQuad) {
        s += kSharp;
        body = "  vec4 c0 = SharpSample(texture0);\n";
      } else {
        body = "  vec4 c0 = texture(texture0, vTexCoord);\n";
      }
      AppendColourise(body, "c0", 0, m.n0, false);
      body += "  vec4 result = Modulate(c0);\n";
      break;
    case kLitFan:
      Samplers(s, {"texture0"});
      body = "  vec4 c0 = texture(texture0, vTexCoord);\n";
      AppendColourise(body, "c0", 0, m.n0, false);
      body += "  vec4 result = Lit(c0);\n";
      break;
    case kOverlayFan:
    case kBlendFan:
      Samplers(s, {"texture0", "texture1"});
      if (m.family == kBlendFan) Samplers(s, {"bitmap"});
      body = "  vec4 c0 = texture(texture0, vTexCoord);\n  vec4 c1 = texture(texture1, vTexCoord);\n";
      AppendColourise(body, "c0", 0, m.n0, false);
      AppendColourise(body, "c1", 1, m.n1, false);
      if (m.family == kOverlayFan) {
        // The overlay's own alpha is the mix factor, and the result keeps the alpha of the base
        // picture. The blend fan below mixes alpha along with colour, using the mask instead.
        body += "  vec4 result = Lit(vec4(Mix(c0, c1, c1.a).rgb, c0.a));\n";
      } else {
        body += "  vec4 result = Lit(Mix(c0, c1, texture(bitmap, vTexCoord).a));\n";
      }
      break;
    case kBlendOverlayFan:
    case kDoubleBlendFan:
      Samplers(s, {"texture0", "texture1", "texture2"});
      if (m.family == kBlendOverlayFan) {
        Samplers(s, {"bitmap"});
      } else {
        Samplers(s, {"bitmap0", "bitmap1"});
      }
      body =
          "  vec4 c0 = texture(texture0, vTexCoord);\n  vec4 c1 = texture(texture1, vTexCoord);\n"
          "  vec4 c2 = texture(texture2, vTexCoord);\n";
      // The flags are still tested: a form only leaves out ranges that cannot apply.
      AppendColourise(body, "c0", 0, 3, true, form.activeRanges);
      AppendColourise(body, "c1", 1, 3, true, form.activeRanges);
      AppendColourise(body, "c2", 2, 3, true, form.activeRanges);
      if (m.family == kBlendOverlayFan) {
        body +=
            "  vec4 base = Mix(c0, c1, texture(bitmap, vTexCoord).a);\n"
            "  vec4 result = Lit(vec4(Mix(base, c2, c2.a).rgb, base.a));\n";
      } else {
        body +=
            "  vec4 base = Mix(c0, c1, texture(bitmap0, vTexCoord).a);\n"
            "  vec4 result = Lit(Mix(base, c2, texture(bitmap1, vTexCoord).a));\n";
      }
      break;
  }
  s += "void main() {\n" + body;
  // The alpha test of the blended draws: what would store as alpha 0 is not drawn.
  if (form.alphaTest) s += "  if (alphaTest != 0.0 && result.a < 0.5 / 255.0) discard;\n";
  s += "  fragColour = result;\n}\n";
  return s;
}

void PixelPrograms::Create() {
  if (IsCreated()) return;
  vertex_ = Compile(GL_VERTEX_SHADER, VertexSource(), -1);
  // Get returns these for a request with all ranges and the alpha test, so a default Form has to
  // mean exactly that.
  for (int32_t i = 0; i < kCount; ++i) Link(programs_[i], i, Form{});
  glUseProgram(0);
}

PixelPrograms::Program& PixelPrograms::Get(int32_t index, Form form) {
  // Families without run-time flags ignore the mask, so it is normalised to keep equal programs
  // from being linked under different keys.
  form.activeRanges = IsNineRange(index) ? form.activeRanges & kAllRanges : kAllRanges;
  if (form.activeRanges == kAllRanges && form.alphaTest) return programs_[index];
  // The index takes bits 0 to 7, the nine range bits 8 to 16 and the alpha test bit 17. Index 46
  // with ranges 0 to 2 and the alpha test gives 0x2072E.
  const uint32_t key =
      static_cast<uint32_t>(index) | form.activeRanges << 8 | (form.alphaTest ? 1u << 17 : 0u);
  Program& p = forms_[key];
  if (p.name == 0) {
    // Link makes its new program current, so the caller's binding is saved and put back; a lookup
    // in the middle of drawing leaves it undisturbed.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    Link(p, index, form);
    glUseProgram(static_cast<GLuint>(current));
  }
  return p;
}

// Expects p to hold no live program, as its old name is overwritten without being deleted. On
// return the new program is current.
void PixelPrograms::Link(Program& p, int32_t index, Form form) {
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, FragmentSource(index, form), index);
  p = Program{};
  p.name = glCreateProgram();
  glAttachShader(p.name, vertex_);
  glAttachShader(p.name, fragment);
  glLinkProgram(p.name);
  // Once linked, the program no longer needs its shaders. Detaching lets the fragment shader go at
  // once when deleted, while vertex_ stays for later links.
  glDetachShader(p.name, vertex_);
  glDetachShader(p.name, fragment);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(p.name, sizeof(log), nullptr, log);
    FATAL_ERROR_DETAIL("Display/Driver/PixelPrograms", 239, "OpenGL: Failed to link pixel program %d: %s",
                       static_cast<int>(index), log);
  }
  // A uniform the linked program does not use yields -1, which the glUniform calls silently
  // ignore, so callers can set all of them without knowing the family.
  p.targetSize = glGetUniformLocation(p.name, "targetSize");
  p.texSize = glGetUniformLocation(p.name, "texSize");
  p.alphaTest = glGetUniformLocation(p.name, "alphaTest");
  p.colourisation = glGetUniformLocation(p.name, "colourisation");
  // glUniform1i writes to the current program, so this has to come before the sampler loop.
  glUseProgram(p.name);
  // Units as the driver binds them: pictures on 0-2, masks after them.
  const Member m = Decode(index);
  // The blend fan has two pictures, which puts its mask on unit 2; the blend-overlay fan has
  // three, so the same sampler name moves to unit 3.
  const struct {
    const char* name;
    GLint unit;
  } units[] = {{"texture0", 0}, {"texture1", 1}, {"texture2", 2}, {"bitmap", m.family == kBlendFan ? 2 : 3},
               {"bitmap0", 3},  {"bitmap1", 4}};
  for (const auto& u : units) {
    const GLint location = glGetUniformLocation(p.name, u.name);
    if (location >= 0) glUniform1i(location, u.unit);
  }
}

// Clears the prebuilt slots as well as the reduced forms, so a repeated call finds only zero names
// and deletes nothing. References obtained from Get must not be used afterwards.
void PixelPrograms::Release() {
  auto release = [](Program& p) {
    if (p.name != 0) glDeleteProgram(p.name);
    p = Program{};
  };
  for (Program& p : programs_) release(p);
  for (auto& entry : forms_) release(entry.second);
  forms_.clear();
  if (vertex_ != 0) glDeleteShader(vertex_);
  vertex_ = 0;
}
