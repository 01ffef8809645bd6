/*
 * Checks the script value that holds either a text or a 32-bit integer and switches between the
 * two in place. Reading a value as the other kind changes the value itself, so the order of calls
 * within a test matters and operands are rarely reused. Many checks therefore read the fields
 * `text` and `number` directly, since GetText() and GetInt() would convert the value and hide the
 * kind an operation left behind.
 */
#include "Script/SScriptValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace OrvaneTest {
namespace {

SScriptValue Text(const char* text) {
  return SScriptValue::FromText(text);
}

// Leading white space and one sign are accepted, then digits up to the first other character. "-
// 3" gives 0 because the space after the sign ends the number before a digit is seen.
TEST(SScriptValueTest, TextReadsAsItsLeadingNumberAndStaysAnInteger) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"12abc", 12},
      {" 7", 7},
      {"\t\n-42x", -42},
      {"+5", 5},
      {"abc", 0},
      {"-", 0},
      {"", 0},
      {"- 3", 0},
      {"2147483647", INT32_MAX},
      // Past 32 bits a number reads as the nearest 32-bit value.
      {"2147483648", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
  };
  for (const Case& c : cases) {
    SScriptValue value = Text(c.text);
    // GetInt() has to run before the IsText() check, because it is the call that turns the text
    // into an integer.
    EXPECT_EQ(value.GetInt(), c.expected) << c.text;
    EXPECT_FALSE(value.IsText()) << "the conversion sticks: " << c.text;
  }
  SScriptValue negative(-17);
  EXPECT_EQ(negative.GetText(), "-17");
  EXPECT_TRUE(negative.IsText());
}

// The left operand's kind decides how both are compared, and the right operand is converted to it
// in place. Each pair therefore starts from fresh values.
TEST(SScriptValueTest, ComparisonsFollowTheLeftOperandsKind) {
  SScriptValue five = Text("5");
  SScriptValue number(5);
  EXPECT_TRUE(five.Equals(number));
  EXPECT_TRUE(number.IsText()) << "the right operand of a text became a text";
  EXPECT_EQ(number.text, "5");

  SScriptValue left(5);
  SScriptValue fiveX = Text("5x");
  EXPECT_TRUE(left.Equals(fiveX)) << "5 against the integer reading of 5x";
  EXPECT_FALSE(fiveX.IsText());

  SScriptValue abc = Text("abc"), ABC = Text("ABC");
  // Text comparison ignores case.
  EXPECT_TRUE(abc.Equals(ABC));
  SScriptValue ten = Text("10"), nine = Text("9");
  // As texts '1' sorts before '9', so "10" is less than "9"; the next pair has an integer on the
  // left and compares 10 with 9.
  EXPECT_TRUE(ten.Less(nine)) << "text order when the left operand is a text";
  SScriptValue tenNumber(10), nineText = Text("9");
  EXPECT_TRUE(tenNumber.Greater(nineText));
  SScriptValue ab = Text("ab"), abcd = Text("abcd");
  EXPECT_TRUE(ab.Less(abcd)) << "a prefix sorts first";
  EXPECT_TRUE(ab.LessOrEqual(abcd));
  EXPECT_FALSE(ab.GreaterOrEqual(abcd));

  SScriptValue textLeft = Text("x");
  SScriptValue seven(7);
  textLeft.Equals(seven);
  EXPECT_TRUE(seven.IsText());
  EXPECT_EQ(seven.text, "7");
  EXPECT_TRUE(textLeft.IsText()) << "the left value is never converted";
}

TEST(SScriptValueTest, AddAppendsToTextsAndAddsToIntegers) {
  SScriptValue a = Text("a");
  SScriptValue one(1);
  a.Add(one);
  EXPECT_EQ(a.GetText(), "a1");

  SScriptValue first(1);
  SScriptValue two = Text("2");
  first += two;
  EXPECT_FALSE(first.IsText());
  EXPECT_EQ(first.number, 3);

  SScriptValue sum(10);
  // On an integer the appended text is read as a number: "5 apples" gives 5, and 10 + 5 is 15.
  sum.AppendText("5 apples");
  EXPECT_EQ(sum.number, 15);
}

TEST(SScriptValueTest, TheTabEscape) {
  EXPECT_EQ(Text("a\\gb").text, "a\tb");
  EXPECT_EQ(Text("\\g\\g").text, "\t\t");
  EXPECT_EQ(Text("\\G").text, "\\G") << "only a lower-case g";

  // Appending one value to another does not rescan; appending a C string rescans the whole text.
  SScriptValue left = Text("x\\");
  // The backslash and the g come from different values, so they meet only after the join. Add
  // leaves them as they are; the later AppendText turns both this pair and its own into tabs.
  SScriptValue right = Text("gy");
  left.Add(right);
  EXPECT_EQ(left.text, "x\\gy");
  left.AppendText("z\\g");
  EXPECT_EQ(left.text, "x\tyz\t");
}

// Results keep their low 32 bits: 65536 * 65536 is 2^32, which leaves 0. Division and remainder by
// zero, and INT32_MIN by -1, give 0; in plain C++ these are undefined and can stop the process.
TEST(SScriptValueTest, ArithmeticWrapsAndNeverStops) {
  struct Case {
    int32_t left;
    char op;
    int32_t right;
    int32_t expected;
  } cases[] = {
      {7, '-', 10, -3},
      {INT32_MAX, '+', 1, INT32_MIN},
      {INT32_MIN, '-', 1, INT32_MAX},
      {65536, '*', 65536, 0},
      {-7, '/', 2, -3},
      {-7, '%', 2, -1},
      {7, '%', -2, 1},
      {5, '/', 0, 0},
      {5, '%', 0, 0},
      {INT32_MIN, '/', -1, 0},
      {INT32_MIN, '%', -1, 0},
      {12, '&', 10, 8},
      {12, '|', 3, 15},
  };
  for (const Case& c : cases) {
    // The operators change their left operand, so each case builds its own pair.
    SScriptValue left(c.left), right(c.right);
    switch (c.op) {
      case '+':
        left += right;
        break;
      case '-':
        left -= right;
        break;
      case '*':
        left *= right;
        break;
      case '/':
        left /= right;
        break;
      case '%':
        left %= right;
        break;
      case '&':
        left &= right;
        break;
      default:
        left |= right;
        break;
    }
    EXPECT_EQ(left.number, c.expected) << c.left << ' ' << c.op << ' ' << c.right;
  }
  SScriptValue top(INT32_MAX);
  ++top;
  EXPECT_EQ(top.number, INT32_MIN);
  // The decrement first reads the text as the integer 4, then leaves 3.
  SScriptValue text = Text("4");
  --text;
  EXPECT_EQ(text.number, 3);
  SScriptValue product = Text("6");
  SScriptValue factor = Text("7");
  product.Multiply(factor);
  EXPECT_EQ(product.number, 42);
  EXPECT_FALSE(factor.IsText());
}

TEST(SScriptValueTest, NotAndTheLogicalOperators) {
  SScriptValue zero = Text("0");
  zero.Not();
  EXPECT_EQ(zero.number, 1);
  SScriptValue abc = Text("abc");
  // "abc" reads as 0, so its negation is 1.
  abc.Not();
  EXPECT_EQ(abc.number, 1);

  // Texts: only their being empty counts.
  SScriptValue a = Text("0"), b = Text("0"), empty = Text("");
  // "0" counts as true here because it is not empty, although Not() above reads the same text as
  // the number 0.
  EXPECT_TRUE(a.LogicalAnd(b));
  EXPECT_FALSE(a.LogicalAnd(empty));
  EXPECT_TRUE(a.LogicalOr(empty));
  EXPECT_FALSE(empty.LogicalOr(empty));

  // Integers: a decided left side leaves the right one alone.
  SScriptValue falseLeft(0), trueLeft(3);
  SScriptValue untouched = Text("5");
  EXPECT_FALSE(falseLeft.LogicalAnd(untouched));
  EXPECT_TRUE(untouched.IsText());
  EXPECT_TRUE(trueLeft.LogicalOr(untouched));
  EXPECT_TRUE(untouched.IsText());
  // A nonzero left side does not decide an AND, so the right text is read and becomes an integer.
  // This must come after the two checks that it was still a text.
  EXPECT_TRUE(trueLeft.LogicalAnd(untouched));
  EXPECT_FALSE(untouched.IsText());
  SScriptValue zeroText = Text("0");
  EXPECT_FALSE(falseLeft.LogicalOr(zeroText));
}

TEST(SScriptValueTest, TextsStopGrowingAtTheirLimit) {
  SScriptValue doubled = Text("abcd");
  // Forty doublings of four characters would reach 2^42, so the growth has to stop at the limit.
  // The copy keeps the right operand separate from the text being extended.
  for (int i = 0; i < 40; ++i) {
    SScriptValue copy;
    copy.Assign(doubled);
    doubled += copy;
  }
  EXPECT_EQ(doubled.text.size(), SScriptValue::kMaxTextLength);
  doubled.AppendText("more");
  EXPECT_EQ(doubled.text.size(), SScriptValue::kMaxTextLength);
}

}  // namespace
}  // namespace OrvaneTest
