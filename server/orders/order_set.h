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
//
// Invariants.
//   O1 0 <= currentNumber() <= count(); with no orders it is 0.
//   O2 Every row an order holds is a row RowIds knows (recordOf != 0):
//      the server removes a record from every order (forgetRow) before its
//      row leaves RowIds.
//   O3 Order names are trimmed and upper case; a name that is not empty is
//      borne by one order at most.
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
  // The current order, null in natural order.
  Order* current() noexcept { return current_ == 0 ? nullptr : orders_[current_ - 1].get(); }
  const Order* current() const noexcept {
    return current_ == 0 ? nullptr : orders_[current_ - 1].get();
  }
  // Order n. REQUIRES: 1 <= n <= count().
  Order& at(uint32_t n) noexcept { return *orders_[n - 1]; }
  const Order& at(uint32_t n) const noexcept { return *orders_[n - 1]; }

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
  // rolled back).
  void forgetRow(RowId row);
  // Whether a change of field `field` of the record of `row` must be
  // offered to order n: not when the key cannot have changed (the field is
  // not one the key reads) and the order holds the row, which then keeps
  // its place exactly as recomputing would find. Custom orders are always
  // offered the change: their keys need not be the key block's.
  bool mustFollowChange(uint32_t n, uint32_t field, RowId row) const;

 private:
  std::vector<std::unique_ptr<Order>> orders_;
  uint32_t current_ = 0;
  std::unique_ptr<OrderCondition> pending_;
  RowIds rowIds_;
};

}  // namespace qv::orders
