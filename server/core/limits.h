// Fixed limits of the in-memory table.
#pragma once

#include <cstdint>

namespace qv {

// A table holds at most 2^31 - 2 records, so that the end position
// (nLastRec + 1) still fits a signed 32-bit record number.
inline constexpr int32_t kMaxRecords = 2147483646;

}  // namespace qv
