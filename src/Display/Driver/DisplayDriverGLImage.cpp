#include "Display/Driver/DisplayDriverGL.h"

#include "Daxo/Memory/FatalError.h"

void DisplayDriverGL::GetImageTexture(TextureHandle*, const Daxo::Image*) {
  FATAL_ERROR("Display/Driver/DisplayDriverGL", 999);
}
