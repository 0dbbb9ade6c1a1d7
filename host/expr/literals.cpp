/*
 * Converts the digit groups the lexer split off into values. Whole numbers become 64-bit integers,
 * or zero-decimal floats past INT64_MAX. Decimals become floats carrying their written decimals,
 * and three groups become a date.
 */
#include "host/expr/literals.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "host/value/dates.h"
#include "host/value/numbers.h"

namespace host::expr {

namespace {

// A whole number too large for int64 is still a number: read it as a double.
bool hugeInteger(std::string_view digits, int base, Usual& out) {
  double v = 0;
  for (char c : digits) {
    // A hex digit is folded to lower case with | 0x20, so 'F' becomes 'f' and gives 15.
    const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    v = v * base + d;
  }
  // Only overflow to infinity fails, for example 400 decimal digits, which is beyond about
  // 1.8e308.
  if (!std::isfinite(v)) return false;
  out = FloatWithDecimals(v, 0);
  return true;
}

bool wholeNumber(std::string_view digits, int base, Usual& out) {
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
  // 9223372036854775808 (2^63) fits in uint64 but exceeds INT64_MAX, so it goes to hugeInteger, as
  // does any number that overflows uint64.
  if (ec != std::errc() || end != digits.data() + digits.size() || v > INT64_MAX) {
    return hugeInteger(digits, base, out);
  }
  out = Usual::fromInteger(static_cast<int64_t>(v));
  return true;
}

// Digits of a date part; false beyond what any date part can hold.
bool datePart(std::string_view digits, int32_t& out) {
  // At most four digits keep the value below 10000, so the int32 cannot overflow.
  if (digits.size() > 4) return false;
  out = 0;
  for (char c : digits) out = out * 10 + (c - '0');
  return true;
}

}  // namespace

bool integerLiteral(std::string_view digits, Usual& out) {
  return wholeNumber(digits, 10, out);
}

bool hexLiteral(std::string_view hexDigits, Usual& out) {
  return wholeNumber(hexDigits, 16, out);
}

bool decimalLiteral(std::string_view whole, std::string_view fraction, Usual& out) {
  const std::string text = std::string(whole) + "." + std::string(fraction);
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // 12.50 keeps 2 decimals; the count is capped at kMaxDecimals.
  const size_t decimals = fraction.size() < size_t{kMaxDecimals} ? fraction.size() : kMaxDecimals;
  out = FloatWithDecimals(v, static_cast<int>(decimals));
  return true;
}

bool dateLiteral(std::string_view year, std::string_view month, std::string_view day, Usual& out) {
  int32_t y = 0, m = 0, d = 0;
  if (!datePart(year, y) || !datePart(month, m) || !datePart(day, d)) return false;
  // 0000.00.00 is the empty date.
  if (y == 0 && m == 0 && d == 0) {
    out = Usual(Date{});
    return true;
  }
  const int32_t dayNumber = DayNumber(y, m, d);
  // A DayNumber of 0 is taken as a date that does not exist and rejects the literal.
  if (dayNumber == 0) return false;
  out = Usual(Date{dayNumber});
  return true;
}

}  // namespace host::expr
