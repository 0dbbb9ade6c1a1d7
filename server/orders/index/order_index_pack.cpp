// OrderIndex: a pack, rows leaving and the others renamed, in one pass.
#include <bit>
#include <vector>

#include "host/value/raise.h"
#include "server/orders/index/order_index.h"

namespace qv::orders {

namespace {

// An entry as the walk meets it.
struct Entry {
  uint64_t prefix, prefix2;
  RowId row;
  bool element;
};

// A compaction, the renaming of a pack: the rows that stay are numbered 0,
// 1, 2, ... in row order. The walk reaches rows in key order, so it would
// read a 4-byte table entry at scattered places in megabytes; a bit per row
// (whether it stays) and the count of staying rows before each block of 64
// give the same answers from a few hundred kilobytes.
class Compaction {
 public:
  // Raises (generic code 1) unless `newIdOf` is a compaction.
  explicit Compaction(std::span<const RowId> newIdOf)
      : stays_((newIdOf.size() + 63) / 64), before_(stays_.size()) {
    RowId next = 0;
    for (size_t row = 0; row < newIdOf.size(); ++row) {
      if (row % 64 == 0) before_[row / 64] = next;
      if (newIdOf[row] == kGoneRow) continue;
      if (newIdOf[row] != next) {
        host::raiseArgError("OrderIndex:packRows", 1, host::Usual::fromInteger(row));
      }
      stays_[row / 64] |= uint64_t{1} << (row % 64);
      ++next;
    }
  }

  bool stays(RowId row) const noexcept {
    return row / 64 < stays_.size() && ((stays_[row / 64] >> (row % 64)) & 1) != 0;
  }
  // REQUIRES: stays(row).
  RowId newId(RowId row) const noexcept {
    return before_[row / 64] +
           static_cast<RowId>(std::popcount(stays_[row / 64] & lowBits(row % 64)));
  }

 private:
  std::vector<uint64_t> stays_;  // bit row % 64 of word row / 64
  std::vector<RowId> before_;    // staying rows before each word's first row
};

}  // namespace

void OrderIndex::packRows(std::span<const RowId> newIdOf) {
  const Compaction compaction(newIdOf);
  auto stays = [&](RowId row) { return compaction.stays(row); };

  std::vector<KeyedRow> kept;
  std::vector<uint64_t> secondWords;
  std::vector<RowId> gone;
  kept.reserve(tree_.entries());
  if (tree_.wide()) secondWords.reserve(tree_.entries());
  // Entries go out a key group at a time: in a unique order, a group whose
  // element leaves is taken over by its first remaining row in the order's
  // direction (the lowest RowId ascending, the highest descending), with the
  // key the element stood with. Other orders keep each entry as it is.
  std::vector<Entry> group;
  auto flush = [&] {
    RowId leaving = kGoneRow;     // the group's element, when it leaves
    const Entry* heir = nullptr;  // the first row that stays, in the order's direction
    for (const Entry& e : group) {
      const bool remains = stays(e.row);
      if (e.element && !remains) leaving = e.row;
      if (remains && (!heir || options_.descending)) heir = &e;
    }
    for (const Entry& e : group) {
      if (!stays(e.row)) {
        gone.push_back(e.row);
        continue;
      }
      bool element = e.element;
      if (leaving != kGoneRow && &e == heir) {
        column_.copyKey(leaving, e.row);
        column_.setState(e.row, RowState::Element);
        element = true;
      }
      kept.push_back({e.prefix, compaction.newId(e.row), element});
      if (tree_.wide()) secondWords.push_back(e.prefix2);
    }
    group.clear();
  };
  for (const LeafNode* leaf = tree_.firstLeaf(); leaf; leaf = leaf->next) {
    // Leaves lie scattered in memory once keys have come and gone: the next
    // one is asked for while this one is read.
    if (const LeafNode* next = leaf->next) {
      prefetchArray(next->prefix);
      prefetchArray(next->row);
    }
    for (int i = 0; i < leaf->size; ++i) {
      const RowId row = leaf->row[i];
      if (!options_.unique) {
        // Every entry is an element: it stays or goes by itself.
        if (!stays(row)) {
          gone.push_back(row);
        } else {
          kept.push_back({leaf->prefix[i], compaction.newId(row), true});
          if (tree_.wide()) secondWords.push_back(leaf->second(i));
        }
        continue;
      }
      if (!group.empty() && !sameKey(group.back().row, row)) flush();
      group.push_back({leaf->prefix[i], leaf->second(i), row, ((leaf->elements >> i) & 1) != 0});
    }
  }
  flush();

  for (RowId row : gone) {
    column_.setState(row, RowState::Absent);
    column_.releaseKey(row);
  }
  column_.rename(newIdOf);
  tree_.bulkLoad(kept, secondWords);
  ++version_;
}

}  // namespace qv::orders
