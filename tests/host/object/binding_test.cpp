/*
 * Checks the argument converters. ToUnsignedArg and ToInt32Arg accept only numbers, round halves
 * away from zero, and refuse any result outside their range. ToTextArg and ToSymbolArg accept only
 * their own kinds. Every refusal raises generic code 1 and records the operation name, the
 * argument position and the value.
 */
#include "host/object/binding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::raisedCode;
using BindingTest = qvtest::HostTest;

// Each case states whether the value fits an unsigned and an int32 after rounding. 4294967295 fits
// the unsigned but not the int32, and so does 4294967295.4, because it rounds down to that value.
// -0.4 rounds to 0 and fits both. -0.5 rounds to -1, which the unsigned refuses. NaN, infinity,
// text, NIL and logic are refused by both.
TEST_F(BindingTest, IntegerArgumentsRoundToWholeNumbersInRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Usual value;
    bool asUnsigned, asInt32;
  } cases[] = {
      {Usual(0), true, true},
      {Usual(7), true, true},
      {Usual(2.0), true, true},
      {Usual::fromNumber(UsualType::DWord, 4294967295.0), true, false},
      {Usual(-1), false, true},
      {Usual(INT32_MIN), false, true},
      {Usual(4294967296.0), false, false},
      {Usual(2.5), true, true},  // 3: half away from zero
      {Usual(-0.4), true, true},
      {Usual(-0.5), false, true},
      {Usual(4294967295.4), true, false},
      {Usual(nan), false, false},
      {Usual(INFINITY), false, false},
      {Usual("2"), false, false},
      {Usual(), false, false},
      {Usual(true), false, false},
  };
  for (const Case& c : cases) {
    // raisedCode gives 0 when the call returns normally, which is what the expected-pass cases
    // rely on.
    const uint32_t unsignedCode = raisedCode([&] { ToUnsignedArg(c.value, "F", 2); });
    const uint32_t int32Code = raisedCode([&] { ToInt32Arg(c.value, "F", 2); });
    // The ValType in the message identifies which case failed.
    EXPECT_EQ(unsignedCode, c.asUnsigned ? 0u : 1u) << ValType(c.value);
    EXPECT_EQ(int32Code, c.asInt32 ? 0u : 1u) << ValType(c.value);
  }
  EXPECT_EQ(ToUnsignedArg(Usual(2.0), "F", 1), 2u);
  EXPECT_EQ(ToUnsignedArg(Usual(2.5), "F", 1), 3u);
  EXPECT_EQ(ToInt32Arg(Usual(-2.5), "F", 1), -3);
  EXPECT_EQ(ToInt32Arg(Usual(-5), "F", 1), -5);
}

TEST_F(BindingTest, ARefusedArgumentNamesTheOperationAndPosition) {
  // raisedBy hands back the raised Error itself, so its fields can be checked. The ASSERT guards
  // against nothing having been raised.
  Ref<Error> e = qvtest::raisedBy([] { ToTextArg(Usual(5), "LABEL:INIT", 3); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GenCode, 1u);
  EXPECT_EQ(e->FuncSym, Symbol("LABEL:INIT"));
  EXPECT_EQ(e->ArgNum, 3u);
  EXPECT_EQ(e->ArgValue.asLong(), 5);
}

TEST_F(BindingTest, TextAndSymbolArguments) {
  EXPECT_EQ(ToTextArg(Usual("abc"), "F", 1), "abc");
  // ToSymbolArg upper-cases both text and symbols. ToTextArg refuses a symbol, and ToSymbolArg
  // refuses NIL.
  EXPECT_EQ(ToSymbolArg(Usual("abc"), "F", 1), Symbol("ABC"));
  EXPECT_EQ(ToSymbolArg(Usual(Symbol("x")), "F", 1), Symbol("X"));
  EXPECT_EQ(raisedCode([] { ToTextArg(Usual(Symbol("x")), "F", 1); }), 1u);
  EXPECT_EQ(raisedCode([] { ToSymbolArg(Usual(), "F", 1); }), 1u);
}

}  // namespace
