#pragma once

struct SFontDrawState;

#include <string>

// What the text drawer needs of the game: the window pixels per logical unit, the configured font
// name and the drawing of one prepared line. The game and its display in the program; a recording
// stand-in in tests.
class SFontHost {
 public:
  virtual ~SFontHost() = default;
  virtual float GetScale() const = 0;
  virtual std::string GetFontName() const = 0;
  virtual void DrawTextRecord(const SFontDrawState& state) = 0;
};
