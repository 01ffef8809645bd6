#pragma once

#include "Core/SFontHost.h"

class SGame;

// The text drawer's view of the running game: the display's scale, the configured font and the
// display's text drawing.
class SFontGameHost : public SFontHost {
 public:
  explicit SFontGameHost(SGame* game) : game_(game) {}
  float GetScale() const override;
  std::string GetFontName() const override;
  void DrawTextRecord(const SFontDrawState& state) override;

 private:
  SGame* game_;
};
