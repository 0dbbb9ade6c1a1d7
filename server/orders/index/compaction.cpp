/*
 * Checks that a renaming numbers the staying rows 0, 1, 2, ... in row order, raising otherwise,
 * and builds a bitmask of staying rows plus per-block counts for newId.
 */
#include "server/orders/index/compaction.h"

#include "host/value/raise.h"

namespace qv::orders {

Compaction::Compaction(std::span<const RowId> newIdOf)
    : newIdOf_(newIdOf), stays_((newIdOf.size() + 63) / 64), before_(stays_.size()) {
  RowId next = 0;
  for (size_t row = 0; row < newIdOf.size(); ++row) {
    // Recorded before the block's first row is examined, so newId adds only the staying bits below
    // the row.
    if (row % 64 == 0) before_[row / 64] = next;
    if (newIdOf[row] == kGoneRow) continue;
    if (newIdOf[row] != next) {
      host::raiseArgError("Compaction", 1, host::Usual::fromInteger(static_cast<int64_t>(row)));
    }
    stays_[row / 64] |= uint64_t{1} << (row % 64);
    ++next;
  }
}

}  // namespace qv::orders
