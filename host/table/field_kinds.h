// The field types of table files: one table, one entry per type letter,
// that every rule about a type reads — the widths a field may have, how its
// bytes in a record become a host value and how a value becomes its bytes.
//
//   letter  in the record                       host value             a new field
//   C       text, padded with blanks            STRING, at full width  length 1 to the
//                                                                      driver's maximum
//   N       number right-aligned, "." as the    LONG; a FLOAT with     length 1..20,
//           point; blanks read as 0             the field's display    decimals 0..15 and
//                                               form when it has       at most length - 2
//                                               decimals or outgrows
//                                               32 bits
//   F       as N (dBASE IV float)               as N                   not created
//   D       YYYYMMDD; blanks: the empty date    DATE                   length 8
//   L       T, t, Y or y: TRUE; else FALSE      LOGIC                  length 1
//   M       the memo's first block, 10 digits   STRING                 length 10
//           right-aligned (Visual FoxPro: 4
//           bytes LE); blanks or 0: no memo
//
// Text (C, and text memos) passes through the file's TextCodec. A number is
// read as the host's Val reads it (a number followed by anything else is
// the number; no digits is 0) and written as Str(value, length, decimals)
// with "." as the point. A date that does not exist reads as the empty date.
#pragma once

#include <cstdint>
#include <string>

#include "host/table/code_page.h"
#include "host/table/memo_file.h"
#include "host/table/table_field.h"
#include "host/value/usual.h"

namespace host::table {

struct FieldKind;

// A field as a table file lays it out.
struct FieldLayout : TableField {
  uint32_t offset = 0;  // in the record; the deletion flag is at 0
  const FieldKind* kind = nullptr;
};

// What coding a field needs beyond its bytes.
struct FieldIo {
  TextCodec text;
  MemoFile* memo = nullptr;  // set when the table has memo fields
  const std::string* file = nullptr;
  uint32_t record = 0;  // for messages
};

struct FieldKind {
  char letter;
  // The width rules of a new field: fixed widths are set, the rest checked.
  // Returns the problem, or "" when the widths are fine. Null: such fields
  // are not created.
  std::string (*checkNew)(uint32_t& length, uint32_t& decimals, uint32_t maxCharLength);
  // The width rules of a field a file describes; the problem or "".
  std::string (*checkRead)(uint32_t length, uint32_t decimals);
  Usual (*decode)(const uint8_t* bytes, const FieldLayout& field, const FieldIo& io);
  // Writes `value` into the field's bytes. Raises generic code 33 for a
  // value of the wrong kind and 34 for a number too wide, leaving the bytes
  // as they were.
  void (*encode)(const Usual& value, uint8_t* bytes, const FieldLayout& field, const FieldIo& io);
};

// The entry of a type letter (upper case), or null.
const FieldKind* fieldKind(char letter) noexcept;

}  // namespace host::table
