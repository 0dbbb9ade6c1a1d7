// Numeric functions: Abs, Int, Round, Min, Max, Mod, Sqrt, Exp, Log.
#include <algorithm>
#include <cmath>

#include "host/value/arg_check.h"
#include "host/value/compare.h"
#include "host/value/number_format.h"
#include "host/value/numbers.h"
#include "host/value/raise.h"

namespace host {

namespace {

// Round() clips its decimals here: beyond them nothing changes any more.
constexpr int64_t kRoundDecimalsLimit = 400;

bool orderedFamily(Family f) noexcept {
  // Min and Max accept only these families, because they are the ones ordered through `Compare`.
  return f == Family::Number || f == Family::Date || f == Family::Logic;
}

// Min and Max: the first argument unless `takeSecond` says otherwise.
template <class TakeSecond>
Usual choose(std::string_view fn, const Usual& a, const Usual& b, TakeSecond takeSecond) {
  if (!orderedFamily(FamilyOf(a))) raiseArgError(fn, 1, a);
  // Both arguments must share a family. Min(1, Today()) raises an error on argument 2.
  if (FamilyOf(b) != FamilyOf(a)) raiseArgError(fn, 2, b);
  // On a tie, `Compare` gives 0 and neither lambda picks the second value, so `a` is returned.
  return takeSecond(Compare(a, b)) ? b : a;
}

}  // namespace

Usual Abs(const Usual& n) {
  if (n.isIntegerKind()) {
    const int64_t v = n.asInteger();
    // Integer kinds hold at most 33 bits, so negating them cannot overflow `int64_t`. Non-negative
    // values keep their kind.
    return v < 0 ? Usual::fromInteger(-v) : n;
  }
  const double v = detail::numberArg("ABS", 1, n);
  // `signbit` also catches -0.0, so that becomes +0.0. `sameFloatKind` keeps the input's width and
  // decimals.
  return std::signbit(v) ? detail::sameFloatKind(n, -v) : n;
}

Usual Int(const Usual& n) {
  if (n.isIntegerKind()) return n;
  // `trunc` cuts toward zero, so Int(-2.7) gives -2. `integralResult` gives a LONG within int32
  // range and a float with 0 decimals beyond it.
  return detail::integralResult(std::trunc(detail::numberArg("INT", 1, n)));
}

Usual Round(const Usual& n, const Usual& dec) {
  const double v = detail::numberArg("ROUND", 1, n);
  // Decimals are clamped to ±400; beyond that, rounding changes nothing.
  const int64_t decimals = std::clamp<int64_t>(detail::integerArg("ROUND", 2, dec, 0),
                                               -kRoundDecimalsLimit, kRoundDecimalsLimit);
  // An integer is already rounded at 0 or more decimals. Negative decimals still round it, so
  // Round(1234, -2) gives 1200.
  if (n.isIntegerKind() && decimals >= 0) return n;
  const double r = roundHalfAway(v, static_cast<int>(decimals));
  if (decimals <= 0) return detail::integralResult(r);
  return detail::floatResult(r, static_cast<int>(decimals));
}

Usual Min(const Usual& a, const Usual& b) {
  return choose("MIN", a, b, [](int order) { return order > 0; });
}

Usual Max(const Usual& a, const Usual& b) {
  return choose("MAX", a, b, [](int order) { return order < 0; });
}

Usual Mod(const Usual& a, const Usual& b) {
  const double x = detail::numberArg("MOD", 1, a);
  const double y = detail::numberArg("MOD", 2, b);
  // This is checked before the integer branch, so `%` never sees a zero divisor.
  if (y == 0) detail::raiseNamed(GenCode::ZeroDivide, "MOD", b);
  if (a.isIntegerKind() && b.isIntegerKind()) {
    // Integer kinds hold at most 33 bits, so % cannot overflow here.
    const int64_t d = b.asInteger();
    int64_t r = a.asInteger() % d;
    // The result takes the divisor's sign. For Mod(-7, 3), -7 % 3 = -1, the signs differ, so the
    // result is 2. For Mod(7, -3), the result is 1 - 3 = -2.
    if (r != 0 && (r < 0) != (d < 0)) r += d;
    return Usual::fromInteger(r);
  }
  double r = std::fmod(x, y);
  if (r != 0 && (r < 0) != (y < 0)) r += y;
  const int da = detail::knownDecimals(a), db = detail::knownDecimals(b);
  // The result keeps the larger count of decimals of the two operands. If either count is unknown
  // (-1), the result is a plain double.
  return detail::floatResult(r, da < 0 || db < 0 ? -1 : std::max(da, db));
}

Usual Sqrt(const Usual& n) {
  const double v = detail::numberArg("SQRT", 1, n);
  if (v < 0) detail::raiseNamed(GenCode::NumericError, "SQRT", n);
  return Usual(std::sqrt(v));
}

Usual Exp(const Usual& n) {
  const double v = detail::numberArg("EXP", 1, n);
  const double r = std::exp(v);
  // This raises only when a finite input overflows, as Exp(1000) does. Exp of +infinity returns
  // infinity without raising.
  if (std::isinf(r) && std::isfinite(v)) detail::raiseNamed(GenCode::NumericOverflow, "EXP", n);
  return Usual(r);
}

Usual Log(const Usual& n) {
  const double v = detail::numberArg("LOG", 1, n);
  // Zero and negative numbers raise a numeric error, because the logarithm is undefined for them.
  if (v <= 0) detail::raiseNamed(GenCode::NumericError, "LOG", n);
  return Usual(std::log(v));
}

}  // namespace host
