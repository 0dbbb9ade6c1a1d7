// Dates: day numbers, calendar dates and their text forms.
//
// A DATE holds a Julian day number (day 2451545 is 2000-01-01); 0 is the
// empty date. Calendar dates are proleptic Gregorian, years 1 to 9999; a day
// number outside them is never produced (arithmetic that would leave the
// range raises numeric overflow, host/value/arithmetic.h).
//
// Text forms:
//   DToS  "YYYYMMDD"; eight blanks for the empty date.
//   SToD  the reverse; any text that is not eight digits naming an existing
//         date (blanks, "", "20240230") gives the empty date.
//   DToC  the date written under SetDateFormat(): DD, MM, YYYY and YY are
//         replaced by the day, month, four- and two-digit year, other bytes
//         are copied; the empty date shows blanks in the digit places.
//   CToD  reads under SetDateFormat(): the runs of digits in the text are
//         taken as day, month and year in the order the format names them
//         (any non-digit separates them, so "1/2/2024" reads under
//         "MM/DD/YYYY"). A year of one or two digits is placed in the
//         hundred years starting at SetEpoch(). Text that names no existing
//         date (blank, incomplete, 02/30) gives the empty date.
//   CMonth, CDoW  English names ("January", "Sunday"); "" for the empty date.
//
// Year, Month, Day, DoW (1 = Sunday .. 7 = Saturday) give LONG, 0 for the
// empty date. Today() and Date() read the system clock (local time). A DATE
// built in C++ with a day number outside the range reads as the empty date.
//
// The language's Date() is host::fn::Date, because host::Date is the value
// type; every other function here is in namespace host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/value/usual.h"

namespace host {

inline constexpr int32_t kMinYear = 1;
inline constexpr int32_t kMaxYear = 9999;

struct CivilDate {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
};

// ---------------------------------------------------------------------------
// C++ helpers

// The day number of a calendar date; 0 when there is no such date in years
// kMinYear .. kMaxYear.
int32_t DayNumber(int32_t year, int32_t month, int32_t day) noexcept;
// TRUE for a day number that DayNumber can produce (not the empty date).
bool isValidDayNumber(int32_t day) noexcept;
// The calendar date of a day number; {0, 0, 0} for the empty date or a day
// number outside the range.
CivilDate civilFromDayNumber(int32_t day) noexcept;
// Text forms of a Date, as the language functions above.
std::string dateDigits(Date d);              // DToS
Date dateFromDigits(std::string_view text);  // SToD
std::string dateText(Date d);                // DToC, under SetDateFormat()
Date dateFromText(std::string_view text);    // CToD, under the settings
Date todayDate();

// ---------------------------------------------------------------------------
// Language functions

namespace fn {
// Date(): today (the same as Today()).
Usual Date();
}  // namespace fn

Usual Today();
Usual SToD(const Usual& s);
Usual DToS(const Usual& d);
Usual CToD(const Usual& s);
Usual DToC(const Usual& d);
Usual Year(const Usual& d);
Usual Month(const Usual& d);
Usual Day(const Usual& d);
Usual DoW(const Usual& d);
Usual CMonth(const Usual& d);
Usual CDoW(const Usual& d);

}  // namespace host
