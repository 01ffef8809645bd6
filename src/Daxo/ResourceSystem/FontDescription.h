#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Daxo/ResourceSystem/Resource.h"

namespace Daxo {

// Which font to build from which typeface and how: the key of the font cache.
class FontDescription : public Resource {
 public:
  static constexpr const char* kResourceKind = "a font description";

  enum Hinting : int32_t { kHintingNone = 0, kHintingLight = 1, kHintingFull = 2, kHintingBytecode = 3 };
  enum Stroke : int32_t { kStrokeNone = 0, kStrokeEmbolden = 1, kStrokeOutside = 2, kStrokeInside = 3 };
  enum LineJoin : int32_t { kJoinRound = 0, kJoinBevel = 1, kJoinMiterVariable = 2, kJoinMiterFixed = 3 };
  enum LineCap : int32_t { kCapButt = 0, kCapRound = 1, kCapSquare = 2 };

  FontDescription() = default;
  // A value as well: the font cache keeps copies as its keys.
  FontDescription(const FontDescription& other) : Resource() { *this = other; }
  FontDescription& operator=(const FontDescription& other);

  bool operator==(const FontDescription& other) const;
  bool operator!=(const FontDescription& other) const { return !(*this == other); }

  // MurmurHash3 of the name's bytes, then the nine fields as little-endian 32-bit words, then each
  // glyph source (code point, source) as two more words.
  uint32_t Hash() const;

  std::string name;  // resource id of the typeface
  int32_t faceIndex = 0;
  float size = 0;  // height of a capital letter in pixels
  int32_t hinting = kHintingNone;
  int32_t subPixelPositions = 1;  // must be 1 with hinting
  int32_t strokeType = kStrokeNone;
  int32_t lineJoin = kJoinRound;
  int32_t lineCap = kCapButt;
  float strokeWidth = 0;  // pixels
  float miterLimit = 0;
  // Code points whose glyph is taken from another code point of the face: a font with a code page of
  // its own keeps its signs in the basic range and draws them as the letters they stand for.
  std::map<uint32_t, uint32_t> glyphSources;
};

}  // namespace Daxo
