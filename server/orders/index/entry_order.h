// EntryOrder: the "entry comes before the target" predicate that leads the
// CountedTree's descents for an OrderIndex.
//
// The target is the key stored for `row` in the column (with its prefix and,
// in a wide tree, its second word) and, for entry order, the RowId itself.
// Prefixes decide most comparisons; equal prefixes of keys that the prefix
// words do not capture go to the column.
// On equal keys the tie rule decides:
//   RowLess       entry order, strictly before (row):  insertion points
//   RowLessEqual  entry order, at or before (row):     finding a held row
//   Before        every equal key is before:           the end of a key's group
//   After         no equal key is before:              the start of a key's group
#pragma once

#include <cstdint>

#include "server/orders/index/key_column.h"

namespace qv::orders {

class EntryOrder {
 public:
  enum class Tie : uint8_t { RowLess, RowLessEqual, Before, After };

  EntryOrder(const KeyColumn& column, uint64_t prefix, uint64_t prefix2, RowId row,
             Tie tie) noexcept
      : column_(column),
        prefix_(prefix),
        prefix2_(prefix2),
        row_(row),
        tie_(tie),
        exact_(column.prefixIsExact()) {}

  bool operator()(uint64_t prefix, uint64_t prefix2, RowId row) const noexcept {
    if (prefix != prefix_) return prefix < prefix_;
    if (prefix2 != prefix2_) return prefix2 < prefix2_;
    if (!exact_) {
      if (const int c = column_.compare(row, row_)) return c < 0;
    }
    switch (tie_) {
      case Tie::RowLess:
        return row < row_;
      case Tie::RowLessEqual:
        return row <= row_;
      case Tie::Before:
        return true;
      case Tie::After:
        return false;
    }
    return false;
  }

 private:
  const KeyColumn& column_;
  uint64_t prefix_;
  uint64_t prefix2_;
  RowId row_;
  Tie tie_;
  bool exact_;
};

}  // namespace qv::orders
