// DBFCDX and _DBFCDX: FoxPro 2 tables (the layout of host/table/dbf_header.h)
// with FoxPro memo files.
//
// Table file, where it differs from the common layout:
//   OFFSET  SIZE  DESCRIPTION
//   0       1     0x03 without memo fields, 0xF5 with them
//   28      1     table flags: 0 (no structural index)
//   field descriptor 12..15: the field's offset in the record (LE; the
//                 deletion flag is at 0, so the first field is at 1)
//
// Memo file (.fpt), 64-byte blocks, header 512 bytes (blocks 0..7).
// Unlike the table file, its numbers are big-endian:
//   OFFSET  SIZE  DESCRIPTION
//   0       4     next free block (BE)
//   4       2     0
//   6       2     block size in bytes (BE)
//   8       504   0
//   then memos, each starting on a block boundary:
//   0       4     type (BE): 1 text; 0 picture and 2 object are binary
//   4       4     length of the data in bytes (BE)
//   8       n     the data
//           ..    zeros to the end of the block
#include <array>

#include "host/table/byte_order.h"
#include "host/table/drivers.h"
#include "host/table/table_error.h"

namespace host::table {

namespace {

constexpr uint32_t kNewBlockSize = 64;
constexpr uint32_t kTextType = 1;
constexpr uint32_t kMemoFraming = 8;

class FptMemo final : public MemoFile {
 public:
  static std::unique_ptr<MemoFile> open(FileHandle file) {
    std::array<uint8_t, 8> header{};
    if (file.readAt(0, header.data(), header.size()) < header.size()) {
      raiseCorrupt(file.path(), "the memo file's header is truncated");
    }
    const uint32_t blockSize = getBe16(header.data() + 6);
    if (blockSize == 0) raiseCorrupt(file.path(), "the memo file's block size is 0");
    const uint32_t nextFree = getBe32(header.data());
    return std::unique_ptr<MemoFile>(new FptMemo(std::move(file), blockSize, nextFree));
  }

  static void create(FileHandle& file, std::string_view) {
    std::array<uint8_t, kHeaderSize> header{};
    putBe32(header.data(), kHeaderSize / kNewBlockSize);
    putBe16(header.data() + 6, kNewBlockSize);
    file.writeAt(0, header.data(), header.size());
  }

  Memo read(uint32_t block, const MemoSite& site) override {
    const uint64_t offset = offsetOf(block, site);
    uint8_t framing[kMemoFraming];
    requireWithinFile(offset, kMemoFraming, site);
    file_.readAt(offset, framing, kMemoFraming);
    const uint32_t length = getBe32(framing + 4);
    requireWithinFile(offset + kMemoFraming, length, site);
    Memo memo{std::string(length, '\0'), getBe32(framing) == kTextType};
    file_.readAt(offset + kMemoFraming, memo.bytes.data(), length);
    return memo;
  }

  uint32_t write(const Memo& memo) override {
    if (memo.bytes.size() > UINT32_MAX) {
      raiseTableError(GenCode::DataWidth, path() + ": a memo cannot exceed 4 GiB");
    }
    uint8_t framing[kMemoFraming];
    putBe32(framing, memo.text ? kTextType : 0);
    putBe32(framing + 4, static_cast<uint32_t>(memo.bytes.size()));
    return append(framing, memo.bytes, {});
  }

 private:
  FptMemo(FileHandle file, uint32_t blockSize, uint32_t nextFree)
      : MemoFile(std::move(file), blockSize, PointerOrder::BigEndian, nextFree) {}
};

constexpr MemoFormat kFpt{"FoxPro memo", "fpt", 0xF5, &FptMemo::open, &FptMemo::create};

}  // namespace

const Driver kDbfCdx{"DBFCDX", kFpt, true, 255};
const Driver kDbfCdxBase{"_DBFCDX", kFpt, true, 255};

}  // namespace host::table
