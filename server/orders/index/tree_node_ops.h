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

inline uint32_t leafElements(const LeafNode* leaf) noexcept {
  return static_cast<uint32_t>(std::popcount(leaf->elements));
}

inline uint32_t innerElements(const InnerNode* node) noexcept {
  uint32_t sum = 0;
  for (int i = 0; i < node->size; ++i) sum += node->count[i];
  return sum;
}

// REQUIRES: leaf->size < kLeafCapacity, slot <= leaf->size.
inline void leafInsert(LeafNode* leaf, int slot, uint64_t prefix, RowId row,
                       bool element) noexcept {
  assert(leaf->size < kLeafCapacity && slot <= leaf->size);
  openSlot(leaf->prefix, leaf->size, slot);
  openSlot(leaf->row, leaf->size, slot);
  leaf->prefix[slot] = prefix;
  leaf->row[slot] = row;
  const uint64_t below = leaf->elements & lowBits(slot);
  leaf->elements =
      below | ((leaf->elements & ~lowBits(slot)) << 1) | (static_cast<uint64_t>(element) << slot);
  ++leaf->size;
}

// REQUIRES: slot < leaf->size.
inline void leafErase(LeafNode* leaf, int slot) noexcept {
  assert(slot < leaf->size);
  closeSlot(leaf->prefix, leaf->size, slot);
  closeSlot(leaf->row, leaf->size, slot);
  leaf->elements = (leaf->elements & lowBits(slot)) | ((leaf->elements >> 1) & ~lowBits(slot));
  --leaf->size;
}

// Moves the entries from `from` on of `left` to the front of `right`.
inline void leafMoveTail(LeafNode* left, int from, LeafNode* right) noexcept {
  const int n = left->size - from;
  assert(n >= 0 && right->size + n <= kLeafCapacity);
  std::copy_backward(right->prefix, right->prefix + right->size, right->prefix + right->size + n);
  std::copy_backward(right->row, right->row + right->size, right->row + right->size + n);
  std::copy(left->prefix + from, left->prefix + left->size, right->prefix);
  std::copy(left->row + from, left->row + left->size, right->row);
  right->elements = shiftUp(right->elements, n) | shiftDown(left->elements, from);
  left->elements &= lowBits(from);
  right->size += n;
  left->size = from;
}

// Moves the first `n` entries of `right` to the end of `left`.
inline void leafMoveHead(LeafNode* left, LeafNode* right, int n) noexcept {
  assert(n <= right->size && left->size + n <= kLeafCapacity);
  std::copy(right->prefix, right->prefix + n, left->prefix + left->size);
  std::copy(right->row, right->row + n, left->row + left->size);
  std::copy(right->prefix + n, right->prefix + right->size, right->prefix);
  std::copy(right->row + n, right->row + right->size, right->row);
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
inline void innerInsert(InnerNode* node, int at, void* child, uint64_t sepPrefix, RowId sepRow,
                        uint32_t count) noexcept {
  assert(node->size < kInnerCapacity && at <= node->size);
  openSlot(node->sepPrefix, node->size, at);
  openSlot(node->sepRow, node->size, at);
  openSlot(node->count, node->size, at);
  openSlot(node->child, node->size, at);
  node->sepPrefix[at] = sepPrefix;
  node->sepRow[at] = sepRow;
  node->count[at] = count;
  node->child[at] = child;
  ++node->size;
}

// REQUIRES: at < node->size.
inline void innerErase(InnerNode* node, int at) noexcept {
  assert(at < node->size);
  closeSlot(node->sepPrefix, node->size, at);
  closeSlot(node->sepRow, node->size, at);
  closeSlot(node->count, node->size, at);
  closeSlot(node->child, node->size, at);
  --node->size;
}

// Moves the children from `from` on of `left` to the front of `right`.
inline void innerMoveTail(InnerNode* left, int from, InnerNode* right) noexcept {
  const int n = left->size - from;
  assert(n >= 0 && right->size + n <= kInnerCapacity);
  auto move = [&](auto* l, auto* r) {
    std::copy_backward(r, r + right->size, r + right->size + n);
    std::copy(l + from, l + left->size, r);
  };
  move(left->sepPrefix, right->sepPrefix);
  move(left->sepRow, right->sepRow);
  move(left->count, right->count);
  move(left->child, right->child);
  right->size += n;
  left->size = from;
}

// Moves the first `n` children of `right` to the end of `left`.
inline void innerMoveHead(InnerNode* left, InnerNode* right, int n) noexcept {
  assert(n <= right->size && left->size + n <= kInnerCapacity);
  auto move = [&](auto* l, auto* r) {
    std::copy(r, r + n, l + left->size);
    std::copy(r + n, r + right->size, r);
  };
  move(left->sepPrefix, right->sepPrefix);
  move(left->sepRow, right->sepRow);
  move(left->count, right->count);
  move(left->child, right->child);
  left->size += n;
  right->size -= n;
}

}  // namespace qv::orders::tree_ops
