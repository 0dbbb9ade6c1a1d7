// Transform: a value as text through a picture (host/value/numbers.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "host/value/arg_check.h"
#include "host/value/ascii.h"
#include "host/value/dates.h"
#include "host/value/numbers.h"
#include "host/value/raise.h"
#include "host/value/settings.h"

namespace host {

namespace {

constexpr std::string_view kFn = "TRANSFORM";

// A picture: "@" function letters up to the first blank, then the template.
struct Picture {
  bool blankWhenZero = false;   // @Z
  bool upper = false;           // @!
  bool insertLiterals = false;  // @R
  std::string_view layout;      // the template
};

Picture parsePicture(const Usual& picture) {
  Picture p;
  if (picture.isNil()) return p;
  std::string_view text = detail::stringArg(kFn, 2, picture);
  if (text.empty() || text[0] != '@') {
    p.layout = text;
    return p;
  }
  const size_t blank = text.find(' ');
  const std::string_view functions =
      text.substr(1, blank == std::string_view::npos ? text.npos : blank - 1);
  p.layout = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  for (const char f : functions) {
    switch (f) {
      case 'Z':
      case 'z':
        p.blankWhenZero = true;
        break;
      case '!':
        p.upper = true;
        break;
      case 'R':
      case 'r':
        p.insertLiterals = true;
        break;
      default:
        raiseArgError(kFn, 2, picture);
    }
  }
  return p;
}

bool isDigitPlace(char c) noexcept {
  return c == '9' || c == '#';
}

// The number written into the digit places of a template: the text of
// Str(value, places, decimals) is dealt out over the places left to right,
// the first "." becomes the decimal point, and a "," between digits the
// thousands separator.
std::string numberThroughTemplate(double value, std::string_view layout, const Usual& picture) {
  const size_t point = layout.find('.');
  const std::string_view intZone = layout.substr(0, point);
  const std::string_view fracZone =
      point == std::string_view::npos ? std::string_view() : layout.substr(point + 1);
  const int64_t intPlaces = std::count_if(intZone.begin(), intZone.end(), isDigitPlace);
  const int64_t decPlaces = std::count_if(fracZone.begin(), fracZone.end(), isDigitPlace);
  const int64_t width = intPlaces + (decPlaces > 0 ? decPlaces + 1 : 0);
  if (width > kMaxNumericWidth) raiseArgError(kFn, 2, picture);
  const int len = static_cast<int>(width), dec = static_cast<int>(decPlaces);
  const std::string digits = StrText(value, len, dec);
  const bool fits = fitsWidth(value, len, dec);
  const char thousands = static_cast<char>(settings().thousandSep);

  std::string out;
  out.reserve(layout.size());
  size_t intNext = 0, fracNext = static_cast<size_t>(intPlaces) + 1;
  for (size_t i = 0; i < layout.size(); ++i) {
    const char c = layout[i];
    const bool inFraction = point != std::string_view::npos && i > point;
    if (i == point) {
      out += static_cast<char>(settings().decimalSep);
    } else if (isDigitPlace(c)) {
      out += inFraction ? digits[fracNext++] : digits[intNext++];
    } else if (c == ',' && !inFraction) {
      const bool afterDigit = !out.empty() && isAsciiDigit(out.back());
      out += !fits ? '*' : (afterDigit ? thousands : ' ');
    } else {
      out += c;
    }
  }
  return out;
}

std::string numberText(const Usual& n, const Picture& p, const Usual& picture) {
  std::string text =
      p.layout.empty() ? StrText(n) : numberThroughTemplate(n.asDouble(), p.layout, picture);
  if (p.blankWhenZero && n.asDouble() == 0) std::fill(text.begin(), text.end(), ' ');
  return text;
}

// String templates: ! upper-cases the next byte, 9 # A N X L Y copy it; any
// other template byte replaces the next byte (or, with @R, is inserted).
std::string stringText(std::string_view s, const Picture& p) {
  std::string out;
  if (p.layout.empty()) {
    out = s;
  } else {
    out.reserve(p.layout.size());
    size_t next = 0;
    const auto take = [&] { return next < s.size() ? s[next++] : ' '; };
    for (const char c : p.layout) {
      if (c == '!') {
        out += toAsciiUpper(take());
      } else if (std::string_view("9#ANXLY").find(c) != std::string_view::npos) {
        out += take();
      } else {
        out += c;
        if (!p.insertLiterals) take();
      }
    }
  }
  if (p.upper) std::transform(out.begin(), out.end(), out.begin(), toAsciiUpper);
  return out;
}

}  // namespace

Usual Transform(const Usual& value, const Usual& picture) {
  const Picture p = parsePicture(picture);
  switch (value.type()) {
    case UsualType::String:
      return Usual(stringText(value.asString(), p));
    case UsualType::Date:
      return Usual(dateText(value.asDate()));
    case UsualType::Logic:
      return Usual(value.asLogic() ? "T" : "F");
    default:
      if (value.isNumeric()) return Usual(numberText(value, p, picture));
      raiseArgError(kFn, 1, value);
  }
}

}  // namespace host
