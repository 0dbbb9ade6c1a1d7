/*
 * Implements the argument checks by testing each value's kind and raising an argument error naming
 * the function and argument number on a mismatch. It also builds new strings under the host's
 * length limit.
 */
#include "host/value/arg_check.h"

#include <cmath>
#include <cstring>
#include <string>

#include "host/value/raise.h"
#include "host/value/text.h"

namespace host::detail {

namespace {
constexpr double kIntegerArgLimit = 4611686018427387904.0;  // 2^62
}  // namespace

std::string_view stringArg(std::string_view fn, uint32_t argNum, const Usual& value) {
  if (!value.isString()) raiseArgError(fn, argNum, value);
  return value.asString();
}

double numberArg(std::string_view fn, uint32_t argNum, const Usual& value) {
  if (!value.isNumeric()) raiseArgError(fn, argNum, value);
  return value.asDouble();
}

int64_t integerArg(std::string_view fn, uint32_t argNum, const Usual& value, int64_t ifNil) {
  if (value.isNil()) return ifNil;
  // Integer kinds are returned as they are; only other numerics go through the rounding below.
  if (value.isIntegerKind()) return value.asInteger();
  const double d = numberArg(fn, argNum, value);
  // NaN has no integer to round to; infinities pass on and are clamped by the limits below.
  if (std::isnan(d)) raiseArgError(fn, argNum, value);
  // Rounded half away from zero, as the host's integer conversion.
  const double r = std::round(d);
  // Example: 2.5 rounds to 3 and -2.5 to -3; 1e20 gives 2^62, which the double holds exactly.
  if (r >= kIntegerArgLimit) return static_cast<int64_t>(kIntegerArgLimit);
  if (r <= -kIntegerArgLimit) return -static_cast<int64_t>(kIntegerArgLimit);
  return static_cast<int64_t>(r);
}

int64_t integerArg(std::string_view fn, uint32_t argNum, const Usual& value) {
  if (value.isNil()) raiseArgError(fn, argNum, value);
  return integerArg(fn, argNum, value, 0);
}

ArrayData& arrayArg(std::string_view fn, uint32_t argNum, const Usual& value) {
  if (!value.isArray()) raiseArgError(fn, argNum, value);
  return value.asArray();
}

StringData* newString(std::string_view fn, uint64_t n) {
  if (n > kMaxStringLength) raiseNamed(GenCode::StringOverflow, fn, Usual(static_cast<double>(n)));
  return StringData::makeUninitialized(static_cast<size_t>(n));
}

Usual joinText(std::string_view fn, std::initializer_list<std::string_view> pieces) {
  uint64_t total = 0;
  for (const std::string_view piece : pieces) total += piece.size();
  StringData* out = newString(fn, total);
  char* at = out->mutableData();
  for (const std::string_view piece : pieces) {
    // An empty view may carry a null pointer, which memcpy must not be given even with size zero.
    if (!piece.empty()) std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  }
  return Usual(out);
}

void raiseNamed(GenCode genCode, std::string_view fn, const Usual& value) {
  raiseCode(genCode, fn, {.funcSym = Symbol(fn), .argValue = value});
}

}  // namespace host::detail
