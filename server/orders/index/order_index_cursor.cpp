// OrderIndex::Cursor: stepping along the elements in the order's direction.
#include "host/value/raise.h"
#include "server/orders/index/order_index.h"

namespace qv::orders {

OrderIndex::Cursor::Cursor(const OrderIndex& index, const TreePath& path) noexcept
    : index_(&index),
      version_(index.version_),
      leaf_(path.leaf),
      slot_(path.slot),
      valueIndex_(path.elementsBefore()) {}

void OrderIndex::Cursor::requireUsable() const {
  // A stale cursor may point into freed nodes: refuse it rather than read them.
  if (!valid() || !current())
    host::raiseGeneric(host::GenCode::Argument,
                       "order cursor used off the order or after a change");
}

RowId OrderIndex::Cursor::row() const {
  requireUsable();
  return leaf_->row[slot_];
}

uint32_t OrderIndex::Cursor::position() const {
  requireUsable();
  return index_->toPosition(valueIndex_);
}

void OrderIndex::Cursor::next() {
  requireUsable();
  if (index_->options_.descending) {
    stepValueBackward();
  } else {
    stepValueForward();
  }
}

void OrderIndex::Cursor::prev() {
  requireUsable();
  if (index_->options_.descending) {
    stepValueForward();
  } else {
    stepValueBackward();
  }
}

size_t OrderIndex::Cursor::rowsAhead(bool forward, std::span<RowId> rows) const {
  requireUsable();
  const bool up = forward != index_->options_.descending;  // in value order
  const LeafNode* leaf = leaf_;
  int slot = slot_;
  size_t n = 0;
  while (n < rows.size() && (up ? CountedTree::nextElementNearby(leaf, slot)
                                : CountedTree::prevElementNearby(leaf, slot))) {
    rows[n++] = leaf->row[slot];
  }
  return n;
}

void OrderIndex::Cursor::stepValueForward() {
  if (valueIndex_ + 1 >= index_->size()) {
    leaf_ = nullptr;
    return;
  }
  ++valueIndex_;
  if (!CountedTree::nextElementNearby(leaf_, slot_)) {
    const TreePath path = index_->tree_.nthElement(valueIndex_);
    leaf_ = path.leaf;
    slot_ = path.slot;
  }
}

void OrderIndex::Cursor::stepValueBackward() {
  if (valueIndex_ == 0) {
    leaf_ = nullptr;
    return;
  }
  --valueIndex_;
  if (!CountedTree::prevElementNearby(leaf_, slot_)) {
    const TreePath path = index_->tree_.nthElement(valueIndex_);
    leaf_ = path.leaf;
    slot_ = path.slot;
  }
}

}  // namespace qv::orders
