// Runs of keys by value: what the navigation, the seek, the key counts and
// the builds all ask of an order's keys and its scope.
//
// A value index is an element's 1-based index in ascending key order,
// whatever the order's direction (in a descending order position = size + 1
// - value index). Key tests (a seek value, the scope bounds) select runs of
// value indexes, which the index counts in O(log n) with countLess and
// countLessEqual, so that no test scans the keys. Comparisons are the host's
// under the current SetExact(); a probe of another family than the keys
// raises the host's argument error.
#pragma once

#include <cstdint>

#include "host/value/usual.h"
#include "server/orders/index/order_index.h"
#include "server/orders/order.h"

namespace qv::orders {

// Value indexes lo..hi; empty when lo > hi.
struct ValueRange {
  uint32_t lo = 1;
  uint32_t hi = 0;

  bool empty() const noexcept { return lo > hi; }
  uint32_t size() const noexcept { return empty() ? 0 : hi - lo + 1; }
};

ValueRange intersect(ValueRange a, ValueRange b) noexcept;
// Elements whose key compares equal to `probe` (key = probe).
ValueRange equalTo(const OrderIndex& keys, const host::Usual& probe);
// Elements within the order's scope, top <= key <= bottom; a NIL bound does
// not limit its side. Empty when the bounds cross.
ValueRange inScope(const Order& order);
// The number of elements within the scope (keys, not records: in a unique
// order an element stands for all records with its key).
uint32_t keyCountInScope(const Order& order);

// A run of value indexes as positions in the order's own sequence,
// first..last. An empty run (crossed scope bounds) maps to an empty one that
// keeps its place: the positions before `first` still come before the run
// in the sequence, those after `last` after it.
struct PositionRange {
  uint32_t first = 1;
  uint32_t last = 0;

  bool empty() const noexcept { return first > last; }
};
PositionRange positionsOf(const Order& order, ValueRange values) noexcept;

}  // namespace qv::orders
