/*
 * Checks conversion between UTF-16 and UTF-8 in both directions, first with known pairs, then with
 * every code point, then with broken input. Wide input ends at a NUL, while UTF-8 input is a
 * std::string whose length decides. Malformed input turns into U+FFFD instead of failing. Inputs
 * are copied into tightly sized storage so that reading too far can be noticed.
 */
#include "Core/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/String.h"

namespace {

// Heap copies sized exactly, so that a read past the end shows up under AddressSanitizer.
std::vector<char16_t> Terminated(std::u16string units) {
  std::vector<char16_t> copy(units.begin(), units.end());
  copy.push_back(0);
  copy.shrink_to_fit();
  return copy;
}

std::string Utf8Of(const std::u16string& units) {
  // The temporary copy lives until the full expression ends, so the pointer stays valid during the
  // conversion.
  return String::WideToUtf8(Terminated(units).data());
}

// The values sit on both sides of each change in UTF-8 length: 7F and 80, 7FF and 800, FFFF and
// 10000.
TEST(Utf16, KnownEncodings) {
  struct Case {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u007F", "\x7F"},
      {u"\u0080", "\xC2\x80"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\U00010000", "\xF0\x90\x80\x80"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {u"x\u00E9\U0001F600y", "x\xC3\xA9\xF0\x9F\x98\x80y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8Of(c.wide), c.utf8);
    EXPECT_EQ(String::Utf8ToWide(c.utf8), c.wide);
  }
  // Confirms the surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper bits give 0x3D and whose
  // low ten bits give 0x200.
  EXPECT_EQ(std::u16string(u"\U0001F600"), (std::u16string{0xD83D, 0xDE00}));
}

TEST(Utf16, EveryCodePointRoundTrips) {
  // Starts at 1 because a NUL would end the wide text; surrogates are skipped since they are not
  // characters on their own.
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::u16string wide;
    if (c < 0x10000) {
      wide.push_back(static_cast<char16_t>(c));
    } else {
      wide.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      // The low ten bits need no subtraction, as 0x10000 has none of them set.
      wide.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
    const std::string utf8 = Utf8Of(wide);
    ASSERT_EQ(String::Utf8ToWide(utf8), wide) << "U+" << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(Utf16, AppendKeepsWhatIsThereAndStopsAtNul) {
  std::string text = "head:";
  const char16_t units[] = {u'a', 0x00E9, 0, u'z', 0};
  Main::AppendUtf16AsUtf8(units, text);
  EXPECT_EQ(text, "head:a\xC3\xA9");
  Main::AppendUtf16AsUtf8(nullptr, text);
  EXPECT_EQ(text, "head:a\xC3\xA9");
  EXPECT_EQ(String::WideToUtf8(nullptr), "");
}

TEST(Utf16, UnpairedSurrogatesNeverReadPastTheEnd) {
  const std::string replacement = "\xEF\xBF\xBD";
  // A high half followed by another high half costs one replacement, and the second may still pair
  // with what comes next. Halves in the wrong order give two.
  struct Case {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {{0xD83D}, replacement},  // high half at the very end
      {{u'a', 0xD83D}, "a" + replacement},
      {{0xD83D, u'b'}, replacement + "b"},
      {{0xD83D, 0xD83D, 0xDE00}, replacement + "\xF0\x9F\x98\x80"},
      {{0xDE00, u'c'}, replacement + "c"},  // low half alone
      {{0xDE00, 0xD83D}, replacement + replacement},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Of(c.wide), c.utf8) << c.utf8;
}

TEST(Utf16, MalformedUtf8NeverReadsPastTheEnd) {
  const std::u16string replacement = u"\uFFFD";
  // Long enough to live on the heap, so a read past the end is caught by AddressSanitizer.
  const std::string pad(24, 'p');
  const std::u16string widePad(24, u'p');
  // A sequence cut short by the end gives one replacement however many of its bytes are present,
  // while stray bytes give one each. The complete four-byte form beyond the range also gives one.
  // An embedded NUL is converted like any other character.
  struct Case {
    std::string utf8;
    std::u16string wide;
  } cases[] = {
      {pad + "\xC3", widePad + replacement},
      {pad + "\xE2\x82", widePad + replacement},
      {pad + "\xF0", widePad + replacement},
      {pad + "\xF0\x9F\x98", widePad + replacement},
      {"\x80"
       "a",
       replacement + u"a"},
      {"\xBF\xF8\xFF"
       "b",
       replacement + replacement + replacement + u"b"},
      {"\xF7\xBF\xBF\xBF", replacement},  // beyond U+10FFFF
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    std::string exact = c.utf8;
    exact.shrink_to_fit();
    EXPECT_EQ(String::Utf8ToWide(exact), c.wide);
  }
}

}  // namespace
