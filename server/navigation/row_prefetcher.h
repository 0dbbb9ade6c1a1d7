// RowPrefetcher: asks the memory ahead of an ordered walk for the records
// the walk will read.
//
// A walk along an order reaches records in no particular memory order, and
// each record costs a few dependent cache misses: the data array's slot, the
// row, its strings. Asking for them some steps ahead lets the memory work
// while the caller reads the current record: the slot 8 elements ahead, the
// row 4 ahead (its slot is in cache by then), the strings of the row 2 ahead.
//
// While the walk goes on by one element at a time the prefetcher keeps a
// cursor 8 elements ahead and the rows it passed, so that each step costs
// one cursor step; any other landing (a jump, a hidden record passed over,
// another order) starts it afresh from there. It only reads: a stale state
// is noticed (the index's version) and replaced, never followed.
#pragma once

#include <cstdint>

#include "host/value/array_data.h"
#include "server/orders/index/order_index.h"
#include "server/orders/row_ids.h"

namespace qv::nav {

class RowPrefetcher {
 public:
  // After landing on `landed` while walking forward (in the order's
  // direction) or backward, over the records of `rows`.
  void after(const orders::OrderIndex::Cursor& landed, bool forward, const host::ArrayData& rows,
             const RowIds& rowIds);

 private:
  static constexpr unsigned kDistance = 8;

  void restart(const orders::OrderIndex::Cursor& landed, bool forward, const host::ArrayData& rows,
               const RowIds& rowIds);
  // The row the cursor ahead passed `back` steps ago (1 = the last it
  // reached). REQUIRES: 1 <= back <= min(count_, kDistance).
  orders::RowId passed(unsigned back) const noexcept { return ring_[(count_ - back) % kDistance]; }

  orders::OrderIndex::Cursor ahead_;
  bool forward_ = true;
  orders::RowId ring_[kDistance] = {};
  unsigned count_ = 0;  // rows the cursor ahead passed since the restart
};

}  // namespace qv::nav
