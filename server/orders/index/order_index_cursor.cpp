// OrderIndex::Cursor: stepping along the elements in the order's direction.
#include "host/value/raise.h"
#include "server/orders/index/order_index.h"

namespace qv::orders {

// Keeps the index's version so that use after a change can be refused; valueIndex_ starts at the
// number of elements before the path.
OrderIndex::Cursor::Cursor(const OrderIndex& index, const TreePath& path) noexcept
    : index_(&index),
      version_(index.version_),
      leaf_(path.leaf),
      slot_(path.slot),
      valueIndex_(path.elementsBefore()) {}

void OrderIndex::Cursor::raiseUnusable() {
  host::raiseGeneric(host::GenCode::Argument, "order cursor used off the order or after a change");
}

uint32_t OrderIndex::Cursor::position() const {
  requireUsable();
  return index_->toPosition(valueIndex_);
}

void OrderIndex::Cursor::stepFar(bool up) {
  const uint32_t last = index_->size() - 1;
  // At either end the cursor leaves the order, marked by a null leaf, rather than wrapping: with 5
  // elements, stepping up from index 4 ends it.
  if (up ? valueIndex_ >= last : valueIndex_ == 0) {
    leaf_ = nullptr;
    return;
  }
  up ? ++valueIndex_ : --valueIndex_;
  const TreePath path = index_->tree_.nthElement(valueIndex_);
  leaf_ = path.leaf;
  slot_ = path.slot;
}

}  // namespace qv::orders
