/*
 * Reads and writes the fixed header and field descriptors of a dBASE table. parseHeader turns the
 * header's bytes into a DbfLayout, checking the version byte, the stated lengths and each
 * descriptor, and gives each field its offset by the order of the fields. countRecords then sets
 * the header's record count against the size of the file. For a new file, newLayout checks and
 * sizes the caller's fields under a driver's limits, and buildHeader turns that layout into bytes.
 * buildHeader calls stampHeader with a count of zero to write the date and the record count.
 */
#include "host/table/dbf_header.h"

#include <algorithm>
#include <cstring>

#include "host/table/byte_order.h"
#include "host/table/table_error.h"
#include "host/value/ascii.h"

namespace host::table {

namespace {

constexpr size_t kNameBytes = 11;
constexpr size_t kMaxNewNameLength = 10;
// Header and record lengths are stored in 16 bits, so neither may exceed this.
constexpr uint32_t kMaxHeaderOrRecord = 0xFFFF;

// The version bytes of the dBASE III-style tables the layer reads.
constexpr uint8_t kReadableVersions[] = {0x03, 0x05, 0x30, 0x31, 0x43, 0x63,
                                         0x83, 0x8B, 0xCB, 0xF5, 0xFB};

std::string hexByte(uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[b >> 4] + kDigits[b & 15];
}

FieldLayout readDescriptor(const uint8_t* d, uint32_t number, const std::string& file) {
  FieldLayout f;
  const char* name = reinterpret_cast<const char*>(d);
  // The name ends at the first NUL within the 11 bytes, or takes all 11 when there is none;
  // trailing spaces are then dropped.
  f.name.assign(name, std::find(name, name + kNameBytes, '\0'));
  while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
  if (f.name.empty()) raiseCorrupt(file, "field " + std::to_string(number) + " has no name");
  f.type = toAsciiUpper(static_cast<char>(d[11]));
  f.kind = fieldKind(f.type);
  if (!f.kind) {
    raiseTableError(GenCode::Unsupported, file + ": field " + f.name + " has the type " +
                                              hexByte(d[11]) + ", which is not read here");
  }
  f.length = d[16];
  f.decimals = d[17];
  if (f.type == 'C') {
    // A character field keeps its length's high byte in the decimals byte: 44 and 1 give a length
    // of 44 + 256 = 300, with no decimals.
    f.length += f.decimals << 8;
    f.decimals = 0;
  }
  if (const std::string problem = f.kind->checkRead(f.length, f.decimals); !problem.empty()) {
    raiseCorrupt(file, "field " + f.name + " (" + f.type + ") " + problem);
  }
  return f;
}

bool validNewName(std::string_view name) {
  // Ten characters at most, so that a name and its NUL padding always fit the 11 name bytes.
  if (name.empty() || name.size() > kMaxNewNameLength || !isAsciiLetter(name[0])) return false;
  return std::ranges::all_of(
      name, [](char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; });
}

[[noreturn]] void refuseField(const std::string& file, size_t number, const std::string& problem) {
  raiseTableError(GenCode::Argument, file + ": field " + std::to_string(number) + ": " + problem);
}

}  // namespace

bool DbfLayout::hasMemoFields() const noexcept {
  return std::ranges::any_of(fields, [](const FieldLayout& f) { return f.type == 'M'; });
}

uint32_t statedHeaderLength(const uint8_t* fixedHeader) noexcept {
  return getLe16(fixedHeader + 8);
}

// REQUIRES: `header` holds the full stated header length; the loop below reads up to headerLength
// without checking the span.
DbfLayout parseHeader(std::span<const uint8_t> header, const std::string& file) {
  const uint8_t* h = header.data();
  DbfLayout layout;
  layout.version = h[0];
  if (std::ranges::find(kReadableVersions, layout.version) == std::end(kReadableVersions)) {
    raiseCorrupt(file, "not a dBASE table (version byte " + hexByte(layout.version) + ")");
  }
  layout.headerRecordCount = getLe32(h + 4);
  layout.headerLength = statedHeaderLength(h);
  layout.recordLength = getLe16(h + 10);
  layout.languageDriver = h[29];
  // At least 65 bytes: the fixed header, one descriptor and the end mark.
  if (layout.headerLength < kFixedHeaderSize + kDescriptorSize + 1) {
    raiseCorrupt(file, "impossible header length " + std::to_string(layout.headerLength));
  }
  // A record needs its deletion flag and at least one byte of field.
  if (layout.recordLength < 2) {
    raiseCorrupt(file, "impossible record length " + std::to_string(layout.recordLength));
  }
  // Offset 0 of each record is the deletion flag, so the first field starts at 1; fields C(10) and
  // N(5) get offsets 1 and 11 and need a record length of at least 16.
  uint32_t offset = 1;
  for (uint32_t pos = kFixedHeaderSize; pos < layout.headerLength && h[pos] != kDescriptorsEnd;
       pos += kDescriptorSize) {
    const uint32_t number = static_cast<uint32_t>(layout.fields.size()) + 1;
    // A descriptor is read only when all 32 of its bytes lie within the header.
    if (pos + kDescriptorSize > layout.headerLength) {
      raiseCorrupt(file, "field descriptor " + std::to_string(number) +
                             " runs past the end of the header (" +
                             std::to_string(layout.headerLength) + " bytes)");
    }
    FieldLayout f = readDescriptor(h + pos, number, file);
    f.offset = offset;
    offset += f.length;
    if (offset > layout.recordLength) {
      raiseCorrupt(file, "the fields need more than the record length of " +
                             std::to_string(layout.recordLength) + " bytes (at field " + f.name +
                             ")");
    }
    layout.fields.push_back(std::move(f));
  }
  if (layout.fields.empty()) raiseCorrupt(file, "the table has no fields");
  return layout;
}

RecordCount countRecords(const DbfLayout& layout, uint64_t fileSize, uint8_t byteAfterStated,
                         const std::string& file) {
  // The bytes after the header; a file no longer than its header holds no records.
  const uint64_t data = fileSize > layout.headerLength ? fileSize - layout.headerLength : 0;
  const uint64_t whole = std::min<uint64_t>(data / layout.recordLength, UINT32_MAX);
  const uint32_t stated = layout.headerRecordCount;
  // A count that matches the file gives no warning.
  if (stated == whole) return {stated, {}};
  const std::string gives = file + ": the header gives " + std::to_string(stated) +
                            (stated == 1 ? " record" : " records");
  // The header is trusted only when it gives fewer records than the file holds and the end-of-file
  // mark follows them. With a header of 65 bytes, a record length of 16, a stated count of 2 and
  // 49 data bytes, the file holds 3 whole records; if the byte at 97 is the mark, 2 are read and
  // 49 - 32 - 1 = 16 bytes are ignored.
  if (stated < whole && byteAfterStated == kEndOfFile) {
    return {stated, gives + " and an end-of-file mark after them; the " +
                        std::to_string(data - uint64_t{stated} * layout.recordLength - 1) +
                        " bytes after it were ignored"};
  }
  // Otherwise the whole records in the file win: a header giving 5 records in a file holding 3
  // gives 3.
  return {static_cast<uint32_t>(whole),
          gives + ", the file holds " + std::to_string(whole) + "; those were read"};
}

DbfLayout newLayout(std::span<const TableField> fields, const Driver& driver, FileCodePage page,
                    const std::string& file) {
  if (fields.empty()) raiseTableError(GenCode::Argument, file + ": a table needs a field");
  // The header must fit 16 bits, which allows at most 2046 fields (32 + 32 * 2046 + 1 = 65505).
  if (kFixedHeaderSize + kDescriptorSize * fields.size() + 1 > kMaxHeaderOrRecord) {
    raiseTableError(GenCode::Argument, file + ": " + std::to_string(fields.size()) +
                                           " fields do not fit a table's header");
  }
  DbfLayout layout;
  uint64_t offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    FieldLayout f;
    static_cast<TableField&>(f) = fields[i];
    // Names are upper-cased before they are checked and compared, so "Name" and "NAME" are the
    // same name.
    std::ranges::transform(f.name, f.name.begin(), toAsciiUpper);
    if (!validNewName(f.name)) {
      refuseField(file, i + 1,
                  "the name \"" + f.name +
                      "\" is not 1 to 10 letters, digits or underscores starting with a letter");
    }
    if (std::ranges::any_of(layout.fields,
                            [&](const FieldLayout& other) { return other.name == f.name; })) {
      refuseField(file, i + 1, "the name " + f.name + " is taken by an earlier field");
    }
    f.type = toAsciiUpper(f.type);
    f.kind = fieldKind(f.type);
    // Only kinds that have a checkNew may be created; a kind the layer only reads is refused here.
    if (!f.kind || !f.kind->checkNew) {
      refuseField(file, i + 1, std::string("the type \"") + f.type + "\" is not C, N, D, L or M");
    }
    if (const std::string problem = f.kind->checkNew(f.length, f.decimals, driver.maxCharLength);
        !problem.empty()) {
      refuseField(file, i + 1, f.name + " (" + f.type + "): " + problem);
    }
    // The running offset is 64 bits so that summing wide fields cannot wrap; the total is checked
    // against 65535 once all the fields are placed.
    f.offset = static_cast<uint32_t>(std::min<uint64_t>(offset, UINT32_MAX));
    offset += f.length;
    layout.fields.push_back(std::move(f));
  }
  if (offset > kMaxHeaderOrRecord) {
    raiseTableError(GenCode::Argument, file + ": the fields need " + std::to_string(offset) +
                                           " bytes, more than a record can hold (65535)");
  }
  layout.recordLength = static_cast<uint32_t>(offset);
  layout.headerLength =
      static_cast<uint32_t>(kFixedHeaderSize + kDescriptorSize * fields.size() + 1);
  // Only a table with a memo field takes the driver's memo version byte; any other gets 0x03.
  layout.version = layout.hasMemoFields() ? driver.memo.tableVersion : kNoMemoVersion;
  layout.languageDriver = languageDriverByte(page);
  return layout;
}

std::vector<uint8_t> buildHeader(const DbfLayout& layout, const Driver& driver, CivilDate today) {
  // Zero-filled, so the reserved bytes, the NUL padding after each name and a descriptor's zero
  // offset need no further writing.
  std::vector<uint8_t> header(layout.headerLength, 0);
  uint8_t* h = header.data();
  h[0] = layout.version;
  // A new file holds no records, so the count written is 0.
  stampHeader(h, 0, today);
  putLe16(h + 8, static_cast<uint16_t>(layout.headerLength));
  putLe16(h + 10, static_cast<uint16_t>(layout.recordLength));
  h[29] = layout.languageDriver;
  uint8_t* d = h + kFixedHeaderSize;
  for (const FieldLayout& f : layout.fields) {
    std::memcpy(d, f.name.data(), f.name.size());
    d[11] = static_cast<uint8_t>(f.type);
    // Only a driver that writes field offsets puts one at descriptor byte 12; for the others those
    // bytes stay 0.
    if (driver.writesFieldOffsets) putLe32(d + 12, f.offset);
    const bool text = f.type == 'C';
    d[16] = static_cast<uint8_t>(f.length & 0xFF);
    // A character field's length is split over bytes 16 and 17, the inverse of readDescriptor: 300
    // is written as 44 and 1.
    d[17] = static_cast<uint8_t>(text ? f.length >> 8 : f.decimals);
    d += kDescriptorSize;
  }
  *d = kDescriptorsEnd;
  return header;
}

void stampHeader(uint8_t* fixedHeader, uint32_t recordCount, CivilDate today) noexcept {
  // The year byte is clamped, so a year before 1900 is stored as 0 and one after 2155 as 255.
  fixedHeader[1] = static_cast<uint8_t>(std::clamp(today.year - 1900, 0, 255));
  fixedHeader[2] = static_cast<uint8_t>(today.month);
  fixedHeader[3] = static_cast<uint8_t>(today.day);
  putLe32(fixedHeader + 4, recordCount);
}

}  // namespace host::table
