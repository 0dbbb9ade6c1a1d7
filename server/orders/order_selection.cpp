// Choosing the current order and removing orders. Neither moves the record
// pointer; the current record's key position follows from the record itself.
#include <cmath>

#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/orders/order_text.h"
#include "server/qv_mem_table.h"

namespace qv {

// The second argument is ignored. With no orders, any designation succeeds and nothing changes.
bool qvMemTable::SetOrder(const Usual& uOrder, const Usual&) {
  return frame(sym::SETORDER(), false, [&] {
    const uint32_t count = nOrderCount();
    if (count == 0) return true;
    uint32_t chosen = 0;
    Usual shown = uOrder;
    bool valid = true;
    if (uOrder.isString()) {
      // The name is trimmed and upper-cased before an exact match on cOrderName. A blank name
      // leaves `chosen` at 0, the natural order.
      const std::string name = host::upperAscii(host::TrimBlanks(uOrder.asString()));
      shown = Usual(name);
      if (!name.empty()) {
        valid = false;
        for (uint32_t i = 1; i <= count && !valid; ++i) {
          if (order(i).cOrderName == name) {
            chosen = i;
            valid = true;
          }
        }
      }
    } else if (uOrder.isNumeric()) {
      // Truncated, so 2.9 selects order 2. Zero selects the natural order; a negative, NaN or
      // too-large number raises.
      const double d = std::trunc(uOrder.asDouble());
      valid = d >= 0 && d <= count;
      if (valid) chosen = static_cast<uint32_t>(d);
    } else {
      valid = uOrder.isNil();
    }
    // For a string, the error shows the trimmed upper-case name.
    if (!valid) {
      raise(sym::SETORDER(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": uOrder.")}), shown, "uOrder");
    }
    nOrder = chosen;
    notify(10);
    return true;
  });
}

bool qvMemTable::ClearOrder(const Usual& uOrder) {
  return frame(sym::CLEARORDER(), false, [&] {
    const uint32_t count = nOrderCount();
    if (count == 0) return true;
    uint32_t n = 0;
    // NIL removes every order and returns to the natural order.
    if (uOrder.isNil()) {
      aOrders.clear();
      nOrder = 0;
      notify(10);
      return true;
    }
    if (uOrder.isNumeric()) {
      const double d = std::trunc(uOrder.asDouble());
      // A negative or NaN number returns false without raising.
      if (!(d >= 0)) return false;
      // Zero means the current order. A number beyond the orders maps to 0, so nothing is removed.
      n = d == 0 ? nOrder : (d <= count ? static_cast<uint32_t>(d) : 0);
    } else if (uOrder.isString()) {
      // The number the name designates; a name no order bears designates none.
      designatedOrder(uOrder, n);
    } else {
      return false;
    }
    // Nothing to remove (natural order current, unknown name, too-large number), yet the call
    // still succeeds.
    if (n == 0) return true;
    aOrders.erase(aOrders.begin() + (n - 1));
    // Keeps the current order on the same order. Removing order 2 while order 4 is current makes
    // it 3.
    if (nOrder == n || aOrders.empty()) {
      nOrder = 0;
    } else if (n < nOrder) {
      --nOrder;
    }
    notify(10);
    return true;
  });
}

}  // namespace qv
