// Order: one order of a server — its definition, its scope and its keys.
//
// The key block takes the server as its one argument. The keys live in an
// OrderIndex (server/orders/index), which also fixes whether the order is
// unique and descending. A scope bound of NIL means no limit on that side;
// the top scope is the lower and the bottom scope the upper value bound, in
// ascending and descending orders alike.
//
// The key position of the current record is never stored: it is found from
// the record (positionOf), so it cannot go stale when keys move. The order
// keeps a cursor on the element the engine last landed on, so that the next
// skip steps on in O(1); it is trusted only while it is current and stands
// on the row asked for.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/value/usual.h"
#include "server/orders/index/order_index.h"
#include "server/orders/order_condition.h"

namespace qv {

struct Order {
  Order(std::string name, std::string expr, host::Usual keyBlock, OrderCondition condition,
        orders::OrderIndex keys)
      : name(std::move(name)),
        expression(std::move(expr)),
        keyBlock(std::move(keyBlock)),
        condition(std::move(condition)),
        keys(std::move(keys)) {}

  std::string name;          // trimmed, upper case; may be empty
  std::string expression;    // key expression text, "" when only a block was given
  host::Usual keyBlock;      // {|Server| ...}
  OrderCondition condition;  // the order's own copy of the pending condition
  host::Usual topScope;      // lower value bound; NIL = none
  host::Usual bottomScope;   // upper value bound; NIL = none
  orders::OrderIndex keys;
  // The fields the key is computed from, when the key block is known to
  // read nothing else (host::FieldsRead); nullopt when that is not known.
  std::optional<std::vector<uint32_t>> keyFields;
  // Where the engine last landed in this order (see above).
  orders::OrderIndex::Cursor landed;
  // The key of a blank record, kept once computed for an order whose key
  // reads nothing but fields (keyFields known): every appended record starts
  // with the same values, so its key is computed once, not at every Append.
  mutable std::optional<host::Usual> blankKey;

  bool unique() const noexcept { return keys.options().unique; }
  bool descending() const noexcept { return keys.options().descending; }
  bool custom() const noexcept { return condition.lCustom; }
  uint32_t keyCount() const noexcept { return keys.size(); }
  bool hasScope() const noexcept { return !topScope.isNil() || !bottomScope.isNil(); }
  // Whether the key block can be evaluated at all.
  bool hasUsableKeyBlock() const noexcept {
    return keyBlock.isCodeBlock() && keyBlock.asCodeBlock() &&
           !keyBlock.asCodeBlock()->isEmptyBlock();
  }
  // Whether a change of field `n` can change a key: always, unless the key
  // fields are known and n is not among them.
  bool keyMayDependOn(uint32_t n) const noexcept {
    return !keyFields || std::find(keyFields->begin(), keyFields->end(), n) != keyFields->end();
  }
  // The position of the element that holds `row`, 0 when none does (the row
  // is absent or a duplicate). O(1) on the element last landed on, else
  // O(log n).
  uint32_t positionOf(orders::RowId row) const {
    if (landed.valid() && landed.current() && landed.row() == row) return landed.position();
    return keys.positionOf(row);
  }
};

}  // namespace qv
