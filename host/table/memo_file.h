// MemoFile: the file beside a table that holds its memo texts, in blocks.
//
// A memo field of a record holds the number of the memo's first block (or
// blanks when the memo is empty); the memo occupies that block and as many
// following ones as it needs. Block 0 and any block inside the first 512
// bytes belong to the file's header. The three formats differ in the header
// and in how a memo's extent is marked (the driver files describe each);
// this base holds what they share.
//
// Invariants:
//   1. nextFree_ * blockSize_ >= the end of the last memo written or found:
//      a new memo never overwrites an old one, even when the header's
//      next-free pointer lags behind the file (it is taken as the larger of
//      the pointer and the file's size in blocks).
//   2. A memo is read only from a block that lies after the header and
//      before the end of the file; its extent is checked against the file
//      size before anything is allocated for it.
// Writing: a memo is written at once; the header's next-free pointer is
// written by flush() (the table flushes its memo file before its records).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/table/file_handle.h"

namespace host::table {

class MemoFile;

// A memo as stored: its bytes, and whether they are text (converted to and
// from the file's code page) or binary (a FoxPro picture or object).
struct Memo {
  std::string bytes;
  bool text = true;
};

// Where a memo is read, for messages: "record 3, field NOTES".
struct MemoSite {
  uint32_t record = 0;
  std::string_view field;
};

// One memo file format, as the table files that use it know it.
struct MemoFormat {
  std::string_view description;  // "dBASE III memo"
  std::string_view extension;    // "dbt" or "fpt"; the table's name decides the case
  uint8_t tableVersion;          // a table's version byte when it has memo fields
  // Opens an existing memo file (raising corruption for a bad header).
  std::unique_ptr<MemoFile> (*open)(FileHandle file);
  // Writes the header of a new, empty memo file for the table `tableName`.
  void (*create)(FileHandle& file, std::string_view tableName);
};

class MemoFile {
 public:
  // The size of every memo file's header, whatever its block size.
  static constexpr uint32_t kHeaderSize = 512;

  virtual ~MemoFile() = default;

  const std::string& path() const noexcept { return file_.path(); }
  // The memo that starts at `block` (> 0).
  virtual Memo read(uint32_t block, const MemoSite& site) = 0;
  // Stores `memo` as a new memo; returns its first block.
  virtual uint32_t write(const Memo& memo) = 0;
  // Writes the next-free pointer into the header when memos were written.
  void flush();

 protected:
  // The byte order of the next-free pointer at offset 0 of the header.
  enum class PointerOrder { LittleEndian, BigEndian };

  MemoFile(FileHandle file, uint32_t blockSize, PointerOrder order, uint32_t headerNextFree);

  // The offset of `block`, checked to lie after the header and within the file.
  uint64_t offsetOf(uint32_t block, const MemoSite& site) const;
  // Checks that `length` bytes from `offset` lie within the file.
  void requireWithinFile(uint64_t offset, uint64_t length, const MemoSite& site) const;
  // Writes `framing`, `bytes` and `trailer` at the next free block, padded to a
  // whole block with zeros; returns that block.
  uint32_t append(std::span<const uint8_t> framing, std::string_view bytes,
                  std::span<const uint8_t> trailer);
  // Reads from `offset` up to the first `mark` byte or the end of the file.
  std::string readUntil(uint64_t offset, uint8_t mark) const;
  [[noreturn]] void raiseBadMemo(const MemoSite& site, const std::string& problem) const;

  FileHandle file_;
  uint32_t blockSize_;
  uint64_t size_;

 private:
  PointerOrder order_;
  uint32_t nextFree_;
  bool written_ = false;
};

}  // namespace host::table
