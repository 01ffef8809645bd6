#include "Display/Display.h"

// The 2D primitives come with the picture-drawing work; until then they draw nothing.

void Display::FillRect(uint32_t, int32_t, int32_t, int32_t, int32_t) {}

void Display::FillRect565(uint16_t, int32_t, int32_t, int32_t, int32_t) {}

void Display::DrawTiled(SMediaObject*, int32_t, int32_t, int32_t, int32_t) {}

void Display::DrawImageTiled(int32_t, int32_t, const Daxo::Image*, int32_t, int32_t, int32_t, int32_t) {}
