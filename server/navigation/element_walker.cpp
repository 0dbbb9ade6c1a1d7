/*
 * Returns the row at an order position. When the position is next to the last one read, the kept
 * cursor steps by one; otherwise it seeks again. The index version and size are taken at
 * construction, so any later change to the index is refused rather than read.
 */
#include "server/navigation/element_walker.h"

#include "host/value/raise.h"

namespace qv::nav {

ElementWalker::ElementWalker(const orders::OrderIndex& keys, Cursor hint) noexcept
    : keys_(keys), version_(keys.version()), size_(keys.size()), cursor_(hint) {}

orders::RowId ElementWalker::rowAt(uint32_t position) {
  if (keys_.version() != version_) {
    host::raiseGeneric(host::GenCode::Failure,
                       "the order changed while the server was moving through it");
  }
  if (position < 1 || position > size_) host::raiseBoundError("order position", position);
  // Starting from position 5, asking for 6 steps next and asking for 4 steps prev. Anything else,
  // or a step that misses, falls through to cursorAt.
  if (cursor_.valid() && cursor_.current()) {
    const uint32_t at = cursor_.position();
    if (at + 1 == position) {
      cursor_.next();
    } else if (position + 1 == at) {
      cursor_.prev();
    }
    if (cursor_.valid() && cursor_.position() == position) return cursor_.row();
  }
  cursor_ = keys_.cursorAt(position);
  return cursor_.row();
}

uint32_t recordOfRow(const RowIds& rowIds, orders::RowId row) {
  const uint32_t record = rowIds.recordOf(row);
  // recordOf answers 0 for a row that is not in the table.
  if (record == 0) {
    host::raiseGeneric(host::GenCode::Corruption, "an order holds a row that is not in the table");
  }
  return record;
}

}  // namespace qv::nav
