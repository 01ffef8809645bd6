#pragma once

#include <cstdint>
#include <string>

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
  Program& Get(int32_t index) { return programs_[index]; }

  // The GLSL texts, generated from the family and its range counts.
  static std::string VertexSource();
  static std::string FragmentSource(int32_t index);

 private:
  Program programs_[kCount];
};
