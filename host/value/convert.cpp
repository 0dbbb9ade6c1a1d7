/*
 * Converts dynamic `Usual` values to definite C++ kinds and to text, raising a host error for any
 * kind a target refuses. The integer targets share `roundedInRange`, which maps NIL to 0, rejects
 * non-numeric kinds through `raiseConversionError`, rounds, and raises numeric overflow outside
 * the target's range. The double, logic and array targets check the kind and return the payload.
 * `toText` switches on the value's type, and the remaining kinds fall back to their `Str()` text.
 */
#include "host/value/convert.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "host/value/dates.h"
#include "host/value/numbers.h"
#include "host/value/raise.h"
#include "host/value/text.h"

namespace host {

namespace {

// A numeric value rounded half away from zero and checked against a range.
int64_t roundedInRange(const Usual& value, std::string_view target, double lo, double hi) {
  if (value.isNil()) return 0;
  if (!value.isNumeric()) raiseConversionError(target, value);
  // Integer kinds hold at most 33 bits, so their doubles are exact and round
  // to themselves: one check serves every numeric kind.
  const double r = std::round(value.asDouble());
  // For example, 2.5 rounds to 3 and passes. 4294967295.5 rounds to 4294967296, which exceeds
  // `UINT32_MAX`, so DWORD raises overflow.
  if (!(r >= lo && r <= hi)) {  // NaN fails too
    raiseCode(GenCode::NumericOverflow, target);
  }
  // The range check above keeps `r` within the target's range, so this cast and the caller's
  // narrowing cast both keep the value.
  return static_cast<int64_t>(r);
}

// open + inner + close, built by appending (one allocation).
std::string bracketed(std::string_view open, std::string_view inner, std::string_view close) {
  std::string out;
  out.reserve(open.size() + inner.size() + close.size());
  out.append(open).append(inner).append(close);
  return out;
}

}  // namespace

int32_t toInt32(const Usual& value) {
  return static_cast<int32_t>(roundedInRange(value, "LONG", INT32_MIN, INT32_MAX));
}

uint32_t toUInt32(const Usual& value) {
  // With a lower bound of 0, -0.4 rounds to -0.0, which passes and gives 0. -0.5 rounds to -1 and
  // raises overflow.
  return static_cast<uint32_t>(roundedInRange(value, "DWORD", 0, UINT32_MAX));
}

double toDouble(const Usual& value) {
  if (value.isNil()) return 0;
  if (!value.isNumeric()) raiseConversionError("FLOAT", value);
  return value.asDouble();
}

bool toLogic(const Usual& value) {
  if (value.isNil()) return false;
  if (!value.isLogic()) raiseConversionError("LOGIC", value);
  return value.asLogic();
}

ArrayRef toArray(const Usual& value) {
  // NIL yields an empty array from `ArrayData::make`. An ARRAY argument yields its own shared
  // array.
  if (value.isNil()) return ArrayData::make();
  if (!value.isArray()) raiseConversionError("ARRAY", value);
  return value.arrayRef();
}

std::string toText(const Usual& value) {
  switch (value.type()) {
    case UsualType::Nil:
      return "NIL";
    case UsualType::String:
      return std::string(value.asString());
    case UsualType::Date:
      return dateText(value.asDate());
    case UsualType::Logic:
      return value.asLogic() ? ".T." : ".F.";
    case UsualType::Symbol:
      return std::string(value.asSymbol().name());
    case UsualType::Array:
      // For example, an array of 3 elements gives "{[3]}".
      return bracketed("{[", std::to_string(value.asArray().size()), "]}");
    case UsualType::Object:
      if (!value.asObject()) return "NULL_OBJECT";
      return bracketed("{", value.asObject()->className().name(), "}");
    case UsualType::CodeBlock:
      return value.asCodeBlock() ? "{|| ... }" : "NULL_CODEBLOCK";
    case UsualType::Ptr: {
      char text[32];
      // The buffer of 32 bytes holds "0x" plus the 16 hex digits of a 64-bit address.
      std::snprintf(text, sizeof text, "0x%llx",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value.asPtr())));
      return text;
    }
    default:
      return std::string(TrimBlanks(StrText(value)));  // Str() has no trailing blanks
  }
}

void raiseConversionError(std::string_view target, const Usual& value) {
  // The description reads like "cannot convert <type> to LOGIC". The value itself travels as
  // `argValue` for a handler to inspect.
  raiseCode(GenCode::DataType,
            "cannot convert " + std::string(ValTypeText(value)) + " to " + std::string(target),
            {.argValue = value});
}

}  // namespace host
