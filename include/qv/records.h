// Iterating over the records navigation shows.
//
//   for (const qv::Record& r : table.records()) sum += r.get<double>(price);
//
// The range starts at the top (GoTop) and steps with Skip(1) until the end:
// it shows the records of the current order within its scope, without the
// records the filter rejects or the deleted ones that are hidden. Iterating
// moves the table; a Record reads the record the table stands on, so it is
// good until the next step.
#pragma once

#include <cstdint>
#include <iterator>

#include "qv/field.h"

namespace qv {

class Table;

class Record {
 public:
  explicit Record(Table& table) noexcept : table_(&table) {}

  uint32_t recNo() const;
  template <class T>
  T get(const Field& field) const;  // as Table::get

 private:
  Table* table_;
};

class Records {
 public:
  struct End {};
  class Iterator {
   public:
    using value_type = Record;
    using difference_type = std::ptrdiff_t;

    const Record& operator*() const noexcept { return record_; }
    const Record* operator->() const noexcept { return &record_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(End) const;

   private:
    friend class Records;
    explicit Iterator(Table& table) noexcept : table_(&table), record_(table) {}
    Table* table_;
    Record record_;
  };

  explicit Records(Table& table) noexcept : table_(table) {}
  Iterator begin();
  End end() const noexcept { return {}; }

 private:
  Table& table_;
};

}  // namespace qv
