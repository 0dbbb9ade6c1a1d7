// Seek: positioning on a key value in the current order.
//
// The match test (hard: key = value; soft: key >= value; and top <= key <=
// bottom) selects a run of keys in ascending key order, found by counting in
// O(log n). The seek walks that run upwards, in both directions of order, to
// the first visible record. The walk never leaves the run: it passes over
// hidden records (deleted and not shown, or rejected by the filter) and
// accepts only a record whose key still matches. So a hard seek never
// reports found on a key that differs from the value sought, and a filter
// that rejects the first match does not fail a seek whose later match is
// visible. With lLast the seek lands on the last visible record whose key
// compares equal to the value sought (with SetExact() FALSE, the last key
// that begins with it), or, when a soft seek went on to a greater key, equal
// to the key of the first record accepted; never on the end of the order.
//
// A failed seek leaves the end position with both flags FALSE: EOF does not
// report it, the result and the found flag do.
#include "server/navigation/element_walker.h"
#include "server/navigation/navigator.h"
#include "server/orders/scope_range.h"

namespace qv::nav {

using orders::ValueRange;

namespace {

// The last element of `run`, in ascending key order, whose record is
// visible; 0 when none is.
template <class Visible>
uint32_t lastVisible(const ElementWalker& walk, ValueRange run, Visible&& visibleAt) {
  for (uint32_t v = run.hi; v >= run.lo && v > 0; --v) {
    if (visibleAt(walk.positionOf(v))) return v;
  }
  return 0;
}

}  // namespace

bool Navigator::prepareSeek() {
  if (records_.lastRec() < 1) {
    standOnEmptyTable();
    return false;
  }
  if (orders_.current()->keyCount() == 0) {
    standAtEnd(false, false);
    return false;
  }
  return true;
}

bool Navigator::seek(const host::Usual& value, bool soft, bool last) {
  Order& order = *orders_.current();
  const orders::OrderIndex& keys = order.keys;
  // One descent finds the first key not below the value sought; the scope
  // narrows the run, and a hard seek's run ends where keys stop comparing
  // equal, which the walk tests as it goes.
  uint32_t below = 0;
  const orders::OrderIndex::Cursor start = keys.cursorNotBelow(value, below);
  const ValueRange match = orders::intersect({below + 1, keys.size()}, orders::inScope(order));
  ElementWalker walk(keys, match.lo == below + 1 ? start : order.landed);
  auto matchesAt = [&](uint32_t v) {
    return soft || keys.compareKey(walk.rowAt(walk.positionOf(v)), value) == 0;
  };
  auto visibleAt = [&](uint32_t p) { return visibleKey(order, walk.rowAt(p)); };
  uint32_t v = 0;
  for (uint32_t i = match.lo; i <= match.hi && matchesAt(i); ++i) {
    if (visibleAt(walk.positionOf(i))) {
      v = i;
      break;
    }
  }
  if (v != 0 && last) {
    // The keys equal to the value sought when the record accepted has one,
    // else the keys equal to the key accepted (a soft seek that went on to a
    // greater key).
    const bool hit = !soft || keys.compareKey(walk.rowAt(walk.positionOf(v)), value) == 0;
    const ValueRange run = hit ? orders::equalTo(keys, value)
                               : orders::equalTo(keys, keys.keyOf(walk.rowAt(walk.positionOf(v))));
    if (const uint32_t later =
            lastVisible(walk, orders::intersect(run, {v + 1, match.hi}), visibleAt)) {
      v = later;
    }
  }
  return landOnSeek(order, walk, v);
}

bool Navigator::landOnLastInScope() {
  position_.found = false;
  Order& order = *orders_.current();
  ElementWalker walk(order.keys, order.landed);
  auto visibleAt = [&](uint32_t p) { return visibleKey(order, walk.rowAt(p)); };
  return landOnSeek(order, walk, lastVisible(walk, orders::inScope(order), visibleAt));
}

// The end of a seek: stands on the element at value index `valueIndex`
// (found), or at the end position with both flags FALSE when it is 0.
bool Navigator::landOnSeek(Order& order, ElementWalker& walk, uint32_t valueIndex) {
  if (valueIndex == 0) {
    standAtEnd(false, false);
    return false;
  }
  standOnKey(walk.rowAt(walk.positionOf(valueIndex)));
  order.landed = walk.cursor();
  position_.found = true;
  return true;
}

}  // namespace qv::nav
