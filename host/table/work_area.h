// WorkArea: a table open in a work area, with its record pointer.
//
// What it owns: the open table (host/table/dbf_table.h), the area's alias
// and driver, the record pointer (record number, begin and end flags) and
// a copy of the current record, changed by field puts and written back to
// the table when the pointer moves, a record is appended, or the area is
// committed or closed.
//
// Positions: records are numbered from 1 to lastRec(); lastRec() + 1 is the
// end position, whose fields read as blanks and cannot be written. With
// SetDeleted() TRUE, top, bottom and skip pass over records marked deleted;
// goTo goes to any record.
//
// Invariants:
//   1. 1 <= recNo() <= lastRec() + 1; eof() exactly when recNo() is
//      lastRec() + 1 (or the table is empty).
//   2. record_ holds the bytes of record recNo() (the blank record at the
//      end position); dirty_ only when recNo() <= lastRec().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/table/dbf_table.h"
#include "host/table/drivers.h"
#include "host/value/usual.h"

namespace host::table {

class WorkArea {
 public:
  // Takes `table` into the area, standing on the top record.
  WorkArea(std::string alias, const Driver& driver, std::unique_ptr<DbfTable> table);
  // Writes what it can without a report (a program that ends without
  // closing its areas); close through commit() to hear of failures.
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  const std::string& alias() const noexcept { return alias_; }
  const Driver& driver() const noexcept { return driver_; }
  const DbfTable& table() const noexcept { return *table_; }

  uint32_t recNo() const noexcept { return recNo_; }
  uint32_t lastRec() const noexcept { return table_->recordCount(); }
  bool eof() const noexcept { return eof_; }
  bool bof() const noexcept { return bof_; }
  bool deleted() const noexcept { return record_[0] == kDeletedRecord; }

  void goTop();
  void goBottom();
  void goTo(uint32_t record);
  void skip(int64_t count);

  // Field `field` (1-based) of the current record; raises code 1 for a
  // field the table does not have.
  Usual fieldGet(uint32_t field) const;
  // Writes a field of the current record (see FieldKind::encode for the
  // refusals); raises code 39 on a read-only table and 999 at the end
  // position. A refused value leaves the record as it was.
  void fieldPut(uint32_t field, const Usual& value);
  // Adds a blank record and stands on it.
  void append();
  // Marks or recalls the current record (code 999 at the end position).
  void setDeleted(bool deleted);
  // Writes the current record back and flushes the table.
  void commit();

 private:
  // Writes the current record back if it changed.
  void writeBack();
  // Runs `step`, which writes to the table. A table whose write failed drops
  // the records it had not written; an area standing on one of them then
  // goes to the end position, and the error goes on.
  template <class Step>
  void writing(Step&& step);
  // Stands on `record` (lastRec() + 1: the end position).
  void load(uint32_t record);
  bool hidden() const noexcept;
  // From the current record, the first visible record in `step` direction
  // (+1 or -1); false when there is none.
  bool seekVisible(int step);
  const FieldLayout& fieldAt(uint32_t field) const;
  void requireRecord() const;

  std::string alias_;
  const Driver& driver_;
  std::unique_ptr<DbfTable> table_;
  std::vector<uint8_t> record_;
  uint32_t recNo_ = 1;
  bool eof_ = true;
  bool bof_ = true;
  bool dirty_ = false;
};

}  // namespace host::table
