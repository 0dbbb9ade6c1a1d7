// Stable row identities for the orders.
//
// Every record gets a RowId when it enters the table, in append order, so
// that for two records RowId order is record-number order. Erasing a record
// renumbers the records above it, but not their RowIds: the orders hold
// RowIds and need no renumbering. After a pack, compact() renames the ids to
// 0..n-1 again and returns the renaming table the orders apply.
//
// Costs: idOf and recordOf O(1); append O(1) amortised; erase O(n) (one
// pass over 4-byte entries); compact and compactWithout O(n).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "server/orders/index/index_types.h"

namespace qv {

class RowIds {
 public:
  // Records 1..count get the ids 0..count-1.
  void reset(uint32_t count);
  // Ids for `count` records added after the last one.
  void append(uint32_t count = 1);
  // Record `rec` (1-based) leaves the table; the records above move down.
  void erase(uint32_t rec);
  // Ids become 0..n-1 in record order again; the table maps every old id to
  // its new id (kGoneRow for ids of erased records).
  std::vector<orders::RowId> compact();
  // A pack: the records from `first` on whose flag in `leaving` (index
  // rec - 1) is set leave the table, all in one pass, and the ids are
  // compacted as above. REQUIRES: leaving.size() >= records().
  std::vector<orders::RowId> compactWithout(uint32_t first, std::span<const uint8_t> leaving);

  uint32_t records() const noexcept { return records_; }
  // The id of record `rec`. REQUIRES: 1 <= rec <= records().
  orders::RowId idOf(uint32_t rec) const noexcept {
    return identity() ? rec - 1 : idOfRecord_[rec - 1];
  }
  // The record of an id, 0 when the record was erased or the id never given.
  uint32_t recordOf(orders::RowId id) const noexcept {
    if (identity()) return id < records_ ? id + 1 : 0;
    return id < recordOfId_.size() ? recordOfId_[id] : 0;
  }
  // One past the highest id given: the size order key columns need.
  orders::RowId idLimit() const noexcept { return idLimit_; }

 private:
  // Until a record is erased every id is its record number - 1, and the
  // tables below are not kept at all: the lookups cost no memory.
  bool identity() const noexcept { return idOfRecord_.empty() && records_ == idLimit_; }
  // Builds the tables for the identity mapping, before the first erase.
  void materialise();

  uint32_t records_ = 0;
  orders::RowId idLimit_ = 0;
  std::vector<orders::RowId> idOfRecord_;  // index rec - 1; empty while identity
  std::vector<uint32_t> recordOfId_;       // index id; 0 = gone; empty while identity
};

}  // namespace qv
