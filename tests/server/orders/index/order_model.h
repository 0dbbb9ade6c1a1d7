// A plain model of an order, written straight from the rules: the key
// elements in the order's direction in a vector, searched linearly, each
// with its duplicate list. The randomized test holds the real index to it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "host/value/usual.h"
#include "server/orders/index/order_index.h"

namespace qvtest {

using qv::orders::OrderOptions;
using qv::orders::RowId;
using qv::orders::RowState;

struct ModelRow {
  RowId row;
  host::Usual key;  // as given for that row
};

// An element keeps the key it was made with, also when a duplicate takes
// its place.
struct ModelElement {
  RowId row;
  host::Usual key;
  std::vector<ModelRow> duplicates;  // in the order's direction
};

// Key order: numbers by value, strings by bytes with a proper prefix first,
// dates by day, FALSE before TRUE.
int modelKeyCompare(const host::Usual& a, const host::Usual& b);

class OrderModel {
 public:
  explicit OrderModel(OrderOptions options) : options_(options) {}

  // Sort all rows, then the first of each run of equal keys (in the
  // direction) stands in a unique order and the others form its list.
  void build(std::vector<std::pair<RowId, host::Usual>> rows);
  void insert(RowId row, const host::Usual& key);
  bool remove(RowId row);
  void clear() { elements_.clear(); }
  // Renames every held row r to newIdOf[r].
  void rename(const std::vector<RowId>& newIdOf);

  const std::vector<ModelElement>& elements() const { return elements_; }
  size_t heldRows() const;
  RowState stateOf(RowId row) const;
  // REQUIRES: the row is held.
  const host::Usual& keyOf(RowId row) const;
  uint32_t positionOf(RowId row) const;
  // Elements whose key compares below (or not above) the probe, host::Compare.
  uint32_t countLess(const host::Usual& probe) const;
  uint32_t countLessEqual(const host::Usual& probe) const;

 private:
  // Whether a new element (row, key) goes before `e` in the direction.
  bool goesBefore(RowId row, const host::Usual& key, const ModelElement& e) const;
  // The key held for the row, with its state; null when absent.
  const host::Usual* find(RowId row, RowState* state) const;

  OrderOptions options_;
  std::vector<ModelElement> elements_;
};

}  // namespace qvtest
