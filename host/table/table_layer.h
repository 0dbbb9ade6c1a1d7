// The table layer: table files created, opened in work areas and worked on
// through the current area, under the names of the xBase family.
//
//   DBCreate(file, fields, drivers)       a new, empty table file (not left open)
//   DBUseArea(file, drivers, options)     open a table file in a work area
//   DBCloseArea(), DBCloseAll()           close the current area, or all
//   DBAppend()                            add a blank record and stand on it
//   DBFieldGet(n), DBFieldPut(n, value)   a field of the current record
//   DBDelete(), DBRecall(), Deleted()     the current record's deletion mark
//   DBGoTo(n), DBGoTop(), DBGoBottom(),   move the record pointer
//   DBSkip(n)
//   RecNo(), LastRec(), Eof(), Bof()      where it stands
//   FCount(), DBStruct()                  the current table's fields
//   DBCommit()                            write everything to the file now
//   DBRDDInfo(), MakeDriverList(...)      the default driver; driver lists
//   DBOpenWarnings()                      what opening the current table found
// The work areas themselves (numbers, selection, aliases) are in
// host/table/work_areas.h; the file formats in host/table/drivers.h.
//
// Failures: an operation that fails returns its "failed" answer (false, 0,
// NIL, an empty list) and leaves the reason as the layer's last error
// (host/table/table_error.h: DBLastError(), DBErrorObject()). Nothing is
// thrown. Operations on the current area fail with code 35 when no table
// is open in it.
//
// Driver lists: the first name chooses the driver (any case); every name
// must be a driver of host/table/drivers.h, else the call fails with code
// 30 naming it. An empty list means the default driver. MakeDriverList
// builds the list the xBase convention gives for a driver name and more.
//
// File names: a name without an extension gets ".dbf"; the memo file has
// the table's name with ".dbt" or ".fpt", in the case of the table's
// extension.
//
// Text: SetAnsi() at creation decides the file's code page (TRUE 1252 as
// it is, FALSE 437 converted); the file's own language-driver byte decides
// how it is read (host/table/code_page.h).
//
// Writing: records are written to the file when the record pointer leaves
// them and appended records when enough have gathered; DBCommit and
// DBCloseArea write everything and set the header's count.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/table/table_error.h"
#include "host/table/table_field.h"
#include "host/value/usual.h"

namespace host {

using DriverList = std::vector<std::string>;

// The driver list of the xBase convention: `driver` upper-cased (the
// default driver when it is empty), then the names of `more`.
DriverList MakeDriverList(std::string_view driver, std::span<const std::string> more = {});

// Creates `file` with `fields` (at least one; names of 1 to 10 letters,
// digits and underscores starting with a letter, unique in any case; types
// C, N, D, L, M with the widths of host/table/field_kinds.h) through the
// first driver of `drivers`. An existing file is replaced, unless it is
// open, which fails. Codes: 1 for a field at fault (nothing written), 20
// when a file cannot be created.
bool DBCreate(std::string_view file, std::span<const TableField> fields,
              const DriverList& drivers = {});
// The same with the structure as the host's array of rows {name, type,
// length, decimals}; a row of another shape fails with code 1.
bool DBCreate(std::string_view file, const Usual& aStruct, const DriverList& drivers = {});

struct UseOptions {
  // Open in the lowest unused area and select it; false: in the current
  // area, closing what is open there first.
  bool newArea = true;
  // "" : the file's name without folder and extension, upper-cased, with
  // every character an alias cannot hold as "_". An alias given is taken
  // as it is and must be letters, digits and underscores starting with a
  // letter or underscore (code 17).
  std::string_view alias = {};
  // nullopt: shared unless SetExclusive() is TRUE. A shared table writes
  // only while no other open of the file exists.
  std::optional<bool> shared = {};
  bool readOnly = false;
};
// Opens `file` in a work area and stands on its top record. Codes: 18 when
// the alias is in use, 17 for an illegal alias, 21 when the file cannot be
// opened (missing, in use, its memo file missing), 32 when it is damaged,
// 30 for a driver or field type not known.
bool DBUseArea(std::string_view file, const DriverList& drivers = {},
               const UseOptions& options = {});
// Writes and closes the table of the current area; the area stays current.
// The area is closed even when writing fails (which is reported).
bool DBCloseArea();
void DBCloseAll();

bool DBAppend(bool releaseLocks = true);
// Field `field` (1-based) of the current record; NIL on failure.
Usual DBFieldGet(uint32_t field);
// Codes: 33 a value of the wrong kind, 34 a number too wide for the field,
// 39 a read-only table, 999 at the end of the table. A character value
// longer than the field is cut to fit.
bool DBFieldPut(uint32_t field, const Usual& value);
bool DBDelete();
bool DBRecall();
bool Deleted();

bool DBGoTo(uint32_t record);
bool DBGoTop();
bool DBGoBottom();
bool DBSkip(int32_t count = 1);
uint32_t RecNo();
uint32_t LastRec();
bool Eof();
bool Bof();

uint32_t FCount();
std::vector<TableField> DBStruct();
bool DBCommit();
// What opening the current area's table found (a record count that the
// file's size contradicts); empty when all was in order.
std::vector<std::string> DBOpenWarnings();

// The default driver's name ("DBFNTX" at start).
std::string DBRDDInfo();
// Makes `driver` the default; returns the previous default's name, or ""
// (and the last error, code 30) when no driver has that name.
std::string DBRDDInfo(std::string_view driver);

}  // namespace host
