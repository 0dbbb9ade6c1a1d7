// Loading a table file (dBASE III, Clipper, dBASE IV or FoxPro, with its
// memos) into a new in-memory table.
//
//   qv::LoadedTable people = qv::loadTableFile("/data/people.dbf");
//   const qv::Field name = people.table.field("NAME");
//   for (const qv::Record& r : people.table.records()) std::cout << r.get<std::string>(name);
//   people.deletedRecords;   // the records the file marks deleted: {2, 7}
//
// The structure comes from the file's header, the values in the kinds the
// typed reads take (text and memo fields std::string, numbers double or an
// integer type, dates qv::Date, logic bool). The records the file marks
// deleted are marked deleted in the table (deleted()) and listed beside
// it, as record numbers; warnings say what the file
// contradicted (a record count its size does not bear out) and was read
// anyway. server/files/load_table_file.h gives the details.
//
// A file that cannot be read, or a structure the table refuses, throws
// qv::Error with the error's generic code (21 the file cannot be opened, 32
// it is damaged) and a description naming the file and the problem.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qv/options.h"
#include "qv/table.h"

namespace qv {

struct LoadedTable {
  Table table;
  std::vector<uint32_t> deletedRecords;
  std::vector<std::string> warnings;
};

LoadedTable loadTableFile(std::string_view path, const TableOptions& options = {});

}  // namespace qv
