// Node-level primitives of the CountedTree: opening and closing slots and
// moving runs of entries or children between siblings, with the element
// bits, counts and separators kept in step. Callers fix what lies above the
// nodes (counts and separators in the parents).
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <type_traits>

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

// Applies `fn(array)` to each parallel array of a node's items (the second
// words only when the node has them).
template <class Fn>
void forEachArray(LeafNode* leaf, Fn&& fn) {
  fn(leaf->prefix);
  fn(leaf->row);
  if (leaf->prefix2) fn(leaf->prefix2);
}
template <class Fn>
void forEachArray(InnerNode* node, Fn&& fn) {
  fn(node->sepPrefix);
  fn(node->sepRow);
  fn(node->count);
  fn(node->child);
  if (node->sepPrefix2) fn(node->sepPrefix2);
}
// Two nodes' matching arrays, side by side.
template <class Fn>
void forEachArrayPair(LeafNode* a, LeafNode* b, Fn&& fn) {
  fn(a->prefix, b->prefix);
  fn(a->row, b->row);
  if (a->prefix2) fn(a->prefix2, b->prefix2);
}
template <class Fn>
void forEachArrayPair(InnerNode* a, InnerNode* b, Fn&& fn) {
  fn(a->sepPrefix, b->sepPrefix);
  fn(a->sepRow, b->sepRow);
  fn(a->count, b->count);
  fn(a->child, b->child);
  if (a->sepPrefix2) fn(a->sepPrefix2, b->sepPrefix2);
}

constexpr int capacityOf(const LeafNode*) noexcept {
  return kLeafCapacity;
}
constexpr int capacityOf(const InnerNode*) noexcept {
  return kInnerCapacity;
}

// The elements in a node's subtree.
inline uint32_t elementsOf(const LeafNode* leaf) noexcept {
  return static_cast<uint32_t>(std::popcount(leaf->elements));
}
inline uint32_t elementsOf(const InnerNode* node) noexcept {
  uint32_t sum = 0;
  for (int i = 0; i < node->size; ++i) sum += node->count[i];
  return sum;
}

// REQUIRES: leaf->size < kLeafCapacity, slot <= leaf->size.
inline void leafInsert(LeafNode* leaf, int slot, uint64_t prefix, uint64_t prefix2, RowId row,
                       bool element) noexcept {
  assert(leaf->size < kLeafCapacity && slot <= leaf->size);
  forEachArray(leaf, [&](auto* items) { openSlot(items, leaf->size, slot); });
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
  forEachArray(leaf, [&](auto* items) { closeSlot(items, leaf->size, slot); });
  leaf->elements = (leaf->elements & lowBits(slot)) | ((leaf->elements >> 1) & ~lowBits(slot));
  --leaf->size;
}

// Moves the entries (children) from `from` on of `left` to the front of
// its right sibling `right`.
template <class Node>
void moveTail(Node* left, int from, Node* right) noexcept {
  const int n = left->size - from;
  assert(n >= 0 && right->size + n <= capacityOf(right));
  forEachArrayPair(left, right, [&](auto* l, auto* r) {
    std::copy_backward(r, r + right->size, r + right->size + n);
    std::copy(l + from, l + left->size, r);
  });
  if constexpr (std::is_same_v<Node, LeafNode>) {
    right->elements = shiftUp(right->elements, n) | shiftDown(left->elements, from);
    left->elements &= lowBits(from);
  }
  right->size += n;
  left->size = from;
}

// Moves the first `n` entries (children) of `right` to the end of its left
// sibling `left`.
template <class Node>
void moveHead(Node* left, Node* right, int n) noexcept {
  assert(n <= right->size && left->size + n <= capacityOf(left));
  forEachArrayPair(left, right, [&](auto* l, auto* r) {
    std::copy(r, r + n, l + left->size);
    std::copy(r + n, r + right->size, r);
  });
  if constexpr (std::is_same_v<Node, LeafNode>) {
    left->elements |= shiftUp(right->elements & lowBits(n), left->size);
    right->elements = shiftDown(right->elements, n);
  }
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
  forEachArray(node, [&](auto* items) { openSlot(items, node->size, at); });
  setSeparator(node, at, sep);
  node->count[at] = count;
  node->child[at] = child;
  ++node->size;
}

// REQUIRES: at < node->size.
inline void innerErase(InnerNode* node, int at) noexcept {
  assert(at < node->size);
  forEachArray(node, [&](auto* items) { closeSlot(items, node->size, at); });
  --node->size;
}

// Splits the items of the children `left` and `right` of `parent`, at
// leftIndex and leftIndex + 1, into two halves (the left one the smaller),
// and updates their counts. The left child keeps its first item, so only the
// right one's separator changes. REQUIRES: together they hold more than one
// node can.
template <class Node>
void evenOut(InnerNode* parent, int leftIndex, Node* left, Node* right) noexcept {
  assert(left->size + right->size > capacityOf(left));
  const int leftSize = (left->size + right->size) / 2;
  if (left->size > leftSize) {
    moveTail(left, leftSize, right);
  } else {
    moveHead(left, right, leftSize - left->size);
  }
  parent->count[leftIndex] = elementsOf(left);
  parent->count[leftIndex + 1] = elementsOf(right);
  setSeparator(parent, leftIndex + 1, firstOf(right));
}

// Moves every item of the child `right` of `parent` into its left sibling
// `left`, at leftIndex, and takes `right` out of `parent`; the caller frees it.
template <class Node>
void mergeIntoLeft(InnerNode* parent, int leftIndex, Node* left, Node* right) noexcept {
  moveHead(left, right, right->size);
  parent->count[leftIndex] += parent->count[leftIndex + 1];
  innerErase(parent, leftIndex + 1);
}

}  // namespace qv::orders::tree_ops
