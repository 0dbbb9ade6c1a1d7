// OrderSet: the orders of a server, the current one, the pending order
// condition, and the stable row identities the orders hold.
//
// What it owns.
//   - The orders, in creation order; order n (1-based) is the n-th.
//   - The current order number (0 = natural order).
//   - The pending condition that SetOrderCondition fills and CreateOrder
//     copies: zero from Init until Close, absent (null) after Close.
//   - RowIds: every record's stable identity; the orders hold these, so
//     that removing a record renumbers nothing in them.
//   - The key moves staged for the record being edited (below).
//
// Staged key moves. A field write or an append computes and checks the
// record's new keys at once (so that a key an order refuses is reported by
// that write), but the orders move the record only when someone next reads
// them: a record given six fields after Append moves once per order instead
// of once per key-changing write. The moves of one record are staged at a
// time; staging for another record settles the first. Every access to an
// order through this set (at(), current()) settles first, so nothing can
// read an order that is out of step; the key upkeep, which must not settle,
// reads the staged view (holds, keyOf, ...) and an order's definition
// (definitionOf). Settling gives exactly what moving at every write gives:
// only the staged record moves meanwhile, so its net move is one removal
// (where it was held before the first staged move, with the promotion of a
// duplicate in a unique order) and one insertion of its last key.
//
// Invariants.
//   O1 0 <= currentNumber() <= count(); with no orders it is 0.
//   O2 Every row an order holds is a row RowIds knows (recordOf != 0):
//      the server removes a record from every order (forgetRow) before its
//      row leaves RowIds.
//   O3 Order names are trimmed and upper case; a name that is not empty is
//      borne by one order at most.
//   O4 Moves are staged for at most one row (stagedRow_), and only while
//      some order has one; every staged key was admissible when staged.
//
// Designations. Order operations name an order by number or by name; the
// rules differ a little between them and are in designate() (order
// information and the key requests) and in the facade for SetOrder and
// ClearOrder. Numbers convert as the host converts whole numbers (rounding
// half away from zero).
//
// Costs: lookups by number O(1), by name O(orders). Single-threaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/value/usual.h"
#include "server/orders/order.h"
#include "server/orders/order_condition.h"
#include "server/orders/row_ids.h"

namespace qv::orders {

class OrderSet {
 public:
  uint32_t count() const noexcept { return static_cast<uint32_t>(orders_.size()); }
  uint32_t currentNumber() const noexcept { return current_; }
  // The current order, null in natural order; settled.
  Order* current() const {
    settle();
    return current_ == 0 ? nullptr : orders_[current_ - 1].get();
  }
  // Order n, settled. REQUIRES: 1 <= n <= count().
  Order& at(uint32_t n) const {
    settle();
    return *orders_[n - 1];
  }
  // Order n for its definition (name, key block, condition, options) only:
  // its keys may lag behind the staged moves. REQUIRES: 1 <= n <= count().
  const Order& definitionOf(uint32_t n) const noexcept { return *orders_[n - 1]; }

  // The number of the first order named `upperName`, 0 when none is.
  uint32_t numberOfName(std::string_view upperName) const noexcept;
  // The order a designation names, by the rules of the order information:
  // with no orders 0; NIL or a blank string the current order; a name the
  // first order of that name (trimmed, upper case; 0 when none); a number
  // >= 0 that order, 0 meaning the current one. False for a designation
  // that names no order at all: a number beyond the orders, a negative
  // number, another kind.
  bool designate(const host::Usual& uOrder, uint32_t& number) const;

  // Adds an order at the end; the first order becomes current.
  void add(std::unique_ptr<Order> order);
  // Makes order n current (0: natural order). REQUIRES: n <= count().
  void select(uint32_t n) noexcept;
  // Removes order n; the current order stays current (renumbered), or the
  // natural order follows when n was current. REQUIRES: 1 <= n <= count().
  void remove(uint32_t n);
  // Removes every order.
  void clear() noexcept;

  // The pending condition; null once the server is closed.
  const OrderCondition* pending() const noexcept { return pending_.get(); }
  void setPending(OrderCondition condition);
  // A zero condition (a new server), or none (a closed one).
  void resetPending();
  void dropPending() noexcept { pending_.reset(); }

  RowIds& rowIds() noexcept { return rowIds_; }
  const RowIds& rowIds() const noexcept { return rowIds_; }

  // Every order lets go of `row` (a record leaving the table or an append
  // rolled back), staged moves included.
  void forgetRow(RowId row);

  // ---- Key upkeep through staged moves ----
  // The orders as they stand once the staged moves are made: whether order
  // n holds `row`, with which key.
  bool holds(uint32_t n, RowId row) const noexcept;
  host::Usual keyOf(uint32_t n, RowId row) const;
  bool keyEquals(uint32_t n, RowId row, const host::Usual& key) const noexcept;
  char keyValType(uint32_t n, RowId row) const noexcept;
  // Whether order n holds no row but `row`, which it does not hold.
  bool holdsNothingBut(uint32_t n, RowId row) const noexcept;
  // Stages taking `row` out of order n.
  void stageRemove(uint32_t n, RowId row);
  // Stages putting `row` into order n with `key`; raises what the order's
  // insert would raise, and then stages nothing. REQUIRES: !holds(n, row).
  void stageInsert(uint32_t n, RowId row, host::Usual key);
  // Makes the staged moves: the orders are in step afterwards.
  void settle() const {
    if (stagedRow_ != kGoneRow) settleStaged();
  }
  // Whether a change of field `field` of the record of `row` must be
  // offered to order n: not when the key cannot have changed (the field is
  // not one the key reads) and the order holds the row, which then keeps
  // its place exactly as recomputing would find. Custom orders are always
  // offered the change: their keys need not be the key block's.
  bool mustFollowChange(uint32_t n, uint32_t field, RowId row) const;

 private:
  // The net move of the staged row in one order: out of the order (when it
  // was held) if `moved`, then in with `key` if `present`.
  struct StagedMove {
    bool moved = false;
    bool present = false;
    host::Usual key;
  };
  void settleStaged() const;
  // The staged move of `row` in order n, settling another row's first.
  StagedMove& staging(uint32_t n, RowId row);
  const StagedMove* stagedFor(uint32_t n, RowId row) const noexcept;

  std::vector<std::unique_ptr<Order>> orders_;
  // Parallel to orders_; logically part of the orders (settling changes
  // how they are stored, not what they hold), hence mutable.
  mutable std::vector<StagedMove> staged_;
  mutable RowId stagedRow_ = kGoneRow;
  uint32_t current_ = 0;
  std::unique_ptr<OrderCondition> pending_;
  RowIds rowIds_;
};

}  // namespace qv::orders
