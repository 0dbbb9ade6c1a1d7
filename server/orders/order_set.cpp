/*
 * Implements OrderSet's numbering and its staged key moves. `staged_` runs parallel to `orders_`,
 * and `stagedRow_` names the one row whose moves are pending. The read helpers (holds, keyOf,
 * keyEquals, keyValType) answer from a staged slot when one exists for that row, and from the
 * order's index otherwise. Staging for a different row, add, remove and settle apply the pending
 * moves, so both vectors change only while they are in step.
 */
#include "server/orders/order_set.h"

#include <cassert>
#include <cmath>

#include "host/value/compare.h"
#include "host/value/text.h"

namespace qv::orders {

using host::Usual;

// Linear scan; the lowest-numbered match wins.
uint32_t OrderSet::numberOfName(std::string_view upperName) const noexcept {
  for (uint32_t i = 1; i <= count(); ++i) {
    if (definitionOf(i).name == upperName) return i;
  }
  return 0;
}

// `number` starts at the current order and is kept for NIL, a blank name or 0. An unknown name
// gives 0 but still returns true. Numbers are rounded, so 2.5 gives 3. A negative, NaN or
// too-large number, or any other kind, returns false.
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
  // Settling first applies the pending moves before the vectors grow; the new order gets an empty
  // staged slot.
  settle();
  orders_.push_back(std::move(order));
  staged_.emplace_back();
  // Only the first order ever added becomes current automatically.
  if (count() == 1) current_ = 1;
}

void OrderSet::select(uint32_t n) noexcept {
  assert(n <= count());
  current_ = n;
}

void OrderSet::remove(uint32_t n) {
  assert(n >= 1 && n <= count());
  // Settles so that the removed order's staged slot is applied before it is erased along with the
  // order.
  settle();
  orders_.erase(orders_.begin() + (n - 1));
  staged_.erase(staged_.begin() + (n - 1));
  if (current_ == n || orders_.empty()) {
    current_ = 0;
  } else if (n < current_) {
    --current_;
  }
}

void OrderSet::clear() noexcept {
  orders_.clear();
  staged_.clear();
  stagedRow_ = kGoneRow;
  current_ = 0;
}

void OrderSet::setPending(OrderCondition condition) {
  pending_ = std::make_unique<OrderCondition>(std::move(condition));
}

void OrderSet::resetPending() {
  pending_ = std::make_unique<OrderCondition>();
}

// Staged moves are dropped only when they belong to this row. The row is then taken out of every
// order's index.
void OrderSet::forgetRow(RowId row) {
  if (stagedRow_ == row) {
    for (StagedMove& m : staged_) m = {};
    stagedRow_ = kGoneRow;
  }
  for (auto& o : orders_) o->keys.remove(row);
}

bool OrderSet::mustFollowChange(uint32_t n, uint32_t field, RowId row) const {
  const Order& o = definitionOf(n);
  // The change is offered when the key may read the field, when the order is custom, or when the
  // staged view says the row is not held.
  return o.keyMayDependOn(field) || o.custom() || !holds(n, row);
}

// ---- Staged key moves ----

const OrderSet::StagedMove* OrderSet::stagedFor(uint32_t n, RowId row) const noexcept {
  // A slot counts only for the currently staged row and only once `moved` is set.
  const StagedMove& m = staged_[n - 1];
  return row == stagedRow_ && m.moved ? &m : nullptr;
}

OrderSet::StagedMove& OrderSet::staging(uint32_t n, RowId row) {
  // Moving to another row first applies the previous row's moves, so at most one row is staged.
  if (stagedRow_ != row) {
    settle();
    stagedRow_ = row;
  }
  return staged_[n - 1];
}

bool OrderSet::holds(uint32_t n, RowId row) const noexcept {
  if (const StagedMove* m = stagedFor(n, row)) return m->present;
  return definitionOf(n).keys.stateOf(row) != RowState::Absent;
}

Usual OrderSet::keyOf(uint32_t n, RowId row) const {
  if (const StagedMove* m = stagedFor(n, row)) return m->present ? m->key : Usual();
  return definitionOf(n).keys.keyOf(row);
}

bool OrderSet::keyEquals(uint32_t n, RowId row, const Usual& key) const noexcept {
  if (const StagedMove* m = stagedFor(n, row)) return m->present && host::ExactEqual(m->key, key);
  return definitionOf(n).keys.keyEquals(row, key);
}

char OrderSet::keyValType(uint32_t n, RowId row) const noexcept {
  if (const StagedMove* m = stagedFor(n, row)) return m->present ? host::ValType(m->key) : 'U';
  return definitionOf(n).keys.keyValType(row);
}

bool OrderSet::holdsNothingBut(uint32_t n, RowId row) const noexcept {
  const OrderIndex& keys = definitionOf(n).keys;
  // True when the held count equals 1 if `row` is held and 0 if not, that is, when no other row is
  // held.
  return keys.heldRows() == (keys.stateOf(row) != RowState::Absent ? 1u : 0u);
}

void OrderSet::stageRemove(uint32_t n, RowId row) {
  StagedMove& m = staging(n, row);
  m = {.moved = true, .present = false, .key = Usual()};
}

void OrderSet::stageInsert(uint32_t n, RowId row, Usual key) {
  assert(!holds(n, row));
  // A refused key raises here, before `staging` runs, so the staged slot is left as it was.
  definitionOf(n).keys.checkAdmissible(row, key);
  StagedMove& m = staging(n, row);
  m = {.moved = true, .present = true, .key = std::move(key)};
}

void OrderSet::settleStaged() const {
  const RowId row = stagedRow_;
  // `stagedRow_` is cleared before the orders change, so stagedFor stops reporting these moves.
  // The first pass prefetches each moved order; the second removes the row, inserts it with its
  // last key if it is present, and empties the slot.
  stagedRow_ = kGoneRow;
  for (size_t i = 0; i < orders_.size(); ++i) {
    const StagedMove& m = staged_[i];
    if (m.moved) orders_[i]->keys.prefetchMove(row, m.present ? &m.key : nullptr);
  }
  for (size_t i = 0; i < orders_.size(); ++i) {
    StagedMove& m = staged_[i];
    if (!m.moved) continue;
    OrderIndex& keys = orders_[i]->keys;
    keys.remove(row);
    if (m.present) keys.insert(row, m.key);
    m = {};
  }
}

}  // namespace qv::orders
