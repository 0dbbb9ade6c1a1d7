// The built-in functions whose result is decided by their arguments alone.
//
// Text, date parts and arithmetic qualify. Not listed: functions that read a
// setting that may change between calls (DToC, CToD: the date format; Str
// and StrZero with one argument: SetDigit and SetDecimal; Transform), the
// clock (Date, Today), the field context, Eval, and anything with a side
// effect on an array.
#include <algorithm>
#include <iterator>

#include "host/expr/functions.h"

namespace host::expr {

namespace {

constexpr std::string_view kStable[] = {
    "ABS",     "ALLTRIM", "ASC",       "AT",      "CHR",     "DAY",     "DESCEND", "DOW",   "DTOS",
    "EMPTY",   "EXP",     "INT",       "ISALPHA", "ISDIGIT", "ISLOWER", "ISUPPER", "LEFT",  "LEN",
    "LOG",     "LOWER",   "LTRIM",     "MAX",     "MIN",     "MOD",     "MONTH",   "PADC",  "PADL",
    "PADR",    "RAT",     "REPLICATE", "RIGHT",   "ROUND",   "RTRIM",   "SLEN",    "SPACE", "SQRT",
    "STRTRAN", "STUFF",   "SUBSTR",    "TRIM",    "UPPER",   "YEAR"};

}  // namespace

bool IsStableFunction(std::string_view upperName, size_t argCount) noexcept {
  // With a width given, a number's text depends on the decimal separator
  // only, which the servers fix while they compute keys.
  if (upperName == "STR" || upperName == "STRZERO") return argCount >= 2;
  return std::find(std::begin(kStable), std::end(kStable), upperName) != std::end(kStable);
}

}  // namespace host::expr
