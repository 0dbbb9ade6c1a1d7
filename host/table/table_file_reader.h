// Reading a whole table file into host values at once, for loading it into
// memory: the structure, one row array per record and the deletion marks.
//
// Every flavour the layer reads is read (host/table/drivers.h), memos
// included. The file is opened read-only with a shared lock, so a table
// that an area holds exclusively is not read half-written. Records are read
// in large runs; what is allocated is bounded by the file's size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/table/table_field.h"
#include "host/value/array_data.h"

namespace host {

struct TableFileContents {
  // As the header describes them (an "F" field stays "F").
  std::vector<TableField> fields;
  // An ARRAY of rows, one per record in file order, each an ARRAY of the
  // field values in the host's kinds (host/table/field_kinds.h).
  ArrayRef rows;
  // The numbers of the records marked deleted, ascending.
  std::vector<uint32_t> deleted;
  // What a reader should know (a record count the file's size contradicts).
  std::vector<std::string> warnings;
};

// Reads the table file `path` (".dbf" added when it has no extension).
// Raises the table layer's errors (host/table/table_error.h): code 21 when
// it cannot be opened, 32 when it is damaged, naming the file.
TableFileContents ReadTableFile(std::string_view path);

}  // namespace host
