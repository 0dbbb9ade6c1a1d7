/*
 * Holds the out-of-line parts of Usual. releaseLast() frees a heap payload by its kind when
 * releasePayload() finds a count of 1 or less. The factories build kinds that have no public
 * constructor or that need header fields: FLOAT with a display form, the clamped integer kinds,
 * PTR and the null OBJECT and CODEBLOCK values. ValTypeText and ValType map each kind to its
 * one-letter code.
 */
#include "host/value/usual.h"

#include <algorithm>
#include <cmath>

#include "host/value/array_data.h"
#include "host/value/settings.h"

namespace host {

void Usual::releaseLast() noexcept {
  // Each payload type is released through its own release(), so a string payload goes through
  // StringData::release and the shared empty string is not freed.
  switch (hdr_.type) {
    case UsualType::String:
      static_cast<StringData*>(payload_.heap)->release();
      break;
    case UsualType::Array:
      static_cast<ArrayData*>(payload_.heap)->release();
      break;
    case UsualType::Object:
    case UsualType::CodeBlock:
      static_cast<Counted*>(payload_.heap)->release();
      break;
    default:
      // Reached only through holdsHeap(), so any other kind here is a broken invariant.
      assert(false && "not a heap kind");
  }
}

Usual Usual::fromInteger(int64_t v) noexcept {
  if (v >= INT32_MIN && v <= INT32_MAX) return Usual(static_cast<int32_t>(v));
  // An integer shows no decimals: without a display form Str() would give it
  // SetDecimal() of them.
  int width = v < 0 ? 1 : 0;
  // The magnitude uses unsigned negation so that INT64_MIN does not overflow, and width starts at
  // 1 for the minus sign. 5000000000 counts 10 digits.
  for (uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); m; m /= 10) {
    ++width;
  }
  // The display form is the digit count or SetDigit(), whichever is larger, always with 0
  // decimals.
  return fromFloat(static_cast<double>(v), std::max(width, settings().digit), 0);
}

Usual Usual::fromFloat(double v, int len, int dec) noexcept {
  Usual u(v);
  len = std::clamp(len, 0, 0xFFFF);
  u.hdr_.floatLen = static_cast<uint16_t>(len);
  // Length 0 means no display form, so decimals are forced to 0 with it.
  u.hdr_.floatDec = static_cast<uint8_t>(len == 0 ? 0 : std::clamp(dec, 0, 0xFF));
  return u;
}

Usual Usual::fromNumber(UsualType kind, double v) noexcept {
  Usual u(kind);
  if (kind == UsualType::Real4 || kind == UsualType::Real8 || kind == UsualType::Float) {
    u.payload_.d = v;
  } else {
    assert(kind >= UsualType::Byte && kind <= UsualType::DWord);
    // Truncated toward zero and held within the kind's range (NaN is 0), so
    // that no value converts out of range and integer arithmetic on these
    // kinds never overflows 64 bits.
    static constexpr double kLow[] = {0, -32768, 0, 0};
    static constexpr double kHigh[] = {255, 32767, 65535, 4294967295.0};
    // Index into the range tables: BYTE 0, SHORTINT 1, WORD 2, DWORD 3.
    const size_t k = static_cast<size_t>(kind) - static_cast<size_t>(UsualType::Byte);
    // BYTE 300.7 becomes 255 and SHORTINT -3.9 becomes -3; NaN is tested first because std::clamp
    // gives no usable result for it.
    u.payload_.i =
        std::isnan(v) ? 0 : static_cast<int64_t>(std::clamp(std::trunc(v), kLow[k], kHigh[k]));
  }
  return u;
}

Usual Usual::fromPtr(void* p) noexcept {
  Usual u(UsualType::Ptr);
  u.payload_.ptr = p;
  return u;
}

Usual Usual::nullObject() noexcept {
  Usual u(UsualType::Object);
  // A null heap makes holdsHeap() false, so this value is never retained or released.
  u.payload_.heap = nullptr;
  return u;
}

Usual Usual::nullCodeBlock() noexcept {
  Usual u(UsualType::CodeBlock);
  u.payload_.heap = nullptr;
  return u;
}

std::string_view ValTypeText(const Usual& u) noexcept {
  switch (u.type()) {
    case UsualType::Nil:
      return "U";
    case UsualType::Date:
      return "D";
    case UsualType::Array:
      return "A";
    case UsualType::Object:
      return "O";
    case UsualType::String:
      return "C";
    case UsualType::Logic:
      return "L";
    case UsualType::CodeBlock:
      return "B";
    case UsualType::Symbol:
      return "#";
    case UsualType::Ptr:
      return "-";
    default:
      // Kinds 11 .. 16 are numeric and give "N"; an unlisted kind gives "U".
      return u.isNumeric() ? "N" : "U";
  }
}

char ValType(const Usual& u) noexcept {
  // ValTypeText always returns a one-letter string, so [0] is its letter.
  return ValTypeText(u)[0];
}

}  // namespace host
