#include "server/core/records.h"

#include <cassert>

#include "host/value/raise.h"
#include "server/core/limits.h"
#include "server/core/server_context.h"

namespace qv::core {

using host::ArrayData;
using host::Usual;

void Records::raiseNoRow(uint32_t rec) const {
  if (!open()) raiseNotInUse();
  const ArrayData& rows = data_.asArray();
  if (rec < 1 || rec > rows.size()) host::raiseBoundError("ROW", rec);
  host::raiseArgError("ROW", 1, rows[rec - 1]);
}

void Records::raiseNoField(uint32_t field) {
  host::raiseBoundError("FIELD", field);
}

bool Records::deleted(uint32_t rec) const {
  if (!open()) raiseNotInUse();
  if (rec < 1 || rec > deleted_.size()) host::raiseBoundError("DELETED", rec);
  return deleted_[rec - 1] != 0;
}

void Records::setDeleted(uint32_t rec, bool deleted) {
  if (!open()) raiseNotInUse();
  if (rec < 1 || rec > deleted_.size()) host::raiseBoundError("DELETED", rec);
  uint8_t& flag = deleted_[rec - 1];
  deletedCount_ += (deleted ? 1 : 0) - flag;
  flag = deleted ? 1 : 0;
}

void Records::adopt(const Usual& rows, size_t count) {
  assert(count <= static_cast<size_t>(kMaxRecords));
  data_ = count > 0 ? rows : Usual(ArrayData::make());
  deleted_.assign(count, 0);
  deletedCount_ = 0;
  lastRec_ = static_cast<int32_t>(count);
}

void Records::appendRows(const ArrayData& rows, size_t count) {
  assert(open() && count <= rows.size());
  assert(static_cast<size_t>(lastRec_) + count <= static_cast<size_t>(kMaxRecords));
  ArrayData& table = data_.asArray();
  table.reserve(static_cast<size_t>(lastRec_) + count);
  for (size_t i = 0; i < count; ++i) table.push_back(rows[i]);
  deleted_.resize(static_cast<size_t>(lastRec_) + count, 0);
  lastRec_ += static_cast<int32_t>(count);
}

void Records::appendRow(Usual row) {
  assert(open() && lastRec_ < kMaxRecords);
  data_.asArray().push_back(std::move(row));
  deleted_.push_back(0);
  ++lastRec_;
}

void Records::removeLast() {
  assert(open() && lastRec_ >= 1);
  data_.asArray().eraseAt(static_cast<size_t>(lastRec_) - 1);
  deletedCount_ -= deleted_.back();
  deleted_.pop_back();
  --lastRec_;
}

void Records::close() {
  data_ = Usual();
  std::vector<uint8_t>().swap(deleted_);
  deletedCount_ = 0;
}

}  // namespace qv::core
