#include "Daxo/ResourceSystem/FontDescription.h"

#include <cmath>

namespace Daxo {

namespace {

// Floats compare as numbers; two NaNs count as equal so that a description always finds itself.
bool SameNumber(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

bool FontDescription::operator==(const FontDescription& other) const {
  return name == other.name && faceIndex == other.faceIndex && SameNumber(size, other.size) &&
         hinting == other.hinting && subPixelPositions == other.subPixelPositions &&
         strokeType == other.strokeType && lineJoin == other.lineJoin && lineCap == other.lineCap &&
         SameNumber(strokeWidth, other.strokeWidth) && SameNumber(miterLimit, other.miterLimit);
}

}  // namespace Daxo
