// Structure: the fields of a table and its blank row.
//
// What it owns: the normalised field definitions, in field order, and the
// blank row (one blank value per field, by the field-type table), which an
// appended record copies and a read away from any record returns.
//
// Normalising a structure array (one row {name, type, length, decimals} per
// field) depends on the data-format mode:
//   - names are trimmed and upper-cased; in modes 1 and 2 inner blanks go,
//     in mode 2 a name is cut to 10 characters; a name is never empty and
//     never repeats (exact comparison);
//   - the type is one letter of the field-type table (upper-cased, not
//     trimmed); "O" and "U" are refused in mode 2;
//   - length and decimals are 32-bit integers, length >= 1, decimals >= 0,
//     brought to the type's rules.
//
// Invariants: while installed, the blank row is an ARRAY with one value per
// field, and each field's symbol is its name. After clear() nothing is
// installed (open() is false). Single-threaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/value/usual.h"
#include "server/fields/field_def.h"

namespace qv::fields {

class Structure {
 public:
  // The field definitions of a structure array in a data-format mode;
  // nullopt when the array is refused.
  static std::optional<std::vector<FieldDef>> normalise(const host::Usual& auStruct,
                                                        uint32_t dataFormat);

  // Installs `fields` and builds their blank row for `dataFormat`.
  void install(std::vector<FieldDef> fields, uint32_t dataFormat);
  void clear();

  bool open() const noexcept { return blankRow_.isArray(); }
  uint32_t count() const noexcept { return static_cast<uint32_t>(fields_.size()); }
  // Field n (1-based). REQUIRES: 1 <= n <= count().
  const FieldDef& field(uint32_t n) const noexcept { return fields_[n - 1]; }
  const host::Usual& blankRow() const noexcept { return blankRow_; }

  // The field number of an upper-case name, 0 when no field has it.
  uint32_t fieldByName(std::string_view upperName) const noexcept;
  // The field a designation names: a number by its number (converted as the
  // host converts whole numbers), a STRING or SYMBOL by its name (trimmed,
  // upper case). 0 when it names none or is of another kind; `shown` then
  // holds the designation as reported (a name trimmed and upper-cased).
  uint32_t designated(const host::Usual& uField, host::Usual* shown = nullptr) const {
    if (uField.isLong()) {  // the common case: a field number
      const int32_t n = uField.asLong();
      if (n >= 1 && static_cast<uint32_t>(n) <= count()) return static_cast<uint32_t>(n);
    }
    return designatedOtherwise(uField, shown);
  }
  // The structure as an array of {name, type, length, decimals} rows, a
  // deep copy.
  host::Usual asArray() const;
  // Field n's row {name, type, length, decimals}, a new array.
  // REQUIRES: 1 <= n <= count().
  host::Usual rowOf(uint32_t n) const;
  // Whether `row` can be the first row of the data: an ARRAY with at least
  // `fieldCount` values (the server's field count, which a closed server
  // keeps) and, in data-format mode 2, values of the fields' types and widths.
  bool acceptsFirstRow(const host::Usual& row, uint32_t fieldCount, uint32_t dataFormat) const;
  // The numbers of the fields a block reads, when it reads nothing else
  // (host::FieldsRead); nullopt when that is not known.
  std::optional<std::vector<uint32_t>> fieldsReadBy(const host::Usual& block) const;

 private:
  uint32_t designatedOtherwise(const host::Usual& uField, host::Usual* shown) const;

  std::vector<FieldDef> fields_;
  host::Usual blankRow_;
};

}  // namespace qv::fields
