/*
 * Checks the basic rules of Usual values: which UsualType and ValType letter each kind reports,
 * that copies share one heap payload, that integers beyond 32 bits become floats, that string
 * comparison follows SetExact, and that Compare keeps NaN in a total order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using UsualTest = qvtest::HostTest;

TEST_F(UsualTest, KindsAndValTypes) {
  struct Case {
    Usual value;
    UsualType type;
    char valType;
  } cases[] = {
      {Usual(), UsualType::Nil, 'U'},
      {Usual(5), UsualType::Long, 'N'},
      {Usual(2.5), UsualType::Float, 'N'},
      {Usual(Date{2460000}), UsualType::Date, 'D'},
      {Usual("x"), UsualType::String, 'C'},
      {Usual(true), UsualType::Logic, 'L'},
      {Usual(ArrayData::make(2)), UsualType::Array, 'A'},
      {Usual::nullObject(), UsualType::Object, 'O'},
      {Usual(Symbol("abc")), UsualType::Symbol, '#'},
      {Usual::fromNumber(UsualType::DWord, 7), UsualType::DWord, 'N'},
      {Usual::fromPtr(nullptr), UsualType::Ptr, '-'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.type(), c.type);
    EXPECT_EQ(ValType(c.value), c.valType);
  }
}

TEST_F(UsualTest, CopiesShareHeapPayloads) {
  Usual a(ArrayData::make(1));
  Usual b = a;
  b.asArray()[0] = Usual("shared");
  EXPECT_EQ(a.asArray()[0].asString(), "shared");
  // Both handles count toward the shared array's reference count.
  EXPECT_EQ(a.asArray().refCount(), 2u);
}

TEST_F(UsualTest, IntegerResultsBeyond32BitsBecomeFloat) {
  EXPECT_TRUE(Usual::fromInteger(INT32_MAX).isLong());
  EXPECT_TRUE(Usual::fromInteger(int64_t{INT32_MAX} + 1).isFloat());
}

TEST_F(UsualTest, StringComparisonFollowsExactSetting) {
  // With exact off, only as many characters as the right operand has are compared, so ABC equals
  // AB but AB does not equal ABC.
  SetExact(false);
  EXPECT_TRUE(Equal(Usual("ABC"), Usual("AB")));
  EXPECT_TRUE(GreaterEqual(Usual("ABC"), Usual("AB")));
  EXPECT_TRUE(LessEqual(Usual("ABC"), Usual("AB")));
  EXPECT_FALSE(Equal(Usual("AB"), Usual("ABC")));
  SetExact(true);
  EXPECT_FALSE(Equal(Usual("ABC"), Usual("AB")));
  // With exact on, Equal ignores trailing blanks while ExactEqual does not.
  EXPECT_TRUE(Equal(Usual("AB  "), Usual("AB")));
  EXPECT_FALSE(ExactEqual(Usual("AB  "), Usual("AB")));
}

TEST_F(UsualTest, NumbersKeepATotalOrderWithNaN) {
  const Usual nan(std::nan("")), inf(HUGE_VAL), one(1);
  // NaN compares equal to itself and sorts above positive infinity.
  EXPECT_EQ(Compare(nan, nan), 0);
  EXPECT_EQ(Compare(nan, inf), 1);
  EXPECT_EQ(Compare(one, nan), -1);
  EXPECT_EQ(Compare(inf, inf), 0);
  EXPECT_EQ(Compare(Usual(-HUGE_VAL), one), -1);
}

}  // namespace
