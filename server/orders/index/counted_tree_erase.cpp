// CountedTree: removal, with the merging and evening-out of siblings that
// keeps every non-root node at least a quarter full.
#include "server/orders/index/counted_tree.h"
#include "server/orders/index/tree_node_ops.h"

namespace qv::orders {

using namespace tree_ops;

// The path holds the descent steps; counts along it drop only when the removed entry is an
// element, before the leaf changes.
void CountedTree::eraseAt(TreePath& path) {
  assert(path.atEntry());
  if (path.element()) {
    for (int level = 0; level < path.depth; ++level) {
      --path.steps[level].node->count[path.steps[level].index];
    }
    --elements_;
  }
  --entries_;
  LeafNode* leaf = path.leaf;
  leafErase(leaf, path.slot);
  // Removing slot 0 changes the leaf's first entry, so the separators above it that copy that
  // entry must be updated.
  if (path.slot == 0 && leaf->size > 0) refreshSeparators(path, leaf, 0);
  // A root leaf has no parent and may shrink to empty.
  if (path.depth > 0 && leaf->size < kLeafMinimum) rebalanceLeaf(path);
}

void CountedTree::rebalanceLeaf(TreePath& path) {
  const int level = path.depth - 1;
  InnerNode* parent = path.steps[level].node;
  const int index = path.steps[level].index;
  // The first child pairs with its right sibling and any other child with its left: index 0 gives
  // 0 and 1, index 3 gives 2 and 3.
  const int leftIndex = index > 0 ? index - 1 : 0;
  LeafNode* left = parent->leaf(leftIndex);
  LeafNode* right = parent->leaf(leftIndex + 1);
  // Too many entries to fit one leaf: redistribute them between the two instead.
  if (left->size + right->size > kLeafCapacity) {
    evenOut(parent, leftIndex, left, right);
    return;
  }
  // Only the path's own leaf can be left empty; after the merge it holds the right leaf's entries
  // and needs new separators.
  const bool leftWasEmpty = left->size == 0;  // the path's leaf, emptied
  mergeIntoLeft(parent, leftIndex, left, right);
  unlink(right);
  delete right;
  --leafCount_;
  if (leftWasEmpty) {
    path.steps[level].index = leftIndex;
    refreshSeparators(path, left, 0);
  }
  // Level 0 means the parent is the root, which may now have one child.
  if (level == 0) {
    shrinkRoot();
  } else if (parent->size < kInnerMinimum) {
    rebalanceInner(path, level);
  }
}

// The inner-node form of rebalanceLeaf: the node at `level` is paired with a sibling under the
// node at level - 1, with no leaf chain to unlink.
void CountedTree::rebalanceInner(TreePath& path, int level) {
  InnerNode* parent = path.steps[level - 1].node;
  const int index = path.steps[level - 1].index;
  const int leftIndex = index > 0 ? index - 1 : 0;
  InnerNode* left = parent->inner(leftIndex);
  InnerNode* right = parent->inner(leftIndex + 1);
  if (left->size + right->size > kInnerCapacity) {
    evenOut(parent, leftIndex, left, right);
    return;
  }
  mergeIntoLeft(parent, leftIndex, left, right);
  delete right;
  --innerCount_;
  if (level - 1 == 0) {
    shrinkRoot();
  } else if (parent->size < kInnerMinimum) {
    rebalanceInner(path, level - 1);
  }
}

// Loops because each collapse can leave the new root with a single child as well.
void CountedTree::shrinkRoot() noexcept {
  while (height_ > 0 && static_cast<InnerNode*>(root_)->size == 1) {
    InnerNode* old = static_cast<InnerNode*>(root_);
    root_ = old->child[0];
    delete old;
    --innerCount_;
    --height_;
  }
}

}  // namespace qv::orders
