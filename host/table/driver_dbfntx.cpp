// DBFNTX: dBASE III tables (the layout of host/table/dbf_header.h) with
// dBASE III memo files.
//
// Table file, where it differs from the common layout:
//   OFFSET  SIZE  DESCRIPTION
//   0       1     0x03 without memo fields, 0x83 with them
//   12      20    reserved, 0
//   field descriptor 12..15: 0; 17: a character field longer than 255
//                 bytes keeps the high byte of its length here (Clipper)
//
// Memo file (.dbt), 512-byte blocks:
//   OFFSET  SIZE  DESCRIPTION
//   0       4     next free block (LE)
//   4       12    0
//   16      1     0x03, dBASE III
//   17      495   0
//   then memos, each starting on a block boundary:
//   0       n     the text
//   n       2     0x1A 0x1A, the end of the memo (readers stop at the first)
//           ..    zeros to the end of the block
// A memo's text therefore cannot hold the byte 0x1A; writing one is refused.
#include <array>

#include "host/table/byte_order.h"
#include "host/table/drivers.h"
#include "host/table/table_error.h"

namespace host::table {

namespace {

constexpr uint32_t kBlockSize = 512;
constexpr uint8_t kEndOfMemo = 0x1A;

class Dbt3Memo final : public MemoFile {
 public:
  static std::unique_ptr<MemoFile> open(FileHandle file) {
    std::array<uint8_t, 4> header{};
    file.readAt(0, header.data(), header.size());
    const uint32_t nextFree = getLe32(header.data());
    return std::unique_ptr<MemoFile>(new Dbt3Memo(std::move(file), nextFree));
  }

  static void create(FileHandle& file, std::string_view) {
    std::array<uint8_t, kHeaderSize> header{};
    putLe32(header.data(), kHeaderSize / kBlockSize);
    header[16] = 0x03;
    file.writeAt(0, header.data(), header.size());
  }

  Memo read(uint32_t block, const MemoSite& site) override {
    return {readUntil(offsetOf(block, site), kEndOfMemo), true};
  }

  uint32_t write(const Memo& memo) override {
    if (memo.bytes.find(static_cast<char>(kEndOfMemo)) != std::string::npos) {
      raiseTableError(
          GenCode::DataType,
          path() + ": a dBASE III memo cannot hold the byte 0x1A (use DBFCDX or DBFMDX)");
    }
    static constexpr uint8_t kTrailer[] = {kEndOfMemo, kEndOfMemo};
    return append({}, memo.bytes, kTrailer);
  }

 private:
  Dbt3Memo(FileHandle file, uint32_t nextFree)
      : MemoFile(std::move(file), kBlockSize, PointerOrder::LittleEndian, nextFree) {}
};

constexpr MemoFormat kDbt3{"dBASE III memo", "dbt", 0x83, &Dbt3Memo::open, &Dbt3Memo::create};

}  // namespace

const Driver kDbfNtx{"DBFNTX", kDbt3, false, 0xFFFF};

}  // namespace host::table
