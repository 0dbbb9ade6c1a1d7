// Numbers as text (Str, StrZero, NToC, FloatFormat, Val, Transform) and the
// numeric functions.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "host/value/dates.h"
#include "host/value/numbers.h"
#include "host/value/settings.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using NumbersTest = qvtest::HostTest;
using qvtest::raisedCode;

std::string text(const Usual& u) {
  return std::string(u.asString());
}

const Usual kNil;
const double kInf = std::numeric_limits<double>::infinity();

TEST_F(NumbersTest, StrWithWidth) {
  // Each case gives value, width and decimals; 1.5 with one decimal needs three places, so width 2
  // gives two asterisks. 2.675 is held as a double just below 2.675, so the expected 2.68 shows
  // that rounding works on the shortest decimal form rather than the binary value.
  struct Case {
    Usual n, len, dec;
    const char* want;
  } cases[] = {
      {123.456, 8, 2, "  123.46"},
      {-123.456, 8, 2, " -123.46"},
      {2.675, 5, 2, " 2.68"},  // half away from zero on the decimal value
      {-0.125, 6, 2, " -0.13"},
      {1.005, 5, 2, " 1.01"},
      {2.5, 3, kNil, "  3"},
      {-2.5, 3, kNil, " -3"},
      {0.5, 1, kNil, "1"},
      {-0.001, 5, 2, " 0.00"},  // no sign on a value that rounds to zero
      {5, 10, 2, "      5.00"},
      {1234, 3, kNil, "***"},
      {-1234, 4, kNil, "****"},
      {999.996, 6, 2, "******"},  // rounds up to 1000.00
      {1.5, 2, 1, "**"},
      {1e300, 10, 2, "**********"},
      {kInf, 5, kNil, "*****"},
      {std::nan(""), 3, kNil, "***"},
      {1e15 + 0.5, 20, 2, " 1000000000000000.50"},  // beyond 2^53 / 100
      {123456789012.0, 15, kNil, "   123456789012"},
      {Usual::fromNumber(UsualType::DWord, 4000000000.0), 12, kNil, "  4000000000"},
      {2.5, 4.4, 1.0, " 2.5"},  // widths may be any numeric kind
  };
  for (const Case& c : cases) {
    // On failure the message shows the value again at width 30 with 10 decimals, exposing the
    // digits behind the rounding.
    EXPECT_EQ(text(Str(c.n, c.len, c.dec)), c.want) << text(Str(c.n, 30, 10));
  }
}

TEST_F(NumbersTest, StrDefaultWidths) {
  // Without a width, a whole number takes 10 places and a float 10 integer places plus the point
  // and two decimals, giving 13.
  EXPECT_EQ(text(Str(42)), "        42");
  EXPECT_EQ(text(Str(INT32_MIN)), "-2147483648");  // a default width grows
  EXPECT_EQ(text(Str(3.14159)), "         3.14");
  // Values too long for the default width grow it, here up to 1e19, but 1e300 gets asterisks at
  // the default width instead.
  EXPECT_EQ(text(Str(1e15)), "1000000000000000.00");
  EXPECT_EQ(text(Str(-1e19)), "-10000000000000000000.00");
  EXPECT_EQ(text(Str(1e300)), "*************");  // huge: the default width, asterisks
  EXPECT_EQ(text(Str(Int(1e300))), "**********");
  EXPECT_EQ(text(Str(Usual::fromNumber(UsualType::Real8, 2.5))), "         2.50");
  // A display form set by FloatFormat, or the decimals Val read from its text, replace the default
  // width and decimals.
  EXPECT_EQ(text(Str(FloatFormat(3.14159, 6, 3))), " 3.142");
  EXPECT_EQ(text(Str(FloatFormat(12345.6, 5, 1))), "*****");  // a display form is kept
  EXPECT_EQ(text(Str(Val("12.50"))), "        12.50");
  EXPECT_EQ(text(Str(Usual::fromInteger(4000000000LL))), "4000000000");
  // SetDigit and SetDecimal change the default widths for the calls that follow.
  SetDigit(5);
  EXPECT_EQ(text(Str(42)), "   42");
  SetDecimal(0);
  EXPECT_EQ(text(Str(2.5)), "    3");  // no point without decimals
  EXPECT_EQ(text(Str(kInf)), "*****");
}

TEST_F(NumbersTest, StrFollowsTheDecimalSeparator) {
  SetDecimalSep(',');
  EXPECT_EQ(text(Str(1.5, 5, 2)), " 1,50");
  EXPECT_EQ(text(Str(FloatFormat(-2.25, 6, 2))), " -2,25");
  EXPECT_EQ(StrText(1.5, 4, 1), " 1,5");
}

TEST_F(NumbersTest, FitsWidthTakesAnyWidth) {
  // -12.5 at two decimals needs six places: sign, two digits, point and two decimals.
  EXPECT_TRUE(fitsWidth(-12.5, 6, 2));
  EXPECT_FALSE(fitsWidth(-12.5, 5, 2));
  // Widths far beyond any text length are accepted; a negative width or negative decimals never
  // fit, and neither does infinity.
  EXPECT_TRUE(fitsWidth(1e300, 1000000, 2));
  EXPECT_FALSE(fitsWidth(1.0, -1, 0));
  EXPECT_FALSE(fitsWidth(1.0, 5, -1));
  EXPECT_FALSE(fitsWidth(kInf, 1000, 0));
}

// fitsWidth answers small values without laying them out: it must agree
// with the text Str writes (stars when the value does not fit), also at the
// edges of the room the decimals leave and with the sign.
TEST_F(NumbersTest, FitsWidthAgreesWithTheTextWritten) {
  // A fixed seed keeps the 20000 cases the same on every run.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const int len = 1 + static_cast<int>(rng() % 13);
    const int dec = static_cast<int>(rng() % 5);
    // Values lie within 1 of a power of ten from 1 to 10^11, in steps of 0.001, where the digit
    // count changes and rounding can add a digit.
    const double edge = std::pow(10.0, static_cast<int>(rng() % 12));
    const double nudge = static_cast<double>(static_cast<int64_t>(rng() % 2001) - 1000) / 1000;
    const double v = (rng() % 2 ? -1 : 1) * (edge + nudge);
    EXPECT_EQ(fitsWidth(v, len, dec), StrText(v, len, dec).find('*') == std::string::npos)
        << v << " in " << len << "," << dec;
  }
}

// A reference written straight from the rule: the shortest decimal form of
// the double, rounded half away from zero with string arithmetic.
std::string referenceFixed(double v, int dec) {
  char buf[400];
  // std::to_chars in fixed format without a precision writes the shortest digits that read back as
  // the same double, so 2.675 comes out as exactly 2.675.
  const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed).ptr;
  std::string s(buf, end);
  const size_t point = s.find('.');
  std::string intPart = s.substr(0, point);
  std::string frac = point == std::string::npos ? "" : s.substr(point + 1);
  // Only the first dropped digit decides: because the shortest form is a finite decimal, a 5 or
  // more there means at or above the half, and the rounding goes away from zero since the sign is
  // handled separately.
  const bool up = frac.size() > static_cast<size_t>(dec) && frac[dec] >= '5';
  frac.resize(dec, '0');
  std::string digits = intPart + frac;
  if (up) {
    // The carry runs left over nines: 9.995 at two decimals gives digits 999, which become 000 and
    // then 1000, written as 10.00.
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  std::string out;
  // The sign is written only if some digit is non-zero, so -0.001 at two decimals gives 0.00,
  // matching Str.
  if (v < 0 && digits.find_first_not_of('0') != std::string::npos) out += '-';
  // The integer part is every digit but the last dec, including any digit the carry added in
  // front.
  out.append(digits, 0, digits.size() - dec);
  if (dec > 0) out.append(1, '.').append(digits, digits.size() - dec);
  return out;
}

TEST_F(NumbersTest, RoundingAgreesWithDecimalReference) {
  std::mt19937_64 rng(20240131);
  for (int i = 0; i < 200000; ++i) {
    const int scale = static_cast<int>(rng() % 7);
    const int dec = static_cast<int>(rng() % 6);
    // Values with a few decimals hit exact halves often.
    const double v = static_cast<double>(static_cast<int64_t>(rng() % 20000000) - 10000000) /
                     std::pow(10.0, scale);
    // A width of 40 never forces asterisks for these values; the leading blanks are cut off before
    // comparing with the reference.
    const std::string got = StrText(v, 40, dec);
    ASSERT_EQ(got.substr(got.find_first_not_of(' ')), referenceFixed(v, dec)) << v << " " << dec;
  }
}

TEST_F(NumbersTest, StrRejectsBadArguments) {
  // Code 1 for a non-numeric value, a width that is zero, negative, 70000, NaN or text, and for
  // negative or text decimals.
  struct Case {
    Usual n, len, dec;
  } cases[] = {
      {"1", kNil, kNil}, {kNil, kNil, kNil}, {1, 0, kNil},
      {1, -1, kNil},     {1, 70000, kNil},   {1, 5, -1},
      {1, "5", kNil},    {1, 5, "2"},        {1, std::nan(""), kNil},
  };
  for (const Case& c : cases) EXPECT_EQ(raisedCode([&] { Str(c.n, c.len, c.dec); }), 1u);
}

TEST_F(NumbersTest, StrZeroAndNToC) {
  EXPECT_EQ(text(StrZero(5, 4)), "0005");
  // Zeros go after the sign and fill the rest of the width; NToC adds no padding and uses a
  // float's display decimals.
  EXPECT_EQ(text(StrZero(-5, 4)), "-005");
  EXPECT_EQ(text(StrZero(1.5, 6, 2)), "001.50");
  EXPECT_EQ(text(StrZero(12345, 3)), "***");
  EXPECT_EQ(text(NToC(42)), "42");
  EXPECT_EQ(text(NToC(FloatFormat(-1.5, 10, 2))), "-1.50");
  EXPECT_EQ(raisedCode([] { NToC("1"); }), 1u);
}

TEST_F(NumbersTest, FloatFormatSetsTheDisplayFormOnly) {
  // Only the display width and decimals change; the stored double keeps all its digits.
  const Usual f = FloatFormat(2.6789, 5, 1);
  ASSERT_TRUE(f.isFloat());
  EXPECT_EQ(f.asDouble(), 2.6789);
  EXPECT_EQ(f.floatLen(), 5);
  EXPECT_EQ(f.floatDec(), 1);
  EXPECT_EQ(FloatFormat(7, 4, 0).asDouble(), 7.0);
  for (const auto& [len, dec] :
       {std::pair<Usual, Usual>{0, 0}, {70000, 0}, {5, -1}, {5, 256}, {"5", 0}}) {
    EXPECT_EQ(raisedCode([&] { FloatFormat(1.0, len, dec); }), 1u);
  }
  EXPECT_EQ(raisedCode([] { FloatFormat("1", 5, 0); }), 1u);
}

TEST_F(NumbersTest, ValReadsTheLeadingNumber) {
  // 1e5 reads as 1 because no exponent is read, and reading stops at the first blank after the
  // number; 5. gives a Long while .5 gives a Float with one display decimal; 3000000000 is beyond
  // 32 bits and so becomes a Float.
  struct Case {
    const char* text;
    double value;
    UsualType type;
    int dec;  // display decimals of a FLOAT
  } cases[] = {
      {"42", 42, UsualType::Long, 0}, {"  -12.50xyz", -12.5, UsualType::Float, 2},
      {"+7", 7, UsualType::Long, 0},  {"", 0, UsualType::Long, 0},
      {"abc", 0, UsualType::Long, 0}, {"-", 0, UsualType::Long, 0},
      {"1e5", 1, UsualType::Long, 0}, {".5", 0.5, UsualType::Float, 1},
      {"5.", 5, UsualType::Long, 0},  {"3000000000", 3e9, UsualType::Float, 0},
      {"1 2", 1, UsualType::Long, 0},
  };
  for (const Case& c : cases) {
    const Usual v = Val(c.text);
    EXPECT_EQ(v.type(), c.type) << c.text;
    EXPECT_EQ(v.asDouble(), c.value) << c.text;
    if (v.isFloat()) {
      EXPECT_EQ(v.floatDec(), c.dec) << c.text;
    }
  }
  // A value too small for a double reads as 0, while one too large raises code 4.
  EXPECT_EQ(Val("0." + std::string(400, '0') + "1").asDouble(), 0.0);
  EXPECT_EQ(raisedCode([] { Val("1" + std::string(400, '0')); }), 4u);
  EXPECT_EQ(raisedCode([] { Val(5); }), 1u);
}

TEST_F(NumbersTest, ValFollowsTheDecimalSeparator) {
  SetDecimalSep(',');
  EXPECT_EQ(Val("1,25").asDouble(), 1.25);
  // With a comma as separator the point ends the number, so 1.25 reads as 1.
  EXPECT_EQ(Val("1.25").asDouble(), 1.0);
}

TEST_F(NumbersTest, TransformPictures) {
  const Usual date(Date{DayNumber(2024, 1, 31)});
  struct Case {
    // 9 stands for a digit and a comma is dropped where no digit precedes it, so 12.5 gets blanks
    // before 12.50; a value too large fills the picture length with asterisks. @Z blanks a zero, !
    // uppercases and X copies. Without @R each picture place consumes one character, so X-X turns
    // abc into a-c, while @R inserts literals without consuming any.
    Usual value, picture;
    const char* want;
  } cases[] = {
      {1234.5, "9,999.99", "1,234.50"},
      {12.5, "9,999.99", "   12.50"},
      {-12.5, "9999.99", " -12.50"},
      {123456, "999", "***"},
      {123456, "9,999", "*****"},
      {0, "@Z 999", "   "},
      {0.0, "@Z", "             "},
      {42, kNil, "        42"},
      {"abc", "@!", "ABC"},
      {"abcdef", "!!X", "ABc"},
      {"ab", "XXXX", "ab  "},
      {"abc", "X-X", "a-c"},
      {"1234567", "@R 999-9999", "123-4567"},
      {"abc", "@!R X-XX", "A-BC"},
      {date, kNil, "01/31/2024"},
      {true, kNil, "T"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(Transform(c.value, c.picture)), c.want) << c.want;

  // The picture keeps its comma and point as positions while the settings choose the characters
  // written there, giving 1.234,50.
  SetDecimalSep(',');
  SetThousandSep('.');
  EXPECT_EQ(text(Transform(1234.5, "9,999.99")), "1.234,50");
  // An unknown @ function, a NIL value, a non-text picture and a picture of 70000 characters each
  // raise code 1.
  EXPECT_EQ(raisedCode([] { Transform(5, "@Q"); }), 1u);
  EXPECT_EQ(raisedCode([] { Transform(kNil, kNil); }), 1u);
  EXPECT_EQ(raisedCode([] { Transform(5, 5); }), 1u);
  EXPECT_EQ(raisedCode([] { Transform(5, std::string(70000, '9')); }), 1u);
}

TEST_F(NumbersTest, AbsIntRound) {
  EXPECT_EQ(Abs(-5).asLong(), 5);
  // INT32_MIN has no Long absolute value, so the result is the Float 2147483648.
  EXPECT_TRUE(Abs(INT32_MIN).isFloat());
  EXPECT_EQ(Abs(INT32_MIN).asDouble(), 2147483648.0);
  // Abs keeps the FloatFormat width of its argument.
  const Usual absForm = Abs(FloatFormat(-2.5, 6, 1));
  EXPECT_EQ(absForm.asDouble(), 2.5);
  EXPECT_EQ(absForm.floatLen(), 6);
  EXPECT_EQ(Int(-2.7).asLong(), -2);
  EXPECT_EQ(text(Str(Int(3e10))), "30000000000");
  EXPECT_EQ(text(Str(Round(2.675, 2))), "         2.68");
  // Halves go away from zero, and negative decimals round to tens or hundreds: 1234 at -2 gives
  // 1200.
  EXPECT_EQ(Round(-2.5, 0).asLong(), -3);
  EXPECT_EQ(Round(1234, -2).asLong(), 1200);
  EXPECT_EQ(Round(5, 2).asLong(), 5);
  EXPECT_EQ(Round(1e300, 2).asDouble(), 1e300);
  // -1.005 and 0.285 are held as doubles just short of their halves, yet round away from zero as
  // their decimal forms do.
  EXPECT_EQ(roundHalfAway(-1.005, 2), -1.01);
  EXPECT_EQ(roundHalfAway(0.285, 2), 0.29);
  EXPECT_EQ(roundHalfAway(123.456, -1), 120.0);
  EXPECT_EQ(raisedCode([] { Abs("1"); }), 1u);
  EXPECT_EQ(raisedCode([] { Int(kNil); }), 1u);
  EXPECT_EQ(raisedCode([] { Round(1.5, "1"); }), 1u);
}

TEST_F(NumbersTest, MinMaxMod) {
  // Min and Max return the chosen argument in its own kind: 2.5 stays a Float and 3 a Long. Dates
  // and logic values compare too, but mixed kinds and strings raise code 1.
  EXPECT_EQ(Min(3, 2.5).asDouble(), 2.5);
  EXPECT_EQ(Max(3, 2.5).asLong(), 3);
  const Usual early(Date{DayNumber(2024, 1, 1)}), late(Date{DayNumber(2024, 2, 1)});
  EXPECT_EQ(Max(early, late).asDate(), late.asDate());
  EXPECT_EQ(Min(true, false).asLogic(), false);
  EXPECT_EQ(raisedCode([&] { Min(1, early); }), 1u);
  EXPECT_EQ(raisedCode([] { Max("a", "b"); }), 1u);

  // The result takes the divisor's sign: -1 mod 3 is 2, 1 mod -3 is -2 and -5.5 mod 2 is 0.5. A
  // zero divisor raises code 5 for whole numbers and floats alike.
  EXPECT_EQ(Mod(-1, 3).asLong(), 2);
  EXPECT_EQ(Mod(1, -3).asLong(), -2);
  EXPECT_EQ(Mod(7, 3).asLong(), 1);
  EXPECT_EQ(Mod(5.5, 2).asDouble(), 1.5);
  EXPECT_EQ(Mod(-5.5, 2).asDouble(), 0.5);
  EXPECT_EQ(raisedCode([] { Mod(1, 0); }), 5u);
  EXPECT_EQ(raisedCode([] { Mod(1.5, 0.0); }), 5u);
}

TEST_F(NumbersTest, SqrtExpLogDomains) {
  EXPECT_EQ(Sqrt(4).asDouble(), 2.0);
  EXPECT_DOUBLE_EQ(Log(Exp(1.5)).asDouble(), 1.5);
  // Arguments outside the domain raise code 6, a result too large such as Exp(1000) code 4, and a
  // wrong kind code 1.
  EXPECT_EQ(raisedCode([] { Sqrt(-1); }), 6u);
  EXPECT_EQ(raisedCode([] { Log(0); }), 6u);
  EXPECT_EQ(raisedCode([] { Log(-1); }), 6u);
  EXPECT_EQ(raisedCode([] { Exp(1000); }), 4u);
  EXPECT_EQ(raisedCode([] { Sqrt("4"); }), 1u);
}

}  // namespace
