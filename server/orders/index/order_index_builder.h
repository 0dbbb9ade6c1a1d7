// OrderIndexBuilder: builds an order from all its rows at once.
//
// Rows come one by one in any order (add), then build() sorts them once,
// O(n log n), and loads the tree bottom-up. This is much faster than n
// inserts and leaves the tree's leaves nearly full. The rules are those of
// OrderIndex: in a unique order the first row of each run of equal keys, in
// the order's direction, becomes the element and the others its duplicates.
//
//   OrderIndexBuilder builder({.unique = false, .descending = true}, rowCount);
//   for (...) builder.add(row, key);
//   OrderIndex index = builder.build();
#pragma once

#include <vector>

#include "server/orders/index/order_index.h"

namespace qv::orders {

class OrderIndexBuilder {
 public:
  // `expectedRows` (the highest RowId + 1, when known) sizes the key column
  // once instead of growing it.
  explicit OrderIndexBuilder(OrderIndex::Options options, RowId expectedRows = 0);

  // Takes a row's key in. Raises as OrderIndex::insert does (a key of no
  // orderable kind or another family than the keys added before, a row given
  // twice); the builder then goes on without that row.
  void add(RowId row, const host::Usual& key);
  // The finished index; the builder is left empty, ready for another order
  // with the same options.
  OrderIndex build();

 private:
  OrderIndex index_;
  RowId expectedRows_;
  std::vector<KeyedRow> rows_;
};

}  // namespace qv::orders
