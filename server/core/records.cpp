/*
 * Keeps the record store behind the table: the data array, one deleted byte per record, the count
 * of set bytes and the record count. deleted and setDeleted raise for a closed table or a bad
 * record number, while the other mutators only assert their preconditions, so erasing and packing
 * must follow requireRows. Every mutator but close keeps deleted_ as long as the record count and
 * deletedCount_ equal to the flags set.
 */
#include "server/core/records.h"

#include <algorithm>
#include <cassert>
#include <span>

#include "host/value/raise.h"
#include "server/core/limits.h"
#include "server/core/server_context.h"

namespace qv::core {

using host::ArrayData;
using host::Usual;

// Picks the error in order: closed (code 35), no such element in the data array (bound error),
// element not an array (argument error with that element).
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
  // Adds the new flag minus the old one, so setting a flag already set leaves the count alone;
  // clearing a set one adds -1, which wraps the unsigned count down by one.
  deletedCount_ += (deleted ? 1 : 0) - flag;
  flag = deleted ? 1 : 0;
}

void Records::adopt(const Usual& rows, size_t count) {
  assert(count <= static_cast<size_t>(kMaxRecords));
  // An empty table gets a fresh array rather than the caller's.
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
  // New flags start cleared, so deletedCount_ stays as it was.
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
  // The removed record's flag comes off the count before the flag is dropped.
  deletedCount_ -= deleted_.back();
  deleted_.pop_back();
  --lastRec_;
}

void Records::requireRows() const {
  requireOpen();
  const uint32_t rows = data_.asArray().size();
  // The error names the first record without a row: with 10 records and the array cut to 8, it is
  // record 9.
  if (rows < static_cast<uint32_t>(lastRec_)) host::raiseBoundError("ROW", rows + 1);
}

void Records::eraseRow(uint32_t rec) {
  assert(holds(rec) && data_.asArray().size() >= static_cast<uint32_t>(lastRec_));
  ArrayData& rows = data_.asArray();
  // The count is adjusted from the flag before the flag is erased.
  deletedCount_ -= deleted_[rec - 1];
  deleted_.erase(deleted_.begin() + (rec - 1));
  --lastRec_;
  rows.eraseAt(rec - 1);
  if (rows.size() > static_cast<uint32_t>(lastRec_)) rows.resize(static_cast<size_t>(lastRec_));
}

uint32_t Records::removeMarked(uint32_t first) {
  assert(first >= 1 && data_.asArray().size() >= static_cast<uint32_t>(lastRec_));
  if (first > static_cast<uint32_t>(lastRec_)) return 0;
  const auto from = deleted_.begin() + (first - 1);
  const uint32_t gone = static_cast<uint32_t>(std::count(from, deleted_.end(), uint8_t{1}));
  if (gone == 0) return 0;
  ArrayData& rows = data_.asArray();
  // The mask starts at index first - 1 and is passed before deleted_ is compacted, which would
  // invalidate it. With first 2 and flags {1,0,1,1}, the mask {0,1,1} removes records 3 and 4;
  // record 1 stays though marked, and lastRec_ falls from 4 to 2.
  rows.eraseMarked(first - 1,
                   std::span<const uint8_t>(&*from, static_cast<size_t>(deleted_.end() - from)));
  deleted_.erase(std::remove(from, deleted_.end(), uint8_t{1}), deleted_.end());
  deletedCount_ -= gone;
  lastRec_ -= static_cast<int32_t>(gone);
  if (rows.size() > static_cast<uint32_t>(lastRec_)) rows.resize(static_cast<size_t>(lastRec_));
  return gone;
}

void Records::zap() {
  assert(open());
  data_ = Usual(ArrayData::make());
  // Swapping with an empty vector frees the flags' memory, which clear() would keep.
  std::vector<uint8_t>().swap(deleted_);
  deletedCount_ = 0;
  lastRec_ = 0;
}

void Records::close() {
  // lastRec_ and the in-use flag keep their values.
  data_ = Usual();
  std::vector<uint8_t>().swap(deleted_);
  deletedCount_ = 0;
}

}  // namespace qv::core
