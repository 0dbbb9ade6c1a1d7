// The radix sort of a build's entries against a comparison sort: ties on
// the prefix, bytes every prefix shares, rows that arrive out of order.
#include "server/orders/index/prefix_radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace qvtest {
namespace {

using qv::orders::KeyedRow;

struct Case {
  const char* name;
  size_t count;
  uint64_t prefixMask;  // the bits a prefix may differ in
  uint64_t distinct;    // how many prefixes there are at most
  bool rowsAscend;
};

class PrefixRadixSortTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrefixRadixSortTest, SortsAsTheComparisonSortDoes) {
  const Case c = GetParam();
  std::mt19937_64 rng(c.count);
  std::vector<uint64_t> prefixes(c.distinct);
  for (uint64_t& p : prefixes) p = (rng() & c.prefixMask) | 0x4100000000000000u;
  std::vector<KeyedRow> rows(c.count);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = {prefixes[rng() % c.distinct], static_cast<qv::orders::RowId>(i), i % 3 != 0};
  }
  if (!c.rowsAscend) std::shuffle(rows.begin(), rows.end(), rng);
  std::vector<KeyedRow> expected = rows;
  std::sort(expected.begin(), expected.end(), [](const KeyedRow& a, const KeyedRow& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : a.row < b.row;
  });
  qv::orders::sortByPrefixThenRow(rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].prefix, expected[i].prefix) << i;
    ASSERT_EQ(rows[i].row, expected[i].row) << i;
    ASSERT_EQ(rows[i].element, expected[i].element) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefixRadixSortTest,
    ::testing::Values(Case{"Small", 100, ~0ull, 50, true},
                      Case{"ManyTies", 50000, ~0ull, 300, true},
                      Case{"AllDistinct", 50000, ~0ull, 50000, true},
                      Case{"SharedHighBytes", 50000, 0xFFFFu, 5000, true},
                      Case{"OneBytePosition", 50000, 0xFF00u, 256, true},
                      Case{"RowsOutOfOrder", 50000, ~0ull, 1000, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
