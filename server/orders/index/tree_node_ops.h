// Node-level primitives of the CountedTree: opening and closing slots and
// moving runs of entries or children between siblings, with the element
// bits, counts and separators kept in step. Callers fix what lies above the
// nodes (counts and separators in the parents).
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>

#include "server/orders/index/counted_tree.h"

namespace qv::orders::tree_ops {

inline uint64_t shiftUp(uint64_t bits, int n) noexcept {
  return n >= 64 ? 0 : bits << n;
}
inline uint64_t shiftDown(uint64_t bits, int n) noexcept {
  return n >= 64 ? 0 : bits >> n;
}

// Opens slot `at` of a contiguous array of `size` items.
template <class T>
void openSlot(T* items, int size, int at) noexcept {
  std::copy_backward(items + at, items + size, items + size + 1);
}
// Closes slot `at` of a contiguous array of `size` items.
template <class T>
void closeSlot(T* items, int size, int at) noexcept {
  std::copy(items + at + 1, items + size, items + at);
}

// The first entry of a subtree, which its parent keeps as its separator.
struct Separator {
  uint64_t prefix;
  uint64_t prefix2;
  RowId row;
};

inline Separator entryAt(const LeafNode* leaf, int slot) noexcept {
  return {leaf->prefix[slot], leaf->second(slot), leaf->row[slot]};
}
inline Separator firstOf(const LeafNode* leaf) noexcept {
  return entryAt(leaf, 0);
}
inline Separator firstOf(const InnerNode* node) noexcept {
  return {node->sepPrefix[0], node->secondSep(0), node->sepRow[0]};
}
inline void setSeparator(InnerNode* node, int i, const Separator& sep) noexcept {
  node->sepPrefix[i] = sep.prefix;
  if (node->sepPrefix2) node->sepPrefix2[i] = sep.prefix2;
  node->sepRow[i] = sep.row;
}

// Applies `fn(array)` to each parallel array of a leaf's entries (the second
// words only when the leaf has them).
template <class Fn>
void forEachLeafArray(LeafNode* leaf, Fn&& fn) {
  fn(leaf->prefix);
  fn(leaf->row);
  if (leaf->prefix2) fn(leaf->prefix2);
}
// Two leaves' matching arrays, side by side.
template <class Fn>
void forEachLeafArrayPair(LeafNode* a, LeafNode* b, Fn&& fn) {
  fn(a->prefix, b->prefix);
  fn(a->row, b->row);
  if (a->prefix2) fn(a->prefix2, b->prefix2);
}
template <class Fn>
void forEachInnerArray(InnerNode* node, Fn&& fn) {
  fn(node->sepPrefix);
  fn(node->sepRow);
  fn(node->count);
  fn(node->child);
  if (node->sepPrefix2) fn(node->sepPrefix2);
}
template <class Fn>
void forEachInnerArrayPair(InnerNode* a, InnerNode* b, Fn&& fn) {
  fn(a->sepPrefix, b->sepPrefix);
  fn(a->sepRow, b->sepRow);
  fn(a->count, b->count);
  fn(a->child, b->child);
  if (a->sepPrefix2) fn(a->sepPrefix2, b->sepPrefix2);
}

inline uint32_t leafElements(const LeafNode* leaf) noexcept {
  return static_cast<uint32_t>(std::popcount(leaf->elements));
}

inline uint32_t innerElements(const InnerNode* node) noexcept {
  uint32_t sum = 0;
  for (int i = 0; i < node->size; ++i) sum += node->count[i];
  return sum;
}

// REQUIRES: leaf->size < kLeafCapacity, slot <= leaf->size.
inline void leafInsert(LeafNode* leaf, int slot, uint64_t prefix, uint64_t prefix2, RowId row,
                       bool element) noexcept {
  assert(leaf->size < kLeafCapacity && slot <= leaf->size);
  forEachLeafArray(leaf, [&](auto* items) { openSlot(items, leaf->size, slot); });
  leaf->prefix[slot] = prefix;
  if (leaf->prefix2) leaf->prefix2[slot] = prefix2;
  leaf->row[slot] = row;
  const uint64_t below = leaf->elements & lowBits(slot);
  leaf->elements =
      below | ((leaf->elements & ~lowBits(slot)) << 1) | (static_cast<uint64_t>(element) << slot);
  ++leaf->size;
}

// REQUIRES: slot < leaf->size.
inline void leafErase(LeafNode* leaf, int slot) noexcept {
  assert(slot < leaf->size);
  forEachLeafArray(leaf, [&](auto* items) { closeSlot(items, leaf->size, slot); });
  leaf->elements = (leaf->elements & lowBits(slot)) | ((leaf->elements >> 1) & ~lowBits(slot));
  --leaf->size;
}

// Moves the entries from `from` on of `left` to the front of `right`.
inline void leafMoveTail(LeafNode* left, int from, LeafNode* right) noexcept {
  const int n = left->size - from;
  assert(n >= 0 && right->size + n <= kLeafCapacity);
  forEachLeafArrayPair(left, right, [&](auto* l, auto* r) {
    std::copy_backward(r, r + right->size, r + right->size + n);
    std::copy(l + from, l + left->size, r);
  });
  right->elements = shiftUp(right->elements, n) | shiftDown(left->elements, from);
  left->elements &= lowBits(from);
  right->size += n;
  left->size = from;
}

// Moves the first `n` entries of `right` to the end of `left`.
inline void leafMoveHead(LeafNode* left, LeafNode* right, int n) noexcept {
  assert(n <= right->size && left->size + n <= kLeafCapacity);
  forEachLeafArrayPair(left, right, [&](auto* l, auto* r) {
    std::copy(r, r + n, l + left->size);
    std::copy(r + n, r + right->size, r);
  });
  left->elements |= shiftUp(right->elements & lowBits(n), left->size);
  right->elements = shiftDown(right->elements, n);
  left->size += n;
  right->size -= n;
}

// Links `right` into the leaf chain just after `left`.
inline void linkAfter(LeafNode* left, LeafNode* right) noexcept {
  right->prev = left;
  right->next = left->next;
  if (left->next) left->next->prev = right;
  left->next = right;
}

// Takes `leaf` out of the leaf chain.
inline void unlink(LeafNode* leaf) noexcept {
  if (leaf->prev) leaf->prev->next = leaf->next;
  if (leaf->next) leaf->next->prev = leaf->prev;
}

// REQUIRES: node->size < kInnerCapacity, at <= node->size.
inline void innerInsert(InnerNode* node, int at, void* child, const Separator& sep,
                        uint32_t count) noexcept {
  assert(node->size < kInnerCapacity && at <= node->size);
  forEachInnerArray(node, [&](auto* items) { openSlot(items, node->size, at); });
  setSeparator(node, at, sep);
  node->count[at] = count;
  node->child[at] = child;
  ++node->size;
}

// REQUIRES: at < node->size.
inline void innerErase(InnerNode* node, int at) noexcept {
  assert(at < node->size);
  forEachInnerArray(node, [&](auto* items) { closeSlot(items, node->size, at); });
  --node->size;
}

// Moves the children from `from` on of `left` to the front of `right`.
inline void innerMoveTail(InnerNode* left, int from, InnerNode* right) noexcept {
  const int n = left->size - from;
  assert(n >= 0 && right->size + n <= kInnerCapacity);
  forEachInnerArrayPair(left, right, [&](auto* l, auto* r) {
    std::copy_backward(r, r + right->size, r + right->size + n);
    std::copy(l + from, l + left->size, r);
  });
  right->size += n;
  left->size = from;
}

// Moves the first `n` children of `right` to the end of `left`.
inline void innerMoveHead(InnerNode* left, InnerNode* right, int n) noexcept {
  assert(n <= right->size && left->size + n <= kInnerCapacity);
  forEachInnerArrayPair(left, right, [&](auto* l, auto* r) {
    std::copy(r, r + n, l + left->size);
    std::copy(r + n, r + right->size, r);
  });
  left->size += n;
  right->size -= n;
}

}  // namespace qv::orders::tree_ops
