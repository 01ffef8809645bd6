#include "Display/Driver/DisplayDriverGL.h"

void DisplayDriverGL::DrawText(const char*, float, float, const SFontFace*, const RenderState*, const float*,
                               const float*, const float*) {
  SetAlphaBlend(true);
}
