// Loading a table file into memory: one call reads a dBASE table file into
// a new qvMemTable.
//
//   qv::files::LoadedTable loaded = qv::files::LoadTableFile("/data/people.dbf");
//   loaded.table->GoTop();                  // the server, open on every record
//   loaded.table->Deleted();                // marked as the file marks it
//   loaded.deletedRecords;                  // {2, 7}: the records the file marks deleted
//
// Any file the host's table layer reads is read (host/table/drivers.h:
// dBASE III and Clipper, dBASE IV, FoxPro; their memo files), with its code
// page converted to the host's (host/table/code_page.h). The server gets:
//   - the structure from the file's header, one row {name, type, length,
//     decimals} per field, a dBASE IV "F" field as "N"; the server
//     normalises it as Init does for any structure (a name is cut to 10
//     characters, a character field to 255);
//   - one row per record, in file order, the values in the host's kinds:
//     C and M strings (C at the field's full width), N a LONG for a whole
//     number of a field without decimals that fits 32 bits, else a FLOAT
//     with the field's length and decimals as its display form, D dates
//     (blanks: the empty date), L logic.
// The records the file marks deleted are marked deleted in the server (and
// listed beside it, as record numbers); the server stands on its first
// record shown, as after GoTop. A record count in the header that the
// file's size contradicts gives a warning, and what the file holds is read.
//
// Errors: a file that cannot be read raises the table layer's error (code
// 21 when it cannot be opened, 32 when it is damaged; the description names
// the file and the problem). A structure or first row the server refuses
// raises the error the server reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/qv_mem_table.h"

namespace qv::files {

struct LoadOptions {
  uint32_t dataFormat = 1;  // the server's data-format mode (Init's uDataFormat)
  bool readOnly = false;
};

struct LoadedTable {
  qvMemTableRef table;
  // The numbers of the records the file marks deleted, ascending.
  std::vector<uint32_t> deletedRecords;
  // What reading found that the caller should know.
  std::vector<std::string> warnings;
};

LoadedTable LoadTableFile(std::string_view path, const LoadOptions& options = {});

}  // namespace qv::files
