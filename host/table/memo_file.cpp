/*
 * Holds the block arithmetic the memo formats share. The constructor fixes the first free block,
 * and append writes a new memo there and advances it. Before a format reads, offsetOf and
 * requireWithinFile check the memo's place against the cached file size. flush writes the
 * next-free pointer back to offset 0. append moves size_ and nextFree_ together, so a memo just
 * written passes the same checks when read back.
 */
#include "host/table/memo_file.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "host/table/byte_order.h"
#include "host/table/table_error.h"

namespace host::table {

MemoFile::MemoFile(FileHandle file, uint32_t blockSize, PointerOrder order, uint32_t headerNextFree)
    : file_(std::move(file)), blockSize_(blockSize), size_(file_.size()), order_(order) {
  assert(blockSize_ > 0);
  // A file shorter than its header still counts as 512 bytes. Blocks round up, so a 1000-byte file
  // with 512-byte blocks is 2 blocks, and a header pointer of 1 becomes 2.
  const uint64_t used = std::max<uint64_t>(size_, kHeaderSize);
  const uint64_t blocksInFile = (used + blockSize_ - 1) / blockSize_;
  nextFree_ = static_cast<uint32_t>(
      std::min<uint64_t>(std::max<uint64_t>(headerNextFree, blocksInFile), UINT32_MAX));
}

void MemoFile::flush() {
  // written_ is cleared only after writeAt returns, so a failed write leaves it set for the next
  // flush.
  if (!written_) return;
  uint8_t bytes[4];
  if (order_ == PointerOrder::BigEndian) {
    putBe32(bytes, nextFree_);
  } else {
    putLe32(bytes, nextFree_);
  }
  file_.writeAt(0, bytes, sizeof bytes);
  written_ = false;
}

void MemoFile::raiseBadMemo(const MemoSite& site, const std::string& problem) const {
  raiseCorrupt(path(), "record " + std::to_string(site.record) + ", field " +
                           std::string(site.field) + ": " + problem);
}

uint64_t MemoFile::offsetOf(uint32_t block, const MemoSite& site) const {
  const uint64_t offset = uint64_t{block} * blockSize_;
  // Block 0 always fails this test, and with 64-byte blocks so do blocks 1 to 7.
  if (offset < kHeaderSize) {
    raiseBadMemo(site, "memo block " + std::to_string(block) + " lies in the memo file's header");
  }
  if (offset >= size_) {
    raiseBadMemo(site, "memo block " + std::to_string(block) +
                           " lies past the end of the memo file (" + std::to_string(size_) +
                           " bytes)");
  }
  return offset;
}

void MemoFile::requireWithinFile(uint64_t offset, uint64_t length, const MemoSite& site) const {
  // The min keeps the subtraction from wrapping when offset lies past the end. With offset 900,
  // length 200 and size 1000, only 100 bytes remain, so it raises.
  if (length > size_ - std::min(offset, size_)) {
    raiseBadMemo(site, "a memo of " + std::to_string(length) + " bytes at offset " +
                           std::to_string(offset) + " runs past the end of the memo file (" +
                           std::to_string(size_) + " bytes)");
  }
}

uint32_t MemoFile::append(std::span<const uint8_t> framing, std::string_view bytes,
                          std::span<const uint8_t> trailer) {
  const uint64_t length = framing.size() + bytes.size() + trailer.size();
  // For example, 8 bytes of framing and 600 bytes of text with 512-byte blocks make 608 bytes: 2
  // blocks and a 1024-byte zero-padded image.
  const uint64_t blocks = (length + blockSize_ - 1) / blockSize_;
  // blocks is 64-bit, so the sum cannot wrap before it is compared with UINT32_MAX.
  if (nextFree_ + blocks > UINT32_MAX) {
    raiseTableError(GenCode::LimitExceeded, path() + ": the memo file is full");
  }
  std::vector<uint8_t> image(blocks * blockSize_, 0);
  std::copy(framing.begin(), framing.end(), image.begin());
  std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<ptrdiff_t>(framing.size()));
  std::copy(trailer.begin(), trailer.end(),
            image.begin() + static_cast<ptrdiff_t>(framing.size() + bytes.size()));
  const uint32_t block = nextFree_;
  const uint64_t offset = uint64_t{block} * blockSize_;
  file_.writeAt(offset, image.data(), image.size());
  nextFree_ = static_cast<uint32_t>(nextFree_ + blocks);
  // Growing size_ here lets offsetOf and requireWithinFile accept the memo just appended.
  size_ = std::max<uint64_t>(size_, offset + image.size());
  written_ = true;
  return block;
}

std::string MemoFile::readUntil(uint64_t offset, uint8_t mark) const {
  std::string text;
  char chunk[4096];
  while (offset < size_) {
    const size_t got = file_.readAt(offset, chunk, sizeof chunk);
    if (got == 0) break;
    const char* end = std::find(chunk, chunk + got, static_cast<char>(mark));
    text.append(chunk, static_cast<size_t>(end - chunk));
    // Finding the mark stops the read, and the mark itself is not kept; without a mark the text
    // runs to the end of the file.
    if (end != chunk + got) break;
    offset += got;
  }
  return text;
}

}  // namespace host::table
