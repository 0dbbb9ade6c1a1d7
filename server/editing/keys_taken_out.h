// KeysTakenOut: the keys a record gives up, order by order, as it leaves
// the table (an erase, a pack).
//
// Taking a record out of the orders is one step per order, and a later
// order may refuse its step after earlier ones have taken the key out. The
// record then stays in the table, so the keys taken out go back: every order
// agrees with the table again. Note each order's key before its step; if the
// steps do not all succeed, the keys noted go back into their orders when
// this object goes, unless dismissed.
//
// A key goes back through the order's own insert: in a unique order, a
// record that stood for its key and comes back joins the duplicates of the
// record that stood in for it meanwhile, as when any record leaves and
// comes back. REQUIRES: the orders outlive this object.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "host/value/usual.h"
#include "server/orders/order_set.h"

namespace qv::editing {

class KeysTakenOut {
 public:
  KeysTakenOut(orders::OrderSet& orders, orders::RowId row) noexcept : orders_(orders), row_(row) {}
  KeysTakenOut(const KeysTakenOut&) = delete;
  KeysTakenOut& operator=(const KeysTakenOut&) = delete;
  ~KeysTakenOut() { putBack(); }

  // Notes the key order n holds for the row, if it holds one, before the
  // step that takes it out.
  void note(uint32_t n);
  // Every order's step succeeded: nothing goes back.
  void dismiss() noexcept { noted_.clear(); }

 private:
  void putBack() noexcept;

  orders::OrderSet& orders_;
  orders::RowId row_;
  std::vector<std::pair<uint32_t, host::Usual>> noted_;  // order number, key
};

}  // namespace qv::editing
