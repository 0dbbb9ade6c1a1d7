// The values the typed API hands in and out.
//
// qv::Value is the host's dynamic value (host::Usual): it converts from the
// C++ values a table holds — const char* and std::string_view (text),
// int32_t and double (numbers), bool (logic), qv::Date — so that rows and
// keys are written as plain C++ values:
//
//   qv::Value name = "Alice", age = 34, born = qv::makeDate(1990, 4, 12);
//
// qv::Date is a day number; the empty date is Date{}.
#pragma once

#include <cstdint>

#include "host/value/date.h"
#include "host/value/usual.h"

namespace qv {

using Value = host::Usual;
using Date = host::Date;

// The date of a year (1 to 9999), month and day; throws qv::Error (generic
// code 1) for a date that does not exist.
Date makeDate(int32_t year, int32_t month, int32_t day);

// A date's year, month and day; all 0 for the empty date.
struct CalendarDate {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
};
CalendarDate calendarDate(Date date) noexcept;

}  // namespace qv
