// Numbers as text: Str, StrZero, NToC, FloatFormat and Val.
#include "host/value/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "host/value/arg_check.h"
#include "host/value/ascii.h"
#include "host/value/convert.h"
#include "host/value/number_format.h"
#include "host/value/raise.h"
#include "host/value/settings.h"

namespace host {

namespace {

using detail::FixedLayout;

// How Str(n) writes a number: its width and decimals, and whether the width
// may grow for a value that needs more room.
struct TextForm {
  int64_t width;
  int dec;
  bool exact;
};

TextForm defaultForm(const Usual& n) noexcept {
  const Settings& s = settings();
  if (n.isIntegerKind()) return {s.digit, 0, false};
  if (n.hasFloatForm()) return {n.floatLen(), n.floatDec(), true};
  const int dec = s.decimal;
  return {int64_t{s.digit} + (dec > 0 ? dec + 1 : 0), dec, false};
}

// A number laid out in a form: the width grows first when the form allows.
struct NumberText {
  TextForm form;
  bool fits;
  FixedLayout layout;

  NumberText(double value, TextForm f) noexcept
      : form(f), fits(std::isfinite(value)), layout(detail::layoutFixed(fits ? value : 0, f.dec)) {
    if (!fits) return;
    if (!form.exact) form.width = detail::grownWidth(form.width, layout);
    fits = layout.width() <= form.width;
  }
  void write(char* out) const noexcept {
    if (!fits) return detail::writeStars(out, form.width);
    detail::writeLayout(out, form.width, layout, detail::decimalPoint());
  }
};

// The form of Str(n, len, dec) with its arguments checked.
TextForm explicitForm(std::string_view fn, const Usual& len, const Usual& dec) {
  const int64_t width = detail::integerArg(fn, 2, len, 0);
  if (width < 1 || width > kMaxNumericWidth) raiseArgError(fn, 2, len);
  const int64_t decimals = detail::integerArg(fn, 3, dec, 0);
  if (decimals < 0) raiseArgError(fn, 3, dec);
  // More decimals than the width can never fit; clipping keeps them from
  // growing the work without changing the result (asterisks).
  return {width, static_cast<int>(std::min(decimals, width)), true};
}

Usual strValue(std::string_view fn, const Usual& n, const Usual& len, const Usual& dec) {
  const double value = detail::numberArg(fn, 1, n);
  const NumberText text(value, len.isNil() ? defaultForm(n) : explicitForm(fn, len, dec));
  StringData* out = detail::newString(fn, static_cast<uint64_t>(text.form.width));
  text.write(out->mutableData());
  return Usual(out);
}

}  // namespace

std::string StrText(const Usual& n) {
  assert(n.isNumeric());
  const NumberText text(n.asDouble(), defaultForm(n));
  std::string out(static_cast<size_t>(text.form.width), ' ');
  text.write(out.data());
  return out;
}

Usual Str(const Usual& n, const Usual& len, const Usual& dec) {
  return strValue("STR", n, len, dec);
}

Usual StrZero(const Usual& n, const Usual& len, const Usual& dec) {
  Usual text = strValue("STRZERO", n, len, dec);
  const std::string_view view = text.asString();
  const size_t first = view.find_first_not_of(' ');
  if (first == 0 || first == std::string_view::npos) return text;
  // The string was made here and is not shared yet, so it may be changed.
  char* bytes = text.stringData()->mutableData();
  const bool negative = bytes[first] == '-';
  std::fill(bytes, bytes + first + (negative ? 1 : 0), '0');
  if (negative) bytes[0] = '-';
  return text;
}

Usual NToC(const Usual& n) {
  if (!n.isNumeric()) raiseArgError("NTOC", 1, n);
  return Usual(toText(n));
}

Usual FloatFormat(const Usual& n, const Usual& len, const Usual& dec) {
  const double value = detail::numberArg("FLOATFORMAT", 1, n);
  const int64_t width = detail::integerArg("FLOATFORMAT", 2, len, 0);
  if (width < 1 || width > kMaxNumericWidth) raiseArgError("FLOATFORMAT", 2, len);
  const int64_t decimals = detail::integerArg("FLOATFORMAT", 3, dec, 0);
  if (decimals < 0 || decimals > kMaxDecimals) raiseArgError("FLOATFORMAT", 3, dec);
  return Usual::fromFloat(value, static_cast<int>(width), static_cast<int>(decimals));
}

Usual Val(const Usual& s) {
  const std::string_view text = detail::stringArg("VAL", 1, s);
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return Usual(0);
  std::string number;  // the digits read, with '.' as the point, for from_chars
  if (text[i] == '-' || text[i] == '+') number += text[i++];
  const auto readDigits = [&] {
    const size_t start = i;
    while (i < text.size() && isAsciiDigit(text[i])) number += text[i++];
    return i - start;
  };
  const size_t intDigits = readDigits();
  size_t fracDigits = 0;
  if (i < text.size() && text[i] == detail::decimalPoint()) {
    ++i;
    number += '.';
    fracDigits = readDigits();
  }
  if (intDigits + fracDigits == 0) return Usual(0);
  if (number[0] == '+') number.erase(0, 1);
  double value = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc()) {
    // Out of the range of a double: too small to tell from zero, or too large.
    if (number.find_first_of("123456789") < number.find('.'))
      detail::raiseNamed(GenCode::NumericOverflow, "VAL", s);
    value = 0;
  }
  if (fracDigits > 0) {
    return FloatWithDecimals(value, static_cast<int>(std::min<size_t>(fracDigits, kMaxDecimals)));
  }
  if (value >= INT32_MIN && value <= INT32_MAX) return Usual(static_cast<int32_t>(value));
  return FloatWithDecimals(value, 0);
}

}  // namespace host
