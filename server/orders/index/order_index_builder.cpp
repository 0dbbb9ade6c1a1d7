#include "server/orders/index/order_index_builder.h"

#include <utility>

#include "server/orders/index/key_sort.h"

namespace qv::orders {

namespace {

// String keys longer than eight bytes whose first eight bytes are often
// shared (a city followed by an amount) would send most comparisons of the
// tree to the key column, one cache miss each. When at least a quarter of
// the neighbouring keys share their first eight bytes, the tree keeps the
// next eight too, for eight more bytes per row.
bool worthASecondWord(std::span<const KeyedRow> sorted, const KeyColumn& column) {
  if (column.family() != KeyFamily::String || sorted.size() < 2) return false;
  size_t shared = 0;
  for (size_t i = 1; i < sorted.size(); ++i) shared += sorted[i].prefix == sorted[i - 1].prefix;
  if (shared * 4 < sorted.size()) return false;
  // Only then read the keys, which lie in row order, not in this one.
  size_t longer = 0;
  for (const KeyedRow& entry : sorted) longer += column.stringKey(entry.row).size() > 8;
  return longer * 2 > sorted.size();
}

}  // namespace

OrderIndexBuilder::OrderIndexBuilder(OrderIndex::Options options, RowId expectedRows)
    : index_(options), expectedRows_(expectedRows) {
  rows_.reserve(expectedRows);
}

void OrderIndexBuilder::add(RowId row, const host::Usual& key) {
  index_.admitKey(row, key);
  if (rows_.empty()) index_.column_.reserve(expectedRows_);
  // Marked held at once, so that a row given twice is refused; build()
  // settles which rows are duplicates.
  index_.column_.setState(row, RowState::Element);
  rows_.push_back({keyPrefix(key), row, true});
}

OrderIndex OrderIndexBuilder::build() {
  const KeyColumn& column = index_.column_;
  sortByKey(rows_, column);
  if (index_.options_.unique) {
    // In value order a run of equal keys is sorted by RowId: its first row
    // stands in an ascending order, its last in a descending one.
    const bool descending = index_.options_.descending;
    const bool exact = column.prefixIsExact();
    auto sameKey = [&](const KeyedRow& a, const KeyedRow& b) {
      return a.prefix == b.prefix && (exact || column.compare(a.row, b.row) == 0);
    };
    for (size_t i = 0; i < rows_.size(); ++i) {
      const size_t neighbour = descending ? i + 1 : i - 1;  // wraps to past-the-end at i = 0
      const bool stands = neighbour >= rows_.size() || !sameKey(rows_[i], rows_[neighbour]);
      rows_[i].element = stands;
      if (!stands) index_.column_.setState(rows_[i].row, RowState::Duplicate);
    }
  }
  std::vector<uint64_t> secondWords;
  if (worthASecondWord(rows_, column)) {
    index_.tree_.makeWide();
    secondWords.reserve(rows_.size());
    for (const KeyedRow& entry : rows_) secondWords.push_back(column.secondPrefix(entry.row));
  }
  index_.tree_.bulkLoad(rows_, secondWords);
  ++index_.version_;
  std::vector<KeyedRow>().swap(rows_);
  OrderIndex built = std::move(index_);
  index_ = OrderIndex(built.options());
  return built;
}

}  // namespace qv::orders
