// CountedTree: the structural integrity check.
#include <string>

#include "host/value/raise.h"
#include "server/orders/index/counted_tree.h"
#include "server/orders/index/tree_node_ops.h"

namespace qv::orders {

namespace {

// Raises a corruption error whose message names the broken rule.
[[noreturn]] void broken(std::string_view what) {
  host::raiseGeneric(host::GenCode::Corruption, "order index tree: " + std::string(what));
}

}  // namespace

// State carried through the in-order descent: each leaf the descent reaches must be the one the
// chain names next, starting from firstLeaf().
struct CountedTree::CheckWalk {
  const LeafNode* expectedLeaf;  // the next leaf along the chain
  const LeafNode* previousLeaf = nullptr;
  uint32_t entries = 0;
};

struct CountedTree::SubtreeSummary {
  uint32_t elements;
  tree_ops::Separator first;
};

void CountedTree::checkStructure() const {
  if (!root_) broken("no root (moved from)");
  CheckWalk walk{firstLeaf()};
  const SubtreeSummary all = checkSubtree(root_, height_, true, true, walk);
  // After the last leaf the chain must end at null.
  if (walk.expectedLeaf) broken("the leaf chain runs past the last leaf");
  if (walk.entries != entries_) broken("entry count differs from the leaves");
  if (all.elements != elements_) broken("element count differs from the leaves");
}

// Returns the subtree's element total and its first separator, which the caller compares with its
// own count and separator slots.
CountedTree::SubtreeSummary CountedTree::checkSubtree(const void* node, int height, bool isRoot,
                                                      bool isLast, CheckWalk& walk) const {
  if (height == 0) {
    const LeafNode* leaf = static_cast<const LeafNode*>(node);
    if (leaf != walk.expectedLeaf) broken("leaf chain out of tree order");
    if (leaf->prev != walk.previousLeaf) broken("backward leaf link");
    if (leaf->size < 0 || leaf->size > kLeafCapacity) broken("leaf size out of range");
    // A root leaf may be empty and the tree's last leaf may hold a single entry; every other leaf
    // needs kLeafMinimum.
    if (!isRoot && leaf->size < (isLast ? 1 : kLeafMinimum)) broken("leaf under-full");
    // lowBits(size) covers the slots in use, so with size 3 only bits 0 to 2 may be set.
    if (leaf->elements & ~lowBits(leaf->size)) broken("element bit beyond the entries");
    walk.previousLeaf = leaf;
    walk.expectedLeaf = leaf->next;
    walk.entries += static_cast<uint32_t>(leaf->size);
    if ((leaf->prefix2 != nullptr) != wide_) broken("leaf without the tree's second words");
    // Only a root leaf can be empty here, and it has no first entry to report.
    if (leaf->size == 0) return {0, {0, 0, 0}};
    return {tree_ops::elementsOf(leaf), tree_ops::firstOf(leaf)};
  }
  const InnerNode* inner = static_cast<const InnerNode*>(node);
  if (inner->childrenAreLeaves != (height == 1)) broken("inner node of the wrong kind");
  if ((inner->sepPrefix2 != nullptr) != wide_) broken("inner node without the tree's second words");
  // Even a root needs two children, since shrinkRoot collapses a single-child root.
  if (inner->size < 2 || inner->size > kInnerCapacity || (!isRoot && inner->size < kInnerMinimum)) {
    broken("inner node size out of range");
  }
  uint32_t elements = 0;
  for (int i = 0; i < inner->size; ++i) {
    const SubtreeSummary child =
        checkSubtree(inner->child[i], height - 1, false, isLast && i == inner->size - 1, walk);
    if (child.elements != inner->count[i]) broken("element count of a subtree");
    const tree_ops::Separator sep{inner->sepPrefix[i], inner->secondSep(i), inner->sepRow[i]};
    if (child.first.prefix != sep.prefix || child.first.prefix2 != sep.prefix2 ||
        child.first.row != sep.row) {
      broken("separator differs from the first entry of its subtree");
    }
    elements += child.elements;
  }
  return {elements, tree_ops::firstOf(inner)};
}

}  // namespace qv::orders
