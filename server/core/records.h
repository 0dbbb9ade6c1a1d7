// Records: the rows of a table and what the server keeps beside them.
//
// What it owns.
//   - The data array: one row array per record, the caller's own array
//     adopted (not copied) in replace mode, so that caller and server see
//     and change the same rows. Record n is element n; a row may be longer
//     than the structure, and only the first row's length is ever checked,
//     so a short later row is found out when a field of it is read.
//   - One deleted flag per record (a byte each; the host form is not
//     exposed).
//   - The record count (nLastRec), whether the table is in use, and whether
//     a change awaits its commit.
//
// Invariants.
//   R1 While open (data() is an ARRAY), deleted flags exist for exactly
//      lastRec() records and 0 <= lastRec() <= kMaxRecords.
//   R2 After close() the count and the in-use flag keep their values (a
//      closed server keeps its counters) but the rows and the flags are
//      gone: reaching for a record then raises generic code 35 instead of
//      reading what is no longer there.
//   R3 deletedCount_ is the number of flags set.
// The caller may resize the shared data array behind the server's back;
// row() checks the array itself, so such a change gives a bound error, not a
// read out of bounds.
//
// Costs: every access O(1); appending a row O(1) amortised. Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/value/array_data.h"
#include "host/value/usual.h"
#include "server/core/server_context.h"

namespace qv {
struct ServerProbe;
}

namespace qv::core {

class Records {
 public:
  bool open() const noexcept { return data_.isArray(); }
  // Raises generic code 35 unless open (R2).
  void requireOpen() const {
    if (!open()) raiseNotInUse();
  }
  // The data array itself (NIL when closed).
  const host::Usual& data() const noexcept { return data_; }
  int32_t lastRec() const noexcept { return lastRec_; }
  // The end position: one past the last record.
  uint32_t endPosition() const noexcept { return static_cast<uint32_t>(lastRec_) + 1; }
  // Whether `rec` is a record number of the table (1..lastRec()).
  bool holds(uint32_t rec) const noexcept {
    return rec >= 1 && rec <= static_cast<uint32_t>(lastRec_);
  }

  // The row of record `rec`. Raises code 35 when closed, a bound error when
  // the data array has no element `rec`, an argument error when the element
  // is not an array.
  host::ArrayData& row(uint32_t rec) const {
    if (open()) {
      host::ArrayData& rows = data_.asArray();
      if (rec >= 1 && rec <= rows.size() && rows[rec - 1].isArray()) return rows[rec - 1].asArray();
    }
    raiseNoRow(rec);
  }
  // The value slot of field `field` of record `rec`; a bound error for a
  // row too short to hold it.
  host::Usual& slot(uint32_t rec, uint32_t field) const {
    host::ArrayData& r = row(rec);
    if (field < 1 || field > r.size()) raiseNoField(field);
    return r[field - 1];
  }
  // The deleted flag of record `rec`; code 35 when closed, a bound error for
  // a number that is no record.
  bool deleted(uint32_t rec) const;
  void setDeleted(uint32_t rec, bool deleted);
  // Every record's flag at once (index rec - 1; 1 = deleted), for passes
  // over all records. REQUIRES: open().
  std::span<const uint8_t> deletedFlags() const noexcept { return deleted_; }
  // Whether any record is marked deleted: with none, a visibility test
  // need not read the flags at all.
  bool anyDeleted() const noexcept { return deletedCount_ > 0; }

  // Replace mode: `rows` (an ARRAY of `count` rows) becomes the data, no
  // record deleted. An empty table gets an array of its own.
  void adopt(const host::Usual& rows, size_t count);
  // Append mode: the first `count` rows of `rows` (the row arrays
  // themselves) follow the last record. REQUIRES: open().
  void appendRows(const host::ArrayData& rows, size_t count);
  // One new record holding `row`. REQUIRES: open().
  void appendRow(host::Usual row);
  // Takes the last record out again (an append rolled back). REQUIRES:
  // open() and lastRec() >= 1.
  void removeLast();
  // Raises, changing nothing, unless the data array holds a row for every
  // record: code 35 when closed, a bound error when the caller shortened
  // the shared array. What erasing and packing check before they start.
  void requireRows() const;
  // Record `rec` leaves the table: its row and flag go, the records above
  // move down one, and the data array is cut to the new record count (rows
  // the caller added behind the server's back are not records).
  // REQUIRES: holds(rec) and requireRows() passed.
  void eraseRow(uint32_t rec);
  // Every marked record from record `first` on leaves the table, in one pass
  // over the rows; the records kept close up in their order, and the data
  // array is cut to the new count when any left. Returns how many left.
  // REQUIRES: first >= 1 and requireRows() passed.
  uint32_t removeMarked(uint32_t first);
  // No records, in new arrays: a data array shared with the caller keeps its
  // rows and is no longer the server's. REQUIRES: open().
  void zap();
  // Drops the rows and flags; the count and the in-use flag stay (R2).
  void close();

  bool inUse() const noexcept { return inUse_; }
  void setInUse(bool used) noexcept { inUse_ = used; }
  bool commitPending() const noexcept { return commitPending_; }
  void setCommitPending(bool pending) noexcept { commitPending_ = pending; }

 private:
  friend struct qv::ServerProbe;  // tests stand in for a full table

  [[noreturn]] void raiseNoRow(uint32_t rec) const;
  [[noreturn]] static void raiseNoField(uint32_t field);

  host::Usual data_;
  std::vector<uint8_t> deleted_;  // index rec - 1
  uint32_t deletedCount_ = 0;     // flags set in deleted_
  int32_t lastRec_ = 0;
  bool inUse_ = false;
  bool commitPending_ = false;
};

}  // namespace qv::core
