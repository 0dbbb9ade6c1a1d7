// Columns and fields.
//
// qv::Column describes a field of a new table, as a structure row:
// {name, type letter, length, decimals}. The letters are "C" text, "M" memo,
// "N" number, "D" date, "L" logic ("O" object and "U" any value outside the
// strict data format); length and decimals follow the type's rules (a date
// is always 8 wide, a logic 1, ...), so {"BORN", 'D'} is enough.
//
//   qv::Table t = qv::Table::create({{"NAME", 'C', 20}, {"PRICE", 'N', 8, 2}, {"BORN", 'D'}});
//
// qv::Field is a field of an open table, resolved once by name or number
// (Table::field) and then used for every read and write without a lookup.
// It stays valid while the table keeps its structure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

struct Column {
  std::string_view name;
  char type = 'C';
  int32_t length = 1;
  int32_t decimals = 0;
};

class Field {
 public:
  uint32_t number() const noexcept { return number_; }
  const std::string& name() const noexcept { return name_; }
  char type() const noexcept { return type_; }
  int32_t length() const noexcept { return length_; }
  int32_t decimals() const noexcept { return decimals_; }

 private:
  friend class Table;
  Field(uint32_t number, std::string name, char type, int32_t length, int32_t decimals)
      : number_(number),
        name_(std::move(name)),
        type_(type),
        length_(length),
        decimals_(decimals) {}

  uint32_t number_;
  std::string name_;
  char type_;
  int32_t length_;
  int32_t decimals_;
};

}  // namespace qv
