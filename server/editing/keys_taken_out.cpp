#include "server/editing/keys_taken_out.h"

#include "host/value/raise.h"

namespace qv::editing {

void KeysTakenOut::note(uint32_t n) {
  const orders::OrderIndex& keys = orders_.at(n).keys;
  if (keys.stateOf(row_) != orders::RowState::Absent) noted_.emplace_back(n, keys.keyOf(row_));
}

void KeysTakenOut::putBack() noexcept {
  for (const auto& [n, key] : noted_) {
    // An order removed meanwhile, or one whose step kept the key after all,
    // has nothing to take back; an insert that fails leaves that order as
    // the failed step left it.
    if (n > orders_.count()) continue;
    try {
      orders::OrderIndex& keys = orders_.at(n).keys;
      if (keys.stateOf(row_) == orders::RowState::Absent) keys.insert(row_, key);
    } catch (const host::RaisedError&) {
    }
  }
  noted_.clear();
}

}  // namespace qv::editing
