/*
 * Converts between calendar dates and the host's day numbers. A date given as all zeros becomes
 * the empty Date, and a date the host cannot number is thrown as an Argument error.
 */
#include "qv/value.h"
#include "host/value/dates.h"
#include "host/value/raise.h"
#include "qv/error.h"

namespace qv {

Date makeDate(int32_t year, int32_t month, int32_t day) {
  if (year == 0 && month == 0 && day == 0) return Date{};
  const int32_t number = host::DayNumber(year, month, day);
  // A day number of 0 is taken as a date that does not exist.
  if (number == 0) {
    throw Error(host::Error::fromCode(host::GenCode::Argument,
                                      "no such date: " + std::to_string(year) + "-" +
                                          std::to_string(month) + "-" + std::to_string(day)));
  }
  return Date{number};
}

CalendarDate calendarDate(Date date) noexcept {
  const host::CivilDate c = host::civilFromDayNumber(date.day);
  return {c.year, c.month, c.day};
}

}  // namespace qv
