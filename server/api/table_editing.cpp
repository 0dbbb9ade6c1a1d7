// The typed table's edits, orders and scopes.
#include "host/value/array_data.h"
#include "qv/table.h"
#include "server/api/table_run.h"
#include "server/orders/order_info_kind.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

// An empty text becomes NIL, so an empty condition counts as not given.
Value textOrNil(std::string_view text) {
  return text.empty() ? Value() : Value(text);
}

}  // namespace

bool Table::appendBlank() {
  return run<bool>([&] { return server_->Append(Value()); });
}

bool Table::append(Row values) {
  // If the blank append fails, no field is set. Values then fill fields in order from field 1, so
  // a row {a, b} sets fields 1 and 2, and a value beyond the field count makes field() throw.
  if (!appendBlank()) return false;
  uint32_t n = 0;
  for (const Value& v : values) set(field(++n), v);
  return true;
}

void Table::commit() {
  run<bool>([&] { return server_->Commit(); });
}

void Table::createOrder(std::string_view name, std::string_view keyExpression,
                        const OrderOptions& options) {
  createOrderFrom(name, Value(), Value(keyExpression), options);
}

void Table::createOrder(std::string_view name, const KeyBlock& key, const OrderOptions& options) {
  createOrderFrom(name, key.block, Value(), options);
}

void Table::createOrderFrom(std::string_view name, const Value& keyBlock, const Value& keyText,
                            const OrderOptions& o) {
  // The condition is set first, and a false answer skips CreateOrder. BuildFrom maps onto separate
  // arguments: OneRecord passes the record number, while CurrentRecord and CurrentOrderScope each
  // raise their own LOGIC. descending is also passed again to CreateOrder.
  const bool conditionSet = run<bool>([&] {
    return server_->SetOrderCondition(
        textOrNil(o.forCondition), o.forBlock, Value(), o.whileBlock, Value(), Value(), Value(),
        Value(), o.from == BuildFrom::OneRecord ? Value::fromInteger(o.record) : Value(),
        Value(o.from == BuildFrom::CurrentRecord), Value(o.descending), Value(),
        Value(o.from == BuildFrom::CurrentOrderScope), Value(o.custom), Value());
  });
  if (!conditionSet) return;
  run<bool>([&] {
    return server_->CreateOrder(Value(name), Value(), keyText, keyBlock,
                                o.unique ? Value(*o.unique) : Value(), Value(o.descending));
  });
}

void Table::selectOrder(std::string_view name) {
  run<bool>([&] { return server_->SetOrder(Value(name), Value()); });
}

void Table::selectNaturalOrder() {
  // Passing NIL as the order name asks SetOrder for the natural order.
  run<bool>([&] { return server_->SetOrder(Value(), Value()); });
}

void Table::removeOrder(std::string_view name) {
  run<bool>([&] { return server_->ClearOrder(Value(name)); });
}

void Table::removeAllOrders() {
  // A NIL name asks ClearOrder to remove every order.
  run<bool>([&] { return server_->ClearOrder(Value()); });
}

uint32_t Table::orderCount() const {
  const Value n = run<Value>([&] {
    return server_->OrderInfo(Value::fromInteger(orders::number(orders::OrderInfoKind::OrderCount)),
                              Value(), Value(), Value());
  });
  // A non-numeric answer gives 0. A numeric one is read as a double and truncated, so 3.0 gives 3.
  return n.isNumeric() ? static_cast<uint32_t>(n.asDouble()) : 0;
}

uint32_t Table::keyNo() {
  const Value n = run<Value>([&] { return server_->OrderKeyNo(Value(), Value()); });
  return n.isNumeric() ? static_cast<uint32_t>(n.asDouble()) : 0;
}

uint32_t Table::keyCount() {
  const Value n = run<Value>([&] { return server_->OrderKeyCount(Value(), Value()); });
  return n.isNumeric() ? static_cast<uint32_t>(n.asDouble()) : 0;
}

// The top is set with scope kind 0, then the bottom with kind 1. When a handler takes the first
// failure, the second call still runs.
void Table::setScope(const Value& top, const Value& bottom) {
  run<Value>([&] { return server_->OrderScope(Value(0), top); });
  run<Value>([&] { return server_->OrderScope(Value(1), bottom); });
}

void Table::clearScope() {
  run<Value>([&] { return server_->ClearOrderScope(); });
}

}  // namespace qv
