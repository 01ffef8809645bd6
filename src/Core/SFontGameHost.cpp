/*
 * Forwards the text drawer's requests to the game's display and preferences; without a display the
 * scale is 1 and nothing is drawn.
 */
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

void SFontGameHost::DrawTextRecord(const SFontDrawState& state) {
  CallTrace::Note("Display::DrawTextRecord");
  if (game_->display) game_->display->DrawTextRecord(state);
}
