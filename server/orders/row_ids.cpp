#include "server/orders/row_ids.h"

#include <cassert>
#include <numeric>

namespace qv {

using orders::kGoneRow;
using orders::RowId;

void RowIds::reset(uint32_t count) {
  idOfRecord_.resize(count);
  std::iota(idOfRecord_.begin(), idOfRecord_.end(), RowId{0});
  recordOfId_.resize(count);
  std::iota(recordOfId_.begin(), recordOfId_.end(), 1u);
  identity_ = true;
}

void RowIds::append(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    idOfRecord_.push_back(static_cast<RowId>(recordOfId_.size()));
    recordOfId_.push_back(static_cast<uint32_t>(idOfRecord_.size()));
  }
}

void RowIds::erase(uint32_t rec) {
  assert(rec >= 1 && rec <= records());
  const RowId gone = idOfRecord_[rec - 1];
  idOfRecord_.erase(idOfRecord_.begin() + (rec - 1));
  recordOfId_[gone] = 0;
  identity_ = false;
  // Ids above the erased one belong to the records that moved down.
  for (RowId id = gone + 1; id < recordOfId_.size(); ++id) {
    if (recordOfId_[id] != 0) --recordOfId_[id];
  }
}

std::vector<RowId> RowIds::compact() {
  std::vector<RowId> renamed(recordOfId_.size(), kGoneRow);
  for (uint32_t rec = 1; rec <= records(); ++rec) renamed[idOfRecord_[rec - 1]] = rec - 1;
  reset(records());
  return renamed;
}

}  // namespace qv
