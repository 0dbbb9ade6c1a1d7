#include "server/orders/index/prefix_radix_sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv::orders {

namespace {

constexpr int kDigits = 8;  // bytes of a prefix
constexpr size_t kBuckets = 256;
// Below this a comparison sort in cache is as fast and allocates nothing.
constexpr size_t kRadixFrom = 4096;

unsigned digitOf(uint64_t prefix, int d) noexcept {
  return static_cast<unsigned>(prefix >> (8 * d)) & 0xFF;
}

void sortByComparison(std::span<KeyedRow> rows) {
  std::sort(rows.begin(), rows.end(), [](const KeyedRow& a, const KeyedRow& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : a.row < b.row;
  });
}

}  // namespace

void sortByPrefixThenRow(std::span<KeyedRow> rows) {
  if (rows.size() < kRadixFrom) return sortByComparison(rows);
  // One read counts every digit and checks that the rows come in order.
  std::vector<std::array<size_t, kBuckets>> counts(kDigits);
  for (auto& c : counts) c.fill(0);
  bool rowsAscend = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int d = 0; d < kDigits; ++d) ++counts[d][digitOf(rows[i].prefix, d)];
    if (i > 0 && rows[i].row <= rows[i - 1].row) rowsAscend = false;
  }
  if (!rowsAscend) return sortByComparison(rows);

  std::vector<KeyedRow> buffer(rows.size());
  std::span<KeyedRow> from = rows, to = buffer;
  for (int d = 0; d < kDigits; ++d) {
    auto& count = counts[d];
    if (std::find(count.begin(), count.end(), rows.size()) != count.end()) continue;
    size_t start = 0;
    for (size_t& c : count) start += std::exchange(c, start);
    for (const KeyedRow& entry : from) to[count[digitOf(entry.prefix, d)]++] = entry;
    std::swap(from, to);
  }
  if (from.data() != rows.data()) std::copy(from.begin(), from.end(), rows.begin());
}

}  // namespace qv::orders
