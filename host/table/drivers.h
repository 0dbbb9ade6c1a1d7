// The table drivers: what each writes, and the one list the layer looks
// names up in.
//
//   driver             table file                 memo file
//   DBFNTX (default)   dBASE III                  .dbt, dBASE III (driver_dbfntx.cpp)
//   DBFCDX, _DBFCDX    FoxPro 2                   .fpt, FoxPro (driver_dbfcdx.cpp)
//   DBFMDX             dBASE IV                   .dbt, dBASE IV (driver_dbfmdx.cpp)
//
// The table file's layout is common to all three (host/table/dbf_header.h);
// a driver chooses the version byte of a table with memo fields, the memo
// format, whether field descriptors record their offsets, and how long a
// character field may be. A driver only decides how a new file is written:
// an existing file is read by what its version byte says, whichever driver
// opened it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/table/memo_file.h"

namespace host::table {

struct Driver {
  std::string_view name;
  const MemoFormat& memo;
  // FoxPro records each field's offset in the record in its descriptor.
  bool writesFieldOffsets;
  // Longest character field: 255, or more in Clipper's style, where the
  // descriptor's decimals byte holds the high byte of the length.
  uint32_t maxCharLength;
};

extern const Driver kDbfNtx;
extern const Driver kDbfCdx;
extern const Driver kDbfCdxBase;  // "_DBFCDX": the same files as DBFCDX
extern const Driver kDbfMdx;

// The driver of a name (any case), or null.
const Driver* findDriver(std::string_view name) noexcept;
// The memo format a table's version byte names, or null when it names none.
const MemoFormat* memoFormatOfVersion(uint8_t version) noexcept;

// The default driver, DBFNTX until changed.
const Driver& defaultDriver() noexcept;
void setDefaultDriver(const Driver& driver) noexcept;

}  // namespace host::table
