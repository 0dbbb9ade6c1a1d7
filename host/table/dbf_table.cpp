/*
 * Opens, creates, reads and writes a DBF table file and finds its memo file. open() reads the
 * 32-byte fixed header, then the whole header it states, builds the table, and takes the record
 * count from the file. Rewrites of records already in the file go straight to it, while appended
 * records collect in tail_. flush() writes tail_ after the file's records, then the end-of-file
 * mark and the header count. Record numbers up to flushed_ are read from the file and higher ones
 * from tail_. A shared open takes the exclusive lock at its first write and recounts the file
 * then.
 */
#include "host/table/dbf_table.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <filesystem>

#include "host/table/byte_order.h"
#include "host/table/table_error.h"
#include "host/value/ascii.h"
#include "host/value/dates.h"

namespace host::table {

namespace {

// Length of a memo field that holds its block as a 4-byte binary number rather than as digits.
constexpr uint32_t kBinaryMemoPointer = 4;

// Returns the index of the extension's dot, or path.size() when there is none. A dot counts only
// after the last slash and not as the name's first character: for "/x/.hidden", slash is 2 and dot
// is 3, so dot > slash + 1 fails and the result is 10.
size_t extensionStart(std::string_view path) noexcept {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const bool hasDot =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
  return hasDot ? dot : path.size();
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), toAsciiUpper);
  return out;
}

// The memo file beside `tablePath` in a format, spelled in the case of the
// table's extension first.
std::vector<std::string> memoPathCandidates(const std::string& tablePath,
                                            const MemoFormat& format) {
  const size_t ext = extensionStart(tablePath);
  const std::string stem = tablePath.substr(0, ext);
  const std::string_view tableExt = std::string_view(tablePath).substr(ext);
  // The table extension's first letter picks the order: for "PEOPLE.DBF" the stem is "PEOPLE", and
  // with the "fpt" format "PEOPLE.FPT" is tried before "PEOPLE.fpt". With no extension, lower case
  // comes first.
  const bool upperFirst = tableExt.size() > 1 && isAsciiUpper(tableExt[1]);
  const std::string lower = stem + "." + std::string(format.extension);
  const std::string upperCase = stem + "." + upper(format.extension);
  if (upperFirst) return {upperCase, lower};
  return {lower, upperCase};
}

CivilDate today() {
  return civilFromDayNumber(todayDate().day);
}

// Every byte is a space, so the deletion flag marks the record live, except that binary memo
// pointers are zero-filled, which memoBlock reads as block 0, no memo.
std::vector<uint8_t> blankRecordOf(const DbfLayout& layout) {
  std::vector<uint8_t> blank(layout.recordLength, ' ');
  for (const FieldLayout& f : layout.fields) {
    if (f.type == 'M' && f.length == kBinaryMemoPointer) {
      std::fill_n(blank.begin() + f.offset, kBinaryMemoPointer, 0);
    }
  }
  return blank;
}

}  // namespace

// A name without an extension by extensionStart's rule gets one, so "/x/.hidden" becomes
// "/x/.hidden.dbf".
std::string tableFilePath(std::string_view name) {
  std::string path(name);
  if (extensionStart(path) == path.size()) path += ".dbf";
  return path;
}

// For "/data/people.dbf": slash is 5, start 6, extension 12, so the result is the 6 bytes
// "people".
std::string_view tableBaseName(std::string_view path) noexcept {
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  return path.substr(start, extensionStart(path) - start);
}

// codec_ and blank_ read layout_, not the moved-from parameter. This works because layout_ is
// declared before them in the class. Writing is allowed from the start only for an exclusive,
// writable open.
DbfTable::DbfTable(FileHandle file, DbfLayout layout, const OpenMode& mode)
    : file_(std::move(file)),
      layout_(std::move(layout)),
      codec_(codePageOfByte(layout_.languageDriver, mode.ansi)),
      readOnly_(mode.readOnly),
      mayWrite_(mode.exclusive && !mode.readOnly),
      blank_(blankRecordOf(layout_)) {}

DbfTable::~DbfTable() {
  try {
    flush();
  } catch (...) {
    // Nothing can report here; flush() left the file valid.
  }
}

std::unique_ptr<DbfTable> DbfTable::open(const std::string& path, const OpenMode& mode) {
  const auto access = mode.readOnly ? FileHandle::Access::ReadOnly : FileHandle::Access::ReadWrite;
  const auto lock = mode.exclusive ? FileHandle::Lock::Exclusive : FileHandle::Lock::Shared;
  FileHandle file = FileHandle::open(path, access, lock);
  const uint64_t size = file.size();
  uint8_t fixed[kFixedHeaderSize];
  // Fewer than 32 bytes cannot hold even the fixed header, so the file is refused before any field
  // is parsed.
  if (const size_t got = file.readAt(0, fixed, sizeof fixed); got < sizeof fixed) {
    raiseCorrupt(path, "the header is truncated: the file holds " + std::to_string(got) +
                           " bytes, a header at least 32");
  }
  // A stated length below 32 is raised to 32, so the buffer always holds the fixed part. A stated
  // length past the file's end is refused next.
  const uint32_t headerLength = std::max(statedHeaderLength(fixed), kFixedHeaderSize);
  if (headerLength > size) {
    raiseCorrupt(path, "the header is truncated: it states " + std::to_string(headerLength) +
                           " bytes, the file holds " + std::to_string(size));
  }
  std::vector<uint8_t> header(headerLength);
  file.readAt(0, header.data(), header.size());
  // The constructor is private, so the table is built with new rather than make_unique.
  std::unique_ptr<DbfTable> table(new DbfTable(std::move(file), parseHeader(header, path), mode));
  // flushed_ starts as the count the file bears out. Any warning about a contradicting header
  // count is kept for warnings().
  RecordCount count = table->countFileRecords();
  table->flushed_ = count.count;
  if (!count.warning.empty()) table->warnings_.push_back(std::move(count.warning));
  if (table->layout_.hasMemoFields()) table->openMemo(mode);
  return table;
}

// Re-reads the header count each time, so the recount in requireWritable sees what another open
// wrote. The byte just past the stated last record, or 0 when the file ends there or before, goes
// to countRecords with the file size.
RecordCount DbfTable::countFileRecords() {
  fileSize_ = file_.size();
  uint8_t fixed[kFixedHeaderSize];
  file_.readAt(0, fixed, sizeof fixed);
  layout_.headerRecordCount = getLe32(fixed + 4);
  const uint64_t statedEnd = recordOffset(layout_, uint64_t{layout_.headerRecordCount} + 1);
  uint8_t after = 0;
  if (statedEnd < fileSize_) file_.readAt(statedEnd, &after, 1);
  return countRecords(layout_, fileSize_, after, path());
}

void DbfTable::openMemo(const OpenMode& mode) {
  std::vector<const MemoFormat*> formats;
  // A version byte naming a format tries only that format. Otherwise both are tried in order, each
  // in both spellings of its extension.
  if (const MemoFormat* stated = memoFormatOfVersion(layout_.version)) {
    formats.push_back(stated);
  } else {
    // A table that does not say: a FoxPro memo file if there is one, else dBASE III.
    formats = {&kDbfCdx.memo, &kDbfNtx.memo};
  }
  const auto access = mode.readOnly ? FileHandle::Access::ReadOnly : FileHandle::Access::ReadWrite;
  const auto lock = mode.exclusive ? FileHandle::Lock::Exclusive : FileHandle::Lock::Shared;
  for (const MemoFormat* format : formats) {
    for (const std::string& candidate : memoPathCandidates(path(), *format)) {
      std::error_code ignored;
      // An error from exists() counts as a missing file, and the next candidate is tried.
      if (!std::filesystem::exists(candidate, ignored)) continue;
      memo_ = format->open(FileHandle::open(candidate, access, lock));
      return;
    }
  }
  // The message names the first spelling of the first format tried.
  raiseTableError(GenCode::Open,
                  path() + ": the table has memo fields but its memo file " +
                      memoPathCandidates(path(), *formats.front()).front() + " is missing",
                  2);
}

void DbfTable::create(const std::string& path, std::span<const TableField> fields,
                      const Driver& driver, FileCodePage page) {
  // The layout is built first, so fields the driver refuses raise before any file exists.
  const DbfLayout layout = newLayout(fields, driver, page, path);
  std::vector<uint8_t> image = buildHeader(layout, driver, today());
  // A header followed directly by the end-of-file mark is a table with zero records.
  image.push_back(kEndOfFile);
  const std::string memoPath =
      layout.hasMemoFields() ? memoPathCandidates(path, driver.memo).front() : std::string();
  // What this call created is removed again when a later step fails.
  std::vector<std::string> created;
  // Only files that this call created are listed. If FileHandle::create itself fails, the list
  // lacks that path, so an existing file is never removed.
  try {
    FileHandle table = FileHandle::create(path);
    created.push_back(path);
    table.writeAt(0, image.data(), image.size());
    if (!memoPath.empty()) {
      FileHandle memo = FileHandle::create(memoPath);
      created.push_back(memoPath);
      // The memo header gets the table's upper-cased base name; the dBASE IV format keeps its
      // first 8 bytes.
      driver.memo.create(memo, upper(tableBaseName(path)));
    }
  } catch (...) {
    std::error_code ignored;
    for (const std::string& file : created) std::filesystem::remove(file, ignored);
    throw;
  }
}

void DbfTable::readRecords(uint32_t first, uint32_t count, uint8_t* out) const {
  assert(first >= 1 && uint64_t{first} + count - 1 <= recordCount());
  const uint32_t length = layout_.recordLength;
  if (first <= flushed_) {
    // Example: with flushed_ = 10, first = 9 and count = 4, two records (9 and 10) come from the
    // file. Then first is 11, and records 11 and 12 are tail_ entries 0 and 1.
    const uint32_t fromFile = std::min(count, flushed_ - first + 1);
    const size_t bytes = size_t{fromFile} * length;
    if (file_.readAt(recordOffset(layout_, first), out, bytes) < bytes) {
      raiseTableError(GenCode::Read, path() + ": the file is shorter than its records");
    }
    first += fromFile;
    count -= fromFile;
    out += bytes;
  }
  if (count > 0) {
    std::memcpy(out, tail_.data() + size_t{first - flushed_ - 1} * length, size_t{count} * length);
  }
}

void DbfTable::requireWritable() {
  if (readOnly_) raiseTableError(GenCode::ReadOnly, path() + ": the table is open read-only");
  // mayWrite_ stays true once set, so the lock upgrade and recount happen only at the first write.
  if (mayWrite_) return;
  if (!file_.upgradeLock()) {
    raiseTableError(GenCode::Write,
                    path() + ": the table is open elsewhere too; writing needs it alone", 32);
  }
  // Another open may have changed the file before it was closed.
  flushed_ = countFileRecords().count;
  mayWrite_ = true;
}

// A rewrite of a flushed record reaches the file at once; one still in tail_ waits for flush().
void DbfTable::writeRecord(uint32_t record, const uint8_t* bytes) {
  assert(record >= 1 && record <= recordCount());
  requireWritable();
  const uint32_t length = layout_.recordLength;
  if (record > flushed_) {
    std::memcpy(tail_.data() + size_t{record - flushed_ - 1} * length, bytes, length);
  } else {
    file_.writeAt(recordOffset(layout_, record), bytes, length);
  }
  // Set even for a direct file write, so the next flush() restamps the header date.
  dirty_ = true;
}

void DbfTable::appendRecord(const uint8_t* bytes) {
  requireWritable();
  // Refused at UINT32_MAX so that recordCount() cannot wrap to 0.
  if (recordCount() == UINT32_MAX) {
    raiseTableError(GenCode::LimitExceeded, path() + ": the table holds as many records as it can");
  }
  tail_.insert(tail_.end(), bytes, bytes + layout_.recordLength);
  dirty_ = true;
  // kTailLimit counts bytes, 1 MiB, not records.
  if (tail_.size() >= kTailLimit) flush();
}

void DbfTable::flush() {
  if (!dirty_) return;
  if (memo_) memo_->flush();
  // The offset right after the last flushed record, where the current end-of-file mark sits; the
  // new records overwrite it.
  const uint64_t end = recordOffset(layout_, uint64_t{flushed_} + 1);
  if (!tail_.empty()) {
    const auto added = static_cast<uint32_t>(tail_.size() / layout_.recordLength);
    // The mark travels with the records, so a single write puts both in place.
    tail_.push_back(kEndOfFile);
    try {
      file_.writeAt(end, tail_.data(), tail_.size());
    } catch (...) {
      restoreEnd(end);
      throw;
    }
    const uint64_t newSize = end + tail_.size();
    // Bytes the file held past the new end, beyond the counted records, are cut off.
    if (fileSize_ > newSize) file_.truncate(newSize);
    fileSize_ = newSize;
    flushed_ += added;
    tail_.clear();
  }
  // Runs whenever dirty_ is set, even when only rewrites happened, so the date is updated.
  writeHeaderCount();
  dirty_ = false;
}

void DbfTable::writeHeaderCount() {
  // Only the first 8 header bytes are rewritten: the version byte from the layout, and what
  // stampHeader fills in from the count and today's date.
  uint8_t fixed[8] = {layout_.version};
  stampHeader(fixed, flushed_, today());
  file_.writeAt(0, fixed, sizeof fixed);
  layout_.headerRecordCount = flushed_;
}

void DbfTable::restoreEnd(uint64_t end) noexcept {
  // The unwritten records are dropped first, so the destructor's flush() does not retry them.
  tail_.clear();
  dirty_ = false;
  try {
    // Cutting at `end` removes any part of the failed write before the mark is put back.
    file_.truncate(end);
    file_.writeAt(end, &kEndOfFile, 1);
    fileSize_ = end + 1;
    writeHeaderCount();
  } catch (...) {
    // Best effort: a header written by an earlier flush names only records
    // the file holds.
  }
}

}  // namespace host::table
