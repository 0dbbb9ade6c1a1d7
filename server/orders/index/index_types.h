// The vocabulary shared by the order index and its parts.
//
// A RowId is a row's stable identity, handed out by the server in append
// order: for two live rows, RowId order is record-number order. Erasing a row
// leaves a gap instead of renumbering, so the orders never need renumbering;
// a compaction after a pack renames the ids (OrderIndex::renameRows).
#pragma once

#include <cstdint>

namespace qv::orders {

using RowId = uint32_t;

// In a renaming table: the row is gone. Never a valid RowId.
inline constexpr RowId kGoneRow = UINT32_MAX;

// How an order holds a row.
enum class RowState : uint8_t {
  Absent,     // not in the order
  Element,    // stands for its key and has a position
  Duplicate,  // in the duplicate list of the element with the same key (unique orders)
};

}  // namespace qv::orders
