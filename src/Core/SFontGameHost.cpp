#include "Core/SFontGameHost.h"

#include "Core/CallTrace.h"
#include "Display/Display.h"
#include "Game/SGame.h"

float SFontGameHost::GetScale() const {
  return game_->display ? game_->display->scale : 1.0f;
}

std::string SFontGameHost::GetFontName() const {
  return game_->preferences.font;
}

// The display's text run arrives with the 2D primitives; until then the line is only noted.
void SFontGameHost::DrawTextRecord(const SFontDrawState& state) {
  (void)state;
  CallTrace::Note("Display::DrawTextRecord");
}
