// Building an order: the records its condition selects, each one's key.
//
// Which records a build visits, in this order:
//   - lCurrent with a current order that has a scope: the records that order
//     holds within its scope, in its sequence;
//   - nRecord > 0: that record alone;
//   - otherwise every record from the first, or with lRest from the current
//     one, to the last.
// At each record (made the current record first, so that blocks read it
// through the server): the while block ends the visit when it answers other
// than TRUE; the evaluation block, when it is due, ends the build with an
// error when it answers other than TRUE (due at every record of the first two
// kinds of visit, else at the indexes nStep, nStart and nNext select); the for
// block leaves the record out; then the key block gives the key. In
// data-format modes 1 and 2 every key must be of one family; a key of no
// orderable kind is refused in every mode. A custom order is built empty:
// its keys are added by hand.
//
// The blocks run under `decimalSep`, set only when the build visits at least
// one record (a build whose range is empty does not touch the separator).
//
// Costs: one key evaluation per visited record, then O(n log n).
#pragma once

#include <cstdint>
#include <functional>

#include "host/value/symbol.h"
#include "host/value/usual.h"
#include "server/core/server_context.h"
#include "server/orders/index/order_index.h"
#include "server/orders/order.h"
#include "server/orders/order_condition.h"
#include "server/orders/row_ids.h"

namespace qv::orders {

struct BuildScope {
  const OrderCondition& condition;
  uint32_t lastRec;
  uint32_t currentRecord;     // where lRest starts
  const Order* currentOrder;  // the order lCurrent reads, or null
  bool oneKeyFamily;          // data-format modes 1 and 2
};

struct BuiltKeys {
  OrderIndex index;
  bool visitedAny = false;  // whether the range of records was not empty
};

// The keys of a new order with `keyBlock`. `standOn` makes a record the
// server's current record; REQUIRES: the caller puts the current record back
// afterwards, on every way out. Errors are the server's DbErrors with
// `method`, or what the blocks raise.
BuiltKeys buildIndex(const host::Usual& keyBlock, OrderOptions options, const BuildScope& scope,
                     uint16_t decimalSep, const RowIds& rowIds, const core::ServerContext& server,
                     const std::function<void(uint32_t)>& standOn, host::Symbol method);

}  // namespace qv::orders
