/*
 * Converts NUL-terminated UTF-16 to UTF-8, appending to what the caller's string already holds.
 * The loop joins surrogate pairs into one code point, puts U+FFFD in place of an unpaired half,
 * and passes each result on to be written as one to four bytes.
 */
#include "Core/Utf16.h"

#include <cstdint>

namespace Main {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendCodePoint(uint32_t c, std::string& output) {
  if (c < 0x80) {
    output.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // The lead byte takes the bits above the lowest six: U+00E9 gives C3 A9.
    output.push_back(static_cast<char>(0xC0 | c >> 6));
    output.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    output.push_back(static_cast<char>(0xE0 | c >> 12));
    output.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    output.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    output.push_back(static_cast<char>(0xF0 | c >> 18));
    output.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    output.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    output.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

void AppendUtf16AsUtf8(const char16_t* text, std::string& output) {
  if (text == nullptr) return;
  for (const char16_t* p = text; *p != 0; ++p) {
    const uint32_t unit = *p;
    if (IsHighSurrogate(unit)) {
      // The low half is looked at only when present; a NUL there ends the text on the next turn.
      if (IsLowSurrogate(p[1])) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (p[1] - 0xDC00u), output);
        // Steps over the low half, which would otherwise be taken for an unpaired one.
        ++p;
      } else {
        // The following unit is not consumed and is converted on its own next.
        AppendCodePoint(kReplacement, output);
      }
    } else if (IsLowSurrogate(unit)) {
      AppendCodePoint(kReplacement, output);
    } else {
      AppendCodePoint(unit, output);
    }
  }
}

}  // namespace Main
