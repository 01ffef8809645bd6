/*
 * Copies, compares and hashes font descriptions so that they can be keys of a hash map. Equality
 * and hash cover the same fields and treat floats alike, because descriptions that compare equal
 * must also hash alike. A new field that affects the built font therefore belongs in the
 * assignment, the comparison and the hash together.
 */
#include "Daxo/ResourceSystem/FontDescription.h"

#include <cmath>
#include <cstring>

#include "Daxo/OS/MurmurHash3.h"

namespace Daxo {

namespace {

// Floats compare as numbers; two NaNs count as equal so that a description always finds itself.
bool SameNumber(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// The word a float is hashed as: numbers equal as floats hash alike (0 and -0, every NaN).
uint32_t HashWord(float value) {
  // -0 passes this test as well and loses its sign bit.
  if (value == 0) value = 0;
  if (std::isnan(value)) value = std::nanf("");
  uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

}  // namespace

// Leaves the Resource base as it is and copies only the fields; the copy constructor comes through
// here too.
FontDescription& FontDescription::operator=(const FontDescription& other) {
  name = other.name;
  faceIndex = other.faceIndex;
  size = other.size;
  hinting = other.hinting;
  subPixelPositions = other.subPixelPositions;
  strokeType = other.strokeType;
  lineJoin = other.lineJoin;
  lineCap = other.lineCap;
  strokeWidth = other.strokeWidth;
  miterLimit = other.miterLimit;
  glyphSources = other.glyphSources;
  return *this;
}

bool FontDescription::operator==(const FontDescription& other) const {
  return name == other.name && faceIndex == other.faceIndex && SameNumber(size, other.size) &&
         hinting == other.hinting && subPixelPositions == other.subPixelPositions &&
         strokeType == other.strokeType && lineJoin == other.lineJoin && lineCap == other.lineCap &&
         SameNumber(strokeWidth, other.strokeWidth) && SameNumber(miterLimit, other.miterLimit) &&
         glyphSources == other.glyphSources;
}

uint32_t FontDescription::Hash() const {
  const uint32_t words[9] = {uint32_t(faceIndex),         HashWord(size),        uint32_t(hinting),
                             uint32_t(subPixelPositions), uint32_t(strokeType),  uint32_t(lineJoin),
                             uint32_t(lineCap),           HashWord(strokeWidth), HashWord(miterLimit)};
  uint8_t fields[36];
  // Shifting fixes the byte order on any machine: 0x01020304 is fed as 04 03 02 01.
  for (int i = 0; i < 9; ++i)
    for (int b = 0; b < 4; ++b) fields[i * 4 + b] = static_cast<uint8_t>(words[i] >> (8 * b));
  MurmurHash3State state;
  MurmurHash3Stream(state, name.data(), name.size());
  MurmurHash3Stream(state, fields, sizeof fields);
  // The map is sorted by code point, so equal maps feed their pairs in the same order, however
  // they were filled.
  for (const auto& [codePoint, source] : glyphSources) {
    uint8_t pair[8];
    for (int b = 0; b < 4; ++b) {
      pair[b] = static_cast<uint8_t>(codePoint >> (8 * b));
      pair[4 + b] = static_cast<uint8_t>(source >> (8 * b));
    }
    MurmurHash3Stream(state, pair, sizeof pair);
  }
  return MurmurHash3Finish(state);
}

}  // namespace Daxo
