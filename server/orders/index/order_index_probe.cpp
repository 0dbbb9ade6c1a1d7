// OrderIndex: counting the elements below a probe, with the host's
// comparison semantics (host::Compare under the current SetExact()).
#include "host/value/compare.h"
#include "host/value/settings.h"
#include "host/value/text.h"
#include "server/orders/index/order_index.h"

namespace qv::orders {

uint32_t OrderIndex::countLess(const host::Usual& probe) const {
  return countBelow(probe, false);
}

uint32_t OrderIndex::countLessEqual(const host::Usual& probe) const {
  return countBelow(probe, true);
}

uint32_t OrderIndex::countBelow(const host::Usual& probe, bool orEqual) const {
  // With nothing held nothing is compared, so no probe is wrong.
  if (tree_.entries() == 0) return 0;
  return probePath(probe, orEqual).elementsBefore();
}

OrderIndex::Cursor OrderIndex::cursorNotBelow(const host::Usual& probe, uint32_t& below) const {
  below = 0;
  if (tree_.entries() == 0) return Cursor();
  const TreePath path = probePath(probe, false);
  below = path.elementsBefore();
  if (below >= size()) return Cursor();
  // The entry found may be a duplicate of a unique order's key, or lie past
  // its leaf's end; then the element is found by its index.
  if (path.atEntry() && path.element()) return Cursor(*this, path);
  return Cursor(*this, tree_.nthElement(below));
}

int OrderIndex::compareKey(RowId row, const host::Usual& probe) const {
  const KeyFamily family = keyFamilyOf(probe);
  if (family != column_.family()) raiseUncomparableKey(probe);
  if (family == KeyFamily::String) {
    return host::CompareStrings(column_.stringKey(row), probe.asString(), host::settings().exact);
  }
  // Numbers, dates and logic have exact images.
  return compareImages(column_.prefix(row), keyPrefix(probe));
}

TreePath OrderIndex::probePath(const host::Usual& probe, bool orEqual) const {
  const KeyFamily family = keyFamilyOf(probe);
  if (family != column_.family()) raiseUncomparableKey(probe);
  if (family == KeyFamily::String) return probePathString(probe.asString(), orEqual);
  return probePathPrefix(keyPrefix(probe), orEqual);
}

TreePath OrderIndex::probePathPrefix(uint64_t prefix, bool orEqual) const {
  // Exact images: the prefix alone decides.
  return tree_.descend([prefix, orEqual](uint64_t p, uint64_t, RowId) {
    return orEqual ? p <= prefix : p < prefix;
  });
}

TreePath OrderIndex::probePathString(std::string_view probe, bool orEqual) const {
  const bool exact = host::settings().exact;
  // Keys whose prefix lies below `low` compare less than the probe, keys
  // whose prefix lies above `high` compare greater; the rest are compared
  // in full. Not exact: a key compares on its first Len(probe) bytes, so
  // the keys that begin with the probe reach up to the probe padded with
  // 0xFF. Exact: trailing blanks do not count, so the keys equal to the
  // trimmed probe reach up to it padded with blanks.
  const std::string_view bound = exact ? host::TrimTrailingBlanks(probe) : probe;
  const uint64_t low = stringPrefix(bound);
  const uint64_t high =
      exact ? stringPrefix(bound, ' ') : (orEqual ? stringPrefix(bound, 0xFF) : low);
  return tree_.descend([&](uint64_t p, uint64_t, RowId row) {
    if (p < low) return true;
    if (p > high) return false;
    const int c = host::CompareStrings(column_.stringKey(row), probe, exact);
    return orEqual ? c <= 0 : c < 0;
  });
}

}  // namespace qv::orders
