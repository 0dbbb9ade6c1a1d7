// Fixed-point text of numbers: the rounding and layout behind Str, StrZero,
// Transform and Round (host/value/numbers.h states the rules).
//
// Rounding works on the decimal value a double is written as (its shortest
// round-trip digits), half away from zero. The common case, |value| * 10^dec
// below 2^53 and not within a few units in the last place of a half, is done
// in integer arithmetic; only near-ties and huge values take the digit path.
#pragma once

#include <cstdint>

#include "host/value/usual.h"

namespace host::detail {

// N = round(|value| * 10^dec), half away from zero, held as its decimal
// digits: significant digits followed by a run of zeros. N = 0 has no digits.
class RoundedDecimal {
 public:
  // REQUIRES: value is finite.
  RoundedDecimal(double value, int dec) noexcept;

  bool isZero() const noexcept { return count_ == 0; }
  int64_t digitCount() const noexcept { return count_ + zeros_; }
  // Digit i of N, 0 being the most significant. REQUIRES: i < digitCount().
  char digitAt(int64_t i) const noexcept { return i < count_ ? sig_[i] : '0'; }
  // N / 10^dec as the nearest double.
  double toDouble(int dec) const noexcept;

 private:
  void roundDigits(const char* digits, int n, int64_t pointPos) noexcept;
  void setInteger(uint64_t n) noexcept;

  static constexpr int kMaxSig = 24;  // shortest form has at most 17 digits
  char sig_[kMaxSig];
  int count_ = 0;
  int64_t zeros_ = 0;
};

// Where Str(value, len, dec) puts the sign, the digits and the point.
struct FixedLayout {
  RoundedDecimal digits;
  int dec;
  bool negative;      // a sign is written (never for a value that rounds to 0)
  int64_t intDigits;  // digits before the point, at least 1

  int64_t width() const noexcept {
    return (negative ? 1 : 0) + intDigits + (dec > 0 ? int64_t{dec} + 1 : 0);
  }
};

// REQUIRES: value is finite, dec >= 0.
FixedLayout layoutFixed(double value, int dec) noexcept;
// A default width grown to fit `layout`, up to kMaxGrownDigits integer
// digits; a larger value keeps the default width (and shows asterisks).
int64_t grownWidth(int64_t defaultWidth, const FixedLayout& layout) noexcept;
// Writes `layout` right-aligned in `len` bytes, the point as `point`.
// REQUIRES: layout.width() <= len.
void writeLayout(char* out, int64_t len, const FixedLayout& layout, char point) noexcept;
// Writes `len` asterisks.
void writeStars(char* out, int64_t len) noexcept;
// The decimal separator as the byte written in text.
char decimalPoint() noexcept;

// Numeric results of functions and operators.
//
// The decimals a number shows for certain: 0 for the integer kinds, a FLOAT's
// display form decimals; -1 when unknown (no display form, REAL4, REAL8).
int knownDecimals(const Usual& n) noexcept;
// A FLOAT showing `dec` decimals (FloatWithDecimals, dec clipped to
// kMaxDecimals), or without a display form when dec < 0.
Usual floatResult(double value, int dec) noexcept;
// An integer-valued result: a LONG when it fits 32 bits, else a FLOAT with 0
// decimals.
Usual integralResult(double value) noexcept;
// `value` as a number of the same kind and display form as `like`.
// REQUIRES: like is FLOAT, REAL4 or REAL8.
Usual sameFloatKind(const Usual& like, double value) noexcept;

}  // namespace host::detail
