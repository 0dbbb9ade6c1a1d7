// OrderIndex: counting the elements below a probe, with the host's
// comparison semantics (host::Compare under the current SetExact()).
#include "host/value/compare.h"
#include "host/value/settings.h"
#include "server/orders/index/order_index.h"

namespace qv::orders {

namespace {

std::string_view trimRight(std::string_view s) noexcept {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

uint32_t OrderIndex::countLess(const host::Usual& probe) const {
  return countBelow(probe, false);
}

uint32_t OrderIndex::countLessEqual(const host::Usual& probe) const {
  return countBelow(probe, true);
}

uint32_t OrderIndex::countBelow(const host::Usual& probe, bool orEqual) const {
  // With nothing held nothing is compared, so no probe is wrong.
  if (tree_.entries() == 0) return 0;
  const KeyFamily family = keyFamilyOf(probe);
  if (family != column_.family()) raiseUncomparableKey(probe);
  switch (family) {
    case KeyFamily::Number:
      return countBelowPrefix(numberPrefix(probe.asDouble()), orEqual);
    case KeyFamily::Date:
      return countBelowPrefix(datePrefix(probe.asDate().day), orEqual);
    case KeyFamily::Logic:
      return countBelowPrefix(logicPrefix(probe.asLogic()), orEqual);
    default:
      assert(family == KeyFamily::String);
      return countBelowString(probe.asString(), orEqual);
  }
}

uint32_t OrderIndex::countBelowPrefix(uint64_t prefix, bool orEqual) const {
  // Exact images: the prefix alone decides.
  const TreePath path = tree_.descend(
      [prefix, orEqual](uint64_t p, RowId) { return orEqual ? p <= prefix : p < prefix; });
  return path.elementsBefore();
}

uint32_t OrderIndex::countBelowString(std::string_view probe, bool orEqual) const {
  const bool exact = host::settings().exact;
  // Keys whose prefix lies below `low` compare less than the probe, keys
  // whose prefix lies above `high` compare greater; the rest are compared
  // in full. Not exact: a key compares on its first Len(probe) bytes, so
  // the keys that begin with the probe reach up to the probe padded with
  // 0xFF. Exact: trailing blanks do not count, so the keys equal to the
  // trimmed probe reach up to it padded with blanks.
  const std::string_view bound = exact ? trimRight(probe) : probe;
  const uint64_t low = stringPrefix(bound);
  const uint64_t high =
      exact ? stringPrefix(bound, ' ') : (orEqual ? stringPrefix(bound, 0xFF) : low);
  const TreePath path = tree_.descend([&](uint64_t p, RowId row) {
    if (p < low) return true;
    if (p > high) return false;
    const int c = host::CompareStrings(column_.stringKey(row), probe, exact);
    return orEqual ? c <= 0 : c < 0;
  });
  return path.elementsBefore();
}

}  // namespace qv::orders
