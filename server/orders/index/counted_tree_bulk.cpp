// CountedTree: whole-tree operations: bulk loading, clearing, renaming rows.
#include <vector>

#include "server/orders/index/counted_tree.h"
#include "server/orders/index/tree_node_ops.h"

namespace qv::orders {

using namespace tree_ops;

namespace {

// Fill of bulk-loaded nodes: room for a few insertions before a leaf splits.
constexpr size_t kLeafFill = 56;
// Each level above the leaves groups at most this many subtrees under one inner node.
constexpr size_t kInnerFill = 48;

// One finished node of the level being built, with the first separator and element count that its
// parent stores in its own slots.
struct Subtree {
  void* node;
  Separator first;
  uint32_t elements;
};

// Sizes of `groups` parts that split `total` items as evenly as possible.
size_t partSize(size_t total, size_t groups, size_t i) noexcept {
  // The first total % groups parts take one extra item, so sizes differ by at most one and sum to
  // total: 10 items in 3 groups give 4, 3, 3.
  return total / groups + (i < total % groups ? 1 : 0);
}

}  // namespace

// Builds a fresh tree bottom-up from entries already in tree order: first a chain of leaves, then
// levels of inner nodes until one node is left. The old tree is freed only once the new one is
// complete, so if an allocation throws midway, root_ and the counters still describe the old tree.
void CountedTree::bulkLoad(std::span<const KeyedRow> sorted,
                           std::span<const uint64_t> secondWords) {
  // A wide tree needs one second word per entry; a narrow one takes none.
  assert(secondWords.size() == (wide_ ? sorted.size() : 0));
  if (sorted.empty()) {
    clear();
    return;
  }
  size_t leafCount = 0, innerCount = 0;
  // Leaf count rounds up: 120 entries give (120 + 55) / 56 = 3 leaves, which partSize fills with
  // 40 each.
  const size_t leaves = (sorted.size() + kLeafFill - 1) / kLeafFill;
  std::vector<Subtree> level;
  level.reserve(leaves);
  LeafNode* previous = nullptr;
  size_t next = 0;
  for (size_t i = 0; i < leaves; ++i) {
    LeafNode* leaf = newLeaf();
    ++leafCount;
    const size_t take = partSize(sorted.size(), leaves, i);
    for (size_t j = 0; j < take; ++j) {
      const KeyedRow& entry = sorted[next + j];
      leaf->prefix[j] = entry.prefix;
      if (leaf->prefix2) leaf->prefix2[j] = secondWords[next + j];
      leaf->row[j] = entry.row;
      // Bit j is set when the entry in slot j is an element, which is what elementsOf counts.
      leaf->elements |= static_cast<uint64_t>(entry.element) << j;
    }
    leaf->size = static_cast<int>(take);
    next += take;
    // Linking in build order makes the leaf chain follow key order.
    if (previous) linkAfter(previous, leaf);
    previous = leaf;
    level.push_back({leaf, firstOf(leaf), elementsOf(leaf)});
  }

  // Leaves are height 0; each pass adds one inner level.
  int height = 0;
  while (level.size() > 1) {
    // For example, 100 leaves need (100 + 47) / 48 = 3 inner nodes, holding 34, 33 and 33
    // children.
    const size_t nodes = (level.size() + kInnerFill - 1) / kInnerFill;
    std::vector<Subtree> above;
    above.reserve(nodes);
    size_t child = 0;
    for (size_t i = 0; i < nodes; ++i) {
      // The flag marks nodes whose children are leaves, which checkSubtree verifies against the
      // height.
      InnerNode* node = newInner(height == 0);
      ++innerCount;
      const size_t take = partSize(level.size(), nodes, i);
      for (size_t j = 0; j < take; ++j, ++child) {
        const Subtree& s = level[child];
        // Appending at node->size keeps children in order; each separator is the first entry of
        // its child.
        innerInsert(node, node->size, s.node, s.first, s.elements);
      }
      above.push_back({node, firstOf(node), elementsOf(node)});
    }
    level = std::move(above);
    ++height;
  }
  // The old tree is freed with its own height before height_ is overwritten.
  if (root_) freeSubtree(root_, height_);
  root_ = level.front().node;
  height_ = height;
  leafCount_ = leafCount;
  innerCount_ = innerCount;
  entries_ = static_cast<uint32_t>(sorted.size());
  elements_ = level.front().elements;
}

// The new empty leaf is allocated before the old tree is freed, so a throwing allocation leaves
// the tree unchanged.
void CountedTree::clear() {
  LeafNode* empty = newLeaf();
  if (root_) freeSubtree(root_, height_);
  root_ = empty;
  height_ = 0;
  entries_ = 0;
  elements_ = 0;
  leafCount_ = 1;
  innerCount_ = 0;
}

// Nodes are untyped, so the height tells a leaf from an inner node; the recursion goes as deep as
// the height.
void CountedTree::freeSubtree(void* node, int height) noexcept {
  if (height == 0) {
    delete static_cast<LeafNode*>(node);
    return;
  }
  InnerNode* inner = static_cast<InnerNode*>(node);
  for (int i = 0; i < inner->size; ++i) freeSubtree(inner->child[i], height - 1);
  delete inner;
}

namespace {

// Renames both leaf rows and separator rows, so a separator still equals the first entry of its
// subtree afterwards.
void renameSubtree(void* node, int height, std::span<const RowId> newIdOf) noexcept {
  if (height == 0) {
    LeafNode* leaf = static_cast<LeafNode*>(node);
    for (int i = 0; i < leaf->size; ++i) leaf->row[i] = newIdOf[leaf->row[i]];
    return;
  }
  InnerNode* inner = static_cast<InnerNode*>(node);
  for (int i = 0; i < inner->size; ++i) {
    inner->sepRow[i] = newIdOf[inner->sepRow[i]];
    renameSubtree(inner->child[i], height - 1, newIdOf);
  }
}

}  // namespace

void CountedTree::renameRows(std::span<const RowId> newIdOf) noexcept {
  renameSubtree(root_, height_, newIdOf);
}

}  // namespace qv::orders
