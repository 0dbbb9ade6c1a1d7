#include "server/orders/row_ids.h"

#include <cassert>
#include <numeric>

namespace qv {

using orders::kGoneRow;
using orders::RowId;

void RowIds::reset(uint32_t count) {
  records_ = count;
  idLimit_ = count;
  std::vector<RowId>().swap(idOfRecord_);
  std::vector<uint32_t>().swap(recordOfId_);
}

void RowIds::append(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!idOfRecord_.empty()) {
      idOfRecord_.push_back(idLimit_);
      recordOfId_.push_back(records_ + 1);
    }
    ++records_;
    ++idLimit_;
  }
}

void RowIds::materialise() {
  idOfRecord_.resize(records_);
  std::iota(idOfRecord_.begin(), idOfRecord_.end(), RowId{0});
  recordOfId_.resize(idLimit_);
  std::iota(recordOfId_.begin(), recordOfId_.end(), 1u);
}

void RowIds::erase(uint32_t rec) {
  assert(rec >= 1 && rec <= records());
  if (identity()) materialise();
  const RowId gone = idOfRecord_[rec - 1];
  idOfRecord_.erase(idOfRecord_.begin() + (rec - 1));
  --records_;
  recordOfId_[gone] = 0;
  // Ids above the erased one belong to the records that moved down (an id
  // already gone stays 0); written without a branch, so that it vectorises.
  for (RowId id = gone + 1; id < recordOfId_.size(); ++id) {
    recordOfId_[id] -= recordOfId_[id] != 0 ? 1u : 0u;
  }
  // With every record gone, nothing is left to map: identity again.
  if (records_ == 0) reset(0);
}

std::vector<RowId> RowIds::compact() {
  std::vector<RowId> renamed(idLimit_, kGoneRow);
  for (uint32_t rec = 1; rec <= records(); ++rec) renamed[idOf(rec)] = rec - 1;
  reset(records());
  return renamed;
}

std::vector<RowId> RowIds::compactWithout(uint32_t first, std::span<const uint8_t> leaving) {
  assert(leaving.size() >= records_);
  std::vector<RowId> renamed(idLimit_, kGoneRow);
  uint32_t kept = 0;
  for (uint32_t rec = 1; rec <= records_; ++rec) {
    if (rec < first || leaving[rec - 1] == 0) renamed[idOf(rec)] = kept++;
  }
  reset(kept);
  return renamed;
}

}  // namespace qv
