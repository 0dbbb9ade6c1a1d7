// The public faces of __DBOrderInfo: OrderInfo, INDEXKEY, INDEXORD,
// OrderKeyNo, OrderKeyCount and OrderKeyVal. Each asks one information kind
// and reports a FALSE answer as a "Failure" with its own symbol.
#include <cmath>

#include "server/core/symbols.h"
#include "server/facade/order_info_ask.h"
#include "server/qv_mem_table.h"

namespace qv {

using orders::OrderInfoKind;

// The value is taken by copy, so `DBOrderInfo` writes its answer into this local and never into
// the caller's argument. A FALSE result raises the step failure, which the calling wrapper's frame
// then reports under its own symbol.
Usual askOrderInfo(qvMemTable& server, OrderInfoKind kind, const Usual& uOrder, Usual value,
                   const Usual& uIndexFile) {
  // A NIL index file is passed on as an empty string, so an override of `DBOrderInfo` gets either
  // that string or the caller's own non-NIL value.
  const Usual indexFile = uIndexFile.isNil() ? Usual("") : uIndexFile;
  if (!server.DBOrderInfo(orders::number(kind), indexFile, uOrder, value)) {
    core::raiseStepFailure();
  }
  return value;
}

// Only spaces are trimmed. For example, "  AB  " gives first = 2 and last = 3, so substr(2, 2)
// yields "AB". An all-space string yields NIL.
Usual normalisedOrder(const Usual& uOrder) {
  if (!uOrder.isString()) return uOrder;
  const std::string_view s = uOrder.asString();
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return Usual();
  return Usual(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

namespace {

// Positions and counts that come back from an override as anything but a number are reported as 0.
Usual numberOrZero(const Usual& answer) {
  return answer.isNumeric() ? answer : Usual::fromInteger(0);
}

}  // namespace

Usual qvMemTable::OrderInfo(const Usual& kOrderInfoType, const Usual& uIndexFile,
                            const Usual& uOrder, const Usual& uOrderValue) {
  return frame(sym::ORDERINFO(), Usual(), [&] {
    // The kind is a whole number the width of the protocol's kind codes,
    // converted as the host converts whole numbers.
    const double kind = kOrderInfoType.isNumeric() ? std::round(kOrderInfoType.asDouble()) : -1.0;
    // A non-numeric kind becomes -1 and always fails here. The negated test also rejects NaN and
    // values too wide for the protocol's kind codes.
    if (!(kind >= 0 && kind <= UINT32_MAX)) {
      context_.raiseInvalidParameter(sym::ORDERINFO(), "kOrderInfoType", kOrderInfoType);
    }
    return askOrderInfo(*this, static_cast<OrderInfoKind>(kind), normalisedOrder(uOrder),
                        uOrderValue, uIndexFile);
  });
}

Usual qvMemTable::INDEXKEY(const Usual& uOrder) {
  // If the frame stops on a failure, the wrapper's result is the empty string, the same as for a
  // non-string expression.
  return frame(sym::INDEXKEY(), Usual(""), [&] {
    const Usual answer = askOrderInfo(*this, OrderInfoKind::Expression, normalisedOrder(uOrder));
    return answer.isString() ? answer : Usual("");
  });
}

int32_t qvMemTable::INDEXORD() {
  // Kind Number with a NIL value answers the designated order's number, and NIL designates the
  // current order. An answer outside 1..count, such as 3 when only 2 orders exist, becomes 0.
  return frame(sym::INDEXORD(), int32_t{0}, [&] {
    const Usual answer = askOrderInfo(*this, OrderInfoKind::Number, Usual());
    const double n = answer.isNumeric() ? answer.asDouble() : 0;
    return n >= 1 && n <= orders_.count() ? static_cast<int32_t>(n) : 0;
  });
}

Usual qvMemTable::OrderKeyNo(const Usual& uOrder, const Usual& uIndexFile) {
  return frame(sym::ORDERKEYNO(), Usual::fromInteger(0), [&] {
    return numberOrZero(
        askOrderInfo(*this, OrderInfoKind::Position, normalisedOrder(uOrder), Usual(), uIndexFile));
  });
}

// Both arguments are NIL, so the current order is used.
Usual qvMemTable::OrderKeyNo() {
  return OrderKeyNo(Usual(), Usual());
}

Usual qvMemTable::OrderKeyCount(const Usual& uOrder, const Usual& uIndexFile) {
  return frame(sym::ORDERKEYCOUNT(), Usual::fromInteger(0), [&] {
    return numberOrZero(
        askOrderInfo(*this, OrderInfoKind::KeyCount, normalisedOrder(uOrder), Usual(), uIndexFile));
  });
}

// When the server is not on a record, kind KeyValue answers NIL and fails. `askOrderInfo` then
// raises, and the frame's NIL is what comes back.
Usual qvMemTable::OrderKeyVal() {
  return frame(sym::ORDERKEYVAL(), Usual(),
               [&] { return askOrderInfo(*this, OrderInfoKind::KeyValue, Usual()); });
}

}  // namespace qv
