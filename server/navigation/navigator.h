// Navigator: where a server stands, and the engine that moves it.
//
// What it owns: the position — the current record number (the end position,
// lastRec + 1, lies past the last record, and field reads there give the
// blank row; an empty table stands on record 1), the begin and end flags,
// and the found flag of the last seek.
//
// The engine moves in natural order (positions are record numbers) or along
// the current order (positions index its keys in the order's sequence). It
// hides the records the server's visibility test hides (deleted and not
// shown, rejected by the filter), making each candidate the current record
// before asking, so that a filter block reads it; along an order it keeps to
// the order's scope. It sends no notifications and calls no operation of the
// server: where a move hands over to another engine routine that a subclass
// may override (__DBSSkip, __DBSSeek), its result says so and the server
// makes that call.
//
// Scopes along an order. The keys within the scope are one run of positions
// in the order's sequence; the keys before that run (ascending: below the top
// scope; descending: above the bottom scope) and after it are runs at the two
// ends. A skip forwards passes over the keys before the run and stops at the
// keys after it (the end position); a skip backwards stops at the keys before
// it and passes over the keys after it; each such run is passed in one step.
// Going to the top lands on the first visible key of the run, going to the
// bottom on the last. So navigation inside a scope shows exactly the visible
// records whose keys lie within the scope, in the order's sequence, for
// ascending and descending orders alike.
//
// Where the routines leave the position:
//   situation                                 record        bof    eof
//   empty table (every routine)               1             TRUE   TRUE
//   top, order without keys                   1             FALSE  FALSE
//   bottom, order without keys                lastRec + 1   FALSE  FALSE
//   skip, order without keys                  lastRec + 1   TRUE   TRUE
//   top / bottom on a visible record          the record    FALSE  FALSE
//   go to a record number in range            the record    FALSE  FALSE
//   go to a number out of range               lastRec + 1   TRUE   TRUE
//   skip lands on a record                    the record    rec 1  FALSE
//   skip runs past the end, nothing visible   lastRec + 1   FALSE  TRUE
//   seek (or a scope edge) finds nothing      lastRec + 1   FALSE  FALSE
//
// Costs: a skip by one in natural order O(1) plus the visibility tests; along
// an order O(1) amortised from where the engine last landed (else O(log n))
// plus the tests; a seek O(log n) to its first match, then the walk.
// REQUIRES: the records, the orders and the visibility test outlive the
// navigator (they are members of the same server). Single-threaded.
#pragma once

#include <cstdint>

#include "host/value/usual.h"
#include "server/core/records.h"
#include "server/navigation/row_prefetcher.h"
#include "server/orders/order.h"
#include "server/orders/order_set.h"

namespace qv::nav {

class ElementWalker;

// The server's one visibility test: deleted records unless shown, and the
// filter block.
class RecordVisibility {
 public:
  // Whether record `rec` is shown. REQUIRES: rec is the current record.
  virtual bool isVisible(uint32_t rec) = 0;
  // Whether every record is shown (no filter, no hidden deleted record), so
  // that a move need not ask.
  virtual bool allVisible() = 0;

 protected:
  ~RecordVisibility() = default;
};

struct Position {
  uint32_t recNo = 1;
  bool bof = true;
  bool eof = true;
  bool found = true;
};

// What a move to the top or the bottom leaves the server to do: nothing
// (the result stands), a skip by one, a soft seek of the top scope, or
// landing on the last visible key within the scope (a seek of its own).
enum class HandOver { None, SkipForward, SkipBackward, SeekTopScope, LastInScope };

struct Landing {
  bool result = true;
  HandOver then = HandOver::None;
};

class Navigator {
 public:
  Navigator(const core::Records& records, orders::OrderSet& orders,
            RecordVisibility& visibility) noexcept
      : records_(records), orders_(orders), visibility_(visibility) {}

  const Position& position() const noexcept { return position_; }
  uint32_t recNo() const noexcept { return position_.recNo; }
  // Whether the server stands on a record (not an empty table, not the end).
  bool onRecord() const noexcept { return records_.holds(position_.recNo); }
  void setFound(bool found) noexcept { position_.found = found; }

  // Moves the record number alone, for blocks that read "the current
  // record" while the server works through records; the caller puts the
  // position back afterwards.
  void standOn(uint32_t rec) noexcept { position_.recNo = rec; }
  // An undone move: the position as it was.
  void restore(const Position& saved) noexcept { position_ = saved; }
  // Record 1 with both flags set: a new server, an empty table.
  void standOnEmptyTable() noexcept;
  // Orders were removed: the prefetcher lets go of its cursor, which could
  // otherwise outlive the order it walks.
  void forgetOrders() noexcept { prefetcher_ = RowPrefetcher(); }

  // __DBSGoTop and __DBSGoBottom.
  Landing goTop();
  Landing goBottom();
  // __DBSGoTo.
  void goTo(int32_t rec) noexcept;
  // __DBSSkip: n records (keys) on, backwards when negative. Raises what the
  // visibility test raises, leaving the position where it was examining: the
  // caller restores it. REQUIRES: n != 0.
  void skip(int32_t n);

  // __DBSSeek, in two steps. prepareSeek stands where a seek that cannot
  // run leaves the server (an empty table; an order without keys) and says
  // whether it can run; seek then searches. REQUIRES: a current order.
  bool prepareSeek();
  bool seek(const host::Usual& value, bool soft, bool last);
  // Lands on the last visible key, in value order, within the current
  // order's scope: the bottom of an ascending scope, the top of a
  // descending one. Sets the found flag as a seek does.
  bool landOnLastInScope();

  // The key position of the current record in `order`: the position of the
  // element that holds it, 0 when none does or the server stands on no record.
  uint32_t keyPositionIn(const Order& order) const;

 private:
  void standAtEnd(bool bof, bool eof) noexcept;
  void standOnKey(orders::RowId row);
  bool visibleKey(Order& order, orders::RowId row);
  Landing edgeOfOrder(bool top);
  void skipNatural(int32_t n);
  void skipOrdered(Order& order, int32_t n);
  bool stepByOne(Order& order, int d);
  uint32_t nextVisibleRecord(int64_t from, int d, int64_t& out);
  bool landOnSeek(Order& order, ElementWalker& walk, uint32_t valueIndex);

  const core::Records& records_;
  orders::OrderSet& orders_;
  RecordVisibility& visibility_;
  Position position_;
  RowPrefetcher prefetcher_;
};

}  // namespace qv::nav
