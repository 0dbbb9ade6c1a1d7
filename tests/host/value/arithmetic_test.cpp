// The arithmetic operators on each type family, and their errors.
#include <gtest/gtest.h>

#include <string>

#include "host/value/arithmetic.h"
#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "host/value/convert.h"
#include "host/value/dates.h"
#include "host/value/numbers.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using ArithmeticTest = qvtest::HostTest;
using qvtest::raisedBy;
using qvtest::raisedCode;

using BinaryOp = Usual (*)(const Usual&, const Usual&);
// The NIL operand of the cases.
const Usual kNil;

// Lets the cases give a date as year, month and day.
Usual dateOf(int y, int m, int d) {
  return Usual(Date{DayNumber(y, m, d)});
}
// Copies out the text Str makes, with its leading padding.
std::string str(const Usual& n) {
  return std::string(Str(n).asString());
}

// A Long result outside 32 bits becomes a Float, e.g. INT32_MAX + 1 gives 2147483648.0. -1 to a
// power of 4e9 stays Long 1. Subtracting strings moves the left operand's trailing blanks to the
// end: "ab  " - "cd" gives "abcd  ". Date plus number gives a date, in either order, and date
// minus date gives days as a Long, 366 across 29 February 2024. An empty date plus a number stays
// empty.
TEST_F(ArithmeticTest, ResultsByFamily) {
  struct Case {
    BinaryOp op;
    Usual a, b, want;
    UsualType type;
  } cases[] = {
      {&Add, 2, 3, 5, UsualType::Long},
      {&Add, INT32_MAX, 1, 2147483648.0, UsualType::Float},
      {&Subtract, INT32_MIN, 1, -2147483649.0, UsualType::Float},
      {&Multiply, 65536, 65536, 4294967296.0, UsualType::Float},
      {&Multiply, Usual::fromNumber(UsualType::DWord, 4294967295.0),
       Usual::fromNumber(UsualType::DWord, 4294967295.0), 18446744065119617025.0, UsualType::Float},
      {&Divide, 10, 2, 5, UsualType::Long},
      {&Divide, 10, 4, 2.5, UsualType::Float},
      {&Divide, INT32_MIN, -1, 2147483648.0, UsualType::Float},
      {&Modulus, 7, 3, 1, UsualType::Long},
      {&Modulus, -7, 3, -1, UsualType::Long},  // the sign of the dividend
      {&Modulus, INT32_MIN, -1, 0, UsualType::Long},
      {&Modulus, 5.5, 2, 1.5, UsualType::Float},
      {&Power, 2, 10, 1024, UsualType::Long},
      {&Power, 2, -1, 0.5, UsualType::Float},
      {&Power, 2, 62, 4611686018427387904.0, UsualType::Float},
      {&Power, -1, Usual::fromNumber(UsualType::DWord, 4e9), 1, UsualType::Long},
      {&Power, 4, 0.5, 2.0, UsualType::Float},
      {&Add, 1.5, 1, 2.5, UsualType::Float},
      {&Add, "ab", "cd", "abcd", UsualType::String},
      {&Add, "", "cd", "cd", UsualType::String},
      {&Subtract, "ab  ", "cd", "abcd  ", UsualType::String},
      {&Subtract, "   ", "cd", "cd   ", UsualType::String},
      {&Add, dateOf(2024, 2, 28), 1, dateOf(2024, 2, 29), UsualType::Date},
      {&Add, 2, dateOf(2024, 2, 28), dateOf(2024, 3, 1), UsualType::Date},
      {&Add, dateOf(2024, 1, 1), 0.5, dateOf(2024, 1, 2), UsualType::Date},  // rounded
      {&Subtract, dateOf(2024, 3, 1), 1, dateOf(2024, 2, 29), UsualType::Date},
      {&Subtract, dateOf(2024, 3, 1), dateOf(2023, 3, 1), 366, UsualType::Long},
      {&Add, Usual(Date{}), 5, Usual(Date{}), UsualType::Date},
  };
  for (const Case& c : cases) {
    const Usual got = c.op(c.a, c.b);
    // The wanted value's text labels each failure so that the case can be found.
    EXPECT_EQ(got.type(), c.type) << toText(c.want);
    EXPECT_TRUE(ExactEqual(got, c.want)) << toText(c.want) << " got " << toText(got);
  }
}

// Val keeps the decimals of its text: 2 for 12.50 and 3 for 0.125. A sum or difference keeps the
// larger count, and a product the total, 2 + 3 = 5. So 12.50 * 0.125 shows as 1.56250, padded to
// 16 characters.
TEST_F(ArithmeticTest, DecimalsOfFloatResults) {
  const Usual price = Val("12.50"), rate = Val("0.125");
  EXPECT_EQ(Add(price, 1).floatDec(), 2);
  EXPECT_EQ(Subtract(rate, price).floatDec(), 3);
  EXPECT_EQ(Multiply(price, rate).floatDec(), 5);
  EXPECT_EQ(str(Multiply(price, rate)), "         1.56250");
  EXPECT_FALSE(Divide(price, 3).hasFloatForm());  // SetDecimal() shows it
  EXPECT_FALSE(Add(price, 0.5).hasFloatForm());   // 0.5 from C++ carries no decimals
  // The Long sum that overflowed into a Float shows with no decimals.
  EXPECT_EQ(str(Add(INT32_MAX, 1)), "2147483648");
}

// Negating INT32_MIN leaves Long range and gives a Float, and negating a Float keeps its display
// length. Operands that are not numbers raise code 1.
TEST_F(ArithmeticTest, UnaryOperators) {
  EXPECT_EQ(Negate(5).asLong(), -5);
  EXPECT_EQ(Negate(INT32_MIN).asDouble(), 2147483648.0);
  const Usual negated = Negate(FloatFormat(2.5, 6, 2));
  EXPECT_EQ(negated.asDouble(), -2.5);
  EXPECT_EQ(negated.floatLen(), 6);
  EXPECT_EQ(UnaryPlus(2.5).asDouble(), 2.5);
  EXPECT_EQ(raisedCode([] { Negate("a"); }), 1u);
  EXPECT_EQ(raisedCode([] { UnaryPlus(kNil); }), 1u);
}

// Each case gives the expected general code and the operator symbol as the function name. Dates
// pushed past 9999-12-31 or before 0001-01-01 give the same code as numeric overflow. ArgNum is 1
// when the left operand cannot take the operator at all: NIL, logic, an array, or a string under
// *. It is 2 when the right operand does not suit the left.
TEST_F(ArithmeticTest, Errors) {
  struct Case {
    BinaryOp op;
    Usual a, b;
    uint32_t code;
    const char* name;
    uint32_t argNum;  // for argument errors
  } cases[] = {
      {&Divide, 1, 0, 5, "/", 0},
      {&Divide, 1.5, 0.0, 5, "/", 0},
      {&Modulus, 1, 0, 5, "%", 0},
      {&Power, 0, -1, 5, "**", 0},
      {&Multiply, 1e200, 1e200, 4, "*", 0},
      {&Add, 1e308, 1e308, 4, "+", 0},
      {&Power, -8, 0.5, 6, "**", 0},
      {&Add, dateOf(9999, 12, 31), 1, 4, "+", 0},
      {&Subtract, dateOf(1, 1, 1), 1, 4, "-", 0},
      {&Add, dateOf(2024, 1, 1), 1e300, 4, "+", 0},
      {&Add, 1, "a", 1, "+", 2},
      {&Add, "a", 1, 1, "+", 2},
      {&Add, kNil, 1, 1, "+", 1},
      {&Add, dateOf(2024, 1, 1), dateOf(2024, 1, 1), 1, "+", 2},
      {&Subtract, 1, dateOf(2024, 1, 1), 1, "-", 2},
      {&Subtract, true, false, 1, "-", 1},
      {&Multiply, "a", 2, 1, "*", 1},
      {&Divide, 2, kNil, 1, "/", 2},
      {&Modulus, Usual(ArrayData::make()), 2, 1, "%", 1},
      {&Power, 2, "a", 1, "**", 2},
  };
  for (const Case& c : cases) {
    const auto e = raisedBy([&] { c.op(c.a, c.b); });
    ASSERT_TRUE(e) << c.name << " " << c.code;
    EXPECT_EQ(e->GenCode, c.code) << c.name;
    EXPECT_EQ(e->FuncSym.name(), c.name);
    // Only the code 1 cases carry an argument number to check.
    if (c.code == 1) {
      EXPECT_EQ(e->ArgNum, c.argNum) << c.name;
    }
  }
}

}  // namespace
