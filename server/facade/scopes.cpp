// Scopes: a top (lower) and a bottom (upper) bound on the keys of the
// current order. Every operation here reaches them through __DBOrderInfo:
// kinds 39 / 40 read or set the top / bottom scope, 41 / 42 clear it.
#include "host/object/class_info.h"
#include "server/core/symbols.h"
#include "server/facade/order_info_ask.h"
#include "server/qv_mem_table.h"

namespace qv {

using orders::OrderInfoKind;

namespace {

// The kind that sets a scope to `value`, or clears it when `value` is NIL.
OrderInfoKind scopeKind(bool bottom, const Usual& value) noexcept {
  if (value.isNil()) return bottom ? OrderInfoKind::ClearBottomScope : OrderInfoKind::ClearTopScope;
  return bottom ? OrderInfoKind::BottomScope : OrderInfoKind::TopScope;
}

}  // namespace

Usual qvMemTable::OrderScope(const Usual& nScope, const Usual& uScopeValue) {
  return frame(sym::ORDERSCOPE(), Usual(), [&] {
    // Only a LONG 1 designates the bottom scope; anything else the top.
    const bool bottom = nScope.isInt32Kind() && nScope.asInteger() == 1;
    const Usual value = askOrderInfo(*this, scopeKind(bottom, uScopeValue), Usual(), uScopeValue);
    if (!DBSGoTop()) core::raiseStepFailure();
    notify(host::Notification::TableChange);
    return value;
  });
}

Usual qvMemTable::ClearOrderScope() {
  // By name, so that a subclass's OrderScope is the one that runs.
  Usual top[] = {Usual::fromInteger(0), Usual()};
  host::Send(context_.self(), sym::ORDERSCOPE(), top);
  Usual bottom[] = {Usual::fromInteger(1), Usual()};
  return host::Send(context_.self(), sym::ORDERSCOPE(), bottom);
}

Usual qvMemTable::OrderTopScope() {
  return frame(sym::ORDERTOPSCOPE(), Usual(),
               [&] { return askOrderInfo(*this, OrderInfoKind::TopScope, Usual()); });
}

Usual qvMemTable::OrderTopScope(const Usual& uValue) {
  return frame(sym::ORDERTOPSCOPE(), Usual(),
               [&] { return askOrderInfo(*this, scopeKind(false, uValue), Usual(), uValue); });
}

Usual qvMemTable::OrderBottomScope() {
  return frame(sym::ORDERBOTTOMSCOPE(), Usual(),
               [&] { return askOrderInfo(*this, OrderInfoKind::BottomScope, Usual()); });
}

Usual qvMemTable::OrderBottomScope(const Usual& uValue) {
  return frame(sym::ORDERBOTTOMSCOPE(), Usual(),
               [&] { return askOrderInfo(*this, scopeKind(true, uValue), Usual(), uValue); });
}

}  // namespace qv
