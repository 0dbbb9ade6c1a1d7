// OrderIndex: the sorted key elements of one order.
//
// What it models. An order is a sequence of key elements {row, key,
// duplicates}:
//   - Key order: ascending by key, equal keys (exactly equal, the host's `==`)
//     by RowId, which is record-number order; a descending order is the exact
//     reverse. Keys are of one family: numbers (every numeric kind, by value),
//     strings (bytes; a proper prefix sorts first), dates (day number), logic
//     (FALSE before TRUE).
//   - A unique order keeps one element per distinct key; the other rows with
//     that key form the element's duplicate list, held in the order's
//     direction (increasing RowIds ascending, decreasing descending).
//     Building: the first row of each run of equal keys, in the direction,
//     stands. Inserting: a row whose key is already present joins that
//     element's list at its place; the standing row stays even when the
//     newcomer comes first. Removing: a standing row with duplicates is
//     replaced by the first row of its list, which takes over the key the
//     element stood with (equal keys may still differ in numeric kind or
//     display form); a listed row leaves the list.
//   - A row is held at most once. Positions are 1-based indexes of elements
//     in the order's direction; duplicates have none.
//
// Representation.
//   - KeyColumn: every row's key and RowState, by RowId.
//   - CountedTree: one entry per held row, elements and duplicates alike, in
//     value order, ascending by (key, RowId) whatever the direction. Each
//     entry holds an 8-byte order-preserving image of its key (key_codec.h),
//     so that most comparisons never reach the column. An order built from
//     strings that often share their first eight bytes keeps the next eight
//     in a second word per entry (a wide tree, chosen by the builder). A
//     descending order reads the tree backwards: position = n + 1 - value
//     position.
//   - The duplicates of a key lie next to its element, sorted by RowId; the
//     list in the order's direction is that group without the element, read
//     in the direction.
//
// Invariants (checkIntegrity() verifies every one):
//   I1 Tree entries increase strictly by (key, RowId); an entry's prefix
//      (and second word, in a wide tree) is the image of its row's key in
//      the column.
//   I2 A row has a tree entry iff its state is not Absent; its state is
//      Element iff the entry is flagged as an element. Hence a row is held
//      at most once.
//   I3 Unique order: each group of equal keys has exactly one element.
//      Other orders: every entry is an element.
//   I4 All held keys are of the column's family.
//   I5 The tree's own structure (CountedTree::checkStructure()).
//
// Probes and SetExact. countLess and countLessEqual compare keys with a
// probe as host::Compare does under the current SetExact(). Entries are in
// byte order, which keeps both counts exact: with SetExact() FALSE a key
// compares on its first Len(probe) bytes, a monotone function of byte order.
// With SetExact() TRUE trailing blanks are ignored, which agrees with byte
// order as long as keys hold no byte below the blank (0x20); keys with such
// bytes are the one case where the counts may differ from a linear scan.
//
// Costs (n held rows): insert, remove, positionOf, rowAt, cursorOf, the probe
// counts O(log n); stepping a cursor O(1) amortised (O(log n) when it passes
// long runs of duplicates); build O(n log n); renameRows O(n). Memory: the key
// (its width for strings, 4 bytes for dates, 16 for numbers, 1 for logic) and
// a state byte per RowId up to the highest one held, plus about 14 bytes per
// held row in the tree.
//
// Errors are host errors (host/value/raise.h): a key or probe of another
// family than the held keys, or of no orderable kind, raises the argument
// error of host::Compare (generic code 1) and changes nothing. Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/value/usual.h"
#include "server/orders/index/counted_tree.h"
#include "server/orders/index/index_types.h"
#include "server/orders/index/key_column.h"

namespace qv::orders {

class Compaction;
class OrderIndexBuilder;

// What an order is: unique or not, ascending or descending. Fixed for its life.
struct OrderOptions {
  bool unique = false;
  bool descending = false;
};

class OrderIndex {
 public:
  using Options = OrderOptions;
  class Cursor;

  explicit OrderIndex(Options options = {});
  // A moved-from index may only be destroyed, assigned to or cleared.
  OrderIndex(OrderIndex&&) noexcept = default;
  OrderIndex& operator=(OrderIndex&&) noexcept = default;

  const Options& options() const noexcept { return options_; }
  // Elements: the number of positions.
  uint32_t size() const noexcept { return tree_.elements(); }
  // Elements and duplicates.
  uint32_t heldRows() const noexcept { return tree_.entries(); }
  // The family of the held keys; None when nothing is held.
  KeyFamily family() const noexcept;
  // Changes with every modification; cursors of another version are stale.
  uint64_t version() const noexcept { return version_; }

  // Adds a row with its key. Raises (index unchanged) when the key is of no
  // orderable kind, of another family than the held keys, when the
  // row is already held, or when row is kGoneRow. An empty order takes a key
  // of any orderable family.
  void insert(RowId row, const host::Usual& key);
  // Raises exactly as insert(row, key) would once `row` were out of the
  // order, and changes nothing: the check of a key move that is made later.
  void checkAdmissible(RowId row, const host::Usual& key) const;
  // Removes a row; false (and nothing changes) when it is not held.
  bool remove(RowId row);
  // Asks the memory for the leaves that remove(row) and then
  // insert(row, *newKey) (when given) will reach; reads only. The moves of
  // one record in several orders then wait for memory once, not once each.
  void prefetchMove(RowId row, const host::Usual* newKey) const noexcept;
  // Removes every row; the options stay.
  void clear();
  // Compaction after a pack: renames every held row r to newIdOf[r]. Raises
  // (index unchanged) unless the table covers every held row with a new id
  // that is not kGoneRow, not above the old one, and increasing with it, so
  // that the order of the entries is kept and nothing is re-sorted.
  void renameRows(std::span<const RowId> newIdOf);
  // A pack in one pass: every held row the compaction drops leaves exactly
  // as remove(row) would take it out (in a unique order an element that
  // leaves hands its key to the first remaining row of its duplicate list),
  // and the rows that stay take their new ids. O(n): one walk over the
  // entries and a bulk load (order_index_pack.cpp).
  void packRows(const Compaction& compaction);

  RowState stateOf(RowId row) const noexcept { return column_.state(row); }
  // The key as it was given: LONG stays LONG, a FLOAT keeps its display form.
  // NIL for a row that is not held.
  host::Usual keyOf(RowId row) const;
  // host::ExactEqual of the row's key and `key`, without building a value;
  // false for a row that is not held.
  bool keyEquals(RowId row, const host::Usual& key) const noexcept;
  // The ValType letter of the row's key; 'U' for a row that is not held.
  char keyValType(RowId row) const noexcept;

  // The position of the row's element, 0 when the row is absent or a duplicate.
  uint32_t positionOf(RowId row) const;
  // The row of the element at a position; raises a bound error (generic code
  // 2) outside 1..size().
  RowId rowAt(uint32_t position) const;
  // The duplicate list of an element, in the order's direction; empty for a
  // row that is not an element.
  std::vector<RowId> duplicatesOf(RowId row) const;

  // Elements whose key compares below the probe (countLess) or not above it
  // (countLessEqual), host::Compare under the current SetExact(), counted in
  // value order whatever the direction. In value order the keys equal to a
  // probe are the positions countLess + 1 .. countLessEqual; a descending
  // order maps value position v to position size() + 1 - v. 0 on an empty
  // order; a probe of another family raises as insert() does.
  uint32_t countLess(const host::Usual& probe) const;
  uint32_t countLessEqual(const host::Usual& probe) const;

  // A cursor on the element at a position (bound error outside 1..size()),
  // or on the element of a row (argument error unless stateOf(row) is Element).
  Cursor cursorAt(uint32_t position) const;
  Cursor cursorOf(RowId row) const;
  // countLess(probe) and a cursor on the element that follows those keys
  // (the first key, in value order, that does not compare below the probe;
  // invalid when there is none), found in one descent: what a seek needs.
  Cursor cursorNotBelow(const host::Usual& probe, uint32_t& below) const;
  // The sign of host::Compare(the row's key, probe) under SetExact(), without
  // building the key. Raises as countLess does for a probe of another
  // family. REQUIRES: stateOf(row) != Absent.
  int compareKey(RowId row, const host::Usual& probe) const;

  // Raises a host error (generic code 32) naming the first broken invariant.
  // O(n); for tests and debugging.
  void checkIntegrity() const;
  // Bytes held by the index (column, tree nodes), for measurements.
  size_t memoryBytes() const noexcept;

 private:
  friend class OrderIndexBuilder;

  void admitKey(RowId row, const host::Usual& key);
  // The path to the row's entry; counted: with the elements before it.
  TreePath locate(RowId row, bool counted = true) const;
  // The second prefix word of the row's key in a wide tree, else 0.
  uint64_t secondWord(RowId row) const noexcept {
    return tree_.wide() ? column_.secondPrefix(row) : 0;
  }
  bool sameKey(RowId a, RowId b) const noexcept;
  bool neighbourHasKeyOf(const TreePath& path, RowId row) const noexcept;
  void promoteFirstDuplicate(RowId removed);
  uint32_t countBelow(const host::Usual& probe, bool orEqual) const;
  // The path to the first entry whose key does not compare below (with
  // orEqual: not below or equal to) the probe. REQUIRES: entries are held
  // and the probe is of their family.
  TreePath probePath(const host::Usual& probe, bool orEqual) const;
  TreePath probePathString(std::string_view probe, bool orEqual) const;
  TreePath probePathPrefix(uint64_t prefix, bool orEqual) const;
  uint32_t toPosition(uint32_t valueIndex) const noexcept;
  uint32_t toValueIndex(uint32_t position) const;
  void checkEntries() const;

  Options options_;
  KeyColumn column_;
  CountedTree tree_;
  uint64_t version_ = 0;
};

// A cursor stands on one element and steps along the order's direction.
// States: on an element (valid()), off the order (after stepping past either
// end, or default-made), or stale (the index changed since: !current()).
// Using a cursor that is not valid and current raises a host error. Like an
// iterator, a cursor must not outlive its index nor follow it when it moves.
class OrderIndex::Cursor {
 public:
  Cursor() = default;

  bool valid() const noexcept { return leaf_ != nullptr; }
  bool current() const noexcept { return index_ && index_->version_ == version_; }
  RowId row() const {
    requireUsable();
    return leaf_->row[slot_];
  }
  uint32_t position() const;
  // Steps to the next (previous) element in the order's direction; past the
  // last (first) one the cursor is off the order. Walks call these once per
  // record, so the steps within a leaf stay inline.
  void next() {
    requireUsable();
    index_->options_.descending ? stepValueBackward() : stepValueForward();
  }
  void prev() {
    requireUsable();
    index_->options_.descending ? stepValueForward() : stepValueBackward();
  }

 private:
  friend class OrderIndex;
  Cursor(const OrderIndex& index, const TreePath& path) noexcept;
  // A stale cursor may point into freed nodes: it is refused rather than read.
  void requireUsable() const {
    if (!valid() || !current()) raiseUnusable();
  }
  [[noreturn]] static void raiseUnusable();
  void stepValueForward() {
    if (valueIndex_ + 1 < index_->size() && CountedTree::nextElementNearby(leaf_, slot_)) {
      ++valueIndex_;
    } else {
      stepFar(true);
    }
  }
  void stepValueBackward() {
    if (valueIndex_ > 0 && CountedTree::prevElementNearby(leaf_, slot_)) {
      --valueIndex_;
    } else {
      stepFar(false);
    }
  }
  // A step to an element that is not nearby, or off the order.
  void stepFar(bool up);

  const OrderIndex* index_ = nullptr;
  uint64_t version_ = 0;
  const LeafNode* leaf_ = nullptr;
  int slot_ = 0;
  uint32_t valueIndex_ = 0;  // 0-based index of the element in value order
};

}  // namespace qv::orders
