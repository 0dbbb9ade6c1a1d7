// Day numbers, calendar dates and the date functions of the language.
#include "host/value/dates.h"

#include <ctime>

#include "host/value/arg_check.h"
#include "host/value/raise.h"

namespace host {

namespace {

// Day numbers of 0001-01-01 and 9999-12-31.
constexpr int32_t kFirstDay = 1721426;
constexpr int32_t kLastDay = 5373484;

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
// The list is indexed by `dayOfWeek()` minus 1, so Sunday comes first to match 1 = Sunday.
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

bool isLeapYear(int32_t y) noexcept {
  // 1900 is not a leap year, but 2000 is.
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int32_t daysInMonth(int32_t y, int32_t m) noexcept {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `m` must be 1 to 12. `DayNumber` checks the month before calling this.
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// The DATE argument of a language function.
Date dateArg(std::string_view fn, const Usual& d) {
  // Every date function here takes its date as argument 1.
  if (!d.isDate()) raiseArgError(fn, 1, d);
  return d.asDate();
}

// The calendar date of a DATE argument; {0, 0, 0} for the empty date.
CivilDate civilArg(std::string_view fn, const Usual& d) {
  return civilFromDayNumber(dateArg(fn, d).day);
}

// 1 = Sunday .. 7 = Saturday; 0 for the empty date.
int32_t dayOfWeek(int32_t day) noexcept {
  // Example: day 2451545 (2000-01-01) gives (2451546 % 7) + 1 = 6 + 1 = 7, Saturday.
  return isValidDayNumber(day) ? (day + 1) % 7 + 1 : 0;
}

}  // namespace

int32_t DayNumber(int32_t year, int32_t month, int32_t day) noexcept {
  if (year < kMinYear || year > kMaxYear || month < 1 || month > 12) return 0;
  // This rejects, for example, 2023-02-29 and 2024-02-30, so SToD and CToD give the empty date for
  // them.
  if (day < 1 || day > daysInMonth(year, month)) return 0;
  // Fliegel and Van Flandern: months counted from March, so that the leap
  // day ends the year.
  const int32_t a = (14 - month) / 12;
  const int32_t y = year + 4800 - a;
  const int32_t m = month + 12 * a - 3;
  // Example for 2000-01-01: a = 1, y = 6799, m = 10. The sum is 1 + 306 + 2481635 + 1699 - 67 + 16
  // - 32045 = 2451545.
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

bool isValidDayNumber(int32_t day) noexcept {
  return day >= kFirstDay && day <= kLastDay;
}

CivilDate civilFromDayNumber(int32_t day) noexcept {
  // This is why Year, Month and Day return 0 for the empty date, and CMonth returns "".
  if (!isValidDayNumber(day)) return {};
  const int32_t a = day + 32044;
  const int32_t b = (4 * a + 3) / 146097;
  const int32_t c = a - 146097 * b / 4;
  const int32_t d = (4 * c + 3) / 1461;
  const int32_t e = c - 1461 * d / 4;
  const int32_t m = (5 * e + 2) / 153;
  // `m` counts months from March (0 = March), so `m / 10` is 1 only for January and February.
  // Those two months move into the next calendar year.
  return {100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1};
}

Date todayDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // `localtime_r` fills a local-time `tm`, whose year counts from 1900 and whose month counts from
  // 0.
  localtime_r(&now, &local);
  // A clock year outside 1..9999 makes `DayNumber` return 0, which is the empty date.
  return Date{DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)};
}

namespace fn {
Usual Date() {
  return Usual(todayDate());
}
}  // namespace fn

Usual Today() {
  return Usual(todayDate());
}

Usual SToD(const Usual& s) {
  return Usual(dateFromDigits(detail::stringArg("STOD", 1, s)));
}
Usual DToS(const Usual& d) {
  return Usual(dateDigits(dateArg("DTOS", d)));
}
Usual CToD(const Usual& s) {
  return Usual(dateFromText(detail::stringArg("CTOD", 1, s)));
}
Usual DToC(const Usual& d) {
  return Usual(dateText(dateArg("DTOC", d)));
}
Usual Year(const Usual& d) {
  return Usual(civilArg("YEAR", d).year);
}
Usual Month(const Usual& d) {
  return Usual(civilArg("MONTH", d).month);
}
Usual Day(const Usual& d) {
  return Usual(civilArg("DAY", d).day);
}
Usual DoW(const Usual& d) {
  return Usual(dayOfWeek(dateArg("DOW", d).day));
}

Usual CMonth(const Usual& d) {
  const int32_t month = civilArg("CMONTH", d).month;
  // The month is 0 only for the empty date, so the index stays within 0 to 11.
  return Usual(month == 0 ? "" : kMonthNames[month - 1]);
}

Usual CDoW(const Usual& d) {
  const int32_t weekday = dayOfWeek(dateArg("CDOW", d).day);
  // The weekday is 0 only for the empty date, so the index stays within 0 to 6.
  return Usual(weekday == 0 ? "" : kDayNames[weekday - 1]);
}

}  // namespace host
