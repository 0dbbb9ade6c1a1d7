// Fixed limits of the in-memory table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qv {

// A table holds at most 2^31 - 2 records, so that the end position
// (nLastRec + 1) still fits a signed 32-bit record number.
inline constexpr int32_t kMaxRecords = 2147483646;

// How many of `added` rows a table of `old` records takes: when appending,
// as many as keep it within kMaxRecords; when replacing, at most kMaxRecords.
// REQUIRES: old <= kMaxRecords.
constexpr size_t rowsThatFit(int32_t old, size_t added, bool append) noexcept {
  const size_t room = append ? static_cast<size_t>(kMaxRecords - std::max(old, int32_t{0}))
                             : static_cast<size_t>(kMaxRecords);
  return std::min(added, room);
}

}  // namespace qv
