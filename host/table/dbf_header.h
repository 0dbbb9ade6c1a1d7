// The layout of a dBASE table file, common to the three drivers (each
// driver's file says where it differs):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       1     version: 0x03 without memo fields; with them 0x83 (dBASE
//                 III), 0x8B (dBASE IV) or 0xF5 (FoxPro 2)
//   1       3     date of the last update: year - 1900, month, day
//   4       4     record count (LE)
//   8       2     header length in bytes (LE): 32 + 32 * fields + 1
//   10      2     record length in bytes (LE): 1 + the fields' lengths
//   12      17    reserved, 0
//   29      1     language driver (host/table/code_page.h)
//   30      2     reserved, 0
//   32      32    one field descriptor per field:
//                 0   11  name, ASCII, upper case, padded with NUL
//                 11  1   type letter (host/table/field_kinds.h)
//                 12  4   0 (FoxPro: the field's offset in the record, LE)
//                 16  1   length (a character field: its low byte)
//                 17  1   decimals (a character field: the high byte of
//                         its length, as Clipper writes longer ones)
//                 18  14  reserved, 0
//   32+32n  1     0x0D, the end of the descriptors
//   header length: the records, each record length bytes:
//                 0   1   " " live, "*" deleted
//                 1   ..  the fields in order, each its length in bytes
//   after the last record: 0x1A, the end-of-file mark
//
// Read leniently where other programs differ: the header may be longer
// than its descriptors (Clipper adds a byte, Visual FoxPro 263), the
// descriptors end at 0x0D or where the header ends, a field's offset is
// taken from the order of the fields, and records may hold bytes after
// their fields. The record count is what the file really holds (see
// countRecords).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/table/code_page.h"
#include "host/table/drivers.h"
#include "host/table/field_kinds.h"
#include "host/value/dates.h"

namespace host::table {

inline constexpr uint32_t kFixedHeaderSize = 32;
inline constexpr uint32_t kDescriptorSize = 32;
inline constexpr uint8_t kDescriptorsEnd = 0x0D;
inline constexpr uint8_t kEndOfFile = 0x1A;
inline constexpr uint8_t kLiveRecord = ' ';
inline constexpr uint8_t kDeletedRecord = '*';
inline constexpr uint8_t kNoMemoVersion = 0x03;

struct DbfLayout {
  uint8_t version = kNoMemoVersion;
  uint8_t languageDriver = 0;
  uint32_t headerRecordCount = 0;  // as the header says
  uint32_t headerLength = 0;
  uint32_t recordLength = 0;
  std::vector<FieldLayout> fields;

  bool hasMemoFields() const noexcept;
};

// The header length the fixed header states. REQUIRES: 32 bytes.
uint32_t statedHeaderLength(const uint8_t* fixedHeader) noexcept;
// Reads a whole header (statedHeaderLength bytes); raises corruption naming
// `file` for lengths and descriptors that cannot be, and code 30 for a
// field type the layer does not read.
DbfLayout parseHeader(std::span<const uint8_t> header, const std::string& file);

// How many records a file of `fileSize` bytes really holds, and a warning
// when that is not what its header says ("" when it is): the records that
// lie wholly in the file, or the header's count when an end-of-file mark
// follows that many records (what lies after the mark is not the table's).
// `byteAfterStated` is the byte after the header's count of records, when
// the file has one.
struct RecordCount {
  uint32_t count = 0;
  std::string warning;
};
RecordCount countRecords(const DbfLayout& layout, uint64_t fileSize, uint8_t byteAfterStated,
                         const std::string& file);
// The offset of record `record` (1-based; count + 1 is where the next goes).
inline uint64_t recordOffset(const DbfLayout& layout, uint64_t record) noexcept {
  return layout.headerLength + (record - 1) * layout.recordLength;
}

// The layout of a new table file `file` with these fields: names
// upper-cased and checked, widths by the field kinds and the driver. Raises
// an argument error (generic code 1) naming the field at fault.
DbfLayout newLayout(std::span<const TableField> fields, const Driver& driver, FileCodePage page,
                    const std::string& file);
// The header bytes of a new table file (headerLength bytes, no records).
std::vector<uint8_t> buildHeader(const DbfLayout& layout, const Driver& driver, CivilDate today);
// Writes the date and the record count into the first 8 header bytes.
void stampHeader(uint8_t* fixedHeader, uint32_t recordCount, CivilDate today) noexcept;

}  // namespace host::table
