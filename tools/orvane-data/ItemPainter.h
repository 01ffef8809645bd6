#pragma once

#include "InterfacePainter.h"
#include "common/RgbaImage.h"

namespace OrvaneData {

// The sample items' pictures, in the look of the interface: inventory pictures ("item" look, the
// picture's name "i<kind>", for example "isword") and first-person frames ("hand" look, named by the
// animation and frame, for example "fpsswing2"). Throws std::invalid_argument for an unknown name.
OrvaneTools::RgbaImage PaintItemLook(const InterfacePainter::Request& request);

}  // namespace OrvaneData
