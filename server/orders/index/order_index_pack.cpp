// OrderIndex: a pack, rows leaving and the others renamed, in one pass.
#include <vector>

#include "server/orders/index/compaction.h"
#include "server/orders/index/order_index.h"

namespace qv::orders {

namespace {

// An entry as the walk meets it.
struct Entry {
  uint64_t prefix, prefix2;
  RowId row;
  bool element;
};

}  // namespace

void OrderIndex::packRows(const Compaction& compaction) {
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
  column_.rename(compaction.table());
  tree_.bulkLoad(kept, secondWords);
  ++version_;
}

}  // namespace qv::orders
