// The model's deleting, recalling, packing and zapping, its filter and its
// scoped evaluation and Count, written from the rules record by record:
// erasing renumbers every later record in every order and in the table.
#include <algorithm>

#include "reference_table.h"

namespace qvmodel {

// ---------------------------------------------------------------------------
// The per-record steps and the erase
// ---------------------------------------------------------------------------

bool ReferenceTable::dbDelete(bool markOnly) {
  if (!positioned()) {
    errorReported = true;  // no flag or row to reach
    return false;
  }
  if (markOnly) {
    aDeleted[nRecNo - 1] = true;
  } else {
    eraseCurrent();
  }
  return true;
}

bool ReferenceTable::dbRecall() {
  if (!positioned()) {
    errorReported = true;
    return false;
  }
  aDeleted[nRecNo - 1] = false;
  return true;
}

bool ReferenceTable::standsBefore(int32_t rec) const {
  if (!positioned() || nRecNo == rec) return false;
  if (nOrder == 0) return nRecNo < rec;
  const std::vector<KeyElement>& keys = aOrders[nOrder - 1].aKeys;
  auto positionOf = [&](int32_t r) -> size_t {
    for (size_t p = 0; p < keys.size(); ++p) {
      if (keys[p].nKeyRecNo == r) return p + 1;
    }
    return 0;
  };
  const size_t erased = positionOf(rec);
  return erased == 0 || positionOf(nRecNo) < erased;
}

void ReferenceTable::removeRecordEverywhere(int32_t rec) {
  for (ModelOrder& o : aOrders) {
    removeRecord(o, rec);
    for (KeyElement& e : o.aKeys) {
      if (e.nKeyRecNo > rec) --e.nKeyRecNo;
      for (int32_t& d : e.aDuplicates) {
        if (d > rec) --d;
      }
    }
  }
  aData.erase(aData.begin() + (rec - 1));
  aDeleted.erase(aDeleted.begin() + (rec - 1));
  --nLastRec;
}

void ReferenceTable::eraseCurrent() {
  const int32_t rec = nRecNo;
  dbsSkip(-1);
  const bool firstShown = !standsBefore(rec);
  int32_t before = nRecNo;
  removeRecordEverywhere(rec);
  if (before > rec) --before;
  if (nLastRec == 0) {
    nRecNo = 1;
    lBof = lEof = true;
  } else if (firstShown) {
    dbsGoTop();
  } else {
    GoTo(before);
    dbsSkip(1);
    if (lEof && !erasingWalk_) dbsSkip(-1);
  }
}

// ---------------------------------------------------------------------------
// The walk over a scope
// ---------------------------------------------------------------------------

bool ReferenceTable::walk(const std::function<bool()>& block, const ScopeArgs& scope,
                          bool erasing) {
  if (scope.next < 0) {
    errorReported = true;  // "The next argument must not be negative or zero."
    return false;
  }
  const bool counted = scope.next > 0;
  int32_t remaining = scope.next;
  if (!counted && !scope.whileCond && !scope.rest) dbsGoTop();
  const bool outerWalk = erasingWalk_;
  erasingWalk_ = erasing;
  bool result = true;
  while (!lEof && positioned()) {
    if (scope.whileCond && !scope.whileCond(aData[nRecNo - 1])) break;
    const bool takesPart = !scope.forCond || scope.forCond(aData[nRecNo - 1]);
    const int32_t records = nLastRec;
    if (takesPart && !block()) {
      result = false;
      break;
    }
    if (counted && remaining-- == 1) break;
    if (erasing && takesPart && nLastRec < records) continue;
    dbsSkip(1);
  }
  erasingWalk_ = outerWalk;
  return result;
}

// ---------------------------------------------------------------------------
// The operations
// ---------------------------------------------------------------------------

bool ReferenceTable::DELETE(const ScopeArgs& scope, bool markOnly) {
  if (!positioned()) return false;
  if (!scope.given) return dbDelete(markOnly);
  return walk([&] { return dbDelete(markOnly); }, scope, !markOnly);
}

bool ReferenceTable::Recall(const ScopeArgs& scope) {
  if (!positioned()) return false;
  if (!scope.given) return dbRecall();
  return walk([&] { return dbRecall(); }, scope, false);
}

bool ReferenceTable::RecallAll() {
  return walk([&] { return dbRecall(); }, ScopeArgs{}, false);
}

int32_t ReferenceTable::Count(const ScopeArgs& scope) {
  int32_t counted = 0;
  const bool walked = walk(
      [&] {
        ++counted;
        return true;
      },
      scope, false);
  return walked ? counted : 0;
}

// From the last record to the first, so that erasing a record never changes
// the number of a record still to be looked at.
bool ReferenceTable::Pack() {
  if (nLastRec <= 0) return true;
  for (int32_t rec = nLastRec; rec >= 1; --rec) {
    if (aDeleted[rec - 1]) removeRecordEverywhere(rec);
  }
  dbsGoTop();
  return true;
}

bool ReferenceTable::Zap() {
  aData.clear();
  aDeleted.clear();
  nLastRec = 0;
  nRecNo = 1;
  lBof = lEof = true;
  for (ModelOrder& o : aOrders) o.aKeys.clear();
  return true;
}

bool ReferenceTable::SetFilter(const RowTest& condition) {
  filter = condition;
  dbsGoTop();
  return true;
}

bool ReferenceTable::ClearFilter() {
  if (filter) {
    filter = {};
    dbsGoTop();
  }
  return true;
}

}  // namespace qvmodel
