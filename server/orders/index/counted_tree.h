// CountedTree: an order-statistic B+tree of (prefix, RowId) entries.
//
// The tree knows entries only as an 8-byte key prefix and a RowId; callers
// give the order through predicates (the full key lives in the KeyColumn).
// A wide tree keeps a second 8-byte word per entry (the key's next bytes),
// for orders whose keys often share their first eight bytes: the two words
// then decide most comparisons that one word would leave to the column. In
// a narrow tree the second word reads as 0.
// Every entry carries a flag, "element": unique orders keep the duplicates of
// a key in the tree as entries that are not elements. Positions count
// elements only.
//
// Invariants (checkStructure() verifies them):
//   - All leaves are at the same depth, the tree's height; the root is a leaf
//     when the height is 0.
//   - Entries are in the caller's order along the leaf chain; leaves are
//     doubly linked in that order.
//   - Leaf: 1 <= size <= kLeafCapacity, except an empty root; at least
//     kLeafMinimum unless it is the root or the last leaf. Bit i of
//     `elements` is the flag of entry i; bits at and above size are clear.
//   - Inner node: 2 <= size <= kInnerCapacity; at least kInnerMinimum unless it
//     is the root. sep[i] is the first entry of child i's subtree and
//     count[i] the number of elements in it.
//
// Costs: descents O(log n); stepping to the next element O(1) amortised
// along the leaf chain. A TreePath is valid until the next modification.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "server/orders/index/index_types.h"

namespace qv::orders {

inline constexpr int kLeafCapacity = 64;  // one bit per entry in a uint64_t
inline constexpr int kLeafMinimum = 16;
inline constexpr int kInnerCapacity = 64;
inline constexpr int kInnerMinimum = 16;
// Non-root nodes fan out at least 16 ways, so 2^32 entries need at most 8 levels.
inline constexpr int kMaxHeight = 12;
// How many leaves the nearby steps look through before giving up.
inline constexpr int kNearbyLeaves = 2;

// Bits below `n` (n in 0..64).
inline uint64_t lowBits(int n) noexcept {
  return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
}

// Node headers come first, so that the first cache line a search reads
// (the size, next to the first keys) is the one it asks for first.
struct LeafNode {
  explicit LeafNode(bool wide) : prefix2(wide ? new uint64_t[kLeafCapacity] : nullptr) {}
  ~LeafNode() { delete[] prefix2; }
  LeafNode(const LeafNode&) = delete;
  LeafNode& operator=(const LeafNode&) = delete;
  uint64_t second(int i) const noexcept { return prefix2 ? prefix2[i] : 0; }

  int size = 0;
  uint64_t elements = 0;
  uint64_t* prefix2;  // second words, wide trees only
  LeafNode* prev = nullptr;
  LeafNode* next = nullptr;
  uint64_t prefix[kLeafCapacity];
  RowId row[kLeafCapacity];
};

struct InnerNode {
  InnerNode(bool leaves, bool wide)
      : sepPrefix2(wide ? new uint64_t[kInnerCapacity] : nullptr), childrenAreLeaves(leaves) {}
  ~InnerNode() { delete[] sepPrefix2; }
  InnerNode(const InnerNode&) = delete;
  InnerNode& operator=(const InnerNode&) = delete;
  uint64_t secondSep(int i) const noexcept { return sepPrefix2 ? sepPrefix2[i] : 0; }
  LeafNode* leaf(int i) const noexcept {
    assert(childrenAreLeaves && i < size);
    return static_cast<LeafNode*>(child[i]);
  }
  InnerNode* inner(int i) const noexcept {
    assert(!childrenAreLeaves && i < size);
    return static_cast<InnerNode*>(child[i]);
  }

  uint64_t* sepPrefix2;  // second words of the separators, wide trees only
  int size = 0;
  const bool childrenAreLeaves;
  uint64_t sepPrefix[kInnerCapacity];
  RowId sepRow[kInnerCapacity];
  uint32_t count[kInnerCapacity];
  void* child[kInnerCapacity];
};

// An entry given to bulkLoad, in order. A build sorts a million of them:
// every byte counts.
struct KeyedRow {
  uint64_t prefix;
  RowId row;
  bool element;
};
static_assert(sizeof(KeyedRow) == 16);

// The way down to one slot of a leaf, with the number of elements before it.
struct TreePath {
  struct Step {
    InnerNode* node;
    int index;
  };
  std::array<Step, kMaxHeight> steps;  // steps[0] is at the root
  int depth = 0;
  LeafNode* leaf = nullptr;
  int slot = 0;
  uint32_t elementsBeforeLeaf = 0;
  bool counted = true;  // false: found to update the tree, elementsBefore() unknown

  // Elements before the slot, in the whole tree.
  uint32_t elementsBefore() const noexcept {
    assert(counted);
    return elementsBeforeLeaf +
           static_cast<uint32_t>(std::popcount(leaf->elements & lowBits(slot)));
  }
  bool atEntry() const noexcept { return slot < leaf->size; }
  RowId row() const noexcept { return leaf->row[slot]; }
  bool element() const noexcept { return (leaf->elements >> slot) & 1; }
};

class CountedTree {
 public:
  // A moved-from tree may only be destroyed, assigned to or cleared.
  CountedTree();
  ~CountedTree();
  CountedTree(CountedTree&& other) noexcept;
  CountedTree& operator=(CountedTree&& other) noexcept;
  CountedTree(const CountedTree&) = delete;
  CountedTree& operator=(const CountedTree&) = delete;

  uint32_t entries() const noexcept { return entries_; }
  uint32_t elements() const noexcept { return elements_; }

  bool wide() const noexcept { return wide_; }
  // Makes the tree keep second words. REQUIRES: the tree is empty.
  void makeWide();

  // Descends to the first entry for which before(prefix, prefix2, row) is
  // false (prefix2 is 0 in a narrow tree).
  // REQUIRES: `before` is true on a leading run of the entries and false on
  // the rest. The path may end at slot == leaf->size (past a leaf's last
  // entry); its elementsBefore() is right either way.
  template <class Before>
  TreePath descend(Before before) const {
    return descendPath<true>(before);
  }
  // The same path without counting the elements before it, for a path
  // that only leads an insertion or a removal.
  template <class Before>
  TreePath descendToUpdate(Before before) const {
    return descendPath<false>(before);
  }
  // Asks the memory for the leaf that descend(before) would reach, without
  // counting or waiting for it: a caller about to descend several trees
  // lets their misses overlap.
  template <class Before>
  void prefetchDescent(Before before) const;

  // The path to the element with 0-based index k in value order.
  // REQUIRES: k < elements().
  TreePath nthElement(uint32_t k) const;

  // Inserts an entry at the path (from descend with the entry's own order).
  void insertAt(TreePath& path, uint64_t prefix, uint64_t prefix2, RowId row, bool element);
  // Removes the entry at the path. REQUIRES: path.atEntry().
  void eraseAt(TreePath& path);
  // Makes the entry at the path an element (or not). REQUIRES: path.atEntry().
  void setElement(const TreePath& path, bool element) noexcept;

  // Replaces the content by `sorted`, which is in the caller's order. A wide
  // tree takes the second words from `secondWords`, one per entry.
  void bulkLoad(std::span<const KeyedRow> sorted, std::span<const uint64_t> secondWords = {});
  void clear();
  // Renames every RowId r to newIdOf[r]. REQUIRES: the renaming keeps the
  // entries' order (checked by the caller).
  void renameRows(std::span<const RowId> newIdOf) noexcept;

  // The neighbours of a slot along the leaf chain, without a descent.
  // REQUIRES: slot < leaf->size (stepBackward: slot <= leaf->size). False
  // at the ends of the tree.
  static bool stepForward(const LeafNode*& leaf, int& slot) noexcept;
  static bool stepBackward(const LeafNode*& leaf, int& slot) noexcept;
  // The entries on either side of where a descent ended (which may be past
  // its leaf's last entry): the one at or after it, and the one before it.
  // False at the ends of the tree.
  static bool entryAfter(const TreePath& path, const LeafNode*& leaf, int& slot) noexcept;
  static bool entryBefore(const TreePath& path, const LeafNode*& leaf, int& slot) noexcept;
  // The next or previous element within the slot's leaf and the two leaves
  // beyond it. False when there is none that close; the caller then descends
  // by index, which keeps long runs of duplicates at O(log n) per step.
  static bool nextElementNearby(const LeafNode*& leaf, int& slot) noexcept;
  static bool prevElementNearby(const LeafNode*& leaf, int& slot) noexcept;

  const LeafNode* firstLeaf() const noexcept;

  // Raises a host error (generic code 32) naming the first broken invariant.
  // The order of entries is the caller's to check along the leaf chain.
  void checkStructure() const;
  size_t memoryBytes() const noexcept;

 private:
  LeafNode* newLeaf() const { return new LeafNode(wide_); }
  InnerNode* newInner(bool childrenAreLeaves) const {
    return new InnerNode(childrenAreLeaves, wide_);
  }
  template <bool kCounted, class Before>
  TreePath descendPath(Before before) const;
  void insertChild(TreePath& path, int level, void* child, uint32_t count);
  void growRoot(void* right, uint32_t count);
  // Makes the subtree's first entry the separator of the path's subtrees.
  void refreshSeparators(const TreePath& path, const LeafNode* leaf, int slot) noexcept;
  void rebalanceLeaf(TreePath& path);
  void rebalanceInner(TreePath& path, int level);
  void shrinkRoot() noexcept;
  void freeSubtree(void* node, int height) noexcept;
  struct CheckWalk;
  struct SubtreeSummary;
  SubtreeSummary checkSubtree(const void* node, int height, bool isRoot, bool isLast,
                              CheckWalk& walk) const;

  void* root_;
  bool wide_ = false;
  int height_ = 0;
  uint32_t entries_ = 0;
  uint32_t elements_ = 0;
  size_t leafCount_ = 1;
  size_t innerCount_ = 0;
};

// A binary search touches a node's key array at scattered cache lines, one
// after the other; asking for all of them first lets their misses overlap.
// (The whole array: reading the node's size first would be one more miss.)
inline void prefetchBytes(const void* items, size_t bytes) noexcept {
  const char* p = static_cast<const char*>(items);
  for (size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(p + offset);
}
template <class T, size_t N>
inline void prefetchArray(const T (&items)[N]) noexcept {
  prefetchBytes(items, sizeof items);
}

// The last child of `inner` whose first entry is still before the target.
template <class Before>
int childBefore(const InnerNode& inner, Before& before) {
  int lo = 1, hi = inner.size;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (before(inner.sepPrefix[mid], inner.secondSep(mid), inner.sepRow[mid])) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo - 1;
}

template <bool kCounted, class Before>
TreePath CountedTree::descendPath(Before before) const {
  TreePath path;
  path.counted = kCounted;
  void* node = root_;
  for (int level = 0; level < height_; ++level) {
    InnerNode* inner = static_cast<InnerNode*>(node);
    prefetchArray(inner->sepPrefix);
    if constexpr (kCounted) prefetchArray(inner->count);
    if (inner->sepPrefix2) prefetchBytes(inner->sepPrefix2, sizeof(uint64_t) * kInnerCapacity);
    const int index = childBefore(*inner, before);
    if constexpr (kCounted) {
      for (int i = 0; i < index; ++i) path.elementsBeforeLeaf += inner->count[i];
    }
    path.steps[level] = {inner, index};
    node = inner->child[index];
  }
  path.depth = height_;
  LeafNode* leaf = static_cast<LeafNode*>(node);
  prefetchArray(leaf->prefix);
  if (leaf->prefix2) prefetchBytes(leaf->prefix2, sizeof(uint64_t) * kLeafCapacity);
  int lo = 0, hi = leaf->size;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (before(leaf->prefix[mid], leaf->second(mid), leaf->row[mid])) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  path.leaf = leaf;
  path.slot = lo;
  return path;
}

template <class Before>
void CountedTree::prefetchDescent(Before before) const {
  const void* node = root_;
  for (int level = 0; level < height_; ++level) {
    const InnerNode* inner = static_cast<const InnerNode*>(node);
    node = inner->child[childBefore(*inner, before)];
  }
  const LeafNode* leaf = static_cast<const LeafNode*>(node);
  __builtin_prefetch(leaf);
  prefetchArray(leaf->prefix);
  prefetchArray(leaf->row);
}

// The element steps within a leaf are a few bit operations; they stay inline
// for the walks that take them once per record.
inline bool CountedTree::nextElementNearby(const LeafNode*& leaf, int& slot) noexcept {
  if (slot + 1 < 64) {
    if (const uint64_t later = leaf->elements >> (slot + 1)) {
      slot += 1 + std::countr_zero(later);
      return true;
    }
  }
  const LeafNode* next = leaf;
  for (int hop = 0; hop < kNearbyLeaves; ++hop) {
    next = next->next;
    if (!next) return false;
    if (next->elements) {
      leaf = next;
      slot = std::countr_zero(next->elements);
      return true;
    }
  }
  return false;
}

inline bool CountedTree::prevElementNearby(const LeafNode*& leaf, int& slot) noexcept {
  if (const uint64_t earlier = leaf->elements & lowBits(slot)) {
    slot = 63 - std::countl_zero(earlier);
    return true;
  }
  const LeafNode* prev = leaf;
  for (int hop = 0; hop < kNearbyLeaves; ++hop) {
    prev = prev->prev;
    if (!prev) return false;
    if (prev->elements) {
      leaf = prev;
      slot = 63 - std::countl_zero(prev->elements);
      return true;
    }
  }
  return false;
}

}  // namespace qv::orders
