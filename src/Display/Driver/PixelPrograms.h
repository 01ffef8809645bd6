#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// The 48 pixel programs of the driver in GLSL, generated per family. Each family computes one formula
// (colour ranges, the sharper 2D filter, the blends of the view's fans) and ends in one output mode.
// GL names and locations are kept as plain integers so that this header needs no GL header.
class PixelPrograms {
 public:
  enum Family : int32_t {
    kPlainQuad,
    kSharpQuad,
    kVertexColour,
    kGlyph,
    kColourisedQuad,       // n0 = 1..3
    kSharpColourisedQuad,  // n0 = 1..3
    kLitFan,               // n0 = 0..3
    kOverlayFan,           // n0, n1 = 0..3
    kBlendFan,             // n0, n1 = 0..3
    kBlendOverlayFan,      // all nine ranges, each by its flag
    kDoubleBlendFan,       // all nine ranges, each by its flag
  };

  static constexpr int32_t kCount = 48;
  static constexpr int32_t kColourRegisters = 18;
  // Range k of unit u is bit 3u + k of an active-range set.
  static constexpr uint32_t kAllRanges = 0x1FF;

  // One linked program with the locations the driver loads.
  struct Program {
    uint32_t name = 0;
    int32_t targetSize = -1;
    int32_t texSize = -1;
    int32_t alphaTest = -1;
    int32_t colourisation = -1;
    // What was last loaded, so that unchanged values are not sent again.
    float loadedTargetWidth = -1.0f;
    float loadedTargetHeight = -1.0f;
    int32_t loadedAlphaTest = -1;
    float loadedTexWidth = -1.0f;
    float loadedTexHeight = -1.0f;
  };

  PixelPrograms() = default;
  ~PixelPrograms();
  PixelPrograms(const PixelPrograms&) = delete;
  PixelPrograms& operator=(const PixelPrograms&) = delete;

  // Compiles and links all 48 programs in the current context; a failure is a fatal report.
  void Create();
  void Release();
  bool IsCreated() const { return programs_[0].name != 0; }

  // The member of a family; n0 and n1 are ignored where the family has no such choice.
  static int32_t Index(Family family, int32_t n0, int32_t n1);
  static bool IsNineRange(int32_t index);

  // What a program is compiled for beyond its family member. The 48 programs are the full forms; a
  // draw's state can make parts of them dead code, which the other forms leave out. A software rasteriser
  // runs both sides of a per-pixel branch, so each untaken range still costs in full; and it takes a
  // program that may discard for one that lets what lies under it show, so it keeps shading every draw
  // that a later opaque draw covers.
  struct Form {
    uint32_t activeRanges = kAllRanges;  // of the nine-range programs: ranges whose flag may be set
    bool alphaTest = true;               // false for unblended draws, where the test never discards
  };
  // A form other than the full one is compiled when first asked for.
  Program& Get(int32_t index, Form form);

  // The GLSL texts, generated from the family and its range counts.
  static std::string VertexSource();
  static std::string FragmentSource(int32_t index, Form form);

 private:
  void Link(Program& p, int32_t index, Form form);

  uint32_t vertex_ = 0;
  Program programs_[kCount];
  std::unordered_map<uint32_t, Program> forms_;  // by index, active ranges and alpha test
};
