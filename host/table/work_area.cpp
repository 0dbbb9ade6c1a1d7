/*
 * Keeps one open table's record pointer and a private copy of the current record. load reads a
 * record into the copy, or the blank record at the end position. Field puts and deletion marks
 * change only the copy and set dirty_, and writeBack stores it before every move, append, commit
 * and destruction. Every table write runs inside writing, which moves an area left on dropped
 * records to the end position before rethrowing.
 */
#include "host/table/work_area.h"

#include <cassert>

#include "host/table/table_error.h"
#include "host/value/settings.h"

namespace host::table {

WorkArea::WorkArea(std::string alias, const Driver& driver, std::unique_ptr<DbfTable> table)
    : alias_(std::move(alias)), driver_(driver), table_(std::move(table)) {
  // The copy needs the table's record length before goTop, since readRecords fills its buffer
  // directly.
  record_.resize(table_->layout().recordLength);
  goTop();
}

WorkArea::~WorkArea() {
  try {
    writeBack();
  } catch (...) {
    // The table's own destructor writes the rest, as far as it can.
  }
}

void WorkArea::load(uint32_t record) {
  assert(record >= 1 && record <= lastRec() + 1);
  recNo_ = record;
  eof_ = record > lastRec();
  bof_ = false;
  if (eof_) {
    record_ = table_->blankRecord();
  } else {
    table_->readRecords(record, 1, record_.data());
  }
}

template <class Step>
void WorkArea::writing(Step&& step) {
  try {
    step();
  } catch (...) {
    // A failed write can leave lastRec() below recNo_ when unwritten appended records are dropped;
    // the copy then belongs to no record, so it is discarded and the area stands at the end.
    if (recNo_ > lastRec()) {
      dirty_ = false;
      load(lastRec() + 1);
    }
    throw;
  }
}

void WorkArea::writeBack() {
  if (!dirty_) return;
  // A record that cannot be written is dropped with the error.
  dirty_ = false;
  writing([&] { table_->writeRecord(recNo_, record_.data()); });
}

bool WorkArea::hidden() const noexcept {
  return settings().deleted && deleted();
}

bool WorkArea::seekVisible(int step) {
  // Counted in int64 so stepping below 1 cannot wrap; on failure the area stays on the last record
  // tried, and callers reposition it.
  for (int64_t r = int64_t{recNo_} + step; r >= 1 && r <= int64_t{lastRec()}; r += step) {
    load(static_cast<uint32_t>(r));
    if (!hidden()) return true;
  }
  return false;
}

void WorkArea::goTop() {
  writeBack();
  load(1);
  // Example: records 1 and 2 deleted, 3 live, SetDeleted() TRUE: record 1 is hidden,
  // seekVisible(+1) loads 2, then 3, and stops there.
  if (!eof_ && hidden() && !seekVisible(+1)) load(lastRec() + 1);
  // With nothing to show, the area is at both ends.
  bof_ = eof_;
}

void WorkArea::goBottom() {
  writeBack();
  load(lastRec() == 0 ? 1 : lastRec());
  if (!eof_ && hidden() && !seekVisible(-1)) load(lastRec() + 1);
  bof_ = eof_;
}

void WorkArea::goTo(uint32_t record) {
  writeBack();
  load(record >= 1 && record <= lastRec() ? record : lastRec() + 1);
  bof_ = lastRec() == 0;
}

void WorkArea::skip(int64_t count) {
  writeBack();
  if (count == 0) {
    load(recNo_);
    return;
  }
  const int step = count > 0 ? 1 : -1;
  for (int64_t done = 0; done != count; done += step) {
    if (step > 0 && eof_) return;
    if (!seekVisible(step)) {
      if (step > 0) {
        // Example: skip(3) from record 4 of 5, none hidden: the first step reaches 5, the second
        // finds nothing, so the area stands at 6, the end.
        load(lastRec() + 1);
      } else {
        // Before the first visible record: stand on it, at the beginning.
        goTop();
        bof_ = true;
      }
      return;
    }
  }
}

const FieldLayout& WorkArea::fieldAt(uint32_t field) const {
  const auto& fields = table_->layout().fields;
  if (field < 1 || field > fields.size()) {
    raiseTableError(GenCode::Argument, table_->path() + ": no field " + std::to_string(field) +
                                           "; the table has " + std::to_string(fields.size()));
  }
  return fields[field - 1];
}

void WorkArea::requireRecord() const {
  if (eof_) {
    raiseTableError(GenCode::Failure,
                    table_->path() + ": no record to change at the end of the table");
  }
}

Usual WorkArea::fieldGet(uint32_t field) const {
  const FieldLayout& f = fieldAt(field);
  return f.kind->decode(record_.data() + f.offset, f, table_->fieldIo(recNo_));
}

void WorkArea::fieldPut(uint32_t field, const Usual& value) {
  const FieldLayout& f = fieldAt(field);
  table_->requireWritable();
  requireRecord();
  f.kind->encode(value, record_.data() + f.offset, f, table_->fieldIo(recNo_));
  dirty_ = true;
}

void WorkArea::append() {
  writeBack();
  writing([&] { table_->appendRecord(table_->blankRecord().data()); });
  recNo_ = lastRec();
  record_ = table_->blankRecord();
  eof_ = bof_ = false;
}

void WorkArea::setDeleted(bool deleted) {
  table_->requireWritable();
  requireRecord();
  record_[0] = deleted ? kDeletedRecord : kLiveRecord;
  dirty_ = true;
}

void WorkArea::commit() {
  writeBack();
  writing([&] { table_->flush(); });
}

}  // namespace host::table
