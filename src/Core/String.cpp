/*
 * Formats, searches, replaces, compares and converts 8-bit game text. The four replace functions
 * share one loop, Replaced, which takes the exact or the case-blind finder and builds its result
 * in a separate string before the caller's text is overwritten. Case-blind work rests on Fold, one
 * byte at a time. Searching, replacing and formatting stop with a fatal error on a null argument,
 * while the C-string comparisons give null a place in the order.
 */
#include "Core/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Core/Utf16.h"
#include "Daxo/Memory/FatalError.h"

namespace String {

namespace {

constexpr size_t kFormatBufferSize = 4000;

// Formats into the caller's stack buffer, cut at its end; an encoding failure gives no text.
void FormatInto(char (&buffer)[kFormatBufferSize], const char* format, va_list arguments) {
  // A result of 4,000 or more only means the text was cut, and vsnprintf has then terminated the
  // buffer itself. After a negative result the contents cannot be relied on, so the buffer is
  // emptied.
  if (std::vsnprintf(buffer, kFormatBufferSize, format, arguments) < 0) buffer[0] = 0;
}

// Works on the unsigned value and ignores the locale, so bytes from 128 on come back unchanged;
// 'Q' (81) becomes 'q' (113).
unsigned char Fold(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// The search step shared by Count and ReplaceInBuffer.
int FindInText(const char* text, const char* pattern) {
  if (text == nullptr) FATAL_ERROR("Core/String", 238);
  if (pattern == nullptr) FATAL_ERROR("Core/String", 239);
  const char* match = std::strstr(text, pattern);
  return match == nullptr ? -1 : static_cast<int>(match - text);
}

using FindFunction = int (*)(const char*, const char*);

// Builds the replaced text; matching resumes behind each match, so inserted text is never searched.
std::string Replaced(const char* text, const char* pattern, const char* replacement, FindFunction find) {
  const size_t patternLength = std::strlen(pattern);
  // strstr finds an empty pattern at 0, so the cursor would never move and the loop would not end.
  if (patternLength == 0) return text;
  std::string result;
  result.reserve(std::strlen(text));
  const char* cursor = text;
  // The index counts from the cursor, not from the start of the text. Replacing "aa" by "b" in
  // "aaaaa" matches at index 0 twice, leaves "a" as the tail and gives "bba".
  for (int index; (index = find(cursor, pattern)) >= 0; cursor += index + patternLength) {
    result.append(cursor, static_cast<size_t>(index));
    result.append(replacement);
  }
  result.append(cursor);
  return result;
}

}  // namespace

void Format(std::string& output, const char* format, ...) {
  if (format == nullptr) FATAL_ERROR("Core/String", 113);
  char buffer[kFormatBufferSize];
  va_list arguments;
  va_start(arguments, format);
  FormatInto(buffer, format, arguments);
  va_end(arguments);
  // The output is written only after formatting is done, which is what lets an argument point into
  // it.
  output.assign(buffer);
}

std::string& AppendFormat(std::string& output, const char* format, ...) {
  if (format == nullptr) FATAL_ERROR("Core/String", 125);
  char buffer[kFormatBufferSize];
  va_list arguments;
  va_start(arguments, format);
  FormatInto(buffer, format, arguments);
  va_end(arguments);
  return output.append(buffer);
}

std::string FromCString(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

int Find(const std::string& text, const char* pattern) {
  if (pattern == nullptr) FATAL_ERROR("Core/String", 239);
  const size_t index = text.find(pattern);
  return index == std::string::npos ? -1 : static_cast<int>(index);
}

int FindNoCase(const char* text, const char* pattern) {
  if (text == nullptr) FATAL_ERROR("Core/String", 252);
  if (pattern == nullptr) FATAL_ERROR("Core/String", 253);
  if (*pattern == 0) return -1;
  const unsigned char first = Fold(*pattern);
  for (const char* start = text; *start != 0; ++start) {
    if (Fold(*start) != first) continue;
    // The first byte has already matched. The text's closing NUL differs from every remaining
    // pattern byte, so the comparison stops there and does not run past the text.
    size_t i = 1;
    while (pattern[i] != 0 && Fold(start[i]) == Fold(pattern[i])) ++i;
    if (pattern[i] == 0) return static_cast<int>(start - text);
  }
  return -1;
}

int Count(const char* text, const char* pattern) {
  if (text == nullptr) FATAL_ERROR("Core/String", 340);
  if (pattern == nullptr) FATAL_ERROR("Core/String", 341);
  const size_t patternLength = std::strlen(pattern);
  // Without this the loop below would find the empty pattern at 0 forever.
  if (patternLength == 0) return 0;
  int count = 0;
  for (int index; (index = FindInText(text, pattern)) >= 0; text += index + patternLength) ++count;
  return count;
}

int CountNoCase(const char* text, const char* pattern) {
  if (text == nullptr) FATAL_ERROR("Core/String", 385);
  if (pattern == nullptr) FATAL_ERROR("Core/String", 386);
  const size_t patternLength = std::strlen(pattern);
  if (patternLength == 0) return 0;
  int count = 0;
  for (int index; (index = FindNoCase(text, pattern)) >= 0; text += index + patternLength) ++count;
  return count;
}

void ReplaceAll(std::string& text, const char* pattern, const char* replacement) {
  if (pattern == nullptr) FATAL_ERROR("Core/String", 71);
  if (replacement == nullptr) FATAL_ERROR("Core/String", 72);
  // The replacement may point into the text itself, because the old contents stay in place until
  // the new string is complete.
  text = Replaced(text.c_str(), pattern, replacement, &FindInText);
}

void ReplaceAllNoCase(std::string& text, const char* pattern, const char* replacement) {
  if (pattern == nullptr) FATAL_ERROR("Core/String", 85);
  if (replacement == nullptr) FATAL_ERROR("Core/String", 86);
  text = Replaced(text.c_str(), pattern, replacement, &FindNoCase);
}

void ReplaceInBuffer(char* buffer, const char* pattern, const char* replacement) {
  if (buffer == nullptr) FATAL_ERROR("Core/String", 238);
  if (pattern == nullptr) FATAL_ERROR("Core/String", 239);
  if (replacement == nullptr) FATAL_ERROR("Core/String", 292);
  // Built aside so that a longer replacement cannot overwrite text still to be searched. The copy
  // includes the NUL: replacing "a" by "xyz" in "banana" needs room for 13 bytes.
  const std::string result = Replaced(buffer, pattern, replacement, &FindInText);
  std::memcpy(buffer, result.c_str(), result.size() + 1);
}

void ReplaceInBufferNoCase(char* buffer, const char* pattern, const char* replacement) {
  if (buffer == nullptr) FATAL_ERROR("Core/String", 252);
  if (pattern == nullptr) FATAL_ERROR("Core/String", 253);
  if (replacement == nullptr) FATAL_ERROR("Core/String", 314);
  const std::string result = Replaced(buffer, pattern, replacement, &FindNoCase);
  std::memcpy(buffer, result.c_str(), result.size() + 1);
}

void ToLower(std::string& text) {
  for (char& c : text) c = static_cast<char>(Fold(c));
}

int CompareNoCase(const std::string& first, const std::string& second) {
  const size_t length = first.size() < second.size() ? first.size() : second.size();
  for (size_t i = 0; i < length; ++i) {
    // Signed, so bytes from 128 on order before ASCII.
    const signed char a = static_cast<signed char>(Fold(first[i]));
    const signed char b = static_cast<signed char>(Fold(second[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  // The common part is equal, so length decides: "Ab" against "abc" gives -1.
  if (first.size() == second.size()) return 0;
  return first.size() < second.size() ? -1 : 1;
}

// Bytes compare unsigned here, so 200 orders after 'z', the opposite of CompareNoCase.
int StrCmp(const char* first, const char* second) {
  if (first == nullptr) return 1;
  if (second == nullptr) return -1;
  for (;; ++first, ++second) {
    const unsigned char a = static_cast<unsigned char>(*first);
    const unsigned char b = static_cast<unsigned char>(*second);
    if (a != b) return a < b ? -1 : 1;
    // Equal NULs end both texts. A shorter text has already lost above, since its NUL is the
    // smallest byte.
    if (a == 0) return 0;
  }
}

namespace {

// Compares up to limit bytes, or to a common NUL if that comes first, so texts shorter than the
// limit are not read past their end. With limit 4, "WXYZ1" and "wxyz2" are equal.
int CompareFolded(const char* first, const char* second, size_t limit) {
  if (first == nullptr) return 1;
  if (second == nullptr) return -1;
  for (size_t i = 0; i < limit; ++i) {
    const unsigned char a = Fold(first[i]);
    const unsigned char b = Fold(second[i]);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) break;
  }
  return 0;
}

}  // namespace

int StrCmpNoCase(const char* first, const char* second) {
  return CompareFolded(first, second, SIZE_MAX);
}

int StrCmpNoCase4(const char* first, const char* second) {
  return CompareFolded(first, second, 4);
}

const char* GetArticle(const char* word) {
  static const char kVowelArticle[] = "";
  static const char kConsonantArticle[] = "";
  if (word == nullptr) FATAL_ERROR("Core/String", 451);
  // Only the first byte decides, so "hour" takes the consonant form; an empty word goes with the
  // vowels.
  if (*word == 0 || std::strchr("aeiouAEIOU", *word) != nullptr) return kVowelArticle;
  return kConsonantArticle;
}

namespace {

uint8_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return 0;
}

}  // namespace

uint8_t ParseHexByte(char high, char low) {
  // The shift binds tighter than the OR: '3' and 'f' give 3 << 4 | 15 = 63.
  return static_cast<uint8_t>(HexDigit(high) << 4 | HexDigit(low));
}

std::u16string Utf8ToWide(const std::string& text) {
  constexpr char16_t kReplacement = 0xFFFD;
  std::u16string wide;
  wide.reserve(text.size());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    size_t length;
    uint32_t c;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
      length = 4;
      c = lead & 0x07u;
    } else {
      // A continuation byte in lead position, or a byte from 0xF8 on. Only this byte is skipped,
      // so decoding picks up again at the next one.
      wide.push_back(kReplacement);
      ++i;
      continue;
    }
    // Compared with the bytes left, as i is below size and the subtraction cannot wrap. A cut
    // sequence ends the conversion with a single U+FFFD, however many of its bytes were present.
    if (length > size - i) {
      wide.push_back(kReplacement);
      break;
    }
    // Each further byte adds its low six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    for (size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3Fu);
    i += length;
    if (c < 0x10000) {
      wide.push_back(static_cast<char16_t>(c));
    } else if (c <= 0x10FFFF) {
      // U+1F600 leaves 0xF600 after the subtraction, which gives D83D and DE00. The low half needs
      // no subtraction, because 0x10000 has no bits in the lower ten.
      wide.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      // Four-byte leads can carry values up to 0x1FFFFF, more than a surrogate pair can express.
      wide.push_back(kReplacement);
    }
  }
  return wide;
}

std::string WideToUtf8(const char16_t* text) {
  std::string utf8;
  Main::AppendUtf16AsUtf8(text, utf8);
  return utf8;
}

}  // namespace String
