// Day numbers, calendar dates and the date functions.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "host/value/dates.h"
#include "host/value/settings.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using DatesTest = qvtest::HostTest;
using qvtest::raisedCode;

Usual dateOf(int y, int m, int d) {
  return Usual(Date{DayNumber(y, m, d)});
}
std::string text(const Usual& u) {
  return std::string(u.asString());
}

// Valid years run from 1 to 9999, so years 0 and 10000 are rejected; 1900 has no February 29
// because it is a century year not divisible by 400, while 2000 has one.
TEST_F(DatesTest, DayNumbersOfCalendarDates) {
  struct Case {
    int y, m, d;
    int32_t day;  // 0: no such date
  } cases[] = {
      {2000, 1, 1, 2451545},  {1, 1, 1, 1721426}, {9999, 12, 31, 5373484}, {2024, 2, 29, 2460370},
      {2000, 2, 29, 2451604}, {2023, 2, 29, 0},   {1900, 2, 29, 0},        {2024, 4, 31, 0},
      {2024, 13, 1, 0},       {2024, 0, 1, 0},    {2024, 1, 0, 0},         {0, 12, 31, 0},
      {10000, 1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
}

// Walks every day number from 0001-01-02 to 9999-12-31, checking that civilFromDayNumber inverts
// DayNumber and that consecutive days give strictly increasing (year, month, day) tuples, so no
// date is skipped or repeated.
TEST_F(DatesTest, EveryDayOfTheRangeRoundTrips) {
  CivilDate previous = civilFromDayNumber(DayNumber(1, 1, 1));
  for (int32_t day = DayNumber(1, 1, 2); day <= DayNumber(9999, 12, 31); ++day) {
    const CivilDate c = civilFromDayNumber(day);
    ASSERT_EQ(DayNumber(c.year, c.month, c.day), day);
    ASSERT_LT(std::tie(previous.year, previous.month, previous.day),
              std::tie(c.year, c.month, c.day));
    previous = c;
  }
  // Outside the valid range, including day 0, civilFromDayNumber reports year 0 instead of a date.
  EXPECT_EQ(civilFromDayNumber(0).year, 0);
  EXPECT_EQ(civilFromDayNumber(DayNumber(1, 1, 1) - 1).year, 0);
  EXPECT_EQ(civilFromDayNumber(DayNumber(9999, 12, 31) + 1).year, 0);
}

TEST_F(DatesTest, DigitsForm) {
  EXPECT_EQ(text(DToS(dateOf(2024, 1, 31))), "20240131");
  EXPECT_EQ(text(DToS(dateOf(1, 1, 1))), "00010101");
  // An empty Date gives eight blanks, the width of the digit form.
  EXPECT_EQ(text(DToS(Usual(Date{}))), "        ");
  EXPECT_EQ(SToD("20240131").asDate(), dateOf(2024, 1, 31).asDate());
  // Rejected: empty or blank text, seven or nine characters, a calendar date that does not exist,
  // and any non-digit character.
  for (const char* bad :
       {"", "        ", "2024013", "202401311", "20240230", "2024013a", "-2024013"}) {
    EXPECT_TRUE(SToD(bad).asDate().empty()) << bad;
  }
}

TEST_F(DatesTest, TextFormUnderDateFormats) {
  const Usual d = dateOf(2024, 1, 31);
  SetEpoch(1950);  // "24" reads as 2024
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"MM/DD/YYYY", "01/31/2024"}, {"DD.MM.YYYY", "31.01.2024"}, {"YYYY-MM-DD", "2024-01-31"},
      {"DD/MM/YY", "31/01/24"},     {"dd/mm/yyyy", "31/01/2024"},
  };
  for (const Case& c : cases) {
    // Format letters are read in either case, as the dd/mm/yyyy case shows, and CToD must read
    // back exactly what DToC wrote under the same format.
    SetDateFormat(c.format);
    EXPECT_EQ(text(DToC(d)), c.text) << c.format;
    EXPECT_EQ(CToD(c.text).asDate(), d.asDate()) << c.format;
  }
  SetDateFormat("MM/DD/YYYY");
  // An empty date keeps the separators of the format and blanks its digits.
  EXPECT_EQ(text(DToC(Usual(Date{}))), "  /  /    ");
  // CToD also accepts one-digit parts and bare digits without separators.
  EXPECT_EQ(CToD("1/2/2024").asDate(), dateOf(2024, 1, 2).asDate());
  EXPECT_EQ(CToD("01022024").asDate(), dateOf(2024, 1, 2).asDate());
  for (const char* bad : {"", "  /  /    ", "02/30/2024", "13/01/2024", "01/31", "ab/cd/efgh"}) {
    EXPECT_TRUE(CToD(bad).asDate().empty()) << bad;
  }
}

// Two-digit years fall into the hundred years starting at the epoch: with epoch 1910, 05 becomes
// 2005 because 1905 lies before 1910, while 10 stays 1910; a four-digit year ignores the epoch.
TEST_F(DatesTest, TwoDigitYearsFollowTheEpoch) {
  SetDateFormat("MM/DD/YY");
  struct Case {
    int32_t epoch;
    const char* text;
    int year;
  } cases[] = {
      {1910, "01/01/05", 2005}, {1910, "01/01/50", 1950},   {1910, "01/01/10", 1910},
      {1950, "01/01/49", 2049}, {1950, "01/01/2024", 2024},
  };
  for (const Case& c : cases) {
    SetEpoch(c.epoch);
    EXPECT_EQ(Year(CToD(c.text)).asLong(), c.year) << c.epoch << " " << c.text;
  }
}

TEST_F(DatesTest, Parts) {
  const Usual d = dateOf(2024, 1, 31);
  EXPECT_EQ(Year(d).asLong(), 2024);
  EXPECT_EQ(Month(d).asLong(), 1);
  EXPECT_EQ(Day(d).asLong(), 31);
  // Wednesday is 4 and the Saturday 2000-01-01 is 7, so DoW counts Sunday as 1.
  EXPECT_EQ(DoW(d).asLong(), 4);
  EXPECT_EQ(text(CMonth(d)), "January");
  EXPECT_EQ(text(CDoW(d)), "Wednesday");
  EXPECT_EQ(DoW(dateOf(2000, 1, 1)).asLong(), 7);
  EXPECT_EQ(text(CDoW(dateOf(2023, 12, 31))), "Sunday");
  EXPECT_EQ(text(CMonth(dateOf(2023, 12, 31))), "December");

  // Every part of an empty date is 0 or an empty name rather than an error.
  const Usual empty{Date{}};
  EXPECT_EQ(Year(empty).asLong(), 0);
  EXPECT_EQ(Month(empty).asLong(), 0);
  EXPECT_EQ(Day(empty).asLong(), 0);
  EXPECT_EQ(DoW(empty).asLong(), 0);
  EXPECT_EQ(text(CMonth(empty)), "");
  EXPECT_EQ(text(CDoW(empty)), "");
}

TEST_F(DatesTest, TodayIsAValidDate) {
  const Date today = Today().asDate();
  EXPECT_TRUE(isValidDayNumber(today.day));
  // The second reading, taken after Today, may be at most one day later, which allows midnight to
  // pass between the two calls.
  EXPECT_LE(fn::Date().asDate().day - today.day, 1);
}

TEST_F(DatesTest, WrongArgumentKinds) {
  using Fn = Usual (*)(const Usual&);
  // Each of these raises code 1 for a string or NIL argument; SToD and CToD, which take text,
  // raise it for a number.
  for (const Fn f : {&DToS, &DToC, &Year, &Month, &Day, &DoW, &CMonth, &CDoW}) {
    EXPECT_EQ(raisedCode([&] { f(Usual("20240131")); }), 1u);
    EXPECT_EQ(raisedCode([&] { f(Usual()); }), 1u);
  }
  for (const Fn f : {&SToD, &CToD}) EXPECT_EQ(raisedCode([&] { f(Usual(20240131)); }), 1u);
}

}  // namespace
