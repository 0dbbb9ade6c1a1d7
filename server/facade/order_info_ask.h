// Asking __DBOrderInfo on behalf of a public operation.
//
// The information wrappers (OrderInfo, INDEXKEY, OrderKeyNo, ...), the
// scope operations and the key requests all reach the orders through the
// virtual __DBOrderInfo, so that a subclass override is honoured. When it
// answers FALSE they raise a host Error described "Failure", which their own
// recovery frame then reports with their own symbol (after __DBOrderInfo's
// own report, if any).
#pragma once

#include "host/value/usual.h"
#include "server/orders/order_info_kind.h"

namespace qv {

class qvMemTable;

// __DBOrderInfo(kind, uIndexFile or "", uOrder, value) and its answer;
// raises the "Failure" error when it returns FALSE.
host::Usual askOrderInfo(qvMemTable& server, orders::OrderInfoKind kind, const host::Usual& uOrder,
                         host::Usual value = {}, const host::Usual& uIndexFile = {});

// An order designation as the wrappers pass it on: a STRING is trimmed and
// an empty one becomes NIL (the current order); anything else is unchanged.
host::Usual normalisedOrder(const host::Usual& uOrder);

}  // namespace qv
