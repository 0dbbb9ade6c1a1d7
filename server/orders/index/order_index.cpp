// OrderIndex: keeping the elements (insert, remove, rename) and finding them
// (positions, duplicates, cursors).
#include "server/orders/index/order_index.h"

#include <algorithm>

#include "host/value/raise.h"
#include "server/orders/index/entry_order.h"

namespace qv::orders {

// Keeps one order's rows in two structures that change together: the KeyColumn holds each row's
// key and state, and the CountedTree holds one entry per held row in (key, RowId) order. insert
// stores the key first, then descends the tree using the key's prefix words, and in a unique order
// decides element or duplicate from the neighbours of the insertion point. remove erases the entry
// while the key is still in its slot, so the key can still guide promoting a duplicate; only then
// is the key released. Every change bumps version_, which makes existing cursors stale. Positions
// convert between value order and the order's direction.
OrderIndex::OrderIndex(Options options) : options_(options) {}

KeyFamily OrderIndex::family() const noexcept {
  // The column may still name a family after its last row has left, so an empty tree reports None
  // instead.
  return tree_.entries() ? column_.family() : KeyFamily::None;
}

void OrderIndex::admitKey(RowId row, const host::Usual& key) {
  const KeyFamily family = keyFamilyOf(key);
  // All checks come before the store, so a raise leaves the index unchanged.
  if (family == KeyFamily::None) raiseUncomparableKey(key);
  if (column_.heldRows() > 0 && family != column_.family()) raiseUncomparableKey(key);
  // kGoneRow and rows already held are refused.
  if (row == kGoneRow || column_.state(row) != RowState::Absent) {
    host::raiseArgError("OrderIndex:insert", 1, host::Usual::fromInteger(row));
  }
  // An empty column of another family is reset, so that it takes the new key's family.
  if (column_.heldRows() == 0 && family != column_.family()) column_.reset();
  column_.store(row, key);
}

void OrderIndex::checkAdmissible(RowId row, const host::Usual& key) const {
  const KeyFamily family = keyFamilyOf(key);
  if (family == KeyFamily::None) raiseUncomparableKey(key);
  // The row itself does not count as another holder. For example, if it is the only held row,
  // others is 0 and a key of any family passes, as it would once the row had left.
  const uint32_t others = column_.heldRows() - (column_.state(row) != RowState::Absent ? 1 : 0);
  if (others > 0 && family != column_.family()) raiseUncomparableKey(key);
}

void OrderIndex::insert(RowId row, const host::Usual& key) {
  admitKey(row, key);
  // Both words are read after admitKey stored the key, so they are images of the new key.
  const uint64_t prefix = column_.prefix(row), prefix2 = secondWord(row);
  TreePath path =
      tree_.descendToUpdate(EntryOrder(column_, prefix, prefix2, row, EntryOrder::Tie::RowLess));
  // Every entry is an element unless the order is unique; there, an equal key on either side of
  // the insertion point makes the newcomer a duplicate, and the standing row keeps its place.
  const bool element = !options_.unique || !neighbourHasKeyOf(path, row);
  tree_.insertAt(path, prefix, prefix2, row, element);
  column_.setState(row, element ? RowState::Element : RowState::Duplicate);
  ++version_;
}

void OrderIndex::prefetchMove(RowId row, const host::Usual* newKey) const noexcept {
  // The prefix words alone lead: among equal prefixes the leaf reached is
  // near enough, and no key is read from the column while waiting.
  auto prefetchFor = [this](uint64_t prefix, uint64_t prefix2) {
    tree_.prefetchDescent([prefix, prefix2](uint64_t p, uint64_t p2, RowId) {
      return p != prefix ? p < prefix : p2 < prefix2;
    });
  };
  if (column_.state(row) != RowState::Absent) prefetchFor(column_.prefix(row), secondWord(row));
  // A key of another family would make insert raise, so there is no descent worth fetching.
  if (!newKey || keyFamilyOf(*newKey) != column_.family()) return;
  // Narrow trees and keys of eight bytes or fewer use 0 as the second word, as secondPrefix does.
  const bool wideString = tree_.wide() && newKey->asString().size() > 8;
  prefetchFor(keyPrefix(*newKey), wideString ? stringPrefix(newKey->asString().substr(8)) : 0);
}

bool OrderIndex::remove(RowId row) {
  const RowState state = column_.state(row);
  if (state == RowState::Absent) return false;
  TreePath path = locate(row, /*counted=*/false);
  tree_.eraseAt(path);
  column_.setState(row, RowState::Absent);
  // The row's key is still in its slot, so it can lead the search.
  if (state == RowState::Element && options_.unique) promoteFirstDuplicate(row);
  // The release waits for promoteFirstDuplicate, which both searches with this key and copies it
  // to the successor.
  column_.releaseKey(row);
  ++version_;
  return true;
}

void OrderIndex::clear() {
  tree_.clear();
  column_.reset();
  ++version_;
}

void OrderIndex::renameRows(std::span<const RowId> newIdOf) {
  bool first = true;
  RowId lastNewId = 0;
  for (RowId row = 0; row < column_.slots(); ++row) {
    if (column_.state(row) == RowState::Absent) continue;
    // A held row outside the table maps to kGoneRow and raises. The whole table is checked before
    // the tree or column changes.
    const RowId newId = row < newIdOf.size() ? newIdOf[row] : kGoneRow;
    if (newId == kGoneRow || newId > row || (!first && newId <= lastNewId)) {
      host::raiseArgError("OrderIndex:renameRows", 1, host::Usual::fromInteger(row));
    }
    first = false;
    lastNewId = newId;
  }
  tree_.renameRows(newIdOf);
  column_.rename(newIdOf);
  ++version_;
}

host::Usual OrderIndex::keyOf(RowId row) const {
  return stateOf(row) == RowState::Absent ? host::Usual() : column_.key(row);
}

bool OrderIndex::keyEquals(RowId row, const host::Usual& key) const noexcept {
  return stateOf(row) != RowState::Absent && column_.equals(row, key);
}

char OrderIndex::keyValType(RowId row) const noexcept {
  return stateOf(row) == RowState::Absent ? 'U' : column_.valType(row);
}

TreePath OrderIndex::locate(RowId row, bool counted) const {
  assert(stateOf(row) != RowState::Absent);
  // The last entry at or before (key, row) is the row's own.
  const EntryOrder ownEntry(column_, column_.prefix(row), secondWord(row), row,
                            EntryOrder::Tie::RowLessEqual);
  TreePath path = counted ? tree_.descend(ownEntry) : tree_.descendToUpdate(ownEntry);
  assert(path.slot > 0);
  // Because the tie counts the row's own entry as at or before, the path stops just past that
  // entry, so the row is one slot back.
  --path.slot;
  assert(path.row() == row);
  return path;
}

bool OrderIndex::sameKey(RowId a, RowId b) const noexcept {
  // Unequal prefixes settle inequality. Equal prefixes settle equality only when prefixIsExact;
  // otherwise a full comparison decides.
  return column_.prefix(a) == column_.prefix(b) &&
         (column_.prefixIsExact() || column_.compare(a, b) == 0);
}

bool OrderIndex::neighbourHasKeyOf(const TreePath& path, RowId row) const noexcept {
  // Equal keys are contiguous, so a group that holds the key touches the
  // insertion point from one side or the other.
  const LeafNode* leaf;
  int slot;
  if (CountedTree::entryAfter(path, leaf, slot) && sameKey(leaf->row[slot], row)) return true;
  return CountedTree::entryBefore(path, leaf, slot) && sameKey(leaf->row[slot], row);
}

void OrderIndex::promoteFirstDuplicate(RowId removed) {
  // The first row of the list in the direction is the group's lowest RowId
  // (ascending) or its highest (descending).
  const bool descending = options_.descending;
  TreePath path =
      tree_.descend(EntryOrder(column_, column_.prefix(removed), secondWord(removed), removed,
                               descending ? EntryOrder::Tie::Before : EntryOrder::Tie::After));
  const LeafNode* leaf;
  int slot;
  // The only candidate is the neighbour on the side the order reads from. If that neighbour's key
  // differs, the element had no duplicates.
  const bool found = descending ? CountedTree::entryBefore(path, leaf, slot)
                                : CountedTree::entryAfter(path, leaf, slot);
  if (!found) return;
  const RowId successor = leaf->row[slot];
  if (!sameKey(successor, removed)) return;
  // A candidate in the same leaf needs only the slot. Otherwise locate builds a fresh path to it.
  if (leaf == path.leaf) {
    path.slot = slot;
  } else {
    path = locate(successor);
  }
  tree_.setElement(path, true);
  column_.setState(successor, RowState::Element);
  // The element keeps the key it was shown with: equal keys may still differ
  // in numeric kind or display form, and the element's key is the one that
  // first stood for the group.
  column_.copyKey(removed, successor);
}

uint32_t OrderIndex::toPosition(uint32_t valueIndex) const noexcept {
  // With size() 5 and descending, value index 0 gives position 5. Ascending gives 1.
  return options_.descending ? size() - valueIndex : valueIndex + 1;
}

uint32_t OrderIndex::toValueIndex(uint32_t position) const {
  if (position < 1 || position > size()) host::raiseBoundError("OrderIndex:position", position);
  // With size() 5 and descending, position 1 gives value index 4.
  return options_.descending ? size() - position : position - 1;
}

uint32_t OrderIndex::positionOf(RowId row) const {
  if (stateOf(row) != RowState::Element) return 0;
  return toPosition(locate(row).elementsBefore());
}

RowId OrderIndex::rowAt(uint32_t position) const {
  return tree_.nthElement(toValueIndex(position)).row();
}

std::vector<RowId> OrderIndex::duplicatesOf(RowId row) const {
  std::vector<RowId> list;
  if (!options_.unique || stateOf(row) != RowState::Element) return list;
  const TreePath path = locate(row);
  const LeafNode* leaf = path.leaf;
  int slot = path.slot;
  // The backward walk collects lower RowIds from nearest to farthest, and the reverse puts them in
  // ascending order before the forward walk adds the higher RowIds.
  while (CountedTree::stepBackward(leaf, slot) && sameKey(leaf->row[slot], row)) {
    list.push_back(leaf->row[slot]);
  }
  std::reverse(list.begin(), list.end());
  leaf = path.leaf;
  slot = path.slot;
  while (CountedTree::stepForward(leaf, slot) && sameKey(leaf->row[slot], row)) {
    list.push_back(leaf->row[slot]);
  }
  if (options_.descending) std::reverse(list.begin(), list.end());
  return list;
}

OrderIndex::Cursor OrderIndex::cursorAt(uint32_t position) const {
  return Cursor(*this, tree_.nthElement(toValueIndex(position)));
}

OrderIndex::Cursor OrderIndex::cursorOf(RowId row) const {
  // A duplicate row has no position, so it is refused just like an absent row.
  if (stateOf(row) != RowState::Element) {
    host::raiseArgError("OrderIndex:cursorOf", 1, host::Usual::fromInteger(row));
  }
  return Cursor(*this, locate(row));
}

size_t OrderIndex::memoryBytes() const noexcept {
  return sizeof(*this) + column_.memoryBytes() + tree_.memoryBytes();
}

}  // namespace qv::orders
