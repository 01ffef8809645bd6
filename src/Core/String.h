#pragma once

#include <cstdint>
#include <string>

// Helpers for game text: 8-bit characters with no encoding assumed; folding to lower case touches
// only 'A'..'Z'. A null text where one is required is a fatal error.
namespace String {

// printf-style formatting through a 4,000-byte stack buffer: at most 3,999 characters are kept,
// and the text ends at its first NUL. Arguments may point into the output string.
void Format(std::string& output, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string& AppendFormat(std::string& output, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Null gives the empty string.
std::string FromCString(const char* text);

// Index of the first occurrence, or -1. An empty pattern is found at 0.
int Find(const std::string& text, const char* pattern);
// Index of the first occurrence ignoring case, or -1. An empty pattern or text gives -1.
int FindNoCase(const char* text, const char* pattern);

// Non-overlapping occurrences: "aa" occurs twice in "aaaa" and once in "aaa". An empty pattern
// gives 0.
int Count(const char* text, const char* pattern);
int CountNoCase(const char* text, const char* pattern);

// Replaces every non-overlapping occurrence, left to right; inserted text is never searched again.
// An empty pattern changes nothing.
void ReplaceAll(std::string& text, const char* pattern, const char* replacement);
void ReplaceAllNoCase(std::string& text, const char* pattern, const char* replacement);
// The same inside a NUL-terminated buffer that the caller has made large enough for the result.
void ReplaceInBuffer(char* buffer, const char* pattern, const char* replacement);
void ReplaceInBufferNoCase(char* buffer, const char* pattern, const char* replacement);

void ToLower(std::string& text);

// -1, 0 or 1; folded characters compare as signed bytes, and a shorter text orders first.
int CompareNoCase(const std::string& first, const std::string& second);
// -1, 0 or 1 over unsigned bytes. A null text orders after every other one (two nulls give 1).
int StrCmp(const char* first, const char* second);
// 0 when equal ignoring case, non-zero otherwise; nulls as in StrCmp.
int StrCmpNoCase(const char* first, const char* second);
// The same over at most the first four characters.
int StrCmpNoCase4(const char* first, const char* second);

// The indefinite article to write before a word (both forms are empty).
const char* GetArticle(const char* word);

// The byte of two hexadecimal digits (either case); any other character counts as 0.
uint8_t ParseHexByte(char high, char low);

// UTF-8 to UTF-16. Malformed input never reads past the end: an invalid lead byte, a sequence cut
// short or a code point beyond U+10FFFF gives U+FFFD.
std::u16string Utf8ToWide(const std::string& text);
// NUL-terminated UTF-16 to UTF-8; null gives the empty string.
std::string WideToUtf8(const char16_t* text);

}  // namespace String
