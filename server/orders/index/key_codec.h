// Key families and the order-preserving 8-byte images of keys.
//
// An order's keys are of one family: numbers (every numeric kind, by value),
// strings (bytes; a proper prefix sorts first), dates (day number) or logic
// (FALSE before TRUE). The index keeps next to every entry an 8-byte image of
// its key, the prefix, such that
//   prefix(a) < prefix(b)  implies  a < b, and  a <= b  implies  prefix(a) <= prefix(b),
// so most comparisons are one integer comparison. For numbers, dates and logic
// the image is exact (equal images mean equal keys); for strings it holds the
// first 8 bytes, and equal images send the comparison to the full key.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/value/usual.h"

namespace qv::orders {

enum class KeyFamily : uint8_t { None, Number, String, Date, Logic };

// The family of a key value; None for kinds no order can hold (NIL, arrays, ...).
// This is the one rule of what can be a key: a string, a number, a date or a
// logic (ValType "C", "N", "D" or "L").
KeyFamily keyFamilyOf(const host::Usual& key) noexcept;
inline bool isKeyValue(const host::Usual& v) noexcept {
  return keyFamilyOf(v) != KeyFamily::None;
}

// Raises the argument error host::Compare raises when it meets values of
// different families: an order cannot place or probe such a key.
[[noreturn]] void raiseUncomparableKey(const host::Usual& key);

// -0.0 and +0.0 have one image, as they compare equal; every NaN has the
// highest image, as the host sorts NaN after every other number.
uint64_t numberPrefix(double v) noexcept;
uint64_t datePrefix(int32_t day) noexcept;
inline uint64_t logicPrefix(bool v) noexcept {
  return v ? 1 : 0;
}

// The 8 bytes at `p` as a big-endian number: their byte order as an integer.
inline uint64_t loadBigEndian(const char* p) noexcept {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

// The first 8 bytes of `s`, big-endian, padded with `pad` when `s` is shorter.
// With pad 0 this is the prefix of `s`; with pad 0xFF it bounds from above the
// prefix of every string that begins with `s`.
inline uint64_t stringPrefix(std::string_view s, uint8_t pad = 0) noexcept {
  if (s.size() >= 8) return loadBigEndian(s.data());
  char bytes[8];
  std::memset(bytes, pad, sizeof bytes);
  if (!s.empty()) std::memcpy(bytes, s.data(), s.size());
  return loadBigEndian(bytes);
}

// Three-way comparison of two images: -1, 0 or 1.
inline int compareImages(uint64_t a, uint64_t b) noexcept {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Byte order of two strings of the same length `n`, 8 bytes at a time.
inline int compareSameLength(const char* a, const char* b, size_t n) noexcept {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint64_t x = loadBigEndian(a + i), y = loadBigEndian(b + i);
    if (x != y) return x < y ? -1 : 1;
  }
  if (i == n) return 0;
  return compareImages(stringPrefix({a + i, n - i}), stringPrefix({b + i, n - i}));
}

// The prefix of a key of a supported family.
uint64_t keyPrefix(const host::Usual& key) noexcept;

}  // namespace qv::orders
