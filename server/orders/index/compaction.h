// Compaction: the renaming of row ids after a pack.
//
// The rows that stay are numbered 0, 1, 2, ... in row order; the others
// are gone (kGoneRow in the table). The orders read it two ways: row by row
// in row order (the key column moves its slots down), and at scattered rows
// in key order (the walk over an order's entries). For the second a 4-byte
// entry in a table of megabytes would be a cache miss each time; a bit per
// row (whether it stays) and the count of staying rows before each block of
// 64 give the same answers from a few hundred kilobytes.
//
// The table is referenced, not copied: REQUIRES it outlives the compaction.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "server/orders/index/counted_tree.h"
#include "server/orders/index/index_types.h"

namespace qv::orders {

class Compaction {
 public:
  // Raises (generic code 1) unless `newIdOf` is a compaction: its ids that
  // are not kGoneRow are 0, 1, 2, ... in row order. Rows beyond the table
  // are gone.
  explicit Compaction(std::span<const RowId> newIdOf);

  std::span<const RowId> table() const noexcept { return newIdOf_; }
  bool stays(RowId row) const noexcept {
    return row / 64 < stays_.size() && ((stays_[row / 64] >> (row % 64)) & 1) != 0;
  }
  // REQUIRES: stays(row).
  RowId newId(RowId row) const noexcept {
    return before_[row / 64] +
           static_cast<RowId>(std::popcount(stays_[row / 64] & lowBits(row % 64)));
  }

 private:
  std::span<const RowId> newIdOf_;
  std::vector<uint64_t> stays_;  // bit row % 64 of word row / 64
  std::vector<RowId> before_;    // staying rows before each word's first row
};

}  // namespace qv::orders
