/*
 * Turns the dynamic values passed to late-bound members into the C++ types those members store.
 * Any value that does not convert raises an argument error naming the operation and the 1-based
 * argument. The two whole-number conversions share one helper that rounds first and range-checks
 * after.
 */
#include "host/object/binding.h"

#include <cmath>
#include <limits>

#include "host/value/raise.h"

namespace host {

namespace {

// The whole value of a number (rounded half away from zero) within [low,
// high]; raises otherwise.
double wholeArg(const Usual& v, double low, double high, std::string_view function,
                uint32_t argNum) {
  if (v.isNumeric()) {
    // The range test runs on the rounded value, so for an unsigned argument -0.4 rounds to -0.0,
    // passes and is stored as 0, while -0.5 rounds to -1 and is refused.
    const double d = std::round(v.asDouble());
    if (d >= low && d <= high) return d;  // NaN fails both tests
  }
  raiseArgError(function, argNum, v);
}

}  // namespace

uint32_t ToUnsignedArg(const Usual& v, std::string_view function, uint32_t argNum) {
  return static_cast<uint32_t>(
      wholeArg(v, 0, std::numeric_limits<uint32_t>::max(), function, argNum));
}

int32_t ToInt32Arg(const Usual& v, std::string_view function, uint32_t argNum) {
  return static_cast<int32_t>(wholeArg(v, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max(), function, argNum));
}

std::string ToTextArg(const Usual& v, std::string_view function, uint32_t argNum) {
  if (!v.isString()) raiseArgError(function, argNum, v);
  return std::string(v.asString());
}

Symbol ToSymbolArg(const Usual& v, std::string_view function, uint32_t argNum) {
  if (v.isSymbol()) return v.asSymbol();
  // A STRING is accepted here too and interned, so "Name" and #Name give the same symbol.
  if (v.isString()) return Symbol(v.asString());
  raiseArgError(function, argNum, v);
}

}  // namespace host
