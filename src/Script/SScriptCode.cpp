/*
 * Turns the bytes of a compiled program into tokens and sorts their codes into the classes the
 * interpreter dispatches on. ReadRaw decodes one token and leaves in its next field the position
 * to pass in for the following one, so a caller walks the stream without shared state.
 */
#include "Script/SScriptCode.h"

// Each two-character operator stands before the one-character operator it begins with, so a scan
// taking the first prefix match finds the longest.
const std::array<SScriptCode::KeywordRow, 27> SScriptCode::kKeywordTable = {{
    {1, "if", 2, kIf},
    {1, "else", 4, kElse},
    {1, "return", 6, kReturn},
    {2, "!=", 2, kNotEqual},
    {2, "&&", 2, kAnd},
    {2, "++", 2, kIncrement},
    {2, "--", 2, kDecrement},
    {2, "<=", 2, kLessOrEqual},
    {2, "==", 2, kEqual},
    {2, ">=", 2, kGreaterOrEqual},
    {2, "||", 2, kOr},
    {2, "!", 1, kNot},
    {2, "=", 1, kAssign},
    {2, "+=", 2, kAddAssign},
    {2, "-=", 2, kSubtractAssign},
    {2, "*=", 2, kMultiplyAssign},
    {2, "/=", 2, kDivideAssign},
    {2, "%=", 2, kModuloAssign},
    {2, "+", 1, kPlus},
    {2, "-", 1, kMinus},
    {2, "*", 1, kTimes},
    {2, "/", 1, kDivide},
    {2, "%", 1, kModulo},
    {2, "&", 1, kBitAnd},
    {2, "|", 1, kBitOr},
    {2, "<", 1, kLess},
    {2, ">", 1, kGreater},
}};

uint8_t SScriptCode::ClassOf(uint8_t code) {
  // The tests run from the highest range down, so each needs only a lower bound. Codes below 30
  // return themselves, which works because kVariable, for one, equals kClassVariable.
  if (code >= 100) return kClassFunction;
  if (code >= 95) return kClassKeyword;
  if (code >= 70) return kClassOperator;
  if (code >= 60) return kClassParenthesis;
  if (code >= 50) return kClassBlock;
  if (code >= 30 && code <= 39) return kClassLiteral;
  return code;
}

const char* SScriptCode::KeywordText(uint8_t code) {
  for (const KeywordRow& row : kKeywordTable) {
    if (row.code == code) return row.text;
  }
  return nullptr;
}

uint32_t SScriptCode::Align(uint64_t recordOffset, uint32_t position, uint32_t alignment) {
  // With record offset 6, position 5 and alignment 4, 11 leaves 3, so the result is position 6.
  uint32_t misalignment = uint32_t((recordOffset + position) % alignment);
  return misalignment == 0 ? position : position + (alignment - misalignment);
}

bool SScriptCode::ReadRaw(const uint8_t* program, uint32_t areaEnd, uint64_t recordOffset, uint32_t position,
                          RawToken& token) {
  if (position >= areaEnd) return false;
  token = RawToken();
  token.code = program[position];
  token.offset = position;
  uint32_t at = position + 1;
  uint32_t size = 0;
  switch (token.code) {
    case kLine:
      // Two bytes nobody reads, then the line.
      at = Align(recordOffset, at, 2) + 2;
      size = 2;
      break;
    case kVariable:
    case kObject:
    case kText:
    case kInt16:
      at = Align(recordOffset, at, 2);
      size = 2;
      break;
    case kInt8:
      size = 1;
      break;
    case kInt32:
      at = Align(recordOffset, at, 4);
      size = 4;
      break;
    default:
      // Codes without an operand, unknown ones included, are one byte long.
      token.next = at;
      return true;
  }
  // The first test keeps the unsigned subtraction from wrapping when padding has moved past the
  // end.
  if (at > areaEnd || size > areaEnd - at) return false;
  const uint8_t* bytes = program + at;
  if (size == 1) {
    token.operand = int8_t(bytes[0]);
  } else if (size == 2) {
    // Sign-extends: bytes FE FF give -2.
    token.operand = int16_t(uint16_t(bytes[0] | bytes[1] << 8));
  } else {
    token.operand = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                            uint32_t(bytes[3]) << 24);
  }
  token.hasOperand = true;
  token.next = at + size;
  return true;
}
