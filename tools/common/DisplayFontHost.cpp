/*
 * Answers the text drawer from a display and a font, asking the font for its face at each draw.
 */
#include "common/DisplayFontHost.h"

#include "Core/SFont.h"
#include "Display/Display.h"

namespace OrvaneTools {

float DisplayFontHost::GetScale() const {
  return display_->scale;
}

std::string DisplayFontHost::GetFontName() const {
  return "orvane";
}

void DisplayFontHost::DrawTextRecord(const SFontDrawState& state) {
  display_->DrawTextWith(state, font_->GetFace());
}

}  // namespace OrvaneTools
