// Scopes: a top (lower) and a bottom (upper) bound on the keys of an order,
// in ascending and descending orders alike; NIL leaves a side open. They
// belong to their order and apply whenever it is current.
//
// Every operation here designates the current order and reaches the scopes
// through __DBOrderInfo: kinds 39 / 40 read or set the top / bottom scope,
// 41 / 42 clear it. A scope value must have the type of the order's key,
// learned from the key of a blank record; a value of a kind no key can have
// (an array, an object, ...) is ignored and handed back unchanged.
#include "host/expr/field_context.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/array_functions.h"
#include "host/value/eval.h"
#include "host/value/settings.h"
#include "server/core/symbols.h"
#include "server/orders/order_info_ask.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

constexpr uint32_t kTopScope = 39, kBottomScope = 40, kClearTop = 41, kClearBottom = 42;

// The kind that sets a scope to `value`, or clears it when `value` is NIL.
uint32_t scopeKind(bool bottom, const Usual& value) noexcept {
  if (value.isNil()) return bottom ? kClearBottom : kClearTop;
  return bottom ? kBottomScope : kTopScope;
}

bool isKeyType(char type) noexcept {
  return type == 'C' || type == 'D' || type == 'L' || type == 'N';
}

}  // namespace

bool qvMemTable::scopeInfo(uint32_t kind, Order& order, Usual& value) {
  Usual& scope = order.aScope[kind == kTopScope || kind == kClearTop ? 0 : 1];
  if (kind == kClearTop || kind == kClearBottom) {
    scope = value = Usual();
    return true;
  }
  if (value.isNil()) {
    value = scope;
    return true;
  }
  const char type = host::ValType(value);
  if (!isKeyType(type)) return true;
  Usual blankKey;
  if (!blankRecordKey(order, blankKey) || host::ValType(blankKey) != type) {
    value = Usual();
    return false;
  }
  scope = value;
  return true;
}

bool qvMemTable::blankRecordKey(const Order& order, Usual& key) {
  // A server of its own over one blank row, in the strictest data format,
  // so that the key block sees exactly what a blank record holds.
  Usual keyBlock = order.cbExpr;
  const host::Ref<host::ArrayData> rows = host::ArrayData::of({host::AClone(aBlankRow)});
  const host::Ref<qvMemTable> blank =
      qvMemTable::create(DbStruct(), Usual(rows), Usual(2), Usual(false));
  const bool used = blank->Used();
  if (used) {
    try {
      host::DecimalSepScope separator(wDecimalSep);
      host::FieldContextScope context(blank.get());
      key = host::Eval(keyBlock, Usual(blank));
    } catch (...) {
      blank->Close();
      throw;
    }
  }
  blank->Close();
  return used;
}

Usual qvMemTable::OrderScope(const Usual& nScope, const Usual& uScopeValue) {
  return frame(sym::ORDERSCOPE(), Usual(), [&] {
    // Only the integer 1 designates the bottom scope; anything else the top.
    const bool bottom = nScope.isInt32Kind() && nScope.asInteger() == 1;
    const Usual value = askOrderInfo(*this, scopeKind(bottom, uScopeValue), Usual(), uScopeValue);
    if (!DBSGoTop()) raiseStepFailure(": __DBSGoTop().");
    notify(10);
    return value;
  });
}

Usual qvMemTable::ClearOrderScope() {
  // By name, so that a subclass's OrderScope is the one that runs.
  Usual top[] = {Usual::fromInteger(0), Usual()};
  host::Send(self(), sym::ORDERSCOPE(), top);
  Usual bottom[] = {Usual::fromInteger(1), Usual()};
  return host::Send(self(), sym::ORDERSCOPE(), bottom);
}

Usual qvMemTable::OrderTopScope() {
  return frame(sym::ORDERTOPSCOPE(), Usual(), [&] { return askOrderInfo(*this, kTopScope, {}); });
}

Usual qvMemTable::OrderTopScope(const Usual& uValue) {
  return frame(sym::ORDERTOPSCOPE(), Usual(),
               [&] { return askOrderInfo(*this, scopeKind(false, uValue), {}, uValue); });
}

Usual qvMemTable::OrderBottomScope() {
  return frame(sym::ORDERBOTTOMSCOPE(), Usual(),
               [&] { return askOrderInfo(*this, kBottomScope, {}); });
}

Usual qvMemTable::OrderBottomScope(const Usual& uValue) {
  return frame(sym::ORDERBOTTOMSCOPE(), Usual(),
               [&] { return askOrderInfo(*this, scopeKind(true, uValue), {}, uValue); });
}

}  // namespace qv
