/*
 * Scans script source once, left to right, and hands what it reads to a ScriptBlockWriter, which
 * lays out the bytes. Assemble drops a byte order mark, then lets the first item choose between
 * the raw form, written item by item, and the source form, where names, numbers, texts and
 * punctuation become tokens with line markers between them. Both forms share one cursor and one
 * line count, which Fail puts into the error it throws. Tokens are not held against a grammar: the
 * context kept is whether the last one ended an operand, which decides what a '-' before a digit
 * means.
 */
#include "common/ScriptAssembler.h"

#include <cctype>
#include <cstring>

#include "Game/SEngineManager.h"
#include "Script/SScriptCode.h"
#include "common/ScriptBlockWriter.h"

namespace OrvaneTools {

const char* const ScriptAssembler::kSourceHelp =
    "Script source, one token of the compiled program per source token:\n"
    "  statements end with ';'; blocks are '{' ... '}'; if (...) ... else ...; return; or return (...);\n"
    "  operators: = += -= *= /= %= ++ -- == != < <= > >= && || ! + - * / % & |\n"
    "  integers: decimal, stored in 1, 2 or 4 bytes as they need; a '-' directly before a number where\n"
    "    no operand ends folds into it (-5), since the language has no unary minus\n"
    "  texts: \"...\" (\\\" is a quote; every other backslash is kept, so \"\\g\" stays for the game's tab)\n"
    "  calls: f(a, b, c) on the current object; name.f(...) on a map entry or on player\n"
    "    (function names are the game's own; a name of a function is always the function)\n"
    "  @name: an object reference standing alone, read as the text of its name\n"
    "  any other name is a variable; comments run from // to the end of the line\n"
    "A line marker precedes the first token of every source line.\n"
    "\n"
    "Raw form, for programs the game must refuse: a first line \".raw\", then items written verbatim\n"
    "in order (no line markers, no end code unless written):\n"
    "  code N | var I | obj I | text I | int8 V | int16 V | int32 V | line N | end | name \"TEXT\"\n";

namespace {

using Code = SScriptCode;

bool IsIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

class Assembly {
 public:
  Assembly(const std::string& source, uint32_t recordOffset) : source_(source), writer_(recordOffset) {}

  // A '-' directly before a digit is read by what came before it: in a = -5 the '=' left no
  // operand, so -5 becomes one literal, while in a -5 the variable did, so '-' goes to Punctuation
  // as the operator and 5 follows as a token of its own.
  std::vector<uint8_t> Source() {
    while (SkipBlanks()) {
      MarkLine();
      char c = source_[pos_];
      if (IsIdentifierStart(c)) {
        Word();
      } else if (c == '@') {
        ++pos_;
        if (pos_ >= source_.size() || !IsIdentifierStart(source_[pos_])) Fail("'@' needs a name after it");
        Emit(Code::kObject, true, ReadIdentifier());
      } else if (IsDigit(c) ||
                 (c == '-' && !afterOperand_ && pos_ + 1 < source_.size() && IsDigit(source_[pos_ + 1]))) {
        Number();
      } else if (c == '"') {
        Emit(Code::kText, true, ReadText());
      } else {
        Punctuation();
      }
    }
    writer_.Code(Code::kEnd);
    return Finish();
  }

  std::vector<uint8_t> Raw() {
    while (SkipBlanks()) {
      const std::string item = ReadItem();
      if (item == "end") {
        writer_.Code(Code::kEnd);
      } else if (item == "name") {
        if (!SkipBlanks() || source_[pos_] != '"') Fail("name needs a quoted text");
        // AddName rather than Name: raw items refer to names by index, so a repeated name must
        // take a slot of its own for the indexes after it to hold.
        CheckNameCount(writer_.AddName(ReadText()));
      } else if (item == "code") {
        writer_.Code(uint8_t(RawNumber(0, 255)));
      } else if (item == "var" || item == "obj" || item == "text") {
        const uint8_t code = item == "var" ? Code::kVariable : (item == "obj" ? Code::kObject : Code::kText);
        writer_.NameToken(code, int16_t(RawNumber(INT16_MIN, INT16_MAX)));
      } else if (item == "int8") {
        writer_.Int8(int8_t(RawNumber(INT8_MIN, INT8_MAX)));
      } else if (item == "int16") {
        writer_.Int16(int16_t(RawNumber(INT16_MIN, INT16_MAX)));
      } else if (item == "int32") {
        writer_.Int32(int32_t(RawNumber(INT32_MIN, INT32_MAX)));
      } else if (item == "line") {
        writer_.Line(int16_t(RawNumber(INT16_MIN, INT16_MAX)));
      } else {
        Fail("unknown raw item \"" + item + "\"");
      }
    }
    return Finish();
  }

  // True when the first non-blank line is ".raw"; the position moves past it.
  bool StartsRaw() {
    if (!SkipBlanks()) return false;
    if (source_.compare(pos_, 4, ".raw") != 0) return false;
    pos_ += 4;
    return true;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw ScriptAssembler::Error(line_, what); }

  // Skips blanks and comments, counting lines; false at the end of the source.
  bool SkipBlanks() {
    while (pos_ < source_.size()) {
      char c = source_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < source_.size() && source_[pos_ + 1] == '/') {
        while (pos_ < source_.size() && source_[pos_] != '\n') ++pos_;
      } else {
        return true;
      }
    }
    return false;
  }

  // The next character after spaces and tabs on the same line, or 0.
  char Following() const {
    // Works on a copy of the cursor, and a line break ends the search: a name whose '(' or '.'
    // stands on the next line gets the break itself, not that sign.
    size_t at = pos_;
    while (at < source_.size() && (source_[at] == ' ' || source_[at] == '\t')) ++at;
    return at < source_.size() ? source_[at] : 0;
  }

  void MarkLine() {
    // markedLine_ starts at 0 and line_ at 1, so the first token gets a marker too; later tokens
    // of the same line return here.
    if (line_ == markedLine_) return;
    if (line_ > INT16_MAX) Fail("a line number past 32767 has no encoding");
    writer_.Line(int16_t(line_));
    markedLine_ = line_;
  }

  std::string ReadIdentifier() {
    size_t start = pos_;
    while (pos_ < source_.size() && IsIdentifierChar(source_[pos_])) ++pos_;
    return source_.substr(start, pos_ - start);
  }

  std::string ReadItem() {
    size_t start = pos_;
    while (pos_ < source_.size() && !std::isspace(static_cast<unsigned char>(source_[pos_]))) ++pos_;
    return source_.substr(start, pos_ - start);
  }

  // Expects the cursor on the opening quote and leaves it after the closing one. A backslash
  // directly before a quote makes that quote part of the text, so a text cannot end in a
  // backslash.
  std::string ReadText() {
    ++pos_;  // the opening quote
    std::string text;
    for (;;) {
      if (pos_ >= source_.size() || source_[pos_] == '\n') Fail("a text without its closing quote");
      char c = source_[pos_++];
      if (c == '"') break;
      // Names are stored NUL-terminated, so a NUL inside would cut the text short and shift the
      // names after it.
      if (c == '\0') Fail("a text holding a NUL character has no encoding");
      if (c == '\\' && pos_ < source_.size() && source_[pos_] == '"') c = source_[pos_++];
      text += c;
    }
    return text;
  }

  int64_t RawNumber(int64_t low, int64_t high) {
    if (!SkipBlanks()) Fail("a number is missing");
    const std::string item = ReadItem();
    size_t used = 0;
    int64_t value = 0;
    try {
      // Base 0 lets the prefix pick the base: 0x10 is 16 and 010 is 8. The whole item must be used
      // up, so 12ab is refused, and a throw from stoll sets used to 0, which cannot equal the
      // length of an item that has at least one sign.
      value = std::stoll(item, &used, 0);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != item.size() || value < low || value > high) Fail("\"" + item + "\" is not a number in range");
    return value;
  }

  void CheckNameCount(int index) const {
    // Indexes start at 0 and are stored as int16, so index 32767 belongs to the 32768th name, the
    // last that fits.
    if (index > INT16_MAX) Fail("more than 32768 names have no encoding");
  }

  void Emit(uint8_t code, bool endsOperand, const std::string& name) {
    // Variables, objects and texts share the table: the variable x and the text "x" get the same
    // index and differ in their code.
    int index = writer_.Name(name);
    CheckNameCount(index);
    writer_.NameToken(code, int16_t(index));
    afterOperand_ = endsOperand;
  }

  void EmitCode(uint8_t code, bool endsOperand) {
    writer_.Code(code);
    afterOperand_ = endsOperand;
  }

  void Word() {
    const std::string word = ReadIdentifier();
    if (word == "if") return EmitCode(Code::kIf, false);
    if (word == "else") return EmitCode(Code::kElse, false);
    if (word == "return") return EmitCode(Code::kReturn, false);
    const char next = Following();
    // The '.' is tested before the function table, so a name before a '.' becomes an object even
    // when a function has that name.
    if (next == '.') return Emit(Code::kObject, true, word);
    if (const SScriptFunction* function = SEngineManager::FindFunctionRow(word.c_str()))
      return EmitCode(uint8_t(function->id), true);
    if (next == '(') Fail("\"" + word + "\" is no script function");
    Emit(Code::kVariable, true, word);
  }

  void Number() {
    size_t start = pos_;
    if (source_[pos_] == '-') ++pos_;
    while (pos_ < source_.size() && IsDigit(source_[pos_])) ++pos_;
    const std::string digits = source_.substr(start, pos_ - start);
    if (pos_ < source_.size() && IsIdentifierChar(source_[pos_])) Fail("\"" + digits + "\" runs into a name");
    int64_t magnitude = 0;
    for (char d : digits) {
      // The growth stops once the value has passed 2^32, so a long row of digits cannot overflow
      // the 64 bits and still fails the range check below. The 64-bit magnitude also lets
      // -2147483648 through, whose positive counterpart does not fit an int32.
      if (IsDigit(d) && magnitude <= INT64_C(1) << 32) magnitude = magnitude * 10 + (d - '0');
    }
    const int64_t value = digits[0] == '-' ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) Fail("the number " + digits + " does not fit in 32 bits");
    writer_.Integer(int32_t(value));
    afterOperand_ = true;
  }

  void Punctuation() {
    const char c = source_[pos_];
    static const struct {
      char c;
      uint8_t code;
      bool endsOperand;
    } kSingles[] = {{';', Code::kStatementEnd, false}, {'.', Code::kMember, false},
                    {',', Code::kSeparator, false},    {'{', Code::kBlockOpen, false},
                    {'}', Code::kBlockClose, false},   {'(', Code::kParenOpen, false},
                    {')', Code::kParenClose, true}};
    for (const auto& single : kSingles) {
      if (single.c == c) {
        ++pos_;
        return EmitCode(single.code, single.endsOperand);
      }
    }
    // The longest operator that matches: every two-character one comes before the one-character ones.
    const SScriptCode::KeywordRow* best = nullptr;
    for (const SScriptCode::KeywordRow& row : SScriptCode::kKeywordTable) {
      if (row.kind != 2 || source_.compare(pos_, row.length, row.text) != 0) continue;
      if (best == nullptr || row.length > best->length) best = &row;
    }
    if (best == nullptr) Fail(std::string("unexpected character '") + c + "'");
    pos_ += best->length;
    // x++ and x-- leave an operand behind them.
    EmitCode(best->code,
             best->code == Code::kIncrement || best->code == Code::kDecrement ? afterOperand_ : false);
  }

  std::vector<uint8_t> Finish() {
    std::vector<uint8_t> block = writer_.Finish();
    if (writer_.Size() > 0xFFFF || block.size() > 0xFFFF) {
      line_ = 0;
      Fail("the program needs more than 65535 bytes");
    }
    return block;
  }

  const std::string& source_;
  ScriptBlockWriter writer_;
  size_t pos_ = 0;
  int line_ = 1;
  int markedLine_ = 0;
  bool afterOperand_ = false;
};

}  // namespace

std::vector<uint8_t> ScriptAssembler::Assemble(const std::string& source, uint32_t recordOffset) {
  // A byte order mark that an editor put before the first line is no part of the script.
  const bool marked = source.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const std::string unmarked = marked ? source.substr(3) : std::string();
  // The assembly keeps a reference to its source. Both choices are named strings that outlive it,
  // so no temporary is bound.
  Assembly assembly(marked ? unmarked : source, recordOffset);
  // A false StartsRaw has moved past blanks and comments only, with their lines counted, so Source
  // goes on from there.
  return assembly.StartsRaw() ? assembly.Raw() : assembly.Source();
}

}  // namespace OrvaneTools
