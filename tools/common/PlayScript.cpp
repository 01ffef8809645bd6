/*
 * Turns the text of a play script into the list of steps that a driver carries out later; no step
 * is played here. A line is trimmed and cut at its first blank into a command word and the rest,
 * the word is looked up in a table, and the kind of arguments in its row picks the check that
 * fills the step. A step joins `steps` only after its line has passed, so a script that fails
 * leaves the steps of its earlier lines in the list. Messages go through one helper that puts the
 * place of the line in front.
 */
#include "common/PlayScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "Platform/Window/SyntheticInput.h"

namespace OrvaneTools {

namespace {

using Kind = PlayScript::Step::Kind;

// The help text and the message for `wait` spell this limit out as 1000000, so they have to change
// along with it.
constexpr int32_t kMostFrames = 1000000;
constexpr int32_t kFarthest = 100000;  // pointer positions, window pixels either way

// What each command takes.
enum class Arguments { kFrames, kKeyName, kText, kPoint, kPointAndNotches, kFile, kCharacter };

// One row of the language: the word, the step kind it produces and the shape of its arguments.
// ParseLine copies `kind` into the step and switches on `arguments`, so commands that take the
// same arguments share one check.
struct Command {
  const char* name;
  Kind kind;
  Arguments arguments;
};

// Words are compared whole and in lower case as written here. The search in ParseLine runs through
// the table without stopping, so of two rows with the same name the later would win. A new row
// also needs its line in Help().
const Command kCommands[] = {
    {"wait", Kind::kWait, Arguments::kFrames},
    {"key", Kind::kKey, Arguments::kKeyName},
    {"keydown", Kind::kKeyDown, Arguments::kKeyName},
    {"keyup", Kind::kKeyUp, Arguments::kKeyName},
    {"char", Kind::kChar, Arguments::kText},
    {"move", Kind::kMove, Arguments::kPoint},
    {"click", Kind::kClick, Arguments::kPoint},
    {"rclick", Kind::kRightClick, Arguments::kPoint},
    {"doubleclick", Kind::kDoubleClick, Arguments::kPoint},
    {"press", Kind::kPress, Arguments::kPoint},
    {"release", Kind::kRelease, Arguments::kPoint},
    {"wheel", Kind::kWheel, Arguments::kPointAndNotches},
    {"shot", Kind::kShot, Arguments::kFile},
    {"newgame", Kind::kNewGame, Arguments::kCharacter},
    {"save", Kind::kSave, Arguments::kFile},
    {"state", Kind::kState, Arguments::kFile},
};

// The carriage return counts as a blank because std::getline leaves it at the end of a line that
// ends in CR LF; without it a key name or file name would carry it along.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Two positions move inward from the ends; the second loop stops at `begin`, so text of nothing
// but blanks gives an empty string.
std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// A whole number within [low, high], nothing else.
bool ParseNumber(const std::string& token, int32_t low, int32_t high, int32_t* out) {
  int32_t value = 0;
  const char* end = token.data() + token.size();
  // std::from_chars skips no spaces and accepts no plus sign, and it reports a value too large for
  // int32_t as an error. It stops at the first character that is not part of the number, which is
  // why `next` must have reached the end: "12x" stops at the x and is refused. `out` keeps its old
  // value on failure.
  auto [next, error] = std::from_chars(token.data(), end, value);
  if (error != std::errc() || next != end || value < low || value > high) return false;
  *out = value;
  return true;
}

// The result is false in each case, so a caller can report and leave in one return statement.
// `error` is written without a check and must not be null.
bool Fail(std::string* error, const std::string& where, const std::string& what) {
  *error = where + ": " + what;
  return false;
}

}  // namespace

const char* PlayScript::Help() {
  return "  # a comment; blank lines are skipped\n"
         "  wait N           run N frames (1 to 1000000)\n"
         "  key NAME         press and release a key, by SDL's key name (\"Return\", \"Escape\",\n"
         "                   \"Left Ctrl\", \"PageUp\", \"F5\", \"A\")\n"
         "  keydown NAME     press a key and hold it (a held \"Left Shift\", \"Left Ctrl\" or \"Left Alt\"\n"
         "                   modifies the keys that follow)\n"
         "  keyup NAME       release it\n"
         "  char TEXT        type the rest of the line (UTF-8); a key sends no character, so what\n"
         "                   answers typed characters takes char: a conversation's numbered replies\n"
         "                   and topics (\"char 1\", not \"key 1\"), text fields\n"
         "  move X Y         move the pointer to window pixel X, Y\n"
         "  click X Y        press and release the left button there\n"
         "  rclick X Y       the same with the right button\n"
         "  doubleclick X Y  two left clicks there a frame apart (the step runs that frame), the\n"
         "                   second a double click\n"
         "  press X Y        press the left button there and hold it\n"
         "  release X Y      release it there\n"
         "  wheel X Y N      turn the wheel N notches there (positive away from the user)\n"
         "  shot FILE        write the last frame drawn as PNG\n"
         "  newgame [NAME RACE M1,M2,M3,M4,M5,M6]\n"
         "                   start a new game as character creation does, with these choices (race 0\n"
         "                   to 5, six different major skills 1 to 20) or the creation defaults\n"
         "  save FILE        save the running game and copy the save to FILE\n"
         "  state FILE       append one JSON line about the running game to FILE, in plain ASCII:\n"
         "                   texts are the game's stored bytes (the font's code page, not UTF-8),\n"
         "                   and each byte outside printable ASCII, such as a number glyph or a\n"
         "                   line break, is written \\u00XX with its value\n";
}

bool PlayScript::Parse(const std::string& text, const std::string& sourceName, std::string* error) {
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines are counted as well, so the number in a message is the line's number
  // in the source text, starting at 1.
  for (int number = 1; std::getline(in, line); ++number) {
    if (!ParseLine(line, sourceName + " line " + std::to_string(number), error)) return false;
  }
  return true;
}

bool PlayScript::ParseLine(const std::string& line, const std::string& where, std::string* error) {
  const std::string trimmed = Trim(line);
  // A # starts a comment only as the first character after the blanks; later in a line it belongs
  // to the argument, so "char #1" types "#1".
  if (trimmed.empty() || trimmed[0] == '#') return true;
  size_t split = 0;
  while (split < trimmed.size() && !IsBlank(trimmed[split])) ++split;
  const std::string name = trimmed.substr(0, split);
  // Kept whole beside the split words below, because key names, typed text and file names may have
  // blanks inside: "key  Left Ctrl" gives the name "key" and the rest "Left Ctrl". Blanks around
  // the text are lost, also for `char`.
  const std::string rest = Trim(trimmed.substr(split));

  const Command* command = nullptr;
  for (const Command& candidate : kCommands) {
    if (name == candidate.name) command = &candidate;
  }
  if (command == nullptr) return Fail(error, where, "unknown command \"" + name + "\"");

  Step step;
  step.kind = command->kind;
  step.where = where;
  std::istringstream words(rest);
  std::vector<std::string> tokens;
  for (std::string token; words >> token;) tokens.push_back(token);

  switch (command->arguments) {
    case Arguments::kFrames:
      // The number is parsed straight into the step. That is harmless when the check fails, since
      // the step is local and is dropped with the return.
      if (tokens.size() != 1 || !ParseNumber(tokens[0], 1, kMostFrames, &step.count))
        return Fail(error, where, name + " takes a number of frames from 1 to 1000000");
      break;
    case Arguments::kKeyName:
      if (rest.empty()) return Fail(error, where, name + " takes a key name");
      // Checked while parsing, so a misspelt key is reported with its line instead of turning up
      // when the step is played.
      if (!Platform::SyntheticInput::IsKeyName(rest))
        return Fail(error, where, "unknown key \"" + rest + "\"");
      step.text = rest;
      break;
    case Arguments::kText:
      if (rest.empty()) return Fail(error, where, name + " takes the text to type");
      step.text = rest;
      break;
    case Arguments::kFile:
      if (rest.empty()) return Fail(error, where, name + " takes a file name");
      step.text = rest;
      break;
    case Arguments::kCharacter: {
      // A bare `newgame` is valid: `skills` stays empty, and that is how the step says that the
      // creation defaults are wanted.
      if (tokens.empty()) break;
      // Exactly three words are needed, so the name is a single word and the skill list has no
      // blanks in it. The race goes into `count`.
      bool good = tokens.size() == 3 && ParseNumber(tokens[1], 0, 5, &step.count);
      std::istringstream list(good ? tokens[2] : std::string());
      for (std::string item; good && std::getline(list, item, ',');) {
        int32_t skill = 0;
        // The range is tested first, then whether the skill was already listed: in "1,2,3,4,5,5"
        // the last item is found among the stored ones and the step is refused. An empty item, as
        // in "1,,2", fails as a number. The first bad item ends the loop.
        good = ParseNumber(item, 1, 20, &skill) &&
               std::find(step.skills.begin(), step.skills.end(), skill) == step.skills.end();
        step.skills.push_back(skill);
      }
      if (!good || step.skills.size() != 6)
        return Fail(error, where,
                    name + " takes nothing, or NAME RACE (0 to 5) and six different skills 1 to 20");
      step.text = tokens[0];
      break;
    }
    case Arguments::kPoint:
    case Arguments::kPointAndNotches: {
      const bool notches = command->arguments == Arguments::kPointAndNotches;
      // The number of words is tested first, so the tokens read after it exist. Positions may be
      // negative, and the third number is read only for the wheel, from -1000 to 1000 notches.
      if (tokens.size() != (notches ? 3u : 2u) || !ParseNumber(tokens[0], -kFarthest, kFarthest, &step.x) ||
          !ParseNumber(tokens[1], -kFarthest, kFarthest, &step.y) ||
          (notches && !ParseNumber(tokens[2], -1000, 1000, &step.count)))
        return Fail(error, where,
                    name + (notches ? " takes X Y and a number of notches" : " takes a position X Y") +
                        " in whole numbers");
      break;
    }
  }
  steps.push_back(step);
  return true;
}

}  // namespace OrvaneTools
