/*
 * A linear reference model of an order. build sorts rows by key then row id in the direction and,
 * in a unique order, folds each run of exactly equal keys into the first row's duplicate list. The
 * edits and queries scan the element vector directly. Sorting uses modelKeyCompare, while counting
 * uses host::Compare.
 */
#include "order_model.h"

#include <algorithm>
#include <cassert>

#include "host/value/compare.h"

namespace qvtest {

int modelKeyCompare(const host::Usual& a, const host::Usual& b) {
  // Strings compare bytewise through std::string::compare, so "AB" sorts before "AB " as a proper
  // prefix; every other kind goes to host::Compare.
  if (a.isString()) {
    const int c = a.asString().compare(b.asString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return host::Compare(a, b);  // numbers, dates and logic do not depend on settings
}

void OrderModel::build(std::vector<std::pair<RowId, host::Usual>> rows) {
  std::sort(rows.begin(), rows.end(), [&](const auto& x, const auto& y) {
    int c = modelKeyCompare(x.second, y.second);
    // Ties fall back to row id, and descending flips both tests, so equal keys on rows 2 and 4
    // give row 4 first.
    if (c == 0) c = x.first < y.first ? -1 : 1;
    return options_.descending ? c > 0 : c < 0;
  });
  elements_.clear();
  for (const auto& [row, key] : rows) {
    // Sorting makes equal keys adjacent, so checking only the last element is enough to fold a
    // whole run.
    if (options_.unique && !elements_.empty() && host::ExactEqual(elements_.back().key, key)) {
      elements_.back().duplicates.push_back({row, key});
    } else {
      elements_.push_back({row, key, {}});
    }
  }
}

bool OrderModel::goesBefore(RowId row, const host::Usual& key, const ModelElement& e) const {
  const int c = modelKeyCompare(e.key, key);
  // The new element goes first when its key is higher, or equal with a higher row; ascending
  // mirrors both tests.
  if (options_.descending) return c < 0 || (host::ExactEqual(e.key, key) && e.row < row);
  return c > 0 || (host::ExactEqual(e.key, key) && e.row > row);
}

void OrderModel::insert(RowId row, const host::Usual& key) {
  if (options_.unique) {
    for (ModelElement& e : elements_) {
      if (!host::ExactEqual(e.key, key)) continue;
      // The newcomer joins the list before the first row that comes later in the direction, never
      // ahead of the element itself.
      auto place = std::find_if(e.duplicates.begin(), e.duplicates.end(), [&](const ModelRow& d) {
        return options_.descending ? d.row < row : d.row > row;
      });
      e.duplicates.insert(place, ModelRow{row, key});
      return;
    }
  }
  auto at = std::find_if(elements_.begin(), elements_.end(),
                         [&](const ModelElement& e) { return goesBefore(row, key, e); });
  elements_.insert(at, ModelElement{row, key, {}});
}

bool OrderModel::remove(RowId row) {
  for (auto e = elements_.begin(); e != elements_.end(); ++e) {
    if (e->row == row) {
      if (e->duplicates.empty()) {
        elements_.erase(e);
      } else {
        // The first listed row is promoted, but the element keeps its original key, which keyOf
        // then reports for the promoted row.
        e->row = e->duplicates.front().row;
        e->duplicates.erase(e->duplicates.begin());
      }
      return true;
    }
    auto listed = std::find_if(e->duplicates.begin(), e->duplicates.end(),
                               [&](const ModelRow& d) { return d.row == row; });
    if (listed != e->duplicates.end()) {
      e->duplicates.erase(listed);
      return true;
    }
  }
  return false;
}

void OrderModel::rename(const std::vector<RowId>& newIdOf) {
  for (ModelElement& e : elements_) {
    e.row = newIdOf[e.row];
    for (ModelRow& d : e.duplicates) d.row = newIdOf[d.row];
  }
}

size_t OrderModel::heldRows() const {
  size_t n = 0;
  for (const ModelElement& e : elements_) n += 1 + e.duplicates.size();
  return n;
}

const host::Usual* OrderModel::find(RowId row, RowState* state) const {
  for (const ModelElement& e : elements_) {
    if (e.row == row) {
      *state = RowState::Element;
      return &e.key;
    }
    for (const ModelRow& d : e.duplicates) {
      if (d.row != row) continue;
      *state = RowState::Duplicate;
      return &d.key;
    }
  }
  *state = RowState::Absent;
  return nullptr;
}

RowState OrderModel::stateOf(RowId row) const {
  RowState state;
  find(row, &state);
  return state;
}

const host::Usual& OrderModel::keyOf(RowId row) const {
  RowState state;
  const host::Usual* key = find(row, &state);
  assert(key);
  return *key;
}

uint32_t OrderModel::positionOf(RowId row) const {
  for (size_t i = 0; i < elements_.size(); ++i) {
    // Only elements have positions, counted from 1; duplicates and absent rows give 0.
    if (elements_[i].row == row) return static_cast<uint32_t>(i + 1);
  }
  return 0;
}

uint32_t OrderModel::countLess(const host::Usual& probe) const {
  // Uses host::Compare rather than the sort's comparison, so string probes follow SetExact.
  return static_cast<uint32_t>(
      std::count_if(elements_.begin(), elements_.end(),
                    [&](const auto& e) { return host::Compare(e.key, probe) < 0; }));
}

uint32_t OrderModel::countLessEqual(const host::Usual& probe) const {
  return static_cast<uint32_t>(
      std::count_if(elements_.begin(), elements_.end(),
                    [&](const auto& e) { return host::Compare(e.key, probe) <= 0; }));
}

}  // namespace qvtest
