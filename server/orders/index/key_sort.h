// Sorting the entries of an order being built.
#pragma once

#include <span>

#include "server/orders/index/counted_tree.h"
#include "server/orders/index/key_column.h"

namespace qv::orders {

// Sorts `rows` into value order, by (key, RowId), the keys being those of
// the column. REQUIRES: each entry's prefix is its key's image.
//
// Sorting by (prefix, RowId) settles nearly everything with integer
// comparisons. String keys whose prefixes tie (common leading bytes, as in
// CITY + ...) are then refined run by run on their next 8 bytes, and so on,
// so that each step sorts small runs that fit in cache; short runs and keys
// that differ only in length are finished with full comparisons.
void sortByKey(std::span<KeyedRow> rows, const KeyColumn& column);

}  // namespace qv::orders
