#pragma once

#include <string>

#include "Core/SFontHost.h"

class Display;
class SFont;

namespace OrvaneTools {

// The text drawer's host for a Display of no game: the display's scale, the font "orvane", and each
// line drawn on the display with the face of the given font.
class DisplayFontHost : public SFontHost {
 public:
  DisplayFontHost(Display* display, SFont* font) : display_(display), font_(font) {}
  float GetScale() const override;
  std::string GetFontName() const override;
  void DrawTextRecord(const SFontDrawState& state) override;

 private:
  Display* display_;
  SFont* font_;
};

}  // namespace OrvaneTools
