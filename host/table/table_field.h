// TableField: one field of a table file's structure, the structure row
// {name, type letter, length, decimals}.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct TableField {
  std::string name;
  char type = 'C';
  uint32_t length = 0;
  uint32_t decimals = 0;

  friend bool operator==(const TableField&, const TableField&) = default;
};

}  // namespace host
