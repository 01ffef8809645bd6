#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The one value of the script language: a text or a signed 32-bit integer. It converts on demand and
// keeps the converted kind afterwards. The operations take the right operand by reference because
// converting it changes its kind too.
class SScriptValue {
 public:
  enum Kind : uint8_t { kInteger = 0, kText = 1 };

  // Texts never grow past this many bytes: scripts can double a text with every statement, and a
  // world's script must not be able to exhaust memory.
  static constexpr size_t kMaxTextLength = 65536;

  explicit SScriptValue(int32_t value = 0) : number(value) {}
  static SScriptValue FromText(std::string_view text);

  // Kind text; the text becomes the string, then "\g" turns into tabs.
  void SetText(std::string_view text);
  void SetInt(int32_t value);
  void Assign(const SScriptValue& other);

  bool IsText() const { return kind == kText; }
  // Convert for good: a text reads as its leading decimal number, an integer formats as decimal.
  int32_t GetInt();
  const std::string& GetText();

  void Add(SScriptValue& other);
  // A text gets the string appended and the whole text escaped again; an integer adds the string's
  // integer reading.
  void AppendText(std::string_view text);
  void Subtract(SScriptValue& other);
  void Multiply(SScriptValue& other);
  void Divide(SScriptValue& other);
  void Modulo(SScriptValue& other);
  void BitAnd(SScriptValue& other);
  void BitOr(SScriptValue& other);
  void Increment();
  void Decrement();
  void Not();

  // The left value's kind decides how both compare; the left value itself is never converted.
  bool Equals(SScriptValue& other) const;
  bool Less(SScriptValue& other) const;
  bool LessOrEqual(SScriptValue& other) const;
  bool Greater(SScriptValue& other) const;
  bool GreaterOrEqual(SScriptValue& other) const;
  bool LogicalAnd(SScriptValue& other) const;
  bool LogicalOr(SScriptValue& other) const;

  SScriptValue& operator+=(SScriptValue& other) {
    Add(other);
    return *this;
  }
  SScriptValue& operator-=(SScriptValue& other) {
    Subtract(other);
    return *this;
  }
  SScriptValue& operator*=(SScriptValue& other) {
    Multiply(other);
    return *this;
  }
  SScriptValue& operator/=(SScriptValue& other) {
    Divide(other);
    return *this;
  }
  SScriptValue& operator%=(SScriptValue& other) {
    Modulo(other);
    return *this;
  }
  SScriptValue& operator&=(SScriptValue& other) {
    BitAnd(other);
    return *this;
  }
  SScriptValue& operator|=(SScriptValue& other) {
    BitOr(other);
    return *this;
  }
  SScriptValue& operator++() {
    Increment();
    return *this;
  }
  SScriptValue& operator--() {
    Decrement();
    return *this;
  }

  // The integer reading of a text: white space, an optional sign and decimal digits; 0 without
  // digits; a number beyond 32 bits gives the nearest 32-bit value.
  static int32_t ReadInt(std::string_view text);
  // Every backslash followed by a lower-case g becomes one tab.
  static void EscapeTabs(std::string& text);

  std::string text;
  int32_t number = 0;
  Kind kind = kInteger;

 private:
  // Both sides as integers, for the arithmetic operations.
  int32_t RightInt(SScriptValue& other);
  // -1, 0 or 1 from the left value's kind.
  int Compare(SScriptValue& other) const;
  void ClipText();
};
