// Writing is safe: the header's count is right after every commit and
// close, and a write that fails (here, a file-size limit) leaves a valid
// file holding the records written before it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "host/table/byte_order.h"
#include "table_test_support.h"

namespace qvtest {
namespace {

uint32_t headerCount(const std::string& path) {
  return host::table::getLe32(reinterpret_cast<const uint8_t*>(readFile(path).data() + 4));
}

// Limits the size of the files this process writes while it lives; a write
// past the limit fails with EFBIG instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  void (*previousHandler_)(int);
  rlimit previous_{};
};

class WriteSafety : public TableTest {
 protected:
  void SetUp() override {
    writeSmall(path, 3);
    ASSERT_TRUE(host::DBUseArea(path));
  }

  void appendRecords(int count) {
    for (int i = 0; i < count; ++i) {
      if (!host::DBAppend() || !host::DBFieldPut(1, host::Usual(100 + i))) return;
    }
  }

  const std::string path = dir.file("t.dbf");
};

TEST_F(WriteSafety, TheHeaderCountIsRightAfterEveryCommitAndClose) {
  appendRecords(2);
  ASSERT_TRUE(host::DBCommit());
  EXPECT_EQ(headerCount(path), 5u);
  appendRecords(2);
  ASSERT_TRUE(host::DBCloseArea());
  EXPECT_EQ(headerCount(path), 7u);
  const std::string bytes = readFile(path);
  EXPECT_EQ(bytes.size(), 97u + 7 * 14 + 1);
  EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(WriteSafety, AFailedWriteLeavesTheRecordsWrittenBefore) {
  const size_t before = readFile(path).size();
  {
    const FileSizeLimit limit(before + 100);
    appendRecords(200);
    EXPECT_FALSE(host::DBCommit());
    EXPECT_EQ(host::DBLastError().genCode, host::GenCode::Write);
    EXPECT_EQ(host::DBLastError().osCode, 112u);
    // The area no longer stands on a record the file does not hold.
    EXPECT_TRUE(host::Eof());
    EXPECT_EQ(host::RecNo(), 4u);
    EXPECT_FALSE(host::DBFieldPut(1, host::Usual(1)));
    host::DBCloseArea();
  }
  EXPECT_EQ(readFile(path).size(), before);
  ASSERT_TRUE(host::DBUseArea(path));
  EXPECT_EQ(host::LastRec(), 3u);
  EXPECT_TRUE(host::DBOpenWarnings().empty());
  // The table goes on as it was.
  appendRecords(1);
  ASSERT_TRUE(host::DBCloseArea());
  EXPECT_EQ(headerCount(path), 4u);
}

}  // namespace
}  // namespace qvtest
