// The host's conversions, and the range checks of the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/value/convert.h"
#include "host/value/settings.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using ConvertTest = qvtest::HostTest;
using qvtest::raisedCode;

// NIL converts to 0, 0.0, false and an empty array below.
const Usual kNil;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Values that round outside Int32,
// such as 2147483647.5, and NaN, infinity and the largest DWord raise code 4. Strings and logics
// raise code 33.
TEST_F(ConvertTest, ToInt32) {
  struct Case {
    Usual v;
    int32_t want;
  } cases[] = {
      {7, 7},
      {kNil, 0},
      {2.5, 3},
      {-2.5, -3},
      {2.4999, 2},
      {INT32_MIN, INT32_MIN},
      {2147483647.4, INT32_MAX},
      {Usual::fromNumber(UsualType::Word, 65535), 65535},
  };
  for (const Case& c : cases) EXPECT_EQ(toInt32(c.v), c.want);
  for (const Usual& v : {Usual(2147483647.5), Usual(-3e9), Usual(std::nan("")), Usual(HUGE_VAL),
                         Usual::fromNumber(UsualType::DWord, 4294967295.0)}) {
    EXPECT_EQ(raisedCode([&] { toInt32(v); }), 4u);
  }
  EXPECT_EQ(raisedCode([] { toInt32("1"); }), 33u);
  EXPECT_EQ(raisedCode([] { toInt32(true); }), 33u);
}

// toUInt32 takes the whole DWord range and rounds 0.4 to 0. -1 and 4294967296 raise code 4.
TEST_F(ConvertTest, ToUInt32AndDouble) {
  EXPECT_EQ(toUInt32(Usual::fromNumber(UsualType::DWord, 4294967295.0)), 4294967295u);
  EXPECT_EQ(toUInt32(0.4), 0u);
  EXPECT_EQ(raisedCode([] { toUInt32(-1); }), 4u);
  EXPECT_EQ(raisedCode([] { toUInt32(4294967296.0); }), 4u);
  EXPECT_EQ(toDouble(3), 3.0);
  EXPECT_EQ(toDouble(kNil), 0.0);
  EXPECT_EQ(raisedCode([] { toDouble("3"); }), 33u);
}

// toLogic takes only logic and NIL. toArray returns the very array held, not a copy, and a new
// empty one for NIL.
TEST_F(ConvertTest, ToLogicAndArray) {
  EXPECT_TRUE(toLogic(true));
  EXPECT_FALSE(toLogic(kNil));
  EXPECT_EQ(raisedCode([] { toLogic(1); }), 33u);
  EXPECT_EQ(raisedCode([] { toLogic("T"); }), 33u);

  const Usual a(ArrayData::make(2));
  EXPECT_EQ(toArray(a).get(), &a.asArray());
  EXPECT_EQ(toArray(kNil)->size(), 0u);
  EXPECT_EQ(raisedCode([] { toArray("x"); }), 33u);
}

// The description names the source type letter and the target type, and ArgValue keeps the value
// that failed.
TEST_F(ConvertTest, ConversionErrorNamesBothTypes) {
  const auto e = qvtest::raisedBy([] { toLogic(5); });
  ASSERT_TRUE(e);
  EXPECT_NE(e->Description.find("N to LOGIC"), std::string::npos) << e->Description;
  EXPECT_EQ(e->ArgValue.asLong(), 5);
}

// Each setter checks its range and raises code 1. A date format is refused if it lacks a day,
// month or year part, or uses one-letter parts.
TEST_F(ConvertTest, SettingsRefuseValuesOutOfRange) {
  EXPECT_EQ(raisedCode([] { SetDecimal(-1); }), 1u);
  EXPECT_EQ(raisedCode([] { SetDecimal(256); }), 1u);
  EXPECT_EQ(raisedCode([] { SetDigit(-1); }), 1u);
  EXPECT_EQ(raisedCode([] { SetDecimalSep(0); }), 1u);
  EXPECT_EQ(raisedCode([] { SetThousandSep(300); }), 1u);
  EXPECT_EQ(raisedCode([] { SetEpoch(0); }), 1u);
  for (const char* format : {"", "MM/YYYY", "DD/MM", "D/M/Y"}) {
    EXPECT_EQ(raisedCode([&] { SetDateFormat(format); }), 1u) << format;
  }
  // A refused value changes nothing; a good one returns the previous value.
  EXPECT_EQ(SetDecimal(), 2);
  // The values checked here are those in force before the tests change them: 2 decimals,
  // MM/DD/YYYY and 10 digits.
  EXPECT_EQ(SetDateFormat(), "MM/DD/YYYY");
  EXPECT_EQ(SetDateFormat("dd.mm.yy"), "MM/DD/YYYY");
  EXPECT_EQ(SetDigit(0), 10);
}

}  // namespace
