#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneTools {

// Reads a compiled script program back token by token, as the interpreter's reader sees it, without
// trusting it: a damaged block ends the listing with a note instead of a read past its end.
class ScriptDisassembler {
 public:
  struct Token {
    uint32_t recordOffset;  // of the code byte
    uint8_t code;
    bool hasOperand;
    int32_t operand;
  };
  struct Listing {
    std::vector<Token> tokens;  // up to and with the end code
    std::vector<std::string> names;
    std::string damage;  // empty when the block holds together
  };

  static Listing Read(const uint8_t* program, size_t length, uint32_t recordOffset);
  // One token a line: record offset, code, meaning and operand, tab-separated; then the names.
  static std::string Format(const Listing& listing);
  // What a code means in source terms: ";", "variable", "+", "setglobal" and so on.
  static std::string Meaning(uint8_t code);
  // A text in double quotes, with quotes, backslashes, tabs and other control bytes escaped.
  static std::string Quote(const std::string& text);
};

}  // namespace OrvaneTools
