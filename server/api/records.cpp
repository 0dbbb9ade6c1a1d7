#include "qv/records.h"

#include "qv/table.h"

namespace qv {

uint32_t Record::recNo() const {
  return table_->recNo();
}

Records::Iterator Records::begin() {
  table_.goTop();
  return Iterator(table_);
}

Records::Iterator& Records::Iterator::operator++() {
  table_->skip(1);
  return *this;
}

// The walk ends at the end of the table, and wherever it stands on no record
// (a scope that holds no key leaves the end position without setting EOF).
bool Records::Iterator::operator==(End) const {
  const Table& t = *table_;
  return t.eof() || t.recNo() > t.lastRec();
}

}  // namespace qv
