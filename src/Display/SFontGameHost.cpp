#include "Display/SFontGameHost.h"

#include "Core/PdbFile.h"
#include "Core/SBitmapFont.h"
#include "Core/SFont.h"

#include "Core/Preferences.h"
#include "Display/Display.h"
#include "Game/SGameContext.h"

float SFontGameHost::GetScale() const {
  return game_.GetDisplay() ? game_.GetDisplay()->scale : 1.0f;
}

std::string SFontGameHost::GetFontName() const {
  return game_.GetPreferences().font;
}

void SFontGameHost::DrawTextRecord(const SFontDrawState& state) {
  if (game_.GetDisplay()) game_.GetDisplay()->DrawTextRecord(state);
}

// The font's binding to the running game lives beside the host it draws through.
void SFont::Init(SGame* owner) {
  game = owner;
  const SGameContext context(owner);
  display = context.GetDisplay();
  gameHost = std::make_unique<SFontGameHost>(owner);
  std::unique_ptr<PdbRecord> strip =
      context.GetGameData() ? context.GetGameData()->ReadRecord(SBitmapFont::kRecordId) : nullptr;
  Bind(gameHost.get(), std::move(strip));
  bitmapFont->database = context.GetGameData();
  LoadFont();
}
