// DBFMDX: dBASE IV tables (the layout of host/table/dbf_header.h) with
// dBASE IV memo files.
//
// Table file, where it differs from the common layout:
//   OFFSET  SIZE  DESCRIPTION
//   0       1     0x03 without memo fields, 0x8B with them
//   14      1     incomplete transaction: 0
//   15      1     encryption: 0
//   28      1     production index: 0 (none)
//   field descriptor 31: production index field flag, 0
//
// Memo file (.dbt), 512-byte blocks:
//   OFFSET  SIZE  DESCRIPTION
//   0       4     next free block (LE)
//   4       4     0
//   8       8     the table's file name without its extension, NUL padded
//   16      4     0
//   20      2     block size in bytes (LE)
//   22      490   0
//   then memos, each starting on a block boundary:
//   0       4     0xFF 0xFF 0x08 0x00, a memo in use
//   4       4     length of the memo including these 8 bytes (LE)
//   8       n     the text
//           ..    zeros to the end of the block
#include <algorithm>
#include <array>

#include "host/table/byte_order.h"
#include "host/table/drivers.h"
#include "host/table/table_error.h"

namespace host::table {

namespace {

constexpr uint32_t kNewBlockSize = 512;
constexpr uint32_t kMemoFraming = 8;
constexpr uint8_t kInUse[4] = {0xFF, 0xFF, 0x08, 0x00};

class Dbt4Memo final : public MemoFile {
 public:
  static std::unique_ptr<MemoFile> open(FileHandle file) {
    std::array<uint8_t, 22> header{};
    file.readAt(0, header.data(), header.size());
    // A file without a block size is read with dBASE IV's default.
    const uint32_t stated = getLe16(header.data() + 20);
    const uint32_t blockSize = stated == 0 ? kNewBlockSize : stated;
    const uint32_t nextFree = getLe32(header.data());
    return std::unique_ptr<MemoFile>(new Dbt4Memo(std::move(file), blockSize, nextFree));
  }

  static void create(FileHandle& file, std::string_view tableName) {
    std::array<uint8_t, kHeaderSize> header{};
    putLe32(header.data(), kHeaderSize / kNewBlockSize);
    std::copy_n(tableName.begin(), std::min<size_t>(tableName.size(), 8), header.begin() + 8);
    putLe16(header.data() + 20, kNewBlockSize);
    file.writeAt(0, header.data(), header.size());
  }

  Memo read(uint32_t block, const MemoSite& site) override {
    const uint64_t offset = offsetOf(block, site);
    uint8_t framing[kMemoFraming];
    requireWithinFile(offset, kMemoFraming, site);
    file_.readAt(offset, framing, kMemoFraming);
    if (!std::equal(framing, framing + 4, kInUse)) {
      raiseBadMemo(site, "memo block " + std::to_string(block) + " does not start a dBASE IV memo");
    }
    const uint32_t length = getLe32(framing + 4);
    if (length < kMemoFraming) {
      raiseBadMemo(site, "memo block " + std::to_string(block) + " gives the impossible length " +
                             std::to_string(length));
    }
    requireWithinFile(offset, length, site);
    Memo memo{std::string(length - kMemoFraming, '\0'), true};
    file_.readAt(offset + kMemoFraming, memo.bytes.data(), memo.bytes.size());
    return memo;
  }

  uint32_t write(const Memo& memo) override {
    if (memo.bytes.size() > UINT32_MAX - kMemoFraming) {
      raiseTableError(GenCode::DataWidth, path() + ": a memo cannot exceed 4 GiB");
    }
    uint8_t framing[kMemoFraming];
    std::copy_n(kInUse, 4, framing);
    putLe32(framing + 4, static_cast<uint32_t>(memo.bytes.size() + kMemoFraming));
    return append(framing, memo.bytes, {});
  }

 private:
  Dbt4Memo(FileHandle file, uint32_t blockSize, uint32_t nextFree)
      : MemoFile(std::move(file), blockSize, PointerOrder::LittleEndian, nextFree) {}
};

constexpr MemoFormat kDbt4{"dBASE IV memo", "dbt", 0x8B, &Dbt4Memo::open, &Dbt4Memo::create};

}  // namespace

const Driver kDbfMdx{"DBFMDX", kDbt4, false, 255};

}  // namespace host::table
