/*
 * Checks the string helpers for formatting, searching, counting, replacing, comparing and small
 * conversions. Most tests run tables of inputs through a case-sensitive function and its
 * case-insensitive partner, since the two differ in more than letter case. Replacement is tried
 * both on std::string and in place on a character buffer, with the same results expected. The last
 * test passes null texts and expects each call to end in a fatal report from a given line of
 * Core/String, so moving those checks means updating the table.
 */
#include "Core/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/FatalHook.h"

namespace {

TEST(StringFormat, ReplacesOrAppends) {
  std::string text = "old";
  String::Format(text, "%s-%03d-%c-%.2f", "a", 7, 'z', 1.5);
  EXPECT_EQ(text, "a-007-z-1.50");
  // The return value is the output string itself, not a copy.
  std::string& same = String::AppendFormat(text, "+%u", 12u);
  EXPECT_EQ(&same, &text);
  EXPECT_EQ(text, "a-007-z-1.50+12");
  String::Format(text, "%s", "");
  EXPECT_EQ(text, "");
}

TEST(StringFormat, ArgumentsMayComeFromTheOutput) {
  std::string text = "abc";
  // The argument points into the string being replaced, so the result has to be complete before
  // the output is touched. Clearing the output first would lose "abc".
  String::Format(text, "[%s]", text.c_str());
  EXPECT_EQ(text, "[abc]");
  String::AppendFormat(text, "%s", text.c_str());
  EXPECT_EQ(text, "[abc][abc]");
}

TEST(StringFormat, KeepsAtMost3999Characters) {
  const std::string exact(3999, 'x');
  std::string text;
  String::Format(text, "%s", exact.c_str());
  EXPECT_EQ(text, exact);

  const std::string longer(5000, 'y');
  String::Format(text, "%s", longer.c_str());
  EXPECT_EQ(text, std::string(3999, 'y'));

  text = "ab";
  String::AppendFormat(text, "%s", longer.c_str());
  // The limit holds for the text formatted by one call, not for the whole string: 2 characters
  // already there plus 3999 make 4001.
  EXPECT_EQ(text, "ab" + std::string(3999, 'y'));
}

TEST(StringFormat, EmbeddedNulEndsTheText) {
  std::string text;
  // "%c" with 0 writes a NUL into the formatted text, and what follows it is dropped. Appending
  // cuts only the new part, so "ab" survives below.
  String::Format(text, "ab%ccd", 0);
  EXPECT_EQ(text, "ab");
  String::AppendFormat(text, "x%cy", 0);
  EXPECT_EQ(text, "abx");
}

TEST(StringSearch, FindAndCount) {
  EXPECT_EQ(String::Find("hello world", "world"), 6);
  EXPECT_EQ(String::Find("hello world", "World"), -1);
  EXPECT_EQ(String::Find("hello", ""), 0);
  EXPECT_EQ(String::Find("", ""), 0);
  EXPECT_EQ(String::Find("", "a"), -1);

  EXPECT_EQ(String::FindNoCase("Hello World", "WORLD"), 6);
  EXPECT_EQ(String::FindNoCase("Hello", "hello"), 0);
  EXPECT_EQ(String::FindNoCase("Hello", "LLO"), 2);  // ends exactly at the end
  EXPECT_EQ(String::FindNoCase("Hello", "LLOX"), -1);
  EXPECT_EQ(String::FindNoCase("aab", "AB"), 1);
  // An empty pattern is not found here, whereas Find reports it at 0, so the two cannot be swapped
  // without checking for it.
  EXPECT_EQ(String::FindNoCase("Hello", ""), -1);
  EXPECT_EQ(String::FindNoCase("", "a"), -1);
  // The high bytes match only because they are identical; the 'T' in the middle is what gets
  // folded.
  EXPECT_EQ(String::FindNoCase("\xC9T\xC9", "\xC9t\xC9"), 0);
  EXPECT_EQ(String::FindNoCase("\xE9", "\xC9"), -1);  // only ASCII folds

  // Matches do not overlap: "aaaa" holds "aa" twice and "aaa" once, because the search resumes
  // after each match. An empty pattern counts as 0.
  struct Case {
    const char* text;
    const char* pattern;
    int count;
    int countNoCase;
  } cases[] = {
      {"aaaa", "aa", 2, 2},  {"aaa", "aa", 1, 1}, {"aAaA", "aa", 0, 2}, {"abcabc", "c", 2, 2},
      {"abc", "abcd", 0, 0}, {"", "a", 0, 0},     {"abc", "", 0, 0},    {"Foo foo FOO", "foo", 1, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(String::Count(c.text, c.pattern), c.count) << c.text << " / " << c.pattern;
    EXPECT_EQ(String::CountNoCase(c.text, c.pattern), c.countNoCase) << c.text << " / " << c.pattern;
  }
}

// Matches are taken from left to right and inserted text is not searched again, so replacing "b"
// by "bb" ends after one step. In "aaa" the first two letters become "b" and the last stays. An
// empty pattern changes nothing.
TEST(StringReplace, AllKinds) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* replaced;
    const char* replacedNoCase;
  } cases[] = {
      {"aaa", "aa", "b", "ba", "ba"},
      {"abc", "b", "bb", "abbc", "abbc"},
      {"Foo foo FOO", "foo", "quux", "Foo quux FOO", "quux quux quux"},
      {"xAx", "a", "", "xAx", "xx"},
      {"abc", "z", "y", "abc", "abc"},
      {"abc", "", "y", "abc", "abc"},
      {"", "a", "b", "", ""},
      {"aaaa", "a", "aa", "aaaaaaaa", "aaaaaaaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " -> " + c.replacement);
    std::string text = c.text;
    String::ReplaceAll(text, c.pattern, c.replacement);
    EXPECT_EQ(text, c.replaced);
    text = c.text;
    String::ReplaceAllNoCase(text, c.pattern, c.replacement);
    EXPECT_EQ(text, c.replacedNoCase);

    // The in-place functions receive no size, so the caller must provide room for the grown text;
    // the longest result here takes 14 characters and the NUL.
    char buffer[64];
    std::strcpy(buffer, c.text);
    String::ReplaceInBuffer(buffer, c.pattern, c.replacement);
    EXPECT_STREQ(buffer, c.replaced);
    // The first replacement changed the buffer, so the original text is copied in again.
    std::strcpy(buffer, c.text);
    String::ReplaceInBufferNoCase(buffer, c.pattern, c.replacement);
    EXPECT_STREQ(buffer, c.replacedNoCase);
  }
}

TEST(StringReplace, NoCaseGrowthBeyondTheCaseSensitiveCount) {
  // Only the case-insensitive matches tell how far the text grows.
  std::string text = "AB ab Ab aB";
  // Each pass doubles the matches, 4 x 2^6 = 256, which is 512 characters plus the 3 spaces. A
  // case-sensitive count would find only one match in the starting text.
  for (int i = 0; i < 6; ++i) String::ReplaceAllNoCase(text, "ab", "ABAB");
  EXPECT_EQ(String::CountNoCase(text.c_str(), "ab"), 4 * 64);
  EXPECT_EQ(text.size(), 4u * 128u + 3u);
}

TEST(StringCompare, CompareNoCase) {
  // The sign is reduced to -1, 0 or 1. '[' lies between 'Z' and 'a' in ASCII and sorts before "A"
  // as well, which shows that letters are folded to lower case.
  struct Case {
    const char* first;
    const char* second;
    int result;
  } cases[] = {
      {"abc", "ABCD", -1}, {"abc", "ABC", 0}, {"b", "A", 1},  {"ABCD", "abc", 1},
      {"", "", 0},         {"", "a", -1},     {"a", "", 1},   {"\xE9", "a", -1},  // signed: high bytes first
      {"a", "\xE9", 1},    {"[", "a", -1},    {"[", "A", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(String::CompareNoCase(c.first, c.second), c.result) << c.first << " " << c.second;
}

TEST(StringCompare, StrCmpFamiliesAndNulls) {
  // A null never equals anything, not even another null: a null first text gives 1, and a null
  // second text after a real one gives -1. StrCmp orders bytes as unsigned, so 0xE9 sorts after
  // 'a', the reverse of CompareNoCase. StrCmpNoCase4 looks at no more than four characters, so
  // "abcdX" equals "ABCDY" there. For the two case-insensitive functions only equality is checked,
  // not the sign.
  struct Case {
    const char* first;
    const char* second;
    int strCmp;
    bool equalNoCase;
    bool equalNoCase4;
  } cases[] = {
      {nullptr, nullptr, 1, false, false},
      {nullptr, "", 1, false, false},
      {"", nullptr, -1, false, false},
      {"", "", 0, true, true},
      {"abc", "abc", 0, true, true},
      {"abc", "abd", -1, false, false},
      {"abd", "abc", 1, false, false},
      {"abc", "abcd", -1, false, false},
      {"abcd", "abc", 1, false, false},
      {"\xE9", "a", 1, false, false},  // unsigned bytes
      {"Player", "player", -1, true, true},
      {"abcdX", "ABCDY", 1, false, true},
      {"ladder up", "LADDERUP", 1, false, true},
      {"abc", "ABC", 1, true, true},
      {"ab", "ABC", 1, false, false},
  };
  for (const Case& c : cases) {
    // The null check is needed because std::string cannot be built from a null pointer.
    SCOPED_TRACE(std::string(c.first ? c.first : "(null)") + " / " + (c.second ? c.second : "(null)"));
    EXPECT_EQ(String::StrCmp(c.first, c.second), c.strCmp);
    EXPECT_EQ(String::StrCmpNoCase(c.first, c.second) == 0, c.equalNoCase);
    EXPECT_EQ(String::StrCmpNoCase4(c.first, c.second) == 0, c.equalNoCase4);
  }
}

TEST(StringMisc, LowerCaseArticleHexAndCopy) {
  // '[' and '@' sit directly beside the upper-case range and must stay, as must the bytes above
  // ASCII.
  std::string text = "AbC xYz [@\xC9\xE9]";
  String::ToLower(text);
  EXPECT_EQ(text, "abc xyz [@\xC9\xE9]");

  for (const char* word : {"apple", "sword", "", "Orc"}) EXPECT_STREQ(String::GetArticle(word), "") << word;

  // The value is high x 16 + low, and a character that is no hex digit counts as 0: "G1" gives 1
  // and "1-" gives 16.
  struct Hex {
    char high;
    char low;
    uint8_t value;
  } hex[] = {{'0', '0', 0},   {'F', 'F', 255}, {'f', 'f', 255}, {'a', '0', 160},
             {'7', 'F', 127}, {'1', '9', 25},  {'G', '1', 1},   {'1', '-', 16}};
  for (const Hex& h : hex) EXPECT_EQ(String::ParseHexByte(h.high, h.low), h.value) << h.high << h.low;

  EXPECT_EQ(String::FromCString(nullptr), "");
  EXPECT_EQ(String::FromCString("text"), "text");
}

TEST(StringFatal, NullTexts) {
  std::string text = "abc";
  char buffer[8] = "abc";
  const char* none = nullptr;
  // The calls are stored as lambdas that capture by reference, so nothing runs until the loop.
  // Find and ReplaceInBuffer expect the same line for a null pattern, and so do their
  // case-insensitive partners, whereas ReplaceAll has checks of its own.
  struct Case {
    std::function<void()> call;
    int line;
  } cases[] = {
      {[&] { String::ReplaceAll(text, none, "x"); }, 71},
      {[&] { String::ReplaceAll(text, "a", none); }, 72},
      {[&] { String::ReplaceAllNoCase(text, none, "x"); }, 85},
      {[&] { String::ReplaceAllNoCase(text, "a", none); }, 86},
      {[&] { String::Format(text, none, 0); }, 113},
      {[&] { String::AppendFormat(text, none, 0); }, 125},
      {[&] { String::ReplaceInBuffer(nullptr, "a", "b"); }, 238},
      {[&] { String::Find(text, none); }, 239},
      {[&] { String::ReplaceInBuffer(buffer, none, "b"); }, 239},
      {[&] { String::ReplaceInBuffer(buffer, "a", none); }, 292},
      {[&] { String::FindNoCase(none, "a"); }, 252},
      {[&] { String::FindNoCase("a", none); }, 253},
      {[&] { String::ReplaceInBufferNoCase(nullptr, "a", "b"); }, 252},
      {[&] { String::ReplaceInBufferNoCase(buffer, none, "b"); }, 253},
      {[&] { String::ReplaceInBufferNoCase(buffer, "a", none); }, 314},
      {[&] { String::Count(none, "a"); }, 340},
      {[&] { String::Count("a", none); }, 341},
      {[&] { String::CountNoCase(none, "a"); }, 385},
      {[&] { String::CountNoCase("a", none); }, 386},
      {[&] { String::GetArticle(none); }, 451},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FATAL_AT(c.call(), "Core/String", c.line);
  }
  // None of the failed calls may have altered its target.
  EXPECT_EQ(text, "abc");
  EXPECT_STREQ(buffer, "abc");
}

}  // namespace
