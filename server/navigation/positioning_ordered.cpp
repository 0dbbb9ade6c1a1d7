// The positioning engine along the current order: top, bottom and skip over
// key positions, keeping to the order's scope.
//
// The key position of the current record is never stored. A move starts from
// the element that holds the current record now (currentKeyPos), so keys that
// Append or FIELDPUT added, removed or moved in front of it cannot leave a
// stale start behind; a record the order does not hold starts from the end
// position. Each order keeps a cursor on the element the engine last landed
// on, so that consecutive skips step in O(1) instead of locating the record
// again in O(log n).
//
// Skipping and the scope. Keys below the top scope (before the scope) and
// above the bottom scope (after it) form runs at the two ends of the order,
// which end depending on its direction. A skip forwards passes over keys
// before the scope and stops at a key after it (the end position); a skip
// backwards stops at a key before the scope and passes over keys after it.
// Each run is passed over in one step, its bounds being counted.
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "host/value/array_data.h"
#include "host/value/raise.h"
#include "server/navigation/order_walk.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

enum class Side { Before, Inside, After };

Side sideOf(uint32_t valueIndex, nav::ValueRange scope) noexcept {
  if (valueIndex < scope.lo) return Side::Before;
  return valueIndex <= scope.hi ? Side::Inside : Side::After;
}

// The value indexes of the run on `side` of the scope. When the bounds cross
// (top above bottom) every key is before or after; "before" wins.
nav::ValueRange runOn(Side side, nav::ValueRange scope, uint32_t size) noexcept {
  switch (side) {
    case Side::Before:
      return {1, scope.lo - 1};
    case Side::Inside:
      return scope;
    case Side::After:
      break;
  }
  return {std::max(scope.lo, scope.hi + 1), size};
}

// From position `from` (0 and size + 1 are the two ends), steps in direction
// `d` to the first visible element within the scope, as the skip rules
// above say. Returns its position, or 0 / size + 1 when the search ran off
// the start / the end or stopped there at the scope.
template <class Visible>
int64_t nextVisibleKey(const nav::ElementWalker& walk, nav::ValueRange scope, int64_t from, int d,
                       Visible&& visibleAt) {
  const int64_t end = int64_t{walk.size()} + 1;
  int64_t p = from + d;
  while (p >= 1 && p < end) {
    const Side side = sideOf(walk.valueIndexOf(static_cast<uint32_t>(p)), scope);
    const nav::ValueRange run = runOn(side, scope, walk.size());
    const int64_t first = walk.positionOf(run.lo), second = walk.positionOf(run.hi);
    const int64_t runEnd = d > 0 ? std::max(first, second) : std::min(first, second);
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

uint32_t qvMemTable::currentKeyPos() {
  Order* order = currentOrder();
  return order ? keyPosIn(*order) : 0;
}

uint32_t qvMemTable::keyPosIn(Order& order) {
  if (!positioned()) return 0;
  assert(rowIds.records() == static_cast<uint32_t>(nLastRec));
  const orders::RowId row = rowOf(nRecNo);
  const orders::OrderIndex::Cursor& cached = order.navCursor;
  if (cached.valid() && cached.current() && cached.row() == row) return cached.position();
  return order.aKeys.positionOf(row);
}

bool qvMemTable::visibleKey(Order& order, orders::RowId row) {
  nRecNo = nav::recordOfRow(rowIds, row);
  const bool shown = visible(nRecNo);
  if (currentOrder() != &order) {
    host::raiseGeneric(host::GenCode::Failure, "the current order changed while the server was moving through it");
  }
  return shown;
}

void qvMemTable::standOnKey(orders::RowId row) {
  nRecNo = nav::recordOfRow(rowIds, row);
  lBof = lEof = false;
}

bool qvMemTable::standOnEdge(bool top) {
  Order& order = *currentOrder();
  nav::ElementWalker walk(order.aKeys, order.navCursor);
  standOnKey(walk.rowAt(top ? 1 : walk.size()));
  order.navCursor = walk.cursor();
  // Only a hidden record at the edge makes the engine look further.
  return visible(nRecNo) ? true : DBSSkip(top ? 1 : -1);
}

// A scope that holds no key leaves nothing to stand on: the end position,
// as a seek that finds nothing leaves it. (Taking the first or last key
// unseen would stand on a record outside the scope.)
bool qvMemTable::scopeHoldsNoKey(const Order& order) {
  return order.hasScope() && nav::inScope(order).empty();
}

bool qvMemTable::standPastEmptyScope() {
  nRecNo = static_cast<uint32_t>(nLastRec) + 1;
  lBof = lEof = false;
  return false;
}

bool qvMemTable::goTopOrdered() {
  Order& order = *currentOrder();
  if (order.nKeyCount() == 0) {
    nRecNo = 1;
    lBof = lEof = false;
    return true;
  }
  if (!order.topScope().isNil()) {
    const Usual top = order.topScope();
    return DBSSeek(top, Usual(true), Usual(false));
  }
  if (scopeHoldsNoKey(order)) return standPastEmptyScope();
  return standOnEdge(true);
}

bool qvMemTable::goBottomOrdered() {
  Order& order = *currentOrder();
  if (order.nKeyCount() == 0) {
    nRecNo = static_cast<uint32_t>(nLastRec) + 1;
    lBof = lEof = false;
    return true;
  }
  if (!order.bottomScope().isNil()) return seekBottomOfScope();
  if (scopeHoldsNoKey(order)) return standPastEmptyScope();
  return standOnEdge(false);
}

void qvMemTable::skipOrdered(int32_t n) {
  if (nLastRec < 1) {
    standOnEmptyTable();
    return;
  }
  Order& order = *currentOrder();
  const uint32_t endRecord = static_cast<uint32_t>(nLastRec) + 1;
  if (order.nKeyCount() == 0) {
    nRecNo = endRecord;
    lBof = lEof = true;
    return;
  }
  const uint32_t start = currentKeyPos();
  nav::ElementWalker walk(order.aKeys, order.navCursor);
  const nav::ValueRange scope = nav::inScope(order);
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
    landedRecord = nRecNo;
    landedCursor = walk.cursor();
  };

  int64_t p = start == 0 ? end : start;
  for (int64_t k = std::llabs(int64_t{n}); k > 0; --k) {
    p = nextVisibleKey(walk, scope, p, d, visibleAt);
    if (p == 0) break;  // ran off the start: keep what was reached
    if (p == end) {
      landed = end;
      break;
    }
    land(p);
  }
  if (landed == 0 && d < 0 && start != 0) {
    // Nothing visible behind the start: the first visible key at or after it.
    const int64_t q = nextVisibleKey(walk, scope, int64_t{start} - 1, 1, visibleAt);
    if (q != end) land(q);
  }
  if (landed == 0 || landed == end) {
    nRecNo = endRecord;
    lBof = false;
    lEof = true;
    return;
  }
  nRecNo = landedRecord;
  order.navCursor = landedCursor;
  lBof = nRecNo == 1;
  lEof = false;
  prefetchAhead(landedCursor, d);
}

// A walk along an order reaches records in no particular memory order, and
// each record costs a few dependent cache misses (the data array's slot, the
// row, its strings). Asking for them a few steps ahead lets the memory work
// while the caller reads the current record: the slot 8 keys ahead, the row
// 4 ahead (its slot is in cache by then), the strings of the row 2 ahead.
void qvMemTable::prefetchAhead(const orders::OrderIndex::Cursor& landed, int d) {
  if (!aData.isArray()) return;
  const host::ArrayData& rows = aData.asArray();
  orders::RowId ahead[8];
  const size_t found = landed.rowsAhead(d > 0, ahead);
  auto slotOf = [&](size_t k) -> const Usual* {
    if (k >= found) return nullptr;
    const uint32_t rec = rowIds.recordOf(ahead[k]);
    return rec >= 1 && rec <= rows.size() ? &rows[rec - 1] : nullptr;
  };
  if (const Usual* slot = slotOf(7)) __builtin_prefetch(slot);
  if (const Usual* slot = slotOf(3); slot && slot->isArray()) {
    const char* row = reinterpret_cast<const char*>(&slot->asArray());
    __builtin_prefetch(row);
    __builtin_prefetch(row + 64);
  }
  if (const Usual* slot = slotOf(1); slot && slot->isArray()) {
    for (const Usual& v : slot->asArray()) {
      if (v.isString()) __builtin_prefetch(v.asString().data());
    }
  }
}

}  // namespace qv
