// Texts the compiler rejects, evaluations that raise, and the bounds on
// nesting and recursion.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "expr_test_util.h"
#include "host/error/error.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::evalText;
using qvtest::raisedBy;
using qvtest::raisedCode;
using RejectionTest = qvtest::HostTest;

// Pairs a text with the generic code that compiling or evaluating it must raise.
struct Rejected {
  std::string text;
  uint32_t code;
};

// Every text here must fail inside Compile itself, before any evaluation. The embedded-NUL case is
// built with an explicit length of 6 because a plain C string would stop at the NUL and leave the
// valid-looking prefix "1 +".
TEST_F(RejectionTest, CompileRejectsWithCode) {
  const Rejected cases[] = {
      {"", 7},
      {"   ", 7},
      {"1 +", 7},
      {"(1", 7},
      {"1 2", 7},
      {"1 @ 2", 7},
      {"1 .FOO. 2", 7},
      {"'abc", 7},
      {"\"abc'", 7},
      {"0x", 7},
      {"1.", 7},
      {"2024.13.01", 7},
      {"2023.02.29", 7},
      {"99999.01.01", 7},
      {"#", 7},
      {"# abc", 7},
      {"a[]", 7},
      {"a[1", 7},
      {"o:", 7},
      {"o:1", 7},
      {"{1, 2", 7},
      {"{|x, x| x}", 7},
      {"{|x| x", 7},
      {"{|x y| x}", 7},
      {"{|1| 1}", 7},
      {"{|nil| 1}", 7},
      {"{|| 1,}", 7},
      {"NAME := 1", 7},
      {"FIELD->NAME := 1", 7},
      {"1 := 2", 7},
      {"1 + x := 2", 7},
      {"FIELD->", 7},
      {"{|| 1}}", 7},
      {"UPPER('a'", 7},
      {std::string("1 +\0 2", 6), 7},
      {"\x80", 7},
      {std::string(400, '9') + ".5", 7},
      {"NoSuchFunction(1)", 12},
      {"x(1)", 12},
      {"UPPER()", 1},
      {"UPPER('a', 'b')", 1},
      {"SUBSTR('a')", 1},
      {"IIF(.T., 1)", 1},
      {"IF(.T., 1, 2, 3)", 1},
      {"Eval()", 1},
      {"CUSTOMER->NAME", 15},
  };
  for (const Rejected& c : cases) {
    EXPECT_EQ(raisedCode([&] { Compile(c.text); }), c.code) << '"' << c.text << '"';
  }
}

// Positions are 1-based character offsets. In "(1 + 2" (6 characters) position 7 is just past the
// end, and in "Max(1, 2 3)" position 10 is the stray 3. In "1 + 2024.02.30" position 5 is where
// the date literal starts, and in "a + Left('x')" position 5 is the L of the call.
TEST_F(RejectionTest, SyntaxErrorsGivePositionAndExpectation) {
  struct Message {
    const char* text;
    const char* description;
  } cases[] = {
      {"(1 + 2", "syntax error at 7: expected ')'"},
      {"Max(1, 2 3)", "syntax error at 10: expected ')'"},
      {"1 +", "syntax error at 4: expected an operand"},
      {"1 2", "syntax error at 3: expected end of text"},
      {"{1, 2", "syntax error at 6: expected '}'"},
      {"x := 'abc", "syntax error at 10: expected closing \"'\""},
      {"1 + 2024.02.30", "syntax error at 5: expected a valid date yyyy.mm.dd"},
      {"NoSuch(1)", "undefined function at 1: NOSUCH"},
      {"a + Left('x')", "argument error at 5: LEFT takes 2 arguments, not 1"},
      {"FOO->BAR", "alias does not exist at 1: FOO"},
  };
  for (const auto& c : cases) {
    Ref<Error> e = raisedBy([&] { Compile(c.text); });
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(e->Description, c.description) << c.text;
  }
}

// These texts compile, so each code comes from evaluation. "{1}[2]", "{1}[0]" and "{1}[-1]" share
// one code, which means index 1 is the only valid index of a one-element array: arrays are
// 1-based.
TEST_F(RejectionTest, EvaluationRaisesWithCode) {
  const Rejected cases[] = {
      {"1 + 'a'", 1},
      {"1 / 0", 5},
      {"'a' = 1", 1},
      {"1 < NIL", 1},
      {".T. .AND. 1", 1},
      {"1 .AND. .T.", 1},
      {"1 .OR. .F.", 1},
      {"!1", 1},
      {".NOT. 'x'", 1},
      {"-'x'", 1},
      {"+'x'", 1},
      {"IIF(1, 2, 3)", 1},
      {"UPPER(1)", 1},
      {"{1}[2]", 2},
      {"{1}[0]", 2},
      {"{1}[-1]", 2},
      {"'a'[1]", 1},
      {"{1}['x']", 1},
      {"Eval({|a| a[3] := 1}, {1})", 2},
      {"Eval(1)", 1},
      {"NAME", 14},
      {"FIELD->NAME", 15},
      {"_FIELD->NAME", 15},
      {"RecNo()", 35},
      {"FieldGet(1)", 35},
      {"Eval({|o| o:Name}, 1)", 16},
      {"Eval({|o| o:Name := 1}, NIL)", 16},
      {"Eval({|o| o:Name()}, 'x')", 13},
  };
  for (const Rejected& c : cases) {
    EXPECT_EQ(raisedCode([&] { evalText(c.text); }), c.code) << c.text;
  }
}

// Mixed-case spellings such as SubStr and IIf are expected as uppercase symbols, and "!1" is
// reported under ".NOT.", so both spellings of negation raise the same symbol.
TEST_F(RejectionTest, ArgumentErrorsNameTheirOperatorOrFunction) {
  struct Named {
    const char* text;
    const char* function;
  } cases[] = {
      {"UPPER(1)", "UPPER"},    {"SubStr(1, 1)", "SUBSTR"}, {"Year('x')", "YEAR"},
      {"ALen(1)", "ALEN"},      {"Abs('x')", "ABS"},        {"IIf(1, 2, 3)", "IIF"},
      {".T. .AND. 1", ".AND."}, {"1 .OR. .T.", ".OR."},     {"!1", ".NOT."},
  };
  for (const auto& c : cases) {
    Ref<Error> e = raisedBy([&] { evalText(c.text); });
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(e->GenCode, 1u) << c.text;
    EXPECT_EQ(e->FuncSym, Symbol(c.function)) << c.text << ": " << e->Description;
  }
}

// Each text nests 1<<20 (1,048,576) openers or 5000 chained operators, and must raise code 8
// instead of recursing until the stack overflows. A chain of 5000 "+1" is refused here, while
// LongFlatTextsAreFine accepts 1000, so the limit for such chains lies between those two counts.
TEST_F(RejectionTest, AbsurdNestingIsRefusedQuickly) {
  const std::string texts[] = {
      std::string(1 << 20, '('),
      std::string(1 << 20, '-') + "1",
      std::string(1 << 20, '!') + ".T.",
      std::string(1 << 20, '{'),
      [] {
        std::string s = "1";
        for (int i = 0; i < 5000; ++i) s += "+1";
        return s;
      }(),
      [] {
        std::string s = "2";
        for (int i = 0; i < 5000; ++i) s += "**2";
        return s;
      }(),
      [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += "{|| ";
        return s;
      }(),
      [] {
        std::string s = "a";
        for (int i = 0; i < 5000; ++i) s += "[1]";
        return s;
      }(),
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(raisedCode([&] { Compile(text); }), 8u) << text.substr(0, 20);
  }
}

// Seeding mt19937 with 7 makes the megabyte the same on every run. Any nonzero code passes,
// because the only requirement is that the text is refused rather than crashing.
TEST_F(RejectionTest, AMegabyteOfRandomBytesIsRefused) {
  std::mt19937 rng(7);
  std::string bytes(1 << 20, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  EXPECT_NE(raisedCode([&] { Compile(bytes); }), 0u);
}

// The array literal has 100,001 elements at a single nesting level, so a long list at one level
// must not count toward the nesting bound.
TEST_F(RejectionTest, LongFlatTextsAreFine) {
  std::string sum = "0";
  for (int i = 0; i < 1000; ++i) sum += "+1";
  EXPECT_EQ(evalText(sum).asLong(), 1000);
  std::string array = "ALen({";
  for (int i = 0; i < 100000; ++i) array += "1,";
  array += "1})";
  EXPECT_EQ(evalText(array).asLong(), 100001);
}

// countDown adds 1 per level until n reaches 0, so n = 100 gives 100. A count of 100,000,000, or a
// block that calls itself with no stop, must raise code 8 instead of exhausting the stack.
TEST_F(RejectionTest, RecursionThroughEvalIsBounded) {
  const char* countDown = "{|b, n| IIF(n <= 0, 0, 1 + Eval(b, b, n - 1))}";
  const Usual block(Compile(countDown));
  EXPECT_EQ(Eval(block, block, 100).asLong(), 100);
  EXPECT_EQ(raisedCode([&] { Eval(block, block, 100000000); }), 8u);
  const Usual forever(Compile("{|b| Eval(b, b)}"));
  EXPECT_EQ(raisedCode([&] { Eval(forever, forever); }), 8u);
  // The bound is released on the way out: a normal call works afterwards.
  EXPECT_EQ(Eval(block, block, 10).asLong(), 10);
}

}  // namespace
