// FileHandle: an open file of the table layer, read and written at offsets.
//
// Owns one file descriptor and closes it when destroyed. Every failure is
// raised as a table error (host/table/table_error.h) naming the file, with
// the generic code of the step (20 create, 21 open, 23 read, 24 write) and
// the system's reason as a DOS-style OS code.
//
// Sharing uses whole-file advisory locks (flock), which also separate two
// opens of the same file inside one process: a file opened exclusively
// cannot be opened again, and a shared one cannot be opened exclusively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host::table {

// The DOS-style code of an errno value (0 when none fits).
uint32_t osCodeOf(int err) noexcept;

class FileHandle {
 public:
  enum class Access { ReadOnly, ReadWrite };
  enum class Lock { Shared, Exclusive };

  // Opens an existing file and takes its lock (code 21 when either fails).
  static FileHandle open(const std::string& path, Access access, Lock lock);
  // Creates the file, or empties one that no one has open (code 20),
  // locked exclusively.
  static FileHandle create(const std::string& path);

  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  const std::string& path() const noexcept { return path_; }
  uint64_t size() const;
  // Reads up to `n` bytes at `offset`; returns how many there were (fewer
  // only at the end of the file).
  size_t readAt(uint64_t offset, void* out, size_t n) const;
  // Writes all `n` bytes at `offset`.
  void writeAt(uint64_t offset, const void* data, size_t n);
  void truncate(uint64_t size);
  // Exchanges a shared lock for an exclusive one; false (the shared lock
  // kept) when another open of the file holds a lock.
  bool upgradeLock();

 private:
  FileHandle(int fd, std::string path) noexcept : fd_(fd), path_(std::move(path)) {}
  void release() noexcept;

  int fd_ = -1;
  std::string path_;
};

}  // namespace host::table
