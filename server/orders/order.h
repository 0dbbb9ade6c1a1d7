// One order of the server: its definition and its keys.
//
// The key block takes the server as its one argument. The keys live in an
// OrderIndex (server/orders/index), which also fixes whether the order is
// unique and descending. A scope bound of NIL means no limit on that side.
// The key position of the current record is not stored: the engine finds it
// from the record (positionOf), so it can never go stale when keys move.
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
      : cOrderName(std::move(name)),
        cExpr(std::move(expr)),
        cbExpr(std::move(keyBlock)),
        pCondition(std::move(condition)),
        aKeys(std::move(keys)) {}

  std::string cOrderName;     // trimmed, upper case; may be empty
  std::string cExpr;          // key expression text, "" when only a block was given
  host::Usual cbExpr;         // key block {|Server| ...}
  OrderCondition pCondition;  // the order's own copy of the condition
  host::Usual aScope[2];      // {top, bottom}; NIL = no limit
  orders::OrderIndex aKeys;
  // The fields the key is computed from, when the key block is known to
  // read nothing else (host::FieldsRead); empty when that is not known.
  std::optional<std::vector<uint32_t>> keyFields;
  // Where the engine last landed in this order, so that the next skip steps
  // on in O(1). Trusted only while it is current and stands on the row of
  // the current record; anything else locates the record afresh.
  orders::OrderIndex::Cursor navCursor;

  bool lUnique() const noexcept { return aKeys.options().unique; }
  bool lDescend() const noexcept { return aKeys.options().descending; }
  uint32_t nKeyCount() const noexcept { return aKeys.size(); }
  const host::Usual& topScope() const noexcept { return aScope[0]; }
  const host::Usual& bottomScope() const noexcept { return aScope[1]; }
  bool hasScope() const noexcept { return !aScope[0].isNil() || !aScope[1].isNil(); }
  // Whether a change of field `n` can change a key: always, unless the key
  // fields are known and n is not among them.
  bool keyMayDependOn(uint32_t n) const noexcept {
    return !keyFields || std::find(keyFields->begin(), keyFields->end(), n) != keyFields->end();
  }
};

}  // namespace qv
