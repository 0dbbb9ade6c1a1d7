// The engine along the current order: its edges and skipping over key
// positions, keeping to the order's scope (see navigator.h).
//
// A move starts from the element that holds the current record now
// (keyPositionIn), so keys that were added, removed or moved in front of it
// cannot leave a stale start behind; a record the order does not hold starts
// from the end position.
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "host/value/raise.h"
#include "host/value/array_data.h"
#include "server/navigation/element_walker.h"
#include "server/navigation/navigator.h"
#include "server/orders/scope_range.h"

namespace qv::nav {

using orders::PositionRange;

namespace {

enum class Side { Before, Inside, After };

// Where position p lies relative to the run of keys within the scope, in the
// order's sequence. When the scope bounds cross, the run is empty and
// "before" wins where the two outer runs overlap.
Side sideOf(int64_t p, PositionRange scope) noexcept {
  if (p < scope.first) return Side::Before;
  return p <= scope.last ? Side::Inside : Side::After;
}

// The positions of the run on `side`.
PositionRange runOn(Side side, PositionRange scope, uint32_t size) noexcept {
  switch (side) {
    case Side::Before:
      return {1, scope.first - 1};
    case Side::Inside:
      return scope;
    case Side::After:
      break;
  }
  return {std::max(scope.first, scope.last + 1), size};
}

// From position `from` (0 and size + 1 are the two ends), steps in direction
// `d` to the first visible element within the scope, by the rules of
// navigator.h. Returns its position, or 0 / size + 1 when the search ran off
// the start / the end or stopped there at the scope.
template <class Visible>
int64_t nextVisibleKey(uint32_t size, PositionRange scope, int64_t from, int d,
                       Visible&& visibleAt) {
  const int64_t end = int64_t{size} + 1;
  int64_t p = from + d;
  while (p >= 1 && p < end) {
    const Side side = sideOf(p, scope);
    const PositionRange run = runOn(side, scope, size);
    const int64_t runEnd = d > 0 ? run.last : run.first;
    if (side == Side::Inside) {
      for (; p != runEnd + d; p += d) {
        if (visibleAt(p)) return p;
      }
    } else if ((side == Side::Before) == (d > 0)) {
      p = runEnd + d;
    } else {
      return d > 0 ? end : 0;
    }
  }
  return p < 1 ? 0 : end;
}

}  // namespace

uint32_t Navigator::keyPositionIn(const Order& order) const {
  if (!onRecord()) return 0;
  assert(orders_.rowIds().records() == static_cast<uint32_t>(records_.lastRec()));
  return order.positionOf(orders_.rowIds().idOf(position_.recNo));
}

bool Navigator::visibleKey(Order& order, orders::RowId row) {
  position_.recNo = recordOfRow(orders_.rowIds(), row);
  const bool shown = visibility_.isVisible(position_.recNo);
  if (orders_.current() != &order) {
    host::raiseGeneric(host::GenCode::Failure,
                       "the current order changed while the server was moving through it");
  }
  return shown;
}

void Navigator::standOnKey(orders::RowId row) {
  position_.recNo = recordOfRow(orders_.rowIds(), row);
  position_.bof = position_.eof = false;
}

Landing Navigator::edgeOfOrder(bool top) {
  Order& order = *orders_.current();
  if (order.keyCount() == 0) {
    position_.recNo = top ? 1 : records_.endPosition();
    position_.bof = position_.eof = false;
    return {};
  }
  // The scope bound at this end of the sequence: the top scope (a lower
  // bound) at the low-value end, the bottom scope at the other.
  const bool lowEnd = top != order.descending();
  if (!(lowEnd ? order.topScope : order.bottomScope).isNil()) {
    return {true, lowEnd ? HandOver::SeekTopScope : HandOver::LastInScope};
  }
  // A scope that holds no key leaves nothing to stand on: the end position,
  // as a seek that finds nothing leaves it. (The edge key would lie outside
  // the scope.)
  if (order.hasScope() && orders::inScope(order).empty()) {
    standAtEnd(false, false);
    return {false};
  }
  ElementWalker walk(order.keys, order.landed);
  standOnKey(walk.rowAt(top ? 1 : walk.size()));
  order.landed = walk.cursor();
  // Only a hidden record at the edge makes the engine look further.
  if (visibility_.isVisible(position_.recNo)) return {};
  return {true, top ? HandOver::SkipForward : HandOver::SkipBackward};
}

// The common move, one element on from where the engine last landed when
// every record is shown and the order has no scope: the neighbour is the
// answer. False (nothing changed) when the general walk must decide.
bool Navigator::stepByOne(Order& order, int d) {
  orders::OrderIndex::Cursor next = order.landed;
  if (order.hasScope() || !next.valid() || !next.current() || !onRecord() ||
      next.row() != orders_.rowIds().idOf(position_.recNo) || !visibility_.allVisible()) {
    return false;
  }
  d > 0 ? next.next() : next.prev();
  if (!next.valid()) return false;
  position_.recNo = recordOfRow(orders_.rowIds(), next.row());
  position_.bof = position_.recNo == 1;
  position_.eof = false;
  order.landed = next;
  if (records_.open()) prefetcher_.after(next, d > 0, records_.data().asArray(), orders_.rowIds());
  return true;
}

void Navigator::skipOrdered(Order& order, int32_t n) {
  if (order.keyCount() == 0) {
    standAtEnd(true, true);
    return;
  }
  if ((n == 1 || n == -1) && stepByOne(order, n)) return;
  const uint32_t start = keyPositionIn(order);
  ElementWalker walk(order.keys, order.landed);
  const PositionRange scope = orders::positionsOf(order, orders::inScope(order));
  auto visibleAt = [&](int64_t p) {
    return visibleKey(order, walk.rowAt(static_cast<uint32_t>(p)));
  };
  const int64_t end = int64_t{walk.size()} + 1;
  const int d = n > 0 ? 1 : -1;

  // The position, record and cursor landed on; 0 = nothing yet.
  int64_t landed = 0;
  uint32_t landedRecord = 0;
  orders::OrderIndex::Cursor landedCursor;
  auto land = [&](int64_t p) {
    landed = p;
    landedRecord = position_.recNo;
    landedCursor = walk.cursor();
  };

  int64_t p = start == 0 ? end : start;
  for (int64_t k = std::llabs(int64_t{n}); k > 0; --k) {
    p = nextVisibleKey(walk.size(), scope, p, d, visibleAt);
    if (p == 0) break;  // ran off the start: keep what was reached
    if (p == end) {
      landed = end;
      break;
    }
    land(p);
  }
  if (landed == 0 && d < 0 && start != 0) {
    // Nothing visible behind the start: the first visible key at or after it.
    const int64_t q = nextVisibleKey(walk.size(), scope, int64_t{start} - 1, 1, visibleAt);
    if (q != end) land(q);
  }
  if (landed == 0 || landed == end) {
    standAtEnd(false, true);
    return;
  }
  position_.recNo = landedRecord;
  position_.bof = landedRecord == 1;
  position_.eof = false;
  order.landed = landedCursor;
  if (records_.open()) {
    prefetcher_.after(landedCursor, d > 0, records_.data().asArray(), orders_.rowIds());
  }
}

}  // namespace qv::nav
