// Character classes and case of single bytes, for 8-bit text.
//
// Text is bytes: only the ASCII digits and letters have a class or a case, so
// results never depend on a locale (unlike <cctype>, which also must not be
// given a negative char).
#pragma once

namespace host {

constexpr bool isAsciiDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}
constexpr bool isAsciiUpper(char c) noexcept {
  return c >= 'A' && c <= 'Z';
}
constexpr bool isAsciiLower(char c) noexcept {
  return c >= 'a' && c <= 'z';
}
constexpr bool isAsciiLetter(char c) noexcept {
  return isAsciiUpper(c) || isAsciiLower(c);
}
// `c` upper-cased when it is an ASCII letter, else itself.
constexpr char toAsciiUpper(char c) noexcept {
  return isAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace host
