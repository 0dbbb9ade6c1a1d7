#include "host/object/binding.h"

#include <cmath>
#include <limits>

#include "host/value/raise.h"

namespace host {

namespace {

// The integral value of a number within [low, high]; raises otherwise.
double integralArg(const Usual& v, double low, double high, std::string_view function,
                   uint32_t argNum) {
  if (v.isNumeric()) {
    const double d = v.asDouble();
    if (std::isfinite(d) && std::floor(d) == d && d >= low && d <= high) return d;
  }
  raiseArgError(function, argNum, v);
}

}  // namespace

uint32_t ToUnsignedArg(const Usual& v, std::string_view function, uint32_t argNum) {
  return static_cast<uint32_t>(
      integralArg(v, 0, std::numeric_limits<uint32_t>::max(), function, argNum));
}

int32_t ToInt32Arg(const Usual& v, std::string_view function, uint32_t argNum) {
  return static_cast<int32_t>(integralArg(v, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max(), function, argNum));
}

std::string ToTextArg(const Usual& v, std::string_view function, uint32_t argNum) {
  if (!v.isString()) raiseArgError(function, argNum, v);
  return std::string(v.asString());
}

Symbol ToSymbolArg(const Usual& v, std::string_view function, uint32_t argNum) {
  if (v.isSymbol()) return v.asSymbol();
  if (v.isString()) return Symbol(v.asString());
  raiseArgError(function, argNum, v);
}

}  // namespace host
