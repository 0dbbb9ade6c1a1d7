// CountedTree: removal, with the merging and evening-out of siblings that
// keeps every non-root node at least a quarter full.
#include "server/orders/index/counted_tree.h"
#include "server/orders/index/tree_node_ops.h"

namespace qv::orders {

using namespace tree_ops;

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
  if (path.slot == 0 && leaf->size > 0) refreshSeparators(path, leaf, 0);
  if (path.depth > 0 && leaf->size < kLeafMinimum) rebalanceLeaf(path);
}

void CountedTree::rebalanceLeaf(TreePath& path) {
  const int level = path.depth - 1;
  InnerNode* parent = path.steps[level].node;
  const int index = path.steps[level].index;
  const int leftIndex = index > 0 ? index - 1 : 0;
  LeafNode* left = parent->leaf(leftIndex);
  LeafNode* right = parent->leaf(leftIndex + 1);
  if (left->size + right->size > kLeafCapacity) {
    // Even out the pair; the left leaf keeps its first entry.
    const int leftSize = (left->size + right->size) / 2;
    if (left->size > leftSize) {
      leafMoveTail(left, leftSize, right);
    } else {
      leafMoveHead(left, right, leftSize - left->size);
    }
    parent->count[leftIndex] = leafElements(left);
    parent->count[leftIndex + 1] = leafElements(right);
    setSeparator(parent, leftIndex + 1, firstOf(right));
    return;
  }
  const bool leftWasEmpty = left->size == 0;  // the path's leaf, emptied
  leafMoveHead(left, right, right->size);
  unlink(right);
  delete right;
  --leafCount_;
  parent->count[leftIndex] += parent->count[leftIndex + 1];
  innerErase(parent, leftIndex + 1);
  if (leftWasEmpty) {
    path.steps[level].index = leftIndex;
    refreshSeparators(path, left, 0);
  }
  if (level == 0) {
    shrinkRoot();
  } else if (parent->size < kInnerMinimum) {
    rebalanceInner(path, level);
  }
}

void CountedTree::rebalanceInner(TreePath& path, int level) {
  InnerNode* parent = path.steps[level - 1].node;
  const int index = path.steps[level - 1].index;
  const int leftIndex = index > 0 ? index - 1 : 0;
  InnerNode* left = parent->inner(leftIndex);
  InnerNode* right = parent->inner(leftIndex + 1);
  if (left->size + right->size > kInnerCapacity) {
    const int leftSize = (left->size + right->size) / 2;
    if (left->size > leftSize) {
      innerMoveTail(left, leftSize, right);
    } else {
      innerMoveHead(left, right, leftSize - left->size);
    }
    parent->count[leftIndex] = innerElements(left);
    parent->count[leftIndex + 1] = innerElements(right);
    setSeparator(parent, leftIndex + 1, firstOf(right));
    return;
  }
  innerMoveHead(left, right, right->size);
  delete right;
  --innerCount_;
  parent->count[leftIndex] += parent->count[leftIndex + 1];
  innerErase(parent, leftIndex + 1);
  if (level - 1 == 0) {
    shrinkRoot();
  } else if (parent->size < kInnerMinimum) {
    rebalanceInner(path, level - 1);
  }
}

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
