// Texts and the values they evaluate to: literals, every operator on each
// type family, precedence and associativity, short-circuits, blocks.
#include <gtest/gtest.h>

#include "expr_test_util.h"
#include "host/value/dates.h"
#include "host/value/numbers.h"
#include "host/value/settings.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::describe;
using qvtest::evalText;
using qvtest::sameValue;
using EvaluationTest = qvtest::HostTest;

// A text and the value it must evaluate to. The two are compared by sameValue, so the type must
// match as well.
struct Case {
  const char* text;
  Usual want;
};

// A raised error is recorded as a failure and the loop moves on, so one bad case does not hide the
// others. Mismatches print both values with their types.
void expectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    Usual got;
    try {
      got = evalText(c.text);
    } catch (const RaisedError& e) {
      ADD_FAILURE() << c.text << " raised " << e.what();
      continue;
    }
    EXPECT_TRUE(sameValue(got, c.want))
        << c.text << "\n  want " << describe(c.want) << "\n   got " << describe(got);
  }
}

// Builds a Date from a calendar date through its day number, to compare against date literals.
Usual day(int y, int m, int d) {
  return Usual(Date{DayNumber(y, m, d)});
}

TEST_F(EvaluationTest, Literals) {
  expectAll({
      {"123", Usual(123)},
      {"0x1F", Usual(31)},
      {"0XfF", Usual(255)},
      {"12.50", FloatWithDecimals(12.5, 2)},
      {".5", FloatWithDecimals(0.5, 1)},
      {"4294967296", Usual::fromInteger(4294967296)},
      {"'it\"s'", Usual("it\"s")},
      {"\"it's\"", Usual("it's")},
      {"''", Usual("")},
      {".T.", Usual(true)},
      {".y.", Usual(true)},
      {".F.", Usual(false)},
      {".n.", Usual(false)},
      {"TRUE", Usual(true)},
      {"false", Usual(false)},
      {"NIL", Usual()},
      {"2024.01.31", day(2024, 1, 31)},
      {"2024.2.29", day(2024, 2, 29)},
      {"0000.00.00", Usual(Date{})},
      {"#abc", Usual(Symbol("ABC"))},
      {"  \t\r\n 7 \n", Usual(7)},
  });
}

// With width 6 and no decimals, Str rounds 12.50 up to 13, giving four spaces then "13". The
// literal still reports 2 decimals. 1.250 with 3 decimals fills width 8 as three spaces then
// "1.250".
TEST_F(EvaluationTest, LiteralDecimalsSurviveInStr) {
  EXPECT_EQ(evalText("Str(12.50, 6)").asString(), "    13");
  EXPECT_EQ(evalText("12.50").floatDec(), 2);
  EXPECT_EQ(evalText("Str(1.250, 8, 3)").asString(), "   1.250");
}

// ** and ^ are right-associative: 2**3**2 is 2**9 = 512. Unary minus binds tighter than **, so
// -2**2 is (-2)**2 = 4. % and * share a level and go left to right: 7%4*2 = 3*2 = 6. Comparison
// sits below arithmetic. .AND. binds tighter than .OR., and ! tighter than .AND.
TEST_F(EvaluationTest, PrecedenceAndAssociativity) {
  expectAll({
      {"1 + 2 * 3", Usual(7)},
      {"(1 + 2) * 3", Usual(9)},
      {"10 - 4 - 3", Usual(3)},
      {"100 / 10 / 5", Usual(2)},
      {"2 ** 3 ** 2", Usual(512)},
      {"2 ^ 3 ^ 2", Usual(512)},
      {"(2 ** 3) ** 2", Usual(64)},
      {"-2 ** 2", Usual(4)},
      {"2 * 3 ** 2", Usual(18)},
      {"7 % 4 * 2", Usual(6)},
      {"3 - -2", Usual(5)},
      {"- - 3", Usual(3)},
      {"+5", Usual(5)},
      {"1 + 2 = 3", Usual(true)},
      {"1 < 2 = .T.", Usual(true)},
      {"2 * 3 > 5 .AND. 'a' $ 'cab'", Usual(true)},
      {".T. .OR. .F. .AND. .F.", Usual(true)},
      {"(.T. .OR. .F.) .AND. .F.", Usual(false)},
      {"!.F. .AND. .F.", Usual(false)},
      {".NOT. .F. .OR. .F.", Usual(true)},
      {"!(1 = 2)", Usual(true)},
      {"'a' + 'b' $ 'xaby'", Usual(true)},
  });
}

// 2147483647 + 1 widens past 32 bits instead of wrapping. # means not-equal even without spaces.
// String minus moves the left operand's trailing spaces to the end. A date plus a number works in
// either order. A date minus a date is a day count: 2024 is a leap year, so 29. Arrays compare by
// identity, so two equal literals differ.
TEST_F(EvaluationTest, OperatorsOnEachFamily) {
  expectAll({
      // numbers
      {"7 + 2", Usual(9)},
      {"7 - 9", Usual(-2)},
      {"6 * 7", Usual(42)},
      {"6 / 2", Usual(3)},
      {"10 % 4", Usual(2)},
      {"2 ** 10", Usual(1024)},
      {"2147483647 + 1", Usual::fromInteger(2147483648)},
      {"-(3)", Usual(-3)},
      {"1 = 1.0", Usual(true)},
      {"1 == 1", Usual(true)},
      {"1 != 2", Usual(true)},
      {"1 <> 1", Usual(false)},
      {"1 # 2", Usual(true)},
      {"1#1", Usual(false)},
      {"1 < 2", Usual(true)},
      {"2 <= 2", Usual(true)},
      {"1 > 2", Usual(false)},
      {"2 >= 3", Usual(false)},
      // strings
      {"'AB' + 'CD'", Usual("ABCD")},
      {"'AB  ' - 'CD'", Usual("ABCD  ")},
      {"'b' $ 'abc'", Usual(true)},
      {"'x' $ 'abc'", Usual(false)},
      {"'ABC' == 'AB'", Usual(false)},
      {"'ABC' == 'ABC'", Usual(true)},
      {"'ABD' > 'ABC'", Usual(true)},
      {"'ABC' < 'ABD'", Usual(true)},
      // dates
      {"2024.01.31 + 1", day(2024, 2, 1)},
      {"1 + 2024.01.31", day(2024, 2, 1)},
      {"2024.03.01 - 1", day(2024, 2, 29)},
      {"2024.03.01 - 2024.02.01", Usual(29)},
      {"2024.01.31 > 2023.12.31", Usual(true)},
      {"2024.01.31 = 2024.01.31", Usual(true)},
      // logic
      {".F. < .T.", Usual(true)},
      {".T. = .T.", Usual(true)},
      {"!.T.", Usual(false)},
      // NIL, symbols, arrays by identity
      {"NIL = NIL", Usual(true)},
      {"NIL == 1", Usual(false)},
      {"#abc = #ABC", Usual(true)},
      {"{1} = {1}", Usual(false)},
  });
}

// With SetExact off, = on strings compares only as many characters as the right operand has, so
// 'ABC' = 'AB' and 'ABC' = '' hold. With it on, trailing spaces are ignored but the rest must
// match in full. The negations and <= follow the same rule. == is exact under both settings.
TEST_F(EvaluationTest, StringEqualityFollowsSetExact) {
  struct ExactCase {
    const char* text;
    bool whenOff;
    bool whenOn;
  } cases[] = {
      {"'ABC' = 'AB'", true, false},   {"'AB' = 'ABC'", false, false},
      {"'AB  ' = 'AB'", true, true},   {"'AB' = 'AB  '", false, true},
      {"'ABC' = ''", true, false},     {"'ABC' != 'AB'", false, true},
      {"'ABC' <> 'AB'", false, true},  {"'ABC' # 'AB'", false, true},
      {"'ABC' >= 'AB'", true, true},   {"'ABC' <= 'AB'", true, false},
      {"'ABC' == 'AB'", false, false},
  };
  for (const auto& c : cases) {
    SetExact(false);
    EXPECT_EQ(evalText(c.text).asLogic(), c.whenOff) << c.text << " with SetExact(.F.)";
    SetExact(true);
    EXPECT_EQ(evalText(c.text).asLogic(), c.whenOn) << c.text << " with SetExact(.T.)";
  }
}

// Descend reverses the order for strings, for numbers (negatives and fractions included), for
// dates and for logicals.
TEST_F(EvaluationTest, DescendReversesOrder) {
  expectAll({
      {"Descend('B') < Descend('A')", Usual(true)},
      {"Descend('AB') < Descend('AA')", Usual(true)},
      {"Descend(2) < Descend(1)", Usual(true)},
      {"Descend(2.5) < Descend(-1)", Usual(true)},
      {"Descend(2024.01.02) < Descend(2024.01.01)", Usual(true)},
      {"Descend(.T.) < Descend(.F.)", Usual(true)},
  });
}

// Str writes whatever separator SetDecimalSep has set: 1234.5 in width 10 with 2 decimals gives
// three spaces then "1234,50".
TEST_F(EvaluationTest, StrWritesTheDecimalSeparatorSetting) {
  EXPECT_EQ(evalText("Str(1234.5, 10, 2)").asString(), "   1234.50");
  SetDecimalSep(',');
  EXPECT_EQ(evalText("Str(1234.5, 10, 2)").asString(), "   1234,50");
  // The separator setting never changes how a literal is read.
  EXPECT_EQ(evalText("Str(1.5 * 2, 4, 1)").asString(), " 3,0");
}

// The right side of .AND./.OR. and the branch IIF does not take are never run. Run, 1 / 0 would
// raise; .F. .AND. 'x' shows the unrun side is not type-checked either. If works like IIF.
TEST_F(EvaluationTest, ShortCircuitsRunOnlyWhatDecides) {
  expectAll({
      {".F. .AND. 1 / 0 > 0", Usual(false)},
      {".T. .OR. 1 / 0 > 0", Usual(true)},
      {".F. .AND. 'x'", Usual(false)},
      {"IIF(.T., 1, 1 / 0)", Usual(1)},
      {"IIF(.F., 1 / 0, 2)", Usual(2)},
      {"If(1 > 2, 'a', 'b')", Usual("b")},
      {"iif(.t., NIL, 1)", Usual()},
  });
}

// Indexes start at 1, and [2, 1] and [2][2] both reach into the nested array. An element left out
// between commas is NIL, so {,} has two elements. The index 1.6 rounds to 2. An assignment through
// an index inside a block changes the array the block was passed.
TEST_F(EvaluationTest, ArraysAndIndexes) {
  expectAll({
      {"{1, 2, 3}[2]", Usual(2)},
      {"ALen({1, {2, 3}})", Usual(2)},
      {"{1, {2, 3}}[2, 1]", Usual(2)},
      {"{1, {2, 3}}[2][2]", Usual(3)},
      {"ALen({})", Usual(0)},
      {"{1, , 3}[2]", Usual()},
      {"ALen({,})", Usual(2)},
      {"{'a', 'b'}[1.6]", Usual("b")},
      {"Eval({|a| a[2] := 'x', a[2]}, {1, 2})", Usual("x")},
  });
}

// Surplus arguments are dropped and missing parameters are NIL. An empty block gives NIL, and a
// comma list gives its last value. := is right-associative and yields the value it assigned. An
// inner block sees the outer's parameters, unless its own parameter of the same name hides one (2
// + 1 = 3). Names match in any case.
TEST_F(EvaluationTest, BlocksParametersAndEval) {
  expectAll({
      {"Eval({|x, y| x * y}, 6, 7)", Usual(42)},
      {"Eval({|x| x}, 1, 2)", Usual(1)},
      {"Eval({|x, y| y}, 1)", Usual()},
      {"Eval({||})", Usual()},
      {"Eval({|| 1, 2, 3})", Usual(3)},
      {"Eval({|x| x := x + 1, x * 2}, 4)", Usual(10)},
      {"Eval({|x, y| x := y := 5, x + y})", Usual(10)},
      {"Eval(Eval({|x| {|y| x + y}}, 10), 5)", Usual(15)},
      {"Eval({|a| Eval({|| Eval({|| a * 2})})}, 21)", Usual(42)},
      {"Eval({|x| Eval({|x| x}, 2) + x}, 1)", Usual(3)},
      {"Eval({|X| x}, 9)", Usual(9)},
      {"ValType({|| 1})", Usual("B")},
  });
}

TEST_F(EvaluationTest, NestedBlocksShareTheParametersTheyCapture) {
  // The inner block counts in the outer call's x; both calls see one x. The
  // block stored in b holds x only, so no cycle keeps the call alive (the
  // sanitize build's leak checker would report one).
  EXPECT_TRUE(
      sameValue(evalText("Eval({|x, b| b := {|| x := x + 1}, Eval(b), Eval(b), x}, 1)"), Usual(3)));
  // A block returned from a call keeps that call's parameters alive.
  const Usual counter = evalText("Eval({|n| {|| n := n + 1}}, 10)");
  // counter's n starts at 10 and each Eval adds one: 11, then 12. Running other from 100 leaves
  // counter's n at 12, so its next value is 13.
  EXPECT_EQ(Eval(counter).asLong(), 11);
  EXPECT_EQ(Eval(counter).asLong(), 12);
  // Each call has its own parameters.
  const Usual other = evalText("Eval({|n| {|| n := n + 1}}, 100)");
  EXPECT_EQ(Eval(other).asLong(), 101);
  EXPECT_EQ(Eval(counter).asLong(), 13);
}

// When the whole text is one block literal, Compile returns that block with its parameters, even
// with parentheses around it.
TEST_F(EvaluationTest, TextOfOneBlockIsThatBlock) {
  const CodeBlockRef b = Compile("{|a, b| a + b}");
  EXPECT_EQ(Eval(Usual(b), 2, 3).asLong(), 5);
  // A bare expression is a block without parameters.
  EXPECT_EQ(Eval(Usual(Compile("2 + 3"))).asLong(), 5);
  EXPECT_EQ(Eval(Usual(Compile(" ({|| 5}) "))).asLong(), 5);
  // A block literal inside more text is a value of a bare expression.
  EXPECT_FALSE(Eval(Usual(Compile("{|| 5} == NIL"))).asLogic());
}

// isEmptyBlock is true for a block with no body, whatever its parameters. It is false for {|| NIL}
// and for a bare expression. An empty block still accepts arguments and returns NIL.
TEST_F(EvaluationTest, EmptyBlocks) {
  EXPECT_TRUE(Compile("{||}")->isEmptyBlock());
  EXPECT_TRUE(Compile(" { | x , y | } ")->isEmptyBlock());
  EXPECT_FALSE(Compile("{|| NIL}")->isEmptyBlock());
  EXPECT_FALSE(Compile("1")->isEmptyBlock());
  EXPECT_TRUE(Eval(Usual(Compile("{||}")), 1).isNil());
}

// UsualType gives 1 for an integer, 3 for a float and 7 for a string. Empty counts blank text as
// empty, and function names match in any case. In the last case, AT gives 3, Str(3, 1) gives "3",
// and DToS gives yyyymmdd, so the result is "3" followed by "20240131".
TEST_F(EvaluationTest, ValueAndTypeFunctions) {
  expectAll({
      {"ValType('x')", Usual("C")},
      {"ValType(1)", Usual("N")},
      {"ValType(NIL)", Usual("U")},
      {"ValType(2024.01.01)", Usual("D")},
      {"ValType({})", Usual("A")},
      {"ValType(#a)", Usual("#")},
      {"UsualType(1)", Usual(1)},
      {"UsualType(1.5)", Usual(3)},
      {"UsualType('')", Usual(7)},
      {"IsNil(NIL)", Usual(true)},
      {"IsNil(0)", Usual(false)},
      {"Empty('  ')", Usual(true)},
      {"upper('abc')", Usual("ABC")},
      {"UpPeR(SubStr('xabcx', 2, 3))", Usual("ABC")},
      {"Str(AT('c', 'abc'), 1) + DToS(2024.01.31)", Usual("320240131")},
  });
}

}  // namespace
