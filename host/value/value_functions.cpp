// Functions over values of any kind: the character tests, AsString, Empty and
// Descend (host/value/text.h).
#include <algorithm>

#include "host/value/arg_check.h"
#include "host/value/array_data.h"
#include "host/value/ascii.h"
#include "host/value/convert.h"
#include "host/value/number_format.h"
#include "host/value/raise.h"
#include "host/value/text.h"

namespace host {

namespace {

// A test of the first byte of a string; FALSE for "".
Usual firstByteIs(std::string_view fn, const Usual& s, bool (*test)(char)) {
  // The function name and argument position 1 go to the string check, so a failure names the
  // calling test.
  const std::string_view text = detail::stringArg(fn, 1, s);
  // The empty check comes before text[0], so "" gives FALSE without reading past the end.
  return Usual(!text.empty() && test(text[0]));
}

bool blankText(std::string_view text) noexcept {
  // Only space, tab, CR and LF count as blank; all_of is true for no characters, so "" counts as
  // blank too.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

Usual IsAlpha(const Usual& s) {
  return firstByteIs("ISALPHA", s, isAsciiLetter);
}
Usual IsDigit(const Usual& s) {
  return firstByteIs("ISDIGIT", s, isAsciiDigit);
}
Usual IsUpper(const Usual& s) {
  return firstByteIs("ISUPPER", s, isAsciiUpper);
}
Usual IsLower(const Usual& s) {
  return firstByteIs("ISLOWER", s, isAsciiLower);
}

Usual AsString(const Usual& v) {
  // A string comes back unchanged; any other value is turned into a new string by toText.
  return v.isString() ? v : Usual(toText(v));
}

Usual Empty(const Usual& v) {
  switch (v.type()) {
    case UsualType::Nil:
      return Usual(true);
    case UsualType::String:
      // A string of blanks alone is empty, so "  \t" gives TRUE just as "" does.
      return Usual(blankText(v.asString()));
    case UsualType::Date:
      return Usual(v.asDate().empty());
    case UsualType::Logic:
      return Usual(!v.asLogic());
    case UsualType::Array:
      return Usual(v.asArray().empty());
    case UsualType::Object:
      return Usual(v.asObject() == nullptr);
    case UsualType::CodeBlock:
      return Usual(v.asCodeBlock() == nullptr);
    case UsualType::Symbol:
      return Usual(v.asSymbol().empty());
    case UsualType::Ptr:
      return Usual(v.asPtr() == nullptr);
    // Any other type is read as a number and is empty only when it equals zero.
    default:
      return Usual(v.asDouble() == 0);
  }
}

Usual Descend(const Usual& v) {
  switch (v.type()) {
    case UsualType::Nil:
      return v;
    case UsualType::String: {
      const std::string_view text = v.asString();
      StringData* out = StringData::makeUninitialized(text.size());
      // Each byte is complemented, so bytes that sorted lower now sort higher: 'A' (0x41) becomes
      // 0xBE and 'B' (0x42) becomes 0xBD.
      std::transform(text.begin(), text.end(), out->mutableData(),
                     [](char c) { return static_cast<char>(~static_cast<unsigned char>(c)); });
      return Usual(out);
    }
    case UsualType::Date:
      // A date becomes the negated day number, so later dates give smaller results.
      return Usual(-v.asDate().day);
    case UsualType::Logic:
      return Usual(!v.asLogic());
    default:
      if (v.isIntegerKind()) return Usual::fromInteger(-v.asInteger());
      // Non-integer numbers are negated, and sameFloatKind keeps the float kind of the input.
      if (v.isNumeric()) return detail::sameFloatKind(v, -v.asDouble());
      // Any type not handled above raises an argument error for DESCEND's first argument.
      raiseArgError("DESCEND", 1, v);
  }
}

}  // namespace host
