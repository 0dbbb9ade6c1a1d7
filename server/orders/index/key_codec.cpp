#include "server/orders/index/key_codec.h"

#include <bit>
#include <cmath>

#include "host/value/compare.h"
#include "host/value/raise.h"

namespace qv::orders {

KeyFamily keyFamilyOf(const host::Usual& key) noexcept {
  switch (host::FamilyOf(key)) {
    case host::Family::Number:
      return KeyFamily::Number;
    case host::Family::String:
      return KeyFamily::String;
    case host::Family::Date:
      return KeyFamily::Date;
    case host::Family::Logic:
      return KeyFamily::Logic;
    default:
      return KeyFamily::None;
  }
}

void raiseUncomparableKey(const host::Usual& key) {
  // The very error of host::Compare(existing, key) for a mix of families.
  host::raiseArgError("<", 2, key);
}

uint64_t numberPrefix(double v) noexcept {
  if (std::isnan(v)) return UINT64_MAX;
  if (v == 0) v = 0;  // one image for -0.0 and +0.0
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  // Negative numbers: all bits flipped, so larger magnitudes sort lower;
  // positive numbers: sign bit set, so they sort above every negative one.
  return (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
}

uint64_t datePrefix(int32_t day) noexcept {
  return static_cast<uint64_t>(static_cast<int64_t>(day) - INT32_MIN);
}

uint64_t keyPrefix(const host::Usual& key) noexcept {
  switch (keyFamilyOf(key)) {
    case KeyFamily::Number:
      return numberPrefix(key.asDouble());
    case KeyFamily::String:
      return stringPrefix(key.asString());
    case KeyFamily::Date:
      return datePrefix(key.asDate().day);
    case KeyFamily::Logic:
      return logicPrefix(key.asLogic());
    case KeyFamily::None:
      break;
  }
  assert(false && "not a key family");
  return 0;
}

}  // namespace qv::orders
