#pragma once

#include <cstdint>
#include <string>

class SBitmapFont;

// One prepared line of text that the display draws.
struct SFontDrawState {
  SBitmapFont* bitmapFont = nullptr;
  uint32_t gradient[3] = {0, 0, 0};  // ARGB; gradient[0] is the text colour
  int32_t x = 0;                     // logical units
  int32_t y = 0;
  const std::string* text = nullptr;  // the line
};
