/*
 * Holds one script value as a kind flag and two fields, of which the one the flag names is
 * current. Reading it as the other kind converts it for good, and an operation can do the same to
 * its right operand. Addition, comparison and the logical tests follow the left side's kind, while
 * the other arithmetic turns both sides into integers. Text is cut to kMaxTextLength when set or
 * appended, and integer sums, differences and products wrap at 32 bits.
 */
#include "Script/SScriptValue.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Core/String.h"

namespace {

// Two's-complement wrap-around without signed overflow.
int32_t Wrap(uint32_t bits) {
  return static_cast<int32_t>(bits);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

SScriptValue SScriptValue::FromText(std::string_view text) {
  SScriptValue value;
  value.SetText(text);
  return value;
}

void SScriptValue::SetText(std::string_view newText) {
  kind = kText;
  text.assign(newText);
  // Escaping comes before the clip because each "\g" shrinks to one byte, so a text slightly over
  // the limit may still fit whole.
  EscapeTabs(text);
  ClipText();
}

void SScriptValue::SetInt(int32_t value) {
  kind = kInteger;
  number = value;
}

// The field of the other kind keeps its old content; the conversions overwrite it before it is
// read.
void SScriptValue::Assign(const SScriptValue& other) {
  kind = other.kind;
  if (kind == kText)
    text = other.text;
  else
    number = other.number;
}

int32_t SScriptValue::GetInt() {
  if (kind == kText) {
    number = ReadInt(text);
    kind = kInteger;
  }
  return number;
}

const std::string& SScriptValue::GetText() {
  if (kind == kInteger) {
    text = std::to_string(number);
    kind = kText;
  }
  return text;
}

void SScriptValue::Add(SScriptValue& other) {
  if (kind == kText) {
    // Appended as it stands: a pair split over the two texts is not escaped here.
    const std::string& right = other.GetText();
    // The count is the room left: with 65530 bytes held, at most 6 more are taken. The inner min
    // keeps the unsigned subtraction from wrapping.
    text.append(right, 0, kMaxTextLength - std::min(text.size(), kMaxTextLength));
    return;
  }
  number = Wrap(static_cast<uint32_t>(number) + static_cast<uint32_t>(other.GetInt()));
}

void SScriptValue::AppendText(std::string_view appended) {
  if (kind == kText) {
    text.append(appended);
    EscapeTabs(text);
    ClipText();
    return;
  }
  number = Wrap(static_cast<uint32_t>(number) + static_cast<uint32_t>(ReadInt(appended)));
}

int32_t SScriptValue::RightInt(SScriptValue& other) {
  // The left side is converted first, so `number` is current when the caller combines it, even if
  // both operands are the same object.
  GetInt();
  return other.GetInt();
}

void SScriptValue::Subtract(SScriptValue& other) {
  int32_t right = RightInt(other);
  number = Wrap(static_cast<uint32_t>(number) - static_cast<uint32_t>(right));
}

void SScriptValue::Multiply(SScriptValue& other) {
  int32_t right = RightInt(other);
  number = Wrap(static_cast<uint32_t>(number) * static_cast<uint32_t>(right));
}

// A zero divisor, and the one quotient that does not fit, give 0 instead of stopping the game.
void SScriptValue::Divide(SScriptValue& other) {
  int32_t right = RightInt(other);
  number = (right == 0 || (number == INT32_MIN && right == -1)) ? 0 : number / right;
}

void SScriptValue::Modulo(SScriptValue& other) {
  int32_t right = RightInt(other);
  number = (right == 0 || (number == INT32_MIN && right == -1)) ? 0 : number % right;
}

void SScriptValue::BitAnd(SScriptValue& other) {
  int32_t right = RightInt(other);
  number &= right;
}

void SScriptValue::BitOr(SScriptValue& other) {
  int32_t right = RightInt(other);
  number |= right;
}

void SScriptValue::Increment() {
  number = Wrap(static_cast<uint32_t>(GetInt()) + 1u);
}

void SScriptValue::Decrement() {
  number = Wrap(static_cast<uint32_t>(GetInt()) - 1u);
}

void SScriptValue::Not() {
  number = GetInt() == 0 ? 1 : 0;
}

int SScriptValue::Compare(SScriptValue& other) const {
  // Case is ignored, so "ABC" equals "abc". An integer on the right becomes its decimal text and
  // stays a text.
  if (kind == kText) return String::CompareNoCase(text, other.GetText());
  int32_t right = other.GetInt();
  return number < right ? -1 : (number > right ? 1 : 0);
}

bool SScriptValue::Equals(SScriptValue& other) const {
  return Compare(other) == 0;
}

bool SScriptValue::Less(SScriptValue& other) const {
  return Compare(other) < 0;
}

bool SScriptValue::LessOrEqual(SScriptValue& other) const {
  return Compare(other) <= 0;
}

bool SScriptValue::Greater(SScriptValue& other) const {
  return Compare(other) > 0;
}

bool SScriptValue::GreaterOrEqual(SScriptValue& other) const {
  return Compare(other) >= 0;
}

bool SScriptValue::LogicalAnd(SScriptValue& other) const {
  if (kind == kText) {
    const std::string& right = other.GetText();
    return !text.empty() && !right.empty();
  }
  // A left 0 settles the result, so the right side keeps its kind. With a text on the left the
  // right is converted regardless, and a right integer 0 counts as true because it becomes "0".
  if (number == 0) return false;
  return other.GetInt() != 0;
}

bool SScriptValue::LogicalOr(SScriptValue& other) const {
  if (kind == kText) {
    const std::string& right = other.GetText();
    return !text.empty() || !right.empty();
  }
  if (number != 0) return true;
  return other.GetInt() != 0;
}

int32_t SScriptValue::ReadInt(std::string_view digits) {
  size_t i = 0;
  while (i < digits.size() && IsSpace(digits[i])) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  // Accumulated as a magnitude that stops growing once it is past every 32-bit value.
  int64_t magnitude = 0;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
    // Growth stops past 2147483648, so the magnitude stays below 21474836490 and fits 64 bits,
    // while further digits are still consumed. "99999999999" ends as 2147483647.
    if (magnitude <= int64_t{INT32_MAX} + 1) magnitude = magnitude * 10 + (digits[i] - '0');
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void SScriptValue::EscapeTabs(std::string& escaped) {
  size_t at = escaped.find("\\g");
  if (at == std::string::npos) return;
  // One pass, left to right, compacting in place.
  size_t out = at;
  // `out` never passes `in`, so no unread byte is overwritten: `a\gb` shrinks from 4 bytes to 3.
  for (size_t in = at; in < escaped.size();) {
    if (escaped[in] == '\\' && in + 1 < escaped.size() && escaped[in + 1] == 'g') {
      escaped[out++] = '\t';
      in += 2;
    } else {
      escaped[out++] = escaped[in++];
    }
  }
  escaped.resize(out);
}

void SScriptValue::ClipText() {
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
}
