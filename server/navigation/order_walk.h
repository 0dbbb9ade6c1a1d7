// Walking the elements of an order: runs of keys and a stepping cursor.
//
// Two coordinates name an element. Its position is its 1-based index in the
// order's direction (what OrderKeyNo reports and what a skip steps through).
// Its value index is its 1-based index in ascending key order, whatever the
// direction. Key tests (a seek value, the scope bounds) select runs of value
// indexes, which the index counts in O(log n) with countLess and
// countLessEqual, so no search scans the keys. In an ascending order the two
// coincide; in a descending one position = size + 1 - value index.
//
// Comparisons are the host's (host::Compare under the current SetExact()),
// LOGIC keys FALSE before TRUE; a probe of another family than the keys
// raises the host's argument error.
#pragma once

#include <cstdint>

#include "host/value/usual.h"
#include "server/orders/index/order_index.h"
#include "server/orders/order.h"
#include "server/orders/row_ids.h"

namespace qv::nav {

// Value indexes lo..hi; empty when lo > hi.
struct ValueRange {
  uint32_t lo = 1;
  uint32_t hi = 0;

  bool empty() const noexcept { return lo > hi; }
};

ValueRange intersect(ValueRange a, ValueRange b) noexcept;
// Every element of `keys`.
ValueRange allKeys(const orders::OrderIndex& keys) noexcept;
// Elements whose key is not below `probe` (key >= probe).
ValueRange notBelow(const orders::OrderIndex& keys, const host::Usual& probe);
// Elements whose key compares equal to `probe` (key = probe).
ValueRange equalTo(const orders::OrderIndex& keys, const host::Usual& probe);
// Elements within the order's scope, top <= key <= bottom; a NIL bound does
// not limit its side. Empty when the bounds cross.
ValueRange inScope(const Order& order);

// The record of a row that an order holds. Raises a corruption error (32)
// when the row is not in the table, which only a broken order can cause.
uint32_t recordOfRow(const RowIds& rowIds, orders::RowId row);

// Walks the elements of one index by position. Asking for the position just
// asked for, or a neighbour of it, costs O(1) amortised (the cursor steps);
// any other position O(log n).
//
// The walker refuses to read an index that changed since it was made (a
// filter block that edits keys while the engine walks): rowAt then raises a
// host error instead of reading moved entries. REQUIRES: the index outlives
// the walker.
class ElementWalker {
 public:
  using Cursor = orders::OrderIndex::Cursor;

  // `hint` is a cursor that may already stand where the walk starts; it is
  // used only when it is current.
  explicit ElementWalker(const orders::OrderIndex& keys, Cursor hint = {}) noexcept;

  uint32_t size() const noexcept { return size_; }
  bool descending() const noexcept { return keys_.options().descending; }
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

}  // namespace qv::nav
