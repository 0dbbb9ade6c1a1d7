// Sorting entries by (prefix, RowId) with a least-significant-digit radix
// sort: eight passes over the array at most, each a sequential read and 256
// sequential write streams, where a comparison sort makes log2(n) passes of
// scattered reads. At ten million entries that is the difference between a
// build that grows linearly and one that grows with the cache misses.
#pragma once

#include <span>

#include "server/orders/index/counted_tree.h"

namespace qv::orders {

// Sorts `rows` by (prefix, row). Byte positions on which every prefix
// agrees take no pass. Stable, so equal prefixes stay in row order when the
// rows come in that order; otherwise it sorts by comparison.
void sortByPrefixThenRow(std::span<KeyedRow> rows);

}  // namespace qv::orders
