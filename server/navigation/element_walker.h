// ElementWalker: walks the elements of one order by position.
//
// Asking for the position just asked for, or a neighbour of it, costs O(1)
// amortised (the cursor steps); any other position O(log n).
//
// The walker refuses to read an index that changed since it was made (a
// filter block that edits keys while the engine walks): rowAt then raises a
// host error instead of reading moved entries. REQUIRES: the index outlives
// the walker.
#pragma once

#include <cstdint>

#include "server/orders/index/order_index.h"
#include "server/orders/row_ids.h"

namespace qv::nav {

class ElementWalker {
 public:
  using Cursor = orders::OrderIndex::Cursor;

  // `hint` is a cursor that may already stand where the walk starts; it is
  // used only when it is current.
  explicit ElementWalker(const orders::OrderIndex& keys, Cursor hint = {}) noexcept;

  uint32_t size() const noexcept { return size_; }
  bool descending() const noexcept { return keys_.options().descending; }
  // A value index (ascending key order) as a position in the order's
  // direction, and back.
  uint32_t positionOf(uint32_t valueIndex) const noexcept {
    return descending() ? size_ + 1 - valueIndex : valueIndex;
  }
  uint32_t valueIndexOf(uint32_t position) const noexcept { return positionOf(position); }

  // The row of the element at `position`. Raises a bound error outside
  // 1..size() and a host error when the index changed since the walker was made.
  orders::RowId rowAt(uint32_t position);
  // The cursor on the position last read (invalid before the first read).
  const Cursor& cursor() const noexcept { return cursor_; }

 private:
  const orders::OrderIndex& keys_;
  uint64_t version_;
  uint32_t size_;
  Cursor cursor_;
};

// The record of a row that an order holds. Raises a corruption error (32)
// when the row is not in the table, which only a broken order can cause.
uint32_t recordOfRow(const RowIds& rowIds, orders::RowId row);

}  // namespace qv::nav
