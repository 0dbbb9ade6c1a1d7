/*
 * Implements the language's arithmetic operators on host values. Each operator picks its case by
 * the operand kinds. Numbers go through numeric, which first tries an exact integer result and
 * otherwise computes in doubles. It raises zero-divide, numeric-error or overflow errors and gives
 * the FLOAT result a decimal count from its operands. Operand kinds an operator does not take
 * together reach mixError.
 */
#include "host/value/arithmetic.h"

#include <algorithm>
#include <cmath>

#include "host/value/arg_check.h"
#include "host/value/dates.h"
#include "host/value/number_format.h"
#include "host/value/raise.h"
#include "host/value/text.h"

namespace host {

namespace {

enum class Op { Add, Subtract, Multiply, Divide, Modulus, Power };

// Indexed by Op, so the order must match the enumerators.
constexpr std::string_view kSymbols[] = {"+", "-", "*", "/", "%", "**"};
constexpr int kMaxProductDecimals = 15;  // the precision of a double

std::string_view symbolOf(Op op) noexcept {
  return kSymbols[static_cast<int>(op)];
}

// The operands have kinds the operator does not take together: the error
// names the first operand that is wrong on its own, else the second.
[[noreturn]] void mixError(Op op, const Usual& a, const Usual& b) {
  // Example: "A" * 2 names argument 1, since a string alone does not suit *; a number plus a
  // logical value, or a date plus a date, names argument 2.
  const bool firstTakes =
      a.isNumeric() || ((op == Op::Add || op == Op::Subtract) && (a.isString() || a.isDate()));
  if (firstTakes) raiseArgError(symbolOf(op), 2, b);
  raiseArgError(symbolOf(op), 1, a);
}

// x ** y for integers, y >= 0, by squaring; false when a step leaves int64
// or the exact range of a double.
bool integerPower(int64_t x, int64_t y, int64_t& out) noexcept {
  constexpr int64_t kExact = int64_t{1} << 53;
  int64_t result = 1;
  while (y > 0) {
    if (y & 1) {
      if (__builtin_mul_overflow(result, x, &result) || result > kExact || result < -kExact) {
        return false;
      }
    }
    y >>= 1;
    // The base is not squared after the last bit, so 2 ** 53 succeeds although squaring its last
    // base, 2^32, would overflow.
    if (y > 0 && (__builtin_mul_overflow(x, x, &x) || x > kExact)) return false;
  }
  out = result;
  return true;
}

// Integer kinds hold at most 33 bits, so sums and differences stay exact in
// int64; products may not, and fall back to doubles.
bool integerResult(Op op, int64_t x, int64_t y, Usual& out) {
  int64_t r = 0;
  switch (op) {
    case Op::Add:
      r = x + y;
      break;
    case Op::Subtract:
      r = x - y;
      break;
    case Op::Multiply:
      if (__builtin_mul_overflow(x, y, &r)) return false;
      break;
    case Op::Divide:
      if (y == 0) detail::raiseNamed(GenCode::ZeroDivide, "/", Usual::fromInteger(y));
      // Example: 6 / 3 gives the integer 2, while 7 / 2 is not exact and falls back to the double
      // 3.5.
      if (x % y != 0) return false;
      r = x / y;
      break;
    case Op::Modulus:
      if (y == 0) detail::raiseNamed(GenCode::ZeroDivide, "%", Usual::fromInteger(y));
      r = x % y;
      break;
    case Op::Power:
      // A negative exponent falls back to doubles, since 2 ** -1 is 0.5.
      if (y < 0 || !integerPower(x, y, r)) return false;
      break;
  }
  out = Usual::fromInteger(r);
  return true;
}

// The decimals a FLOAT result shows (arithmetic.h), -1 for no display form.
int resultDecimals(Op op, const Usual& a, const Usual& b) noexcept {
  const int da = detail::knownDecimals(a), db = detail::knownDecimals(b);
  // Example: 1.25 (2 decimals) times 0.5 (1 decimal) shows 3 decimals, and their sum shows 2;
  // division and power give -1.
  if (da < 0 || db < 0) return -1;
  switch (op) {
    case Op::Add:
    case Op::Subtract:
    case Op::Modulus:
      return std::max(da, db);
    case Op::Multiply:
      return std::min(da + db, kMaxProductDecimals);
    default:
      return -1;
  }
}

Usual numeric(Op op, const Usual& a, const Usual& b) {
  Usual exact;
  if (a.isIntegerKind() && b.isIntegerKind() &&
      integerResult(op, a.asInteger(), b.asInteger(), exact)) {
    return exact;
  }
  const double x = a.asDouble(), y = b.asDouble();
  double r = 0;
  switch (op) {
    case Op::Add:
      r = x + y;
      break;
    case Op::Subtract:
      r = x - y;
      break;
    case Op::Multiply:
      r = x * y;
      break;
    case Op::Divide:
      if (y == 0) detail::raiseNamed(GenCode::ZeroDivide, "/", b);
      r = x / y;
      break;
    case Op::Modulus:
      if (y == 0) detail::raiseNamed(GenCode::ZeroDivide, "%", b);
      // fmod keeps the sign of x, as the integer path's % does: -7.5 % 2 is -1.5.
      r = std::fmod(x, y);
      break;
    case Op::Power:
      // Zero to a negative power is reported as a zero divide before pow would return an infinity.
      if (x == 0 && y < 0) detail::raiseNamed(GenCode::ZeroDivide, "**", b);
      r = std::pow(x, y);
      // NaN from operands that are not NaN, such as a negative base with a fractional exponent, is
      // a numeric error.
      if (std::isnan(r) && !std::isnan(x) && !std::isnan(y))
        detail::raiseNamed(GenCode::NumericError, "**", b);
      break;
  }
  // Example: 1e308 * 10 is infinite from finite operands and raises overflow; an infinite operand
  // passes through.
  if (!std::isfinite(r) && std::isfinite(x) && std::isfinite(y)) {
    detail::raiseNamed(GenCode::NumericOverflow, symbolOf(op), b);
  }
  return detail::floatResult(r, resultDecimals(op, a, b));
}

// A date moved by a number of days (rounded half away from zero). The empty
// date stays empty.
Usual shiftDate(Op op, Date d, const Usual& days, int direction) {
  if (d.empty()) return Usual(d);
  // integerArg clamps the day count to +-2^62, so adding it to a 32-bit day number stays within
  // int64.
  const int64_t shifted = d.day + direction * detail::integerArg(symbolOf(op), 2, days);
  if (shifted > INT32_MAX || !isValidDayNumber(static_cast<int32_t>(shifted))) {
    detail::raiseNamed(GenCode::NumericOverflow, symbolOf(op), days);
  }
  return Usual(Date{static_cast<int32_t>(shifted)});
}

Usual joinStrings(std::string_view a, std::string_view b, const Usual& ua, const Usual& ub) {
  // An empty operand returns the other operand itself, without building a new string.
  if (b.empty()) return ua;
  if (a.empty()) return ub;
  return detail::joinText("+", {a, b});
}

// "AB  " - "CD" is "ABCD  ": a's trailing blanks go to the end.
Usual joinMovingBlanks(const Usual& ua, const Usual& ub) {
  const std::string_view a = ua.asString();
  const std::string_view kept = TrimTrailingBlanks(a);
  return detail::joinText("-", {kept, ub.asString(), a.substr(kept.size())});
}

}  // namespace

Usual Add(const Usual& a, const Usual& b) {
  if (a.isNumeric() && b.isNumeric()) return numeric(Op::Add, a, b);
  if (a.isString() && b.isString()) return joinStrings(a.asString(), b.asString(), a, b);
  if (a.isDate() && b.isNumeric()) return shiftDate(Op::Add, a.asDate(), b, 1);
  if (a.isNumeric() && b.isDate()) return shiftDate(Op::Add, b.asDate(), a, 1);
  mixError(Op::Add, a, b);
}

Usual Subtract(const Usual& a, const Usual& b) {
  if (a.isNumeric() && b.isNumeric()) return numeric(Op::Subtract, a, b);
  if (a.isString() && b.isString()) return joinMovingBlanks(a, b);
  if (a.isDate() && b.isNumeric()) return shiftDate(Op::Subtract, a.asDate(), b, -1);
  // The difference of two dates is the number of days between them.
  if (a.isDate() && b.isDate()) return Usual(a.asDate().day - b.asDate().day);
  mixError(Op::Subtract, a, b);
}

Usual Multiply(const Usual& a, const Usual& b) {
  if (!a.isNumeric() || !b.isNumeric()) mixError(Op::Multiply, a, b);
  return numeric(Op::Multiply, a, b);
}

Usual Divide(const Usual& a, const Usual& b) {
  if (!a.isNumeric() || !b.isNumeric()) mixError(Op::Divide, a, b);
  return numeric(Op::Divide, a, b);
}

Usual Modulus(const Usual& a, const Usual& b) {
  if (!a.isNumeric() || !b.isNumeric()) mixError(Op::Modulus, a, b);
  return numeric(Op::Modulus, a, b);
}

Usual Power(const Usual& a, const Usual& b) {
  if (!a.isNumeric() || !b.isNumeric()) mixError(Op::Power, a, b);
  return numeric(Op::Power, a, b);
}

Usual Negate(const Usual& a) {
  // Integer kinds hold at most 33 bits, so negating them cannot overflow int64.
  if (a.isIntegerKind()) return Usual::fromInteger(-a.asInteger());
  if (!a.isNumeric()) raiseArgError("-", 1, a);
  return detail::sameFloatKind(a, -a.asDouble());
}

Usual UnaryPlus(const Usual& a) {
  if (!a.isNumeric()) raiseArgError("+", 1, a);
  return a;
}

}  // namespace host
