// The model's orders: the key order, building an order (sort, then fold),
// key upkeep by linear scans, appending, field changes, selecting and
// removing orders.
#include <algorithm>

#include "host/value/compare.h"
#include "reference_table.h"

namespace qvmodel {

int compareKeys(const Usual& a, const Usual& b) {
  if (a.isLogic() && b.isLogic()) {
    // FALSE before TRUE, as the strings Chr(0) and Chr(1).
    const Usual sa(std::string(1, a.asLogic() ? '\1' : '\0'));
    const Usual sb(std::string(1, b.asLogic() ? '\1' : '\0'));
    return host::Compare(sa, sb);
  }
  return host::Compare(a, b);
}

bool keyPrecedes(const Usual& ka, int32_t ra, const Usual& kb, int32_t rb, bool descend) {
  if (host::ExactEqual(ka, kb)) return descend ? ra >= rb : ra <= rb;
  const int c = compareKeys(ka, kb);
  return descend ? c > 0 : c < 0;
}

ReferenceTable::ReferenceTable(std::vector<Row> rows, Row blankRow)
    : aData(std::move(rows)), aBlankRow(std::move(blankRow)) {
  nLastRec = static_cast<int32_t>(aData.size());
  aDeleted.assign(aData.size(), false);
  nRecNo = 1;
  lBof = lEof = nLastRec < 1;
}

uint32_t ReferenceTable::keyPos(uint32_t n) const {
  if (!positioned()) return 0;
  const std::vector<KeyElement>& keys = aOrders[n - 1].aKeys;
  for (size_t p = 0; p < keys.size(); ++p) {
    if (keys[p].nKeyRecNo == nRecNo) return static_cast<uint32_t>(p + 1);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

std::vector<int32_t> ReferenceTable::recordsToVisit(const OrderDefinition& def) const {
  std::vector<int32_t> visit;
  if (def.lCurrent && nOrder != 0) {
    const ModelOrder& cur = aOrders[nOrder - 1];
    const Usual& top = cur.aScope[0];
    const Usual& bottom = cur.aScope[1];
    if (!top.isNil() || !bottom.isNil()) {
      // The contiguous range of the current order between its scopes; the
      // scans run in the order's direction.
      const int32_t n = static_cast<int32_t>(cur.nKeyCount());
      const bool desc = cur.def.descend;
      auto scan = [&](auto test) -> int32_t {
        for (int32_t i = 0; i < n; ++i) {
          const int32_t p = desc ? n - i : i + 1;
          if (test(cur.aKeys[p - 1].uKeyValue)) return p;
        }
        return 0;
      };
      int32_t first = 1, last = n;
      if (!top.isNil()) {
        const int32_t f = scan([&](const Usual& k) {
          return compareKeys(k, top) >= 0 && (bottom.isNil() || compareKeys(k, bottom) <= 0);
        });
        if (f == 0) return visit;
        (desc ? last : first) = f;
      }
      if (!bottom.isNil()) {
        const int32_t g = scan([&](const Usual& k) { return compareKeys(k, bottom) > 0; });
        if (desc) {
          first = g ? g + 1 : 1;
        } else {
          last = g ? g - 1 : n;
        }
      }
      for (int32_t p = first; p <= last; ++p) visit.push_back(cur.aKeys[p - 1].nKeyRecNo);
      return visit;
    }
  }
  if (def.nRecord > 0) return {def.nRecord};
  const int32_t from = def.lRest ? nRecNo : 1;
  for (int32_t r = from; r <= nLastRec; ++r) visit.push_back(r);
  return visit;
}

bool ReferenceTable::CreateOrder(const OrderDefinition& def) {
  if (!def.name.empty()) {
    for (const ModelOrder& o : aOrders) {
      if (o.def.name == def.name) {
        errorReported = true;  // "Invalid order."
        return false;
      }
    }
  }
  ModelOrder order;
  order.def = def;
  if (!def.lCustom && nLastRec >= 1 && def.nRecord <= nLastRec) {
    for (int32_t rec : recordsToVisit(def)) {
      const Row& row = aData[rec - 1];
      if (def.whileCond && !def.whileCond(row)) break;
      if (def.forCond && !def.forCond(row)) continue;
      Usual key = def.key(row);
      if (key.isNil()) {
        errorReported = true;  // "The data type which can't be sorted is found."
        return false;
      }
      order.aKeys.push_back({rec, std::move(key), {}});
    }
  }
  std::sort(order.aKeys.begin(), order.aKeys.end(), [&](const KeyElement& a, const KeyElement& b) {
    return a.nKeyRecNo != b.nKeyRecNo &&
           keyPrecedes(a.uKeyValue, a.nKeyRecNo, b.uKeyValue, b.nKeyRecNo, def.descend);
  });
  if (def.unique) {
    // Fold: the first element of each run of exactly equal keys stays and
    // collects the records of the others.
    std::vector<KeyElement> folded;
    for (KeyElement& e : order.aKeys) {
      if (!folded.empty() && host::ExactEqual(folded.back().uKeyValue, e.uKeyValue)) {
        folded.back().aDuplicates.push_back(e.nKeyRecNo);
      } else {
        folded.push_back(std::move(e));
      }
    }
    order.aKeys = std::move(folded);
  }
  aOrders.push_back(std::move(order));
  if (aOrders.size() == 1) nOrder = 1;
  return true;
}

// ---------------------------------------------------------------------------
// Key upkeep
// ---------------------------------------------------------------------------

void ReferenceTable::removeRecord(ModelOrder& o, int32_t rec) {
  for (size_t p = 0; p < o.aKeys.size(); ++p) {
    KeyElement& e = o.aKeys[p];
    if (e.nKeyRecNo == rec) {
      if (o.def.unique && !e.aDuplicates.empty()) {
        e.nKeyRecNo = e.aDuplicates.front();  // promotion; the element keeps its key
        e.aDuplicates.erase(e.aDuplicates.begin());
      } else {
        o.aKeys.erase(o.aKeys.begin() + static_cast<ptrdiff_t>(p));
      }
      return;
    }
  }
  for (KeyElement& e : o.aKeys) {
    auto it = std::find(e.aDuplicates.begin(), e.aDuplicates.end(), rec);
    if (it != e.aDuplicates.end()) {
      e.aDuplicates.erase(it);
      return;
    }
  }
}

// __OrderKeyAdd(w, NIL): the current record's key joins order w when the
// order's conditions take it.
bool ReferenceTable::orderKeyAdd(uint32_t w) {
  // Also away from any record (after a failed seek neither flag is set):
  // there is no record whose key could be added.
  if (aOrders.empty() || nLastRec < 1 || lEof || !positioned()) return false;
  ModelOrder& o = aOrders[w - 1];
  bool held = false;
  for (const KeyElement& e : o.aKeys) {
    held = held || e.nKeyRecNo == nRecNo ||
           std::count(e.aDuplicates.begin(), e.aDuplicates.end(), nRecNo) > 0;
  }
  if (held) return o.def.lCustom ? true : orderKeyUpd(w);
  if (o.def.nRecord > 0 && !(nRecNo == o.def.nRecord && o.aKeys.empty())) return true;
  const Row& row = aData[nRecNo - 1];
  if (o.def.whileCond && !o.def.whileCond(row)) return true;
  if (o.def.forCond && !o.def.forCond(row)) return true;
  const Usual key = o.def.key(row);
  if (key.isNil()) {
    errorReported = true;  // "The data type which can't be sorted is found."
    return false;
  }
  if (o.def.unique) {
    for (KeyElement& e : o.aKeys) {
      if (!host::ExactEqual(e.uKeyValue, key)) continue;
      // Joins the duplicate list at its place in the order's direction.
      std::vector<int32_t>& dups = e.aDuplicates;
      auto place = std::find_if(dups.begin(), dups.end(), [&](int32_t listed) {
        return o.def.descend ? listed < nRecNo : listed > nRecNo;
      });
      dups.insert(place, nRecNo);
      return true;
    }
  }
  // Before the first element the new one precedes; at the end when none.
  auto place = std::find_if(o.aKeys.begin(), o.aKeys.end(), [&](const KeyElement& e) {
    return keyPrecedes(key, nRecNo, e.uKeyValue, e.nKeyRecNo, o.def.descend);
  });
  o.aKeys.insert(place, KeyElement{nRecNo, key, {}});
  return true;
}

// __OrderKeyUpd(w): a record whose key is unchanged keeps its place; one
// whose key changed is taken out and offered to __OrderKeyAdd again.
bool ReferenceTable::orderKeyUpd(uint32_t w) {
  if (aOrders.empty() || nLastRec < 1 || lEof || !positioned()) return false;
  ModelOrder& o = aOrders[w - 1];
  const Usual key = o.def.key(aData[nRecNo - 1]);
  if (key.isNil()) {
    errorReported = true;  // "The data type which can't be sorted is found."
    return false;
  }
  bool unchanged = false;
  for (const KeyElement& e : o.aKeys) {
    const bool holds =
        e.nKeyRecNo == nRecNo || std::count(e.aDuplicates.begin(), e.aDuplicates.end(), nRecNo) > 0;
    if (!holds) continue;
    if (host::ValType(e.uKeyValue) != host::ValType(key)) {
      errorReported = true;  // "Invalid order."
      return false;
    }
    unchanged = host::ExactEqual(e.uKeyValue, key);
    break;
  }
  if (unchanged) return true;
  removeRecord(o, nRecNo);
  return orderKeyAdd(w);
}

bool ReferenceTable::OrderKeyAdd(uint32_t n) {
  return aOrders[n - 1].def.lCustom && orderKeyAdd(n);
}

bool ReferenceTable::OrderKeyDel(uint32_t n) {
  if (!aOrders[n - 1].def.lCustom || !positioned()) return false;
  removeRecord(aOrders[n - 1], nRecNo);
  return true;
}

bool ReferenceTable::MakeCustom(uint32_t n) {
  if (aOrders[n - 1].def.lCustom) return false;
  aOrders[n - 1].def.lCustom = true;
  return true;
}

bool ReferenceTable::FieldPut(uint32_t field, const Usual& value) {
  if (!positioned()) return false;
  Usual& slot = aData[nRecNo - 1][field - 1];
  if (host::ExactEqual(slot, value)) return false;
  const Usual old = slot;
  slot = value;
  for (uint32_t i = 1; i <= nOrderCount(); ++i) {
    if (orderKeyUpd(i)) continue;
    // A refused key: the old value comes back, and the orders that took
    // the new key take the old one again.
    errorReported = true;
    aData[nRecNo - 1][field - 1] = old;
    for (uint32_t j = 1; j < i; ++j) orderKeyUpd(j);
    return false;
  }
  return true;
}

bool ReferenceTable::Append() {
  aData.push_back(aBlankRow);
  aDeleted.push_back(false);
  ++nLastRec;
  nRecNo = nLastRec;
  lBof = lEof = false;
  for (uint32_t j = 1; j <= nOrderCount(); ++j) {
    if (aOrders[j - 1].def.lCustom) continue;
    if (!orderKeyAdd(j)) {
      errorReported = true;
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Selecting and removing
// ---------------------------------------------------------------------------

bool ReferenceTable::SetOrder(uint32_t uOrder) {
  if (aOrders.empty()) return true;
  if (uOrder > nOrderCount()) {
    errorReported = true;  // "Invalid parameter": uOrder
    return false;
  }
  nOrder = uOrder;
  return true;
}

bool ReferenceTable::ClearOrder(uint32_t n) {
  if (aOrders.empty()) return true;
  if (n == 0) n = nOrder;
  if (n == 0 || n > nOrderCount()) return true;
  aOrders.erase(aOrders.begin() + (n - 1));
  if (aOrders.empty() || n == nOrder) {
    nOrder = 0;
  } else if (n < nOrder) {
    --nOrder;
  }
  return true;
}

bool ReferenceTable::ClearAllOrders() {
  aOrders.clear();
  nOrder = 0;
  return true;
}

}  // namespace qvmodel
