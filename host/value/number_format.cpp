#include "host/value/number_format.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "host/value/numbers.h"
#include "host/value/settings.h"

namespace host {

namespace detail {

namespace {

constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
constexpr int kMaxFastDecimals = 15;                       // 10^15 < 2^53
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The shortest round-trip digits of a positive finite double, and the
// exponent of its first digit: value = 0.d1d2d3... * 10^(exponent + 1).
struct ShortestDigits {
  char digits[24];
  int count = 0;
  int exponent = 0;
};

ShortestDigits shortestDigits(double value) noexcept {
  char text[64];
  const auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  assert(res.ec == std::errc());
  ShortestDigits out;
  const char* p = text;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p != '.') out.digits[out.count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
  out.exponent = exponent;
  return out;
}

}  // namespace

RoundedDecimal::RoundedDecimal(double value, int dec) noexcept {
  assert(std::isfinite(value));
  value = std::fabs(value);
  if (value == 0) return;
  if (dec >= 0 && dec <= kMaxFastDecimals) {
    const double scaled = value * kPowersOfTen[dec];
    if (scaled < kExactIntegerLimit) {
      const double floor = std::floor(scaled);
      const double fraction = scaled - floor;  // exact
      // Away from a half by more than the error of value and of the product,
      // the integer decision equals the decision on the decimal digits.
      if (std::fabs(fraction - 0.5) > scaled * 0x1p-51) {
        setInteger(static_cast<uint64_t>(floor) + (fraction > 0.5 ? 1 : 0));
        return;
      }
    }
  }
  const ShortestDigits s = shortestDigits(value);
  roundDigits(s.digits, s.count, int64_t{s.exponent} + 1 + dec);
}

void RoundedDecimal::setInteger(uint64_t n) noexcept {
  char reversed[kMaxSig];
  int k = 0;
  for (; n != 0; n /= 10) reversed[k++] = static_cast<char>('0' + n % 10);
  for (int i = 0; i < k; ++i) sig_[i] = reversed[k - 1 - i];
  count_ = k;
}

// Keeps the first `pointPos` of the n digits (the rest are after the point of
// N) and rounds on the first digit dropped.
void RoundedDecimal::roundDigits(const char* digits, int n, int64_t pointPos) noexcept {
  if (pointPos >= n) {
    std::memcpy(sig_, digits, static_cast<size_t>(n));
    count_ = n;
    zeros_ = pointPos - n;
    return;
  }
  if (pointPos < 0) return;
  const int keep = static_cast<int>(pointPos);
  const bool up = digits[keep] >= '5';
  std::memcpy(sig_, digits, static_cast<size_t>(keep));
  count_ = keep;
  if (!up) {
    while (count_ > 0 && sig_[count_ - 1] == '0') {
      --count_;
      ++zeros_;
    }
    if (count_ == 0) zeros_ = 0;
    return;
  }
  // Add one at the last kept digit: trailing nines become zeros.
  int i = keep - 1;
  while (i >= 0 && sig_[i] == '9') --i;
  if (i < 0) {
    sig_[0] = '1';
    count_ = 1;
    zeros_ = keep;
    return;
  }
  ++sig_[i];
  count_ = i + 1;
  zeros_ = keep - count_;
}

double RoundedDecimal::toDouble(int dec) const noexcept {
  if (count_ == 0) return 0;
  if (zeros_ == 0 && count_ <= kMaxFastDecimals && dec >= 0 && dec <= 22) {
    uint64_t n = 0;
    for (int i = 0; i < count_; ++i) n = n * 10 + static_cast<uint64_t>(sig_[i] - '0');
    return static_cast<double>(n) / kPowersOfTen[dec];  // both exact: one rounding
  }
  std::string text(sig_, static_cast<size_t>(count_));
  text += 'e';
  text += std::to_string(zeros_ - dec);
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

FixedLayout layoutFixed(double value, int dec) noexcept {
  assert(dec >= 0);
  FixedLayout layout{RoundedDecimal(value, dec), dec, false, 1};
  layout.negative = value < 0 && !layout.digits.isZero();
  layout.intDigits = std::max<int64_t>(1, layout.digits.digitCount() - dec);
  return layout;
}

int64_t grownWidth(int64_t defaultWidth, const FixedLayout& layout) noexcept {
  if (layout.intDigits > kMaxGrownDigits) return defaultWidth;
  return std::max(defaultWidth, layout.width());
}

void writeLayout(char* out, int64_t len, const FixedLayout& layout, char point) noexcept {
  assert(layout.width() <= len);
  int64_t pos = len - layout.width();
  std::memset(out, ' ', static_cast<size_t>(pos));
  if (layout.negative) out[pos++] = '-';
  const int64_t places = layout.intDigits + layout.dec;
  const int64_t leadingZeros = places - layout.digits.digitCount();
  for (int64_t i = 0; i < places; ++i) {
    if (i == layout.intDigits) out[pos++] = point;
    out[pos++] = i < leadingZeros ? '0' : layout.digits.digitAt(i - leadingZeros);
  }
}

void writeStars(char* out, int64_t len) noexcept {
  std::memset(out, '*', static_cast<size_t>(len));
}

char decimalPoint() noexcept {
  return static_cast<char>(settings().decimalSep);
}

int knownDecimals(const Usual& n) noexcept {
  if (n.isIntegerKind()) return 0;
  return n.hasFloatForm() ? n.floatDec() : -1;
}

Usual floatResult(double value, int dec) noexcept {
  if (dec < 0) return Usual(value);
  return FloatWithDecimals(value, std::min(dec, kMaxDecimals));
}

Usual integralResult(double value) noexcept {
  if (value >= INT32_MIN && value <= INT32_MAX) return Usual(static_cast<int32_t>(value));
  return FloatWithDecimals(value, 0);
}

Usual sameFloatKind(const Usual& like, double value) noexcept {
  if (!like.isFloat()) return Usual::fromNumber(like.type(), value);
  return like.hasFloatForm() ? Usual::fromFloat(value, like.floatLen(), like.floatDec())
                             : Usual(value);
}

}  // namespace detail

using detail::layoutFixed;

namespace {

// The layout of Str(value, len, dec); none when that shows asterisks.
// REQUIRES: dec >= 0.
std::optional<detail::FixedLayout> fittingLayout(double value, int len, int dec) noexcept {
  // A value with dec decimals needs at least "0." and the decimals.
  if (!std::isfinite(value) || (dec > 0 && int64_t{dec} + 2 > len)) return std::nullopt;
  const detail::FixedLayout layout = layoutFixed(value, dec);
  if (layout.width() > len) return std::nullopt;
  return layout;
}

}  // namespace

void writeFixed(char* out, int len, double value, int dec) noexcept {
  assert(len >= 0 && dec >= 0);
  if (const auto layout = fittingLayout(value, len, dec)) {
    detail::writeLayout(out, len, *layout, detail::decimalPoint());
  } else {
    detail::writeStars(out, len);
  }
}

std::string StrText(double value, int len, int dec) {
  std::string out(static_cast<size_t>(len), ' ');
  writeFixed(out.data(), len, value, dec);
  return out;
}

bool fitsWidth(double value, int len, int dec) noexcept {
  if (len < 0 || dec < 0) return false;
  // Below 10^(room - 1) - 1 the sign and the rounded integer digits fit the
  // room the decimals leave, so only larger values need their layout.
  const int64_t room = int64_t{len} - (dec > 0 ? int64_t{dec} + 1 : 0);
  if (room >= 2 && room <= 23 && std::fabs(value) < detail::kPowersOfTen[room - 1] - 1) return true;
  return fittingLayout(value, len, dec).has_value();
}

double roundHalfAway(double value, int dec) noexcept {
  if (!std::isfinite(value) || value == 0) return value;
  // A double this large has no fraction; to tens or beyond it still rounds.
  if (dec >= 0 && std::fabs(value) >= detail::kExactIntegerLimit) return value;
  const double r = detail::RoundedDecimal(value, dec).toDouble(dec);
  return value < 0 ? -r : r;
}

Usual FloatWithDecimals(double value, int dec) noexcept {
  assert(dec >= 0 && dec <= kMaxDecimals);
  const int digit = settings().digit;
  int64_t width = int64_t{digit} + (dec > 0 ? dec + 1 : 0);
  // Below 10^(digit - 1) - 1 the sign and the rounded integer digits fit the
  // default width, so only larger values need their layout measured.
  const bool small =
      digit >= 1 && digit <= 22 && std::fabs(value) < detail::kPowersOfTen[digit - 1] - 1;
  if (std::isfinite(value) && !small) width = detail::grownWidth(width, layoutFixed(value, dec));
  return Usual::fromFloat(value, static_cast<int>(std::min<int64_t>(width, kMaxNumericWidth)), dec);
}

}  // namespace host
