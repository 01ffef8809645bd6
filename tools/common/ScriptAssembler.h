#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvaneTools {

// Turns script source into a compiled program block. The source form is ours; kSourceHelp describes
// it. Each source token becomes one compiled token: the assembler does not parse, so it encodes
// programs the interpreter answers with an error as well, and refuses only what has no encoding.
class ScriptAssembler {
 public:
  // A refusal, naming the source line (0 for the program as a whole).
  class Error : public std::runtime_error {
   public:
    Error(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
    int Line() const { return line_; }

   private:
    int line_;
  };

  static const char* const kSourceHelp;

  // The block for a program that will start `recordOffset` bytes into its database record.
  static std::vector<uint8_t> Assemble(const std::string& source, uint32_t recordOffset);
};

}  // namespace OrvaneTools
