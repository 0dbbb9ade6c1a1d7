// CountedTree: construction, lookups by index, insertion and stepping.
#include "server/orders/index/counted_tree.h"

#include <utility>

#include "server/orders/index/tree_node_ops.h"

namespace qv::orders {

using namespace tree_ops;

// A new tree is one empty leaf as root at height 0, which is why leafCount_ starts at 1.
CountedTree::CountedTree() : root_(new LeafNode(false)) {}

// wide_ is set before anything else, since newLeaf and newInner read it to decide whether a node
// gets a second-word array.
void CountedTree::makeWide() {
  assert(entries_ == 0 && height_ == 0);
  wide_ = true;
  clear();
}

// root_ is null only in a moved-from tree; otherwise every node down to height_ levels is freed.
CountedTree::~CountedTree() {
  if (root_) freeSubtree(root_, height_);
}

// The source is left with a null root and zero counts, so it can only be destroyed, assigned to or
// cleared.
CountedTree::CountedTree(CountedTree&& other) noexcept
    : root_(std::exchange(other.root_, nullptr)),
      wide_(std::exchange(other.wide_, false)),
      height_(std::exchange(other.height_, 0)),
      entries_(std::exchange(other.entries_, 0)),
      elements_(std::exchange(other.elements_, 0)),
      leafCount_(std::exchange(other.leafCount_, 0)),
      innerCount_(std::exchange(other.innerCount_, 0)) {}

CountedTree& CountedTree::operator=(CountedTree&& other) noexcept {
  if (this != &other) {
    // The self-check above matters: without it the tree would free its own nodes and then take
    // them back.
    if (root_) freeSubtree(root_, height_);
    root_ = std::exchange(other.root_, nullptr);
    wide_ = std::exchange(other.wide_, false);
    height_ = std::exchange(other.height_, 0);
    entries_ = std::exchange(other.entries_, 0);
    elements_ = std::exchange(other.elements_, 0);
    leafCount_ = std::exchange(other.leafCount_, 0);
    innerCount_ = std::exchange(other.innerCount_, 0);
  }
  return *this;
}

// Each level subtracts whole subtree counts: with counts {10, 5} and k = 12, index 1 is chosen, k
// becomes 2 and 10 elements lie before the leaf.
TreePath CountedTree::nthElement(uint32_t k) const {
  assert(k < elements_);
  TreePath path;
  void* node = root_;
  for (int level = 0; level < height_; ++level) {
    InnerNode* inner = static_cast<InnerNode*>(node);
    int index = 0;
    while (k >= inner->count[index]) {
      k -= inner->count[index];
      path.elementsBeforeLeaf += inner->count[index];
      ++index;
      assert(index < inner->size);
    }
    path.steps[level] = {inner, index};
    node = inner->child[index];
  }
  path.depth = height_;
  LeafNode* leaf = static_cast<LeafNode*>(node);
  uint64_t bits = leaf->elements;
  // Each step clears the lowest set bit: elements 0b10110 with k = 1 leaves 0b10100, so the slot
  // is 2.
  for (uint32_t i = 0; i < k; ++i) bits &= bits - 1;  // drop the k lowest elements
  assert(bits != 0);
  path.leaf = leaf;
  path.slot = std::countr_zero(bits);
  return path;
}

void CountedTree::refreshSeparators(const TreePath& path, const LeafNode* leaf, int slot) noexcept {
  // The separator of a subtree is its first entry: update it in the parent,
  // and further up for as long as the subtree is its parent's first child.
  const Separator sep = entryAt(leaf, slot);
  // A separator higher up changes only while the subtree is the first child at every level below
  // it, hence the break on a nonzero index.
  for (int level = path.depth - 1; level >= 0; --level) {
    const TreePath::Step& step = path.steps[level];
    setSeparator(step.node, step.index, sep);
    if (step.index != 0) break;
  }
}

void CountedTree::insertAt(TreePath& path, uint64_t prefix, uint64_t prefix2, RowId row,
                           bool element) {
  assert(entries_ < kGoneRow);
  // Path counts rise before any split; after a split the parent's count is recomputed for the left
  // leaf and the right leaf brings its own, so the ancestors above stay right.
  if (element) {
    for (int level = 0; level < path.depth; ++level) {
      ++path.steps[level].node->count[path.steps[level].index];
    }
    ++elements_;
  }
  ++entries_;
  LeafNode* leaf = path.leaf;
  const int slot = path.slot;
  if (leaf->size < kLeafCapacity) {
    leafInsert(leaf, slot, prefix, prefix2, row, element);
    // An entry at slot 0 becomes the leaf's first entry and therefore the separator above it.
    if (slot == 0) refreshSeparators(path, leaf, 0);
    return;
  }
  // Split. An append past the last entry of the tree keeps the left leaf
  // full, so that keys arriving in ascending order fill their leaves.
  const int keep =
      (slot == leaf->size && leaf->next == nullptr) ? kLeafCapacity : kLeafCapacity / 2;
  LeafNode* right = newLeaf();
  ++leafCount_;
  moveTail(leaf, keep, right);
  linkAfter(leaf, right);
  // With keep = 64 the left leaf is full, so a slot equal to keep goes right; with keep = 32 it
  // goes to the end of the left leaf.
  if (slot < keep || (slot == keep && keep < kLeafCapacity)) {
    leafInsert(leaf, slot, prefix, prefix2, row, element);
    if (slot == 0) refreshSeparators(path, leaf, 0);
  } else {
    leafInsert(right, slot - keep, prefix, prefix2, row, element);
  }
  if (path.depth > 0) {
    const TreePath::Step& parent = path.steps[path.depth - 1];
    parent.node->count[parent.index] = elementsOf(leaf);
  }
  // At depth 0 this passes level -1, which makes insertChild grow a new root.
  insertChild(path, path.depth - 1, right, elementsOf(right));
}

namespace {

// The separator of a child one level below `level`.
Separator firstOfChild(void* child, bool childIsLeaf) noexcept {
  return childIsLeaf ? firstOf(static_cast<const LeafNode*>(child))
                     : firstOf(static_cast<const InnerNode*>(child));
}

}  // namespace

void CountedTree::insertChild(TreePath& path, int level, void* child, uint32_t count) {
  if (level < 0) {
    growRoot(child, count);
    return;
  }
  InnerNode* node = path.steps[level].node;
  const Separator sep = firstOfChild(child, node->childrenAreLeaves);
  // The new node goes just after the child that split.
  const int at = path.steps[level].index + 1;
  if (node->size < kInnerCapacity) {
    innerInsert(node, at, child, sep, count);
    return;
  }
  InnerNode* right = newInner(node->childrenAreLeaves);
  ++innerCount_;
  const int half = kInnerCapacity / 2;
  moveTail(node, half, right);
  // For example, at = 64 in a full node goes to the right half at index 32.
  if (at <= half) {
    innerInsert(node, at, child, sep, count);
  } else {
    innerInsert(right, at - half, child, sep, count);
  }
  if (level > 0) {
    const TreePath::Step& parent = path.steps[level - 1];
    parent.node->count[parent.index] = elementsOf(node);
  }
  insertChild(path, level - 1, right, elementsOf(right));
}

// The old root and the new node become the two children of a new root one level higher.
void CountedTree::growRoot(void* right, uint32_t count) {
  assert(height_ + 1 < kMaxHeight);
  const bool leaves = height_ == 0;
  InnerNode* root = newInner(leaves);
  ++innerCount_;
  const uint32_t oldCount = leaves ? elementsOf(static_cast<LeafNode*>(root_))
                                   : elementsOf(static_cast<InnerNode*>(root_));
  innerInsert(root, 0, root_, firstOfChild(root_, leaves), oldCount);
  innerInsert(root, 1, right, firstOfChild(right, leaves), count);
  root_ = root;
  ++height_;
}

void CountedTree::setElement(const TreePath& path, bool element) noexcept {
  assert(path.atEntry());
  if (path.element() == element) return;
  path.leaf->elements ^= uint64_t{1} << path.slot;
  // Every count on the path covers this entry, so each changes by one along with the leaf bit.
  for (int level = 0; level < path.depth; ++level) {
    uint32_t& count = path.steps[level].node->count[path.steps[level].index];
    count = element ? count + 1 : count - 1;
  }
  elements_ = element ? elements_ + 1 : elements_ - 1;
}

bool CountedTree::stepForward(const LeafNode*& leaf, int& slot) noexcept {
  assert(slot < leaf->size);
  if (slot + 1 < leaf->size) {
    ++slot;
    return true;
  }
  if (!leaf->next) return false;
  leaf = leaf->next;
  slot = 0;
  return true;
}

bool CountedTree::stepBackward(const LeafNode*& leaf, int& slot) noexcept {
  // slot may equal size, where a descent ended past the leaf's last entry; stepping back then
  // yields that last entry.
  assert(slot <= leaf->size);
  if (slot > 0) {
    --slot;
    return true;
  }
  if (!leaf->prev) return false;
  leaf = leaf->prev;
  slot = leaf->size - 1;
  return true;
}

bool CountedTree::entryAfter(const TreePath& path, const LeafNode*& leaf, int& slot) noexcept {
  leaf = path.leaf;
  slot = path.slot;
  // A path past its leaf's last entry means the next entry is slot 0 of the next leaf.
  if (path.atEntry()) return true;
  if (!leaf->next) return false;
  leaf = leaf->next;
  slot = 0;
  return true;
}

bool CountedTree::entryBefore(const TreePath& path, const LeafNode*& leaf, int& slot) noexcept {
  leaf = path.leaf;
  slot = path.slot;
  return stepBackward(leaf, slot);
}

const LeafNode* CountedTree::firstLeaf() const noexcept {
  const void* node = root_;
  for (int level = 0; level < height_; ++level)
    node = static_cast<const InnerNode*>(node)->child[0];
  return static_cast<const LeafNode*>(node);
}

// The sum comes from the leaf and inner tallies that splits and root growth keep.
size_t CountedTree::memoryBytes() const noexcept {
  return leafCount_ * sizeof(LeafNode) + innerCount_ * sizeof(InnerNode);
}

}  // namespace qv::orders
