#include "server/orders/index/key_sort.h"

#include <algorithm>
#include <vector>

#include "server/orders/index/prefix_radix_sort.h"

namespace qv::orders {

namespace {

constexpr size_t kFullCompareRun = 4;
constexpr size_t kPrefetchAhead = 16;

// Calls fn(run) for each run of two or more entries with equal prefixes.
template <class Fn>
void forEachTiedRun(std::span<KeyedRow> rows, Fn fn) {
  size_t begin = 0;
  while (begin < rows.size()) {
    size_t end = begin + 1;
    while (end < rows.size() && rows[end].prefix == rows[begin].prefix) ++end;
    if (end - begin > 1) fn(rows.subspan(begin, end - begin));
    begin = end;
  }
}

// Sorts a run of entries whose prefixes tie. A work list rather than
// recursion: long keys with long common parts would otherwise nest deeply.
void refine(std::span<KeyedRow> run, const KeyColumn& column) {
  struct Part {
    std::span<KeyedRow> rows;
    size_t offset;  // the keys agree on their first `offset` bytes, zero-padded
  };
  std::vector<Part> work{{run, 8}};
  while (!work.empty()) {
    const Part part = work.back();
    work.pop_back();
    size_t longest = column.commonWidth();
    if (longest == 0) {
      for (const KeyedRow& entry : part.rows) {
        longest = std::max(longest, column.stringKey(entry.row).size());
      }
    }
    if (part.rows.size() <= kFullCompareRun || part.offset >= longest) {
      std::sort(part.rows.begin(), part.rows.end(), [&](const KeyedRow& a, const KeyedRow& b) {
        const int c = column.compare(a.row, b.row);
        return c != 0 ? c < 0 : a.row < b.row;
      });
      continue;
    }
    // Zero-padded chunks order keys as full comparison does, except that keys
    // differing only in length tie; those end with full comparisons once the
    // offset has passed the longest key.
    const std::span<KeyedRow> rows = part.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
      // The rows of a run lie anywhere in the column: fetch ahead.
      if (i + kPrefetchAhead < rows.size()) {
        __builtin_prefetch(column.stringKey(rows[i + kPrefetchAhead].row).data() + part.offset);
      }
      const std::string_view key = column.stringKey(rows[i].row);
      rows[i].prefix = stringPrefix(key.substr(std::min(part.offset, key.size())));
    }
    sortByPrefixThenRow(part.rows);
    forEachTiedRun(part.rows, [&](std::span<KeyedRow> tied) {
      work.push_back({tied, part.offset + 8});
    });
  }
}

}  // namespace

void sortByKey(std::span<KeyedRow> rows, const KeyColumn& column) {
  sortByPrefixThenRow(rows);
  if (column.prefixIsExact()) return;
  forEachTiedRun(rows, [&](std::span<KeyedRow> run) {
    const uint64_t prefix = run.front().prefix;
    refine(run, column);
    for (KeyedRow& entry : run) entry.prefix = prefix;
  });
}

}  // namespace qv::orders
