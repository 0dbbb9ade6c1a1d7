// DbfTable: an open table file and its memo file.
//
// What it owns: the table file's handle, locked shared or exclusively; the
// memo file's, when the table has memo fields; the layout its header
// describes; the record count; the records appended since the last flush.
//
// Invariants:
//   1. recordCount() == flushed_ + the records in tail_. Once the table has
//      been flushed, the file holds flushed_ records, the end-of-file mark
//      right after them, and a header whose count is flushed_.
//   2. tail_ holds whole records: tail_.size() is a multiple of the record
//      length, and never reaches kTailLimit after an append returns.
//   3. Only a table with the exclusive lock writes: an exclusively opened
//      one has it; a shared one takes it at its first write (refused while
//      another open of the file exists); a read-only one refuses writes.
//
// Writing: appended records stay in memory until flush() writes them, then
// the end-of-file mark, then the header's count and date (the memo file
// first, so that no record points to a memo not yet written). A flush that
// fails leaves the file as the last one left it — its records, the mark
// after them, the right count — drops the records it could not write and
// raises the error. The destructor flushes what it can and says nothing;
// close the table through a flush() that can report.
//
// Threading: none; a table belongs to the host's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/table/dbf_header.h"
#include "host/table/drivers.h"
#include "host/table/field_kinds.h"
#include "host/table/file_handle.h"
#include "host/table/memo_file.h"

namespace host::table {

// `name` with ".dbf" added when it has no extension.
std::string tableFilePath(std::string_view name);
// The file name of `path` without folder and extension ("people").
std::string_view tableBaseName(std::string_view path) noexcept;

class DbfTable {
 public:
  struct OpenMode {
    bool readOnly = false;
    bool exclusive = false;
    // Decides the code page of a file whose header names none (SetAnsi()).
    bool ansi = true;
  };

  // Opens the table file `path` and, when it has memo fields, its memo file.
  // Raises code 21 when a file cannot be opened or is in use, 23 when it
  // cannot be read, 32 for a damaged header and 30 for a field type the
  // layer does not read.
  static std::unique_ptr<DbfTable> open(const std::string& path, const OpenMode& mode);
  // Writes a new table file `path` with no records and, when a field is a
  // memo, its empty memo file. Raises code 1 for fields the driver cannot
  // write (nothing is written) and 20 when a file cannot be created (what
  // was written is removed).
  static void create(const std::string& path, std::span<const TableField> fields,
                     const Driver& driver, FileCodePage page);

  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;
  ~DbfTable();

  const std::string& path() const noexcept { return file_.path(); }
  const DbfLayout& layout() const noexcept { return layout_; }
  uint32_t recordCount() const noexcept {
    return flushed_ + static_cast<uint32_t>(tail_.size() / layout_.recordLength);
  }
  bool readOnly() const noexcept { return readOnly_; }
  // What opening found that a reader should know (a record count that the
  // file size contradicts).
  const std::vector<std::string>& warnings() const noexcept { return warnings_; }
  // A new record's bytes: live, every field blank.
  const std::vector<uint8_t>& blankRecord() const noexcept { return blank_; }
  // The coding context of the fields of `record`.
  FieldIo fieldIo(uint32_t record) const noexcept {
    return {codec_, memo_.get(), &file_.path(), record};
  }

  // Copies `count` records from `first` (1-based) to `out`, count times the
  // record length. REQUIRES: first >= 1, first + count - 1 <= recordCount().
  void readRecords(uint32_t first, uint32_t count, uint8_t* out) const;
  // Replaces record `record`. REQUIRES: 1 <= record <= recordCount().
  void writeRecord(uint32_t record, const uint8_t* bytes);
  // Adds `bytes` as record recordCount() + 1.
  void appendRecord(const uint8_t* bytes);
  // Raises unless the table may write: code 39 when it is read-only, 24
  // when another open of the file keeps a shared table from writing.
  void requireWritable();
  void flush();

 private:
  static constexpr size_t kTailLimit = size_t{1} << 20;

  DbfTable(FileHandle file, DbfLayout layout, const OpenMode& mode);
  void openMemo(const OpenMode& mode);
  // The records the file holds now, as opening counts them.
  RecordCount countFileRecords();
  // After a failed write at `end`: the file ends with the records flushed
  // before, and the mark.
  void restoreEnd(uint64_t end) noexcept;
  // Writes the date and the count flushed_ into the header.
  void writeHeaderCount();

  FileHandle file_;
  std::unique_ptr<MemoFile> memo_;
  DbfLayout layout_;
  TextCodec codec_;
  bool readOnly_;
  bool mayWrite_;  // holds the exclusive lock
  bool dirty_ = false;
  uint32_t flushed_ = 0;
  uint64_t fileSize_ = 0;
  std::vector<uint8_t> tail_;
  std::vector<uint8_t> blank_;
  std::vector<std::string> warnings_;
};

}  // namespace host::table
