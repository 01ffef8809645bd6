#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneTools {

// What the offscreen game driver plays: one command a line, in order (the commands are in Help()).
// Input is queued and reaches the game with the next frame; only `wait` runs frames.
class PlayScript {
 public:
  struct Step {
    enum class Kind : uint8_t {
      kWait,
      kKey,
      kKeyDown,
      kKeyUp,
      kChar,
      kMove,
      kClick,
      kRightClick,
      kDoubleClick,
      kPress,
      kRelease,
      kWheel,
      kShot,
      kNewGame,
      kSave,
      kState,
    };
    Kind kind = Kind::kWait;
    int32_t x = 0;
    int32_t y = 0;
    int32_t count = 0;  // frames of a wait, notches of a wheel
    std::string text;   // key name, typed text or file
    std::string where;  // "<source> line N", for messages
    // newgame with choices: the race in count and the six major skills here; none for the defaults
    std::vector<int32_t> skills;
  };

  // The language, as --help shows it.
  static const char* Help();

  // Appends the steps of a whole script; false on the first bad line, with a message naming it.
  bool Parse(const std::string& text, const std::string& sourceName, std::string* error);
  // Appends the step of one line; `where` names the line in messages.
  bool ParseLine(const std::string& line, const std::string& where, std::string* error);

  std::vector<Step> steps;
};

}  // namespace OrvaneTools
