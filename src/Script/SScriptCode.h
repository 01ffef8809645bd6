#pragma once

#include <array>
#include <cstdint>

// The compiled form of a script program: a u16 at offset 2 gives the names table's offset, the
// token stream starts at offset 4 and ends with code 0, and the names table is a u16 count followed
// by NUL-terminated names. Operands are little-endian and aligned by their offset in the database
// record that holds the program, not by their offset in the program.
class SScriptCode {
 public:
  enum Code : uint8_t {
    kEnd = 0,
    kStatementEnd = 3,
    kMember = 6,
    kVariable = 8,
    kFunctionWithoutId = 9,
    kObject = 10,
    kSeparator = 11,
    kFiller = 12,
    kLine = 13,
    kInt8 = 30,
    kInt16 = 31,
    kInt32 = 32,
    kText = 33,
    kBlockOpen = 50,
    kBlockClose = 51,
    kParenOpen = 60,
    kParenClose = 61,
    kNotEqual = 70,
    kAnd = 71,
    kIncrement = 72,
    kDecrement = 73,
    kLessOrEqual = 74,
    kLess = 75,
    kEqual = 76,
    kGreaterOrEqual = 77,
    kGreater = 78,
    kOr = 79,
    kNot = 80,
    kAssign = 81,
    kPlus = 82,
    kMinus = 83,
    kTimes = 84,
    kDivide = 85,
    kModulo = 86,
    kAddAssign = 87,
    kSubtractAssign = 88,
    kMultiplyAssign = 89,
    kDivideAssign = 90,
    kModuloAssign = 91,
    kBitAnd = 92,
    kBitOr = 93,
    kIf = 95,
    kElse = 96,
    kReturn = 97,
    kFirstFunction = 100,
  };

  // What the interpreter dispatches on; codes outside the ranges below are their own class.
  enum Class : uint8_t {
    kClassKeyword = 1,
    kClassOperator = 2,
    kClassStatementEnd = 3,
    kClassLiteral = 4,
    kClassBlock = 7,
    kClassVariable = 8,
    kClassFunction = 9,
    kClassObject = 10,
    kClassSeparator = 11,
    kClassParenthesis = 14,
  };
  static uint8_t ClassOf(uint8_t code);

  struct KeywordRow {
    uint8_t kind;  // 1 keyword, 2 operator
    const char* text;
    uint8_t length;
    uint8_t code;
  };
  static const std::array<KeywordRow, 27> kKeywordTable;
  // The source text of a keyword or operator code, or null.
  static const char* KeywordText(uint8_t code);

  static constexpr uint32_t kHeaderSize = 4;
  static uint16_t NamesOffset(const uint8_t* program) { return uint16_t(program[2] | program[3] << 8); }

  // One stored token, fillers and line markers included.
  struct RawToken {
    uint8_t code = 0;
    uint32_t offset = 0;  // of the code byte, in the program
    uint32_t next = 0;    // the first byte after the operand
    bool hasOperand = false;
    int32_t operand = 0;  // line, name index or literal
  };
  // Decodes the token at `position` of a program that starts `recordOffset` bytes into its record.
  // False when the code byte, its padding or its operand do not lie before `areaEnd`.
  static bool ReadRaw(const uint8_t* program, uint32_t areaEnd, uint64_t recordOffset, uint32_t position,
                      RawToken& token);
  // True for the codes whose operand is a name index.
  static bool HasNameOperand(uint8_t code) { return code == kVariable || code == kObject || code == kText; }
  // The first program offset from `position` on whose record offset is a multiple of `alignment`.
  static uint32_t Align(uint64_t recordOffset, uint32_t position, uint32_t alignment);
};
