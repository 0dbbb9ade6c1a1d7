// OrderIndex: a pack, rows leaving and the others renamed, in one pass.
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

}  // namespace

void OrderIndex::packRows(std::span<const RowId> newIdOf) {
  auto newId = [&](RowId row) { return row < newIdOf.size() ? newIdOf[row] : kGoneRow; };
  // The rows that stay must keep their order under their new ids (checked
  // before anything changes, as renameRows checks).
  bool first = true;
  RowId lastNewId = 0;
  for (RowId row = 0; row < column_.slots(); ++row) {
    if (column_.state(row) == RowState::Absent || newId(row) == kGoneRow) continue;
    if (newId(row) > row || (!first && newId(row) <= lastNewId)) {
      host::raiseArgError("OrderIndex:packRows", 1, host::Usual::fromInteger(row));
    }
    first = false;
    lastNewId = newId(row);
  }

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
      const bool stays = newId(e.row) != kGoneRow;
      if (e.element && !stays) leaving = e.row;
      if (stays && (!heir || options_.descending)) heir = &e;
    }
    for (const Entry& e : group) {
      if (newId(e.row) == kGoneRow) {
        gone.push_back(e.row);
        continue;
      }
      bool element = e.element;
      if (leaving != kGoneRow && &e == heir) {
        column_.copyKey(leaving, e.row);
        column_.setState(e.row, RowState::Element);
        element = true;
      }
      kept.push_back({e.prefix, e.row, element});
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
        if (newId(row) == kGoneRow) {
          gone.push_back(row);
        } else {
          kept.push_back({leaf->prefix[i], row, true});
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
  for (KeyedRow& entry : kept) entry.row = newIdOf[entry.row];
  tree_.bulkLoad(kept, secondWords);
  ++version_;
}

}  // namespace qv::orders
