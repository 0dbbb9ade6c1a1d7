/*
 * Derives runs of value indexes from key counts. equalTo and inScope take countLess + 1 as the
 * first index and countLessEqual as the last. positionsOf mirrors runs for descending orders.
 */
#include "server/orders/scope_range.h"

#include <algorithm>

namespace qv::orders {

ValueRange intersect(ValueRange a, ValueRange b) noexcept {
  return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

ValueRange equalTo(const OrderIndex& keys, const host::Usual& probe) {
  // For keys 1,2,2,3 and probe 2: countLess is 1 and countLessEqual is 3, so the run is 2..3.
  return {keys.countLess(probe) + 1, keys.countLessEqual(probe)};
}

ValueRange inScope(const Order& order) {
  const OrderIndex& keys = order.keys;
  ValueRange range{1, keys.size()};
  if (!order.topScope.isNil()) range.lo = keys.countLess(order.topScope) + 1;
  if (!order.bottomScope.isNil()) range.hi = keys.countLessEqual(order.bottomScope);
  return range;
}

uint32_t keyCountInScope(const Order& order) {
  return order.hasScope() ? inScope(order).size() : order.keyCount();
}

PositionRange positionsOf(const Order& order, ValueRange values) noexcept {
  if (!order.descending()) return {values.lo, values.hi};
  const uint32_t n = order.keyCount();
  // With 5 keys, values 2..3 become positions 3..4.
  return {n + 1 - values.hi, n + 1 - values.lo};
}

}  // namespace qv::orders
