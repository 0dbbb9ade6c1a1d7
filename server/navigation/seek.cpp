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
// report it, the result and lFound do.
#include "host/value/settings.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/navigation/order_walk.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

// The last element of `run`, in ascending key order, whose record is
// visible; 0 when none is.
template <class Visible>
uint32_t lastVisible(const nav::ElementWalker& walk, nav::ValueRange run, Visible&& visibleAt) {
  for (uint32_t v = run.hi; v >= run.lo && v > 0; --v) {
    if (visibleAt(walk.positionOf(v))) return v;
  }
  return 0;
}

}  // namespace

bool qvMemTable::Seek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast) {
  // A selective child (keeping to its selection) is not handled here yet.
  const bool found = frame(sym::SEEK(), false, [&] {
    requireIntentToMove(sym::SEEK());
    const bool result = DBSSeek(uSeekValue, lSoft, lLast);
    notify(3);
    return result;
  });
  lFound = found;
  return found;
}

bool qvMemTable::DBSSeek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast) {
  lFound = false;
  lErrorFlag = false;
  if (uSeekValue.isNil() || nOrder == 0) return false;
  if (nLastRec < 1) {
    standOnEmptyTable();
    return false;
  }
  Order& order = *currentOrder();
  if (order.nKeyCount() == 0) {
    nRecNo = static_cast<uint32_t>(nLastRec) + 1;
    lBof = lEof = false;
    return false;
  }
  const Usual soft = lSoft.isNil() ? Usual(host::SetSoftSeek()) : lSoft;
  const Usual last = lLast.isNil() ? Usual(false) : lLast;
  return frame(sym::DBSSEEK(), false, [&] {
    if (!soft.isLogic()) {
      raise(sym::DBSSEEK(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": lSoft.")}), soft, "lSoft");
    }
    if (!last.isLogic()) {
      raise(sym::DBSSEEK(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": lLast.")}), last, "lLast");
    }
    const orders::OrderIndex& keys = order.aKeys;
    // One descent finds the first key not below the value sought; the scope
    // narrows the run, and a hard seek's run ends where keys stop comparing
    // equal, which the walk tests as it goes.
    uint32_t below = 0;
    const orders::OrderIndex::Cursor start = keys.cursorNotBelow(uSeekValue, below);
    const nav::ValueRange match = nav::intersect({below + 1, keys.size()}, nav::inScope(order));
    nav::ElementWalker walk(keys, match.lo == below + 1 ? start : order.navCursor);
    const bool hard = !soft.asLogic();
    auto matchesAt = [&](uint32_t v) {
      return !hard || keys.compareKey(walk.rowAt(walk.positionOf(v)), uSeekValue) == 0;
    };
    auto visibleAt = [&](uint32_t p) { return visibleKey(order, walk.rowAt(p)); };
    uint32_t v = 0;
    for (uint32_t i = match.lo; i <= match.hi && matchesAt(i); ++i) {
      if (visibleAt(walk.positionOf(i))) {
        v = i;
        break;
      }
    }
    if (v != 0 && last.asLogic()) {
      // The keys equal to the value sought when the record accepted has
      // one, else the keys equal to the key accepted (a soft seek that went
      // on to a greater key).
      const bool hit = hard || keys.compareKey(walk.rowAt(walk.positionOf(v)), uSeekValue) == 0;
      const nav::ValueRange run =
          hit ? nav::equalTo(keys, uSeekValue)
              : nav::equalTo(keys, keys.keyOf(walk.rowAt(walk.positionOf(v))));
      if (const uint32_t later =
              lastVisible(walk, nav::intersect(run, {v + 1, match.hi}), visibleAt)) {
        v = later;
      }
    }
    return landOnSeek(order, walk, v);
  });
}

bool qvMemTable::seekBottomOfScope() {
  // Going to the bottom with a bottom scope is a seek: it sets lFound and
  // reports as __DBSSeek does. It takes the last visible key within the
  // scope, also when no key equals the bottom scope itself.
  lFound = false;
  return frame(sym::DBSSEEK(), false, [&] {
    Order& order = *currentOrder();
    nav::ElementWalker walk(order.aKeys, order.navCursor);
    auto visibleAt = [&](uint32_t p) { return visibleKey(order, walk.rowAt(p)); };
    return landOnSeek(order, walk, lastVisible(walk, nav::inScope(order), visibleAt));
  });
}

bool qvMemTable::landOnSeek(Order& order, nav::ElementWalker& walk, uint32_t valueIndex) {
  if (valueIndex == 0) {
    nRecNo = static_cast<uint32_t>(nLastRec) + 1;
    lBof = lEof = false;
    return false;
  }
  standOnKey(walk.rowAt(walk.positionOf(valueIndex)));
  order.navCursor = walk.cursor();
  lFound = true;
  return true;
}

}  // namespace qv
