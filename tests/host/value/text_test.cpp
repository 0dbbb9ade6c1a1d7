// Text functions at their edges, and the functions over values of any kind.
#include <gtest/gtest.h>

#include <string>

#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "host/value/dates.h"
#include "host/value/numbers.h"
#include "host/value/text.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using TextTest = qvtest::HostTest;
using qvtest::raisedBy;
using qvtest::raisedCode;

std::string text(const Usual& u) {
  return std::string(u.asString());
}
const Usual kNil;

TEST_F(TextTest, CaseAndTrim) {
  EXPECT_EQ(text(Upper("abc Xyz \xe9")), "ABC XYZ \xe9");  // ASCII letters only
  EXPECT_EQ(text(Lower("ABC xYZ \xc9")), "abc xyz \xc9");
  const Usual same("ABC 123");
  EXPECT_EQ(Upper(same).stringData(), same.stringData());  // nothing to change: shared

  struct Case {
    // Trim and RTrim give the same result, and text of blanks alone trims to empty.
    Usual (*fn)(const Usual&);
    const char* in;
    const char* want;
  } cases[] = {
      {&Trim, "  a b  ", "  a b"},  {&RTrim, "  a b  ", "  a b"}, {&LTrim, "  a b  ", "a b  "},
      {&AllTrim, "  a b  ", "a b"}, {&AllTrim, "    ", ""},       {&Trim, "", ""},
      {&LTrim, "\ta", "\ta"},  // blanks only
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.fn(c.in)), c.want) << c.in;
}

TEST_F(TextTest, SubStrLeftRightAtTheirEdges) {
  struct Case {
    // Start 0 acts as 1 and a negative start counts from the end, clamped at the first character;
    // a start past the end or a count of zero or less gives empty text, and huge values clamp.
    // Start 2.5 picks position 3, so fractional arguments are rounded.
    Usual start, count;
    const char* want;
  } cases[] = {
      {2, 3, "ell"},  {1, kNil, "hello"}, {0, 2, "he"},    {-2, kNil, "lo"}, {-10, 2, "he"},
      {5, kNil, "o"}, {6, kNil, ""},      {2, -1, ""},     {2, 0, ""},       {2, 100, "ello"},
      {1e12, 1, ""},  {1, 1e12, "hello"}, {2.5, 1.4, "l"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(SubStr("hello", c.start, c.count)), c.want) << c.want;

  struct EdgeCase {
    Usual n;
    const char* left;
    const char* right;
  } edges[] = {
      {-1, "", ""}, {0, "", ""}, {3, "hel", "llo"}, {5, "hello", "hello"}, {100, "hello", "hello"}};
  // Left and Right give empty text for a length of zero or less and the whole string for any
  // length beyond it.
  for (const EdgeCase& c : edges) {
    EXPECT_EQ(text(Left("hello", c.n)), c.left);
    EXPECT_EQ(text(Right("hello", c.n)), c.right);
  }
  EXPECT_EQ(raisedCode([] { SubStr("hello", kNil); }), 1u);
  EXPECT_EQ(raisedCode([] { Left("hello", kNil); }), 1u);
}

TEST_F(TextTest, LengthsAndSearches) {
  // Len counts array elements as well as characters, while SLen takes only strings.
  EXPECT_EQ(Len("abc").asLong(), 3);
  EXPECT_EQ(Len(Usual(ArrayData::make(4))).asLong(), 4);
  EXPECT_EQ(SLen("").asLong(), 0);
  EXPECT_EQ(raisedCode([] { Len(5); }), 1u);
  EXPECT_EQ(raisedCode([] { SLen(Usual(ArrayData::make(1))); }), 1u);

  EXPECT_EQ(At("b", "abcb").asLong(), 2);
  EXPECT_EQ(RAt("b", "abcb").asLong(), 4);
  EXPECT_EQ(At("x", "abc").asLong(), 0);
  // An empty search text is never found, and a search longer than the text gives 0.
  EXPECT_EQ(At("", "abc").asLong(), 0);
  EXPECT_EQ(RAt("abcd", "abc").asLong(), 0);
}

TEST_F(TextTest, Padding) {
  const Usual date(Date{DayNumber(2024, 1, 31)});
  struct Case {
    // PadC puts the odd fill character on the right: ab in 5 gets one star before and two after.
    // Longer text is cut to its leftmost characters by all three. Numbers and dates are padded in
    // their text form, 1.5 as 1.5 without Str's width; an empty fill gives a blank, and only the
    // first fill character is used.
    Usual (*fn)(const Usual&, const Usual&, const Usual&);
    Usual v, n, fill;
    const char* want;
  } cases[] = {
      {&PadL, "ab", 5, kNil, "   ab"},
      {&PadR, "ab", 5, kNil, "ab   "},
      {&PadC, "ab", 5, "*", "*ab**"},
      {&PadL, "abcdef", 3, kNil, "abc"},
      {&PadR, "abcdef", 3, kNil, "abc"},
      {&PadC, "abcdef", 3, kNil, "abc"},
      {&PadL, "ab", 0, kNil, ""},
      {&PadR, "ab", -4, kNil, ""},
      {&PadL, 5, 4, kNil, "   5"},
      {&PadR, 1.5, 6, "0", "1.5000"},
      {&PadR, date, 12, "", "01/31/2024  "},
      {&PadL, "ab", 4, "xyz", "xxab"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.fn(c.v, c.n, c.fill)), c.want) << c.want;
  // Logic values, numeric fills and a NIL length raise code 1, and a length past kMaxStringLength
  // raises code 3.
  EXPECT_EQ(raisedCode([] { PadL(true, 3); }), 1u);
  EXPECT_EQ(raisedCode([] { PadR("a", 3, 5); }), 1u);
  EXPECT_EQ(raisedCode([] { PadC("a", kNil); }), 1u);
  EXPECT_EQ(raisedCode([] { PadR("a", static_cast<double>(kMaxStringLength) + 1); }), 3u);
}

TEST_F(TextTest, RepetitionAndBytes) {
  EXPECT_EQ(text(Replicate("ab", 3)), "ababab");
  EXPECT_EQ(text(Replicate("ab", 0)), "");
  EXPECT_EQ(text(Replicate("ab", -1)), "");
  // An empty string may be repeated any number of times, since the result stays empty.
  EXPECT_EQ(text(Replicate("", 1e12)), "");
  EXPECT_EQ(text(Space(3)), "   ");
  EXPECT_EQ(text(Space(-5)), "");
  // Oversized requests are refused before anything is allocated.
  EXPECT_EQ(raisedCode([] { Replicate("ab", 1e12); }), 3u);
  EXPECT_EQ(raisedCode([] { Space(1e18); }), 3u);
  EXPECT_EQ(raisedCode([] { Replicate(5, 2); }), 1u);

  EXPECT_EQ(text(Chr(65)), "A");
  // The expected value is a one-byte string_view, because one built from the plain literal would
  // be empty.
  EXPECT_EQ(Chr(0).asString(), std::string_view("\0", 1));
  EXPECT_EQ(Asc(Chr(255)).asLong(), 255);
  EXPECT_EQ(Asc("").asLong(), 0);
  // Codes outside 0 to 255, text and NIL raise code 1.
  for (const Usual& bad : {Usual(-1), Usual(256), Usual("A"), kNil}) {
    EXPECT_EQ(raisedCode([&] { Chr(bad); }), 1u);
  }
}

TEST_F(TextTest, StrTranAndStuff) {
  struct Case {
    // Start counts occurrences, not positions: start 2 leaves the first a alone, a negative start
    // acts as 1, and count limits how many are replaced. A NIL replacement deletes. Replaced text
    // is not searched again, so ab into abab on ababa gives ababababa.
    Usual search, replace, start, count;
    const char* want;
  } cases[] = {
      {"a", "X", kNil, kNil, "XbXbX"}, {"a", kNil, kNil, kNil, "bb"},
      {"a", "X", 2, kNil, "abXbX"},    {"a", "X", 2, 1, "abXba"},
      {"a", "X", kNil, 0, "ababa"},    {"a", "X", -3, 1, "Xbaba"},
      {"", "X", kNil, kNil, "ababa"},  {"ab", "abab", kNil, kNil, "ababababa"},
      {"z", "X", kNil, kNil, "ababa"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(StrTran("ababa", c.search, c.replace, c.start, c.count)), c.want) << c.want;
  }
  EXPECT_EQ(raisedCode([] { StrTran("a", 1); }), 1u);

  struct StuffCase {
    // Start 0 acts as 1 and a start past the end appends; a negative delete count deletes nothing
    // and a large one deletes to the end.
    Usual start, del, ins;
    const char* want;
  } stuffs[] = {
      {2, 3, "XY", "aXYef"},   {0, 1, "X", "Xbcdef"}, {100, 5, "X", "abcdefX"},
      {3, -1, "X", "abXcdef"}, {3, 100, "X", "abX"},  {7, 0, kNil, "abcdef"},
  };
  for (const StuffCase& c : stuffs)
    EXPECT_EQ(text(Stuff("abcdef", c.start, c.del, c.ins)), c.want) << c.want;
}

TEST_F(TextTest, CharacterTests) {
  // Only the first character is tested, and empty text gives false.
  EXPECT_TRUE(IsAlpha("a1").asLogic());
  EXPECT_FALSE(IsAlpha("1a").asLogic());
  EXPECT_TRUE(IsDigit("1a").asLogic());
  EXPECT_TRUE(IsUpper("Ab").asLogic());
  EXPECT_FALSE(IsUpper("aB").asLogic());
  EXPECT_TRUE(IsLower("aB").asLogic());
  EXPECT_FALSE(IsDigit("").asLogic());
  EXPECT_EQ(raisedCode([] { IsAlpha(5); }), 1u);
}

TEST_F(TextTest, AsStringOfEveryKind) {
  struct Case {
    // Numbers get no padding and a FloatFormat value shows its display decimals; symbols come out
    // in upper case and arrays as their length in braces.
    Usual v;
    const char* want;
  } cases[] = {
      {"abc", "abc"},
      {42, "42"},
      {FloatFormat(1.5, 8, 2), "1.50"},
      {Usual(Date{DayNumber(2024, 1, 31)}), "01/31/2024"},
      {true, ".T."},
      {kNil, "NIL"},
      {Usual(Symbol("name")), "NAME"},
      {Usual(ArrayData::make(3)), "{[3]}"},
      {Usual::nullObject(), "NULL_OBJECT"},
      {Usual::nullCodeBlock(), "NULL_CODEBLOCK"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(AsString(c.v)), c.want) << c.want;
}

TEST_F(TextTest, EmptyOfEveryKind) {
  // Text of blanks, tabs, carriage returns and line feeds counts as empty, whereas any other
  // character makes it full.
  const Usual empties[] = {kNil,
                           "",
                           " \t\r\n",
                           0,
                           0.0,
                           Usual(Date{}),
                           false,
                           Usual(ArrayData::make()),
                           Usual::nullObject(),
                           Usual::nullCodeBlock(),
                           Usual(Symbol()),
                           Usual::fromPtr(nullptr)};
  for (const Usual& v : empties) EXPECT_TRUE(Empty(v).asLogic()) << ValType(v);
  const Usual full[] = {"a",
                        " x",
                        1,
                        -0.5,
                        Usual(Date{DayNumber(2024, 1, 1)}),
                        true,
                        Usual(ArrayData::make(1)),
                        Usual(Symbol("x"))};
  for (const Usual& v : full) EXPECT_FALSE(Empty(v).asLogic()) << ValType(v);
}

TEST_F(TextTest, DescendReversesTheOrder) {
  EXPECT_TRUE(Greater(Descend("ABC"), Descend("ABD")));
  // Each byte b becomes 255 minus b, so 0x01 gives 0xfe and 0xff gives 0x00, which reverses the
  // byte order.
  EXPECT_EQ(Descend("\x01\xff").asString(), std::string_view("\xfe\x00", 2));
  EXPECT_TRUE(Greater(Descend(1), Descend(2)));
  EXPECT_EQ(Descend(2.5).asDouble(), -2.5);
  // Numbers are negated, with INT32_MIN becoming a Float; a date becomes its negated day number, a
  // logic value is inverted, NIL stays NIL and an array raises code 1.
  EXPECT_TRUE(Descend(INT32_MIN).isFloat());
  const Usual d = Descend(Usual(Date{DayNumber(2024, 1, 1)}));
  EXPECT_EQ(d.asLong(), -DayNumber(2024, 1, 1));
  EXPECT_TRUE(Descend(false).asLogic());
  EXPECT_TRUE(Descend(kNil).isNil());
  EXPECT_EQ(raisedCode([] { Descend(Usual(ArrayData::make())); }), 1u);
}

TEST_F(TextTest, WrongKindsNameTheFunction) {
  struct Case {
    Usual (*fn)(const Usual&);
    const char* name;
  } cases[] = {{&Upper, "UPPER"},     {&Lower, "LOWER"}, {&Trim, "TRIM"},
               {&AllTrim, "ALLTRIM"}, {&LTrim, "LTRIM"}, {&RTrim, "RTRIM"},
               {&SLen, "SLEN"},       {&Asc, "ASC"},     {&IsDigit, "ISDIGIT"},
               {&IsLower, "ISLOWER"}, {&Space, "SPACE"}};
  for (const Case& c : cases) {
    // The raised error names the function in upper case and the argument at fault, here the first.
    const auto e = raisedBy([&] { c.fn(Usual(true)); });
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->GenCode, 1u);
    EXPECT_EQ(e->FuncSym.name(), c.name);
    EXPECT_EQ(e->ArgNum, 1u);
  }
}

}  // namespace
