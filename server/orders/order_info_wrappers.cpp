// The public faces of __DBOrderInfo: OrderInfo, INDEXKEY, INDEXORD,
// OrderKeyNo, OrderKeyCount and OrderKeyVal. Each asks one information kind
// and reports a FALSE answer as a "Failure" with its own symbol.
#include <cmath>

#include "host/error/error.h"
#include "host/value/raise.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/orders/order_info_ask.h"
#include "server/qv_mem_table.h"

namespace qv {

// Formats message 20001 with the step name and raises it with no generic code; it never returns.
[[noreturn]] void raiseStepFailure(std::string_view step) {
  host::Raise(host::Error::make(host::GenCode::None, qv_SPrintF(Usual(20001), {Usual(step)})));
}

// A NIL index file is sent as "". `value` is taken by copy, so the caller's value is left alone.
// DBOrderInfo writes its answer into `value`, and a false result raises here instead of returning.
Usual askOrderInfo(qvMemTable& server, uint32_t kind, const Usual& uOrder, Usual value,
                   const Usual& uIndexFile) {
  const Usual indexFile = uIndexFile.isNil() ? Usual("") : uIndexFile;
  if (!server.DBOrderInfo(kind, indexFile, uOrder, value)) raiseStepFailure(": __DBOrderInfo().");
  return value;
}

// Non-strings pass through unchanged. Strings lose leading and trailing spaces only, so "  ab "
// gives "ab". An empty or all-space string gives NIL.
Usual normalisedOrder(const Usual& uOrder) {
  if (!uOrder.isString()) return uOrder;
  const std::string_view s = uOrder.asString();
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return Usual();
  return Usual(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

namespace {

// Any answer that is not numeric becomes the integer 0.
Usual numberOrZero(const Usual& answer) {
  return answer.isNumeric() ? answer : Usual::fromInteger(0);
}

}  // namespace

Usual qvMemTable::OrderInfo(const Usual& kOrderInfoType, const Usual& uIndexFile,
                            const Usual& uOrder, const Usual& uOrderValue) {
  return frame(sym::ORDERINFO(), Usual(), [&] {
    // The kind is a whole number the width of the protocol's kind codes.
    const bool whole = kOrderInfoType.isNumeric() && kOrderInfoType.asDouble() >= 0 &&
                       kOrderInfoType.asDouble() <= UINT32_MAX &&
                       std::trunc(kOrderInfoType.asDouble()) == kOrderInfoType.asDouble();
    // Rejects non-numbers, negatives, fractions such as 2.5, and values above UINT32_MAX before
    // the cast below.
    if (!whole) {
      raise(sym::ORDERINFO(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": kOrderInfoType.")}),
            kOrderInfoType, "kOrderInfoType");
    }
    const auto kind = static_cast<uint32_t>(kOrderInfoType.asDouble());
    return askOrderInfo(*this, kind, normalisedOrder(uOrder), uOrderValue, uIndexFile);
  });
}

Usual qvMemTable::INDEXKEY(const Usual& uOrder) {
  return frame(sym::INDEXKEY(), Usual(""), [&] {
    // Kind 2. A non-string answer becomes "".
    const Usual answer = askOrderInfo(*this, 2, normalisedOrder(uOrder));
    return answer.isString() ? answer : Usual("");
  });
}

int32_t qvMemTable::INDEXORD() {
  return frame(sym::INDEXORD(), int32_t{0}, [&] {
    const Usual answer = askOrderInfo(*this, 6, Usual());
    const double n = answer.isNumeric() ? answer.asDouble() : 0;
    // Answers outside 1..nOrderCount() become 0: with three orders, 0 or 7 gives 0. A fraction
    // such as 2.7 is truncated to 2 by the cast.
    return n >= 1 && n <= nOrderCount() ? static_cast<int32_t>(n) : 0;
  });
}

Usual qvMemTable::OrderKeyNo(const Usual& uOrder, const Usual& uIndexFile) {
  return frame(sym::ORDERKEYNO(), Usual::fromInteger(0), [&] {
    // Kind 3. A non-numeric answer gives 0.
    return numberOrZero(askOrderInfo(*this, 3, normalisedOrder(uOrder), Usual(), uIndexFile));
  });
}

Usual qvMemTable::OrderKeyNo() {
  return OrderKeyNo(Usual(), Usual());
}

Usual qvMemTable::OrderKeyCount(const Usual& uOrder, const Usual& uIndexFile) {
  return frame(sym::ORDERKEYCOUNT(), Usual::fromInteger(0), [&] {
    // Kind 26. A non-numeric answer gives 0.
    return numberOrZero(askOrderInfo(*this, 26, normalisedOrder(uOrder), Usual(), uIndexFile));
  });
}

Usual qvMemTable::OrderKeyVal() {
  // Kind 38, always for the current order; the answer is returned as it comes.
  return frame(sym::ORDERKEYVAL(), Usual(), [&] { return askOrderInfo(*this, 38, Usual()); });
}

}  // namespace qv
