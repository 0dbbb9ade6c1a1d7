// Memory per row of orders shaped like the benchmark's, at a million rows.
// A manual measurement, skipped unless QV_INDEX_MEMORY_REPORT is set:
//   QV_INDEX_MEMORY_REPORT=1 test_server_index --gtest_filter='IndexMemory*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "index_test_support.h"

namespace qvtest {
namespace {

using host::Usual;

// SplitMix64, for reproducible pseudo-random keys.
uint64_t mix(uint64_t x) {
  // Adds the constant, then applies two xor-shift-multiply rounds and a final xor-shift, so
  // neighbouring inputs such as consecutive row numbers give well-spread outputs.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::string letters(uint64_t seed, size_t n) {
  std::string s;
  // Character i draws from mix(seed * 64 + i), taken mod 26 onto 'A'..'Z'. For example, seed 2 and
  // i 3 use mix(131), so for n up to 64 different seeds never share an input.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('A' + mix(seed * 64 + i) % 26);
  return s;
}

struct Shape {
  const char* name;
  OrderOptions options;
  std::function<Usual(RowId)> key;
  double budgetBytesPerRow;
};

TEST(IndexMemoryReport, BytesPerRowAtAMillionRows) {
  // Only the variable's presence is checked; any value, even an empty one, runs the measurement.
  if (!std::getenv("QV_INDEX_MEMORY_REPORT")) GTEST_SKIP() << "a manual measurement";
  constexpr RowId kRows = 1'000'000;
  const Shape shapes[] = {
      {"UPPER(NAME), 20 bytes", {}, [](RowId r) { return Usual(letters(r, 20)); }, 40},
      {"CITY + STR(AMOUNT, 10, 2), 22 bytes",
       {},
       [](RowId r) { return Usual(letters(mix(r) % 1000, 12) + std::to_string(1000000000 + r)); },
       42},
      {"BORN, descending",
       {.descending = true},
       [](RowId r) { return Usual(host::Date{static_cast<int32_t>(2429630 + mix(r) % 25568)}); },
       24},
  };
  for (const Shape& shape : shapes) {
    // Passed kRows + 1, one more than the highest row id added, since rows run from 1.
    OrderIndexBuilder builder(shape.options, kRows + 1);
    for (RowId row = 1; row <= kRows; ++row) builder.add(row, shape.key(row));
    const OrderIndex index = builder.build();
    // Total index bytes over the row count. For example, 40,000,000 bytes for a million rows gives
    // 40.0, exactly the first shape's budget.
    const double perRow = static_cast<double>(index.memoryBytes()) / kRows;
    std::printf("%-40s %.1f bytes per row\n", shape.name, perRow);
    EXPECT_LE(perRow, shape.budgetBytesPerRow) << shape.name;
  }
}

}  // namespace
}  // namespace qvtest
