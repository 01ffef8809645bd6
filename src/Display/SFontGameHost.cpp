/*
 * Connects the text drawer to the running game by looking up the display and preferences at each
 * call; without a display the scale is 1 and text is dropped.
 */
#include "Display/SFontGameHost.h"

#include "Core/PdbFile.h"
#include "Core/SBitmapFont.h"
#include "Core/SFont.h"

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

// The font's binding to the running game lives beside the host it draws through.
void SFont::Init(SGame* owner) {
  game = owner;
  display = owner->display.get();
  // Created before Bind, which gets only the raw pointer; gameHost keeps the ownership. Without
  // game data the strip is null.
  gameHost = std::make_unique<SFontGameHost>(owner);
  std::unique_ptr<PdbRecord> strip =
      owner->gameData ? owner->gameData->ReadRecord(SBitmapFont::kRecordId) : nullptr;
  Bind(gameHost.get(), std::move(strip));
  bitmapFont->database = owner->gameData;
  LoadFont();
}
