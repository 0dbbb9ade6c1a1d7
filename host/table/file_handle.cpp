/*
 * Wraps a POSIX descriptor for the table layer. open and create hand back a locked FileHandle, and
 * readAt and writeAt loop over pread and pwrite at absolute offsets. Every system failure leaves
 * through raiseSystem as a table error whose OsCode comes from osCodeOf. Locks are taken with
 * non-blocking flock calls, so a file another open holds is refused at once rather than waited
 * for. release closes the descriptor and is called by both the destructor and move assignment, so
 * a moved-from handle holds -1 and closes nothing.
 */
#include "host/table/file_handle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/table/table_error.h"

namespace host::table {

namespace {

// Builds "<path>: <step>: <system text>", for example "/d/a.dbf: cannot read: No such file or
// directory", and attaches the errno's DOS-style code.
[[noreturn]] void raiseSystem(GenCode genCode, const std::string& path, std::string_view step,
                              int err) {
  raiseTableError(genCode, path + ": " + std::string(step) + ": " + std::strerror(err),
                  osCodeOf(err));
}

// EWOULDBLOCK from a refused lock reads as a sharing violation.
constexpr uint32_t kSharingViolation = 32;

// LOCK_NB makes a held lock fail at once instead of blocking. An interrupted call is retried, and
// any other failure answers false.
bool takeLock(int fd, FileHandle::Lock lock) noexcept {
  const int op = lock == FileHandle::Lock::Exclusive ? LOCK_EX : LOCK_SH;
  int rc;
  do {
    rc = ::flock(fd, op | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace

// An errno value not listed here gives 0, meaning the system gave no DOS reason.
uint32_t osCodeOf(int err) noexcept {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
      return 5;
    case EBADF:
      return 6;
    case ENOMEM:
      return 8;
    case EROFS:
      return 19;
    case EIO:
      return 29;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
      return kSharingViolation;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return 112;
    case EEXIST:
      return 80;
    case EINVAL:
      return 87;
    default:
      return 0;
  }
}

FileHandle FileHandle::open(const std::string& path, Access access, Lock lock) {
  const int flags = (access == Access::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) raiseSystem(GenCode::Open, path, "cannot open", errno);
  // The descriptor is wrapped before the checks below, so a raise from fstat, the type test or the
  // lock closes it through the destructor.
  FileHandle file(fd, path);
  struct stat st;
  if (::fstat(fd, &st) != 0) raiseSystem(GenCode::Open, path, "cannot open", errno);
  if (!S_ISREG(st.st_mode)) {
    raiseTableError(GenCode::Open, path + ": cannot open: not a regular file", 5);
  }
  if (!takeLock(fd, lock)) {
    raiseTableError(GenCode::Open, path + ": cannot open: the file is in use", kSharingViolation);
  }
  return file;
}

FileHandle FileHandle::create(const std::string& path) {
  // Locked before it is emptied, so that a file someone has open is left alone.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) raiseSystem(GenCode::Create, path, "cannot create", errno);
  FileHandle file(fd, path);
  if (!takeLock(fd, Lock::Exclusive)) {
    raiseTableError(GenCode::Create, path + ": cannot create: the file is in use",
                    kSharingViolation);
  }
  // Truncation comes only after the lock succeeded, and the handle is returned only when
  // truncation also succeeded.
  if (::ftruncate(fd, 0) != 0) raiseSystem(GenCode::Create, path, "cannot create", errno);
  return file;
}

// The source is left holding -1, so its destructor closes nothing.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Self-assignment is skipped, because release would otherwise close the very descriptor being
  // kept.
  if (this != &other) {
    release();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  release();
}

void FileHandle::release() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

uint64_t FileHandle::size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) raiseSystem(GenCode::Read, path_, "cannot read", errno);
  return static_cast<uint64_t>(st.st_size);
}

// pread may return fewer bytes than asked, so the loop continues until n bytes are read or a read
// returns 0 at end of file. For example, asking 100 bytes at offset 950 of a 1000-byte file
// returns 50.
size_t FileHandle::readAt(uint64_t offset, void* out, size_t n) const {
  size_t done = 0;
  while (done < n) {
    const ssize_t got =
        ::pread(fd_, static_cast<char*>(out) + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      raiseSystem(GenCode::Read, path_, "cannot read", errno);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void FileHandle::writeAt(uint64_t offset, const void* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t put = ::pwrite(fd_, static_cast<const char*>(data) + done, n - done,
                                 static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      raiseSystem(GenCode::Write, path_, "cannot write", errno);
    }
    // A write that stores nothing would loop forever, so it is raised as a full disk, which
    // osCodeOf turns into OS code 112.
    if (put == 0) raiseSystem(GenCode::Write, path_, "cannot write", ENOSPC);
    done += static_cast<size_t>(put);
  }
}

void FileHandle::truncate(uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    raiseSystem(GenCode::Write, path_, "cannot write", errno);
  }
}

bool FileHandle::upgradeLock() {
  if (takeLock(fd_, Lock::Exclusive)) return true;
  // Converting a lock may drop the old one first; take the shared one back.
  takeLock(fd_, Lock::Shared);
  return false;
}

}  // namespace host::table
