#pragma once

#include "common/RgbaImage.h"

namespace OrvaneData {

// The program's own pictures, which the window shows outside the game's screens: its icon (the
// desktop's title bars and task lists) and its pointer, whose active point is the top-left pixel.
OrvaneTools::RgbaImage PaintProgramIcon();
OrvaneTools::RgbaImage PaintProgramCursor();

}  // namespace OrvaneData
