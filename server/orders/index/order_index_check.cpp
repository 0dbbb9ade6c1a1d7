// OrderIndex: the integrity check over the whole index.
#include <string>

#include "host/value/raise.h"
#include "server/orders/index/order_index.h"

namespace qv::orders {

namespace {

[[noreturn]] void broken(std::string_view what) {
  host::raiseGeneric(host::GenCode::Corruption, "order index: " + std::string(what));
}

}  // namespace

void OrderIndex::checkIntegrity() const {
  tree_.checkStructure();  // I5
  checkEntries();
}

// Walks every entry once in tree order, checking each against the key column and against the entry
// before it; a group is a run of entries whose keys compare equal.
void OrderIndex::checkEntries() const {
  // Each held row must have exactly one entry, so the column's count of held rows must equal the
  // tree's entries.
  if (column_.heldRows() != tree_.entries()) broken("held rows differ from the tree's entries");
  if (tree_.entries() == 0) return;
  if (column_.family() == KeyFamily::None) broken("held keys without a family");
  const bool unique = options_.unique;
  const LeafNode* leaf = tree_.firstLeaf();
  int slot = 0;
  bool first = true;
  RowId previous = 0;
  bool groupHasElement = false;
  do {
    const RowId row = leaf->row[slot];
    // Bit `slot` of the leaf's elements mask says whether this entry is an element rather than a
    // duplicate.
    const bool element = (leaf->elements >> slot) & 1;
    if (row >= column_.slots() || column_.state(row) == RowState::Absent) {
      broken("an entry for a row that is not held");  // I2
    }
    if ((column_.state(row) == RowState::Element) != element) {
      broken("a row's state differs from its entry's flag");  // I2
    }
    if (!column_.keyIsOfFamily(row)) broken("a key of another family");  // I4
    if (leaf->prefix[slot] != column_.prefix(row) || leaf->second(slot) != secondWord(row))
      broken("an entry's prefix is not its key's");  // I1
    bool startsGroup = true;
    if (!first) {
      const int c = column_.compare(previous, row);
      // Equal keys must ascend strictly by RowId; an equal RowId can only be one row entered
      // twice.
      if (c > 0 || (c == 0 && previous >= row)) broken("entries out of order, or a row held twice");
      startsGroup = c != 0;
    }
    if (startsGroup) {  // I3
      // The group just closed is judged when the next one starts; the last group is judged after
      // the loop.
      if (!first && unique && !groupHasElement) broken("a key whose rows are all duplicates");
      groupHasElement = false;
    }
    if (unique && element && groupHasElement) broken("two elements with one key in a unique order");
    if (!element && !unique) broken("a duplicate in an order that is not unique");
    groupHasElement = groupHasElement || element;
    previous = row;
    first = false;
  } while (CountedTree::stepForward(leaf, slot));
  if (unique && !groupHasElement) broken("a key whose rows are all duplicates");
}

}  // namespace qv::orders
