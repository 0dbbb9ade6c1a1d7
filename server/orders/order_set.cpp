#include "server/orders/order_set.h"

#include <cassert>
#include <cmath>

#include "host/value/text.h"

namespace qv::orders {

using host::Usual;

uint32_t OrderSet::numberOfName(std::string_view upperName) const noexcept {
  for (uint32_t i = 1; i <= count(); ++i) {
    if (at(i).name == upperName) return i;
  }
  return 0;
}

bool OrderSet::designate(const Usual& uOrder, uint32_t& number) const {
  number = current_;
  if (count() == 0) {
    number = 0;
    return true;
  }
  if (uOrder.isNil()) return true;
  if (uOrder.isString()) {
    const std::string name = host::upperAscii(host::TrimBlanks(uOrder.asString()));
    if (!name.empty()) number = numberOfName(name);
    return true;
  }
  if (uOrder.isNumeric()) {
    const double whole = std::round(uOrder.asDouble());
    if (!(whole >= 0) || whole > count()) return false;
    if (whole != 0) number = static_cast<uint32_t>(whole);
    return true;
  }
  return false;
}

void OrderSet::add(std::unique_ptr<Order> order) {
  orders_.push_back(std::move(order));
  if (count() == 1) current_ = 1;
}

void OrderSet::select(uint32_t n) noexcept {
  assert(n <= count());
  current_ = n;
}

void OrderSet::remove(uint32_t n) {
  assert(n >= 1 && n <= count());
  orders_.erase(orders_.begin() + (n - 1));
  if (current_ == n || orders_.empty()) {
    current_ = 0;
  } else if (n < current_) {
    --current_;
  }
}

void OrderSet::clear() noexcept {
  orders_.clear();
  current_ = 0;
}

void OrderSet::setPending(OrderCondition condition) {
  pending_ = std::make_unique<OrderCondition>(std::move(condition));
}

void OrderSet::resetPending() {
  pending_ = std::make_unique<OrderCondition>();
}

void OrderSet::forgetRow(RowId row) {
  for (auto& o : orders_) o->keys.remove(row);
}

bool OrderSet::mustFollowChange(uint32_t n, uint32_t field, RowId row) const {
  const Order& o = at(n);
  return o.keyMayDependOn(field) || o.custom() || o.keys.stateOf(row) == RowState::Absent;
}

}  // namespace qv::orders
