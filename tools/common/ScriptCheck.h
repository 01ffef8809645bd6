#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace OrvaneTools {

// Whether the game's interpreter can run a compiled program to its end. The interpreter reads a program
// as it runs it, so a program that does not hold together is only found where play runs it, and then
// silently does nothing. This walks the program by the interpreter's own steps along every way its
// conditions can take (each if both ways), with the values left open: a call inside an expression gives
// a value, one that stands as a statement gives none. Script functions are not performed.
class ScriptCheck {
 public:
  struct Fault {
    int line = 0;              // the source line of the token where the program ends
    int outcome = 0;           // the interpreter's outcome there
    std::string Text() const;  // "the game's interpreter ends the program here: outcome 19 "rvalue required""
  };

  // A call of a script function with what the program fixes of it: the object it names and each
  // argument that is a literal standing alone (none from an argument that holds an operator on: the
  // operator takes the arguments after it into its right operand).
  struct Call {
    struct Argument {
      bool isText = false, isNumber = false;  // neither: a value made as the program runs
      std::string text;
      int32_t number = 0;
      int line = 0;
    };
    int function = 0;
    std::optional<std::string> object;  // object.function(...); none for a call without one
    int objectLine = 0;
    std::vector<Argument> arguments;
    int line = 0;  // the source line of the function's name
  };
  // Every call of the program, in the order of the function names.
  static std::vector<Call> Calls(const std::vector<uint8_t>& block, uint32_t recordOffset);

  // The first way of the program that ends in an interpreter error, or none.
  static std::optional<Fault> Check(const std::vector<uint8_t>& block, uint32_t recordOffset);
  // Assembles a source for a program that starts `recordOffset` bytes into its record and checks it;
  // either refusal throws ScriptAssembler::Error naming the source line.
  static std::vector<uint8_t> Compile(const std::string& source, uint32_t recordOffset);
};

}  // namespace OrvaneTools
