// The tree under many rows: growing and draining through several levels
// with random, ascending and descending arrival, held to a std::set.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "index_test_support.h"
#include "support/settings_fixture.h"

namespace qvtest {
namespace {

using host::Usual;

enum class Arrival { Random, Ascending, Descending };

class TreeStructureTest : public HostTest, public ::testing::WithParamInterface<Arrival> {};

// Keys repeat every 7000 rows, so equal keys are ordered by row as well.
int keyOf(RowId row) {
  return static_cast<int>(row * 7919u % 7000u);
}

void expectSameOrder(const OrderIndex& index, const std::set<std::pair<int, RowId>>& expected) {
  index.checkIntegrity();
  ASSERT_EQ(index.size(), expected.size());
  uint32_t position = 1;
  for (const auto& [key, row] : expected) {
    ASSERT_EQ(index.rowAt(position), row);
    ASSERT_EQ(index.positionOf(row), position);
    ++position;
  }
}

TEST_P(TreeStructureTest, GrowsAndDrainsThroughSeveralLevels) {
  constexpr RowId kRows = 30000;
  std::vector<RowId> rows(kRows);
  std::iota(rows.begin(), rows.end(), RowId{1});
  std::mt19937 rng(7);
  if (GetParam() == Arrival::Random) std::shuffle(rows.begin(), rows.end(), rng);
  // Ascending keys: rows in key order, so every insertion lands at the end.
  if (GetParam() != Arrival::Random) {
    std::sort(rows.begin(), rows.end(),
              [](RowId a, RowId b) { return std::pair(keyOf(a), a) < std::pair(keyOf(b), b); });
  }
  if (GetParam() == Arrival::Descending) std::reverse(rows.begin(), rows.end());

  OrderIndex index;
  std::set<std::pair<int, RowId>> expected;
  for (size_t i = 0; i < rows.size(); ++i) {
    index.insert(rows[i], Usual(keyOf(rows[i])));
    expected.emplace(keyOf(rows[i]), rows[i]);
    if (i % 5000 == 0) expectSameOrder(index, expected);
  }
  expectSameOrder(index, expected);

  std::shuffle(rows.begin(), rows.end(), rng);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_TRUE(index.remove(rows[i]));
    expected.erase({keyOf(rows[i]), rows[i]});
    if (i % 5000 == 0 || rows.size() - i < 100) expectSameOrder(index, expected);
  }
  EXPECT_EQ(index.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, TreeStructureTest,
                         ::testing::Values(Arrival::Random, Arrival::Ascending,
                                           Arrival::Descending));

}  // namespace
}  // namespace qvtest
