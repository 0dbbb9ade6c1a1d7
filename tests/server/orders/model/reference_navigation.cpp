// The model's positioning engine: visibility, going to the top, the bottom
// or a record number, and skipping, in natural order (positions are record
// numbers) and along the current order (positions index its key array).
#include <cstdlib>

#include "host/value/compare.h"
#include "host/value/settings.h"
#include "reference_table.h"

namespace qvmodel {

bool ReferenceTable::isViewDeleted() const {
  return nViewDeleted == 0 ? !host::SetDeleted() : nViewDeleted == 1;
}

bool ReferenceTable::visible(int32_t rec) const {
  if (aDeleted[rec - 1] && !isViewDeleted()) return false;
  return !filter || filter(aData[rec - 1]);
}

bool ReferenceTable::beforeScope(const ModelOrder& o, const Usual& key) const {
  return !o.aScope[0].isNil() && host::Less(key, o.aScope[0]);
}

bool ReferenceTable::afterScope(const ModelOrder& o, const Usual& key) const {
  return !o.aScope[1].isNil() && host::Greater(key, o.aScope[1]);
}

// In the order's sequence: a descending order meets the keys above the
// bottom scope first and those below the top scope last.
bool ReferenceTable::beforeScopeInSequence(const ModelOrder& o, const Usual& key) const {
  return o.def.descend ? afterScope(o, key) : beforeScope(o, key);
}

bool ReferenceTable::afterScopeInSequence(const ModelOrder& o, const Usual& key) const {
  return o.def.descend ? beforeScope(o, key) : afterScope(o, key);
}

// ---------------------------------------------------------------------------
// Public methods: the engine's result (Skip: always TRUE)
// ---------------------------------------------------------------------------

bool ReferenceTable::GoTop() {
  return dbsGoTop();
}
bool ReferenceTable::GoBottom() {
  return dbsGoBottom();
}

bool ReferenceTable::Skip(int32_t nRecordCount) {
  dbsSkip(nRecordCount);
  return true;
}

bool ReferenceTable::GoTo(int32_t nRecordNumber) {
  if (nRecordNumber >= 1 && nRecordNumber <= nLastRec) {
    nRecNo = nRecordNumber;
    lBof = lEof = false;
  } else {
    nRecNo = nLastRec + 1;
    lBof = lEof = true;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The engine
// ---------------------------------------------------------------------------

// A scope that holds no key leaves the end position, both flags down, as a
// seek that finds nothing does (the edge key would lie outside the scope).
bool ReferenceTable::scopeHoldsNoKey(const ModelOrder& o) const {
  if (o.aScope[0].isNil() && o.aScope[1].isNil()) return false;
  for (const KeyElement& e : o.aKeys) {
    if (!beforeScope(o, e.uKeyValue) && !afterScope(o, e.uKeyValue)) return false;
  }
  return true;
}

bool ReferenceTable::standPastEmptyScope() {
  nRecNo = nLastRec + 1;
  lBof = lEof = false;
  return false;
}

bool ReferenceTable::dbsGoTop() {
  if (nLastRec < 1) {
    nRecNo = 1;
    lBof = lEof = true;
    return true;
  }
  if (nOrder != 0) {
    ModelOrder& o = currentOrder();
    if (o.nKeyCount() == 0) {
      nRecNo = 1;
      lBof = lEof = false;
      return true;
    }
    // The scope bound at the start of the sequence: the top scope of an
    // ascending order, the bottom scope of a descending one.
    if (!o.def.descend && !o.aScope[0].isNil()) {
      return dbsSeek(o.aScope[0], Usual(true), Usual(false));
    }
    if (o.def.descend && !o.aScope[1].isNil()) return goBottomWithinScope(o);
    if (scopeHoldsNoKey(o)) return standPastEmptyScope();
    nRecNo = o.aKeys.front().nKeyRecNo;
  } else {
    nRecNo = 1;
  }
  lBof = lEof = false;
  // A visible first record is taken without a further scope test.
  return visible(nRecNo) ? true : dbsSkip(1);
}

bool ReferenceTable::dbsGoBottom() {
  if (nLastRec < 1) {
    nRecNo = 1;
    lBof = lEof = true;
    return true;
  }
  if (nOrder != 0) {
    ModelOrder& o = currentOrder();
    if (o.nKeyCount() == 0) {
      nRecNo = nLastRec + 1;
      lBof = lEof = false;
      return true;
    }
    if (!o.def.descend && !o.aScope[1].isNil()) return goBottomWithinScope(o);
    if (o.def.descend && !o.aScope[0].isNil()) {
      return dbsSeek(o.aScope[0], Usual(true), Usual(false));
    }
    if (scopeHoldsNoKey(o)) return standPastEmptyScope();
    nRecNo = o.aKeys.back().nKeyRecNo;
  } else {
    nRecNo = nLastRec;
  }
  lBof = lEof = false;
  return visible(nRecNo) ? true : dbsSkip(-1);
}

// The server's rule for the end of the sequence that the bottom scope bounds
// (the bottom of an ascending order, the top of a descending one): the last
// visible key within the scopes, met in the direction a seek scans
// (ascending: from the first key on; descending: from the last key back), so
// that it is the greatest key not above the bottom scope. Found or not, it
// acts as the seek it replaces: both flags FALSE, the end position and lFound
// FALSE when none is found.
bool ReferenceTable::goBottomWithinScope(ModelOrder& o) {
  const int32_t n = static_cast<int32_t>(o.nKeyCount());
  int32_t landed = 0;
  for (int32_t i = 0; i < n; ++i) {
    const KeyElement& e = o.aKeys[o.def.descend ? n - 1 - i : i];
    const bool within = (o.aScope[0].isNil() || compareKeys(e.uKeyValue, o.aScope[0]) >= 0) &&
                        compareKeys(e.uKeyValue, o.aScope[1]) <= 0;
    if (within && visible(e.nKeyRecNo)) landed = e.nKeyRecNo;
  }
  lBof = lEof = false;
  lFound = landed != 0;
  nRecNo = lFound ? landed : nLastRec + 1;
  return lFound;
}

void ReferenceTable::land(int32_t rec) {
  if (rec > nLastRec) {
    nRecNo = nLastRec + 1;
    lBof = false;
    lEof = true;
  } else {
    nRecNo = rec;
    lBof = rec == 1;
    lEof = false;
  }
}

bool ReferenceTable::dbsSkip(int32_t n) {
  if (n == 0) return true;
  const bool ordered = nOrder != 0;
  // The start is where the current record really is (its key position),
  // never a stored position that may have gone stale.
  const int32_t start = ordered ? static_cast<int32_t>(keyPos(nOrder)) : nRecNo;
  if (nLastRec < 1) {
    nRecNo = 1;
    lBof = lEof = true;
    return true;
  }
  if (ordered && currentOrder().nKeyCount() == 0) {
    nRecNo = nLastRec + 1;
    lBof = lEof = true;
    return true;
  }
  const int32_t bound = ordered ? static_cast<int32_t>(currentOrder().nKeyCount()) : nLastRec;
  const int d = n > 0 ? 1 : -1;

  // The candidate search from p on: the record at the first visible
  // position within the scope, 0 when p leaves 1..bound (p is left there).
  auto search = [&](int32_t& p, int dir) -> int32_t {
    while (p >= 1 && p <= bound) {
      int32_t rec = p;
      if (ordered) {
        const KeyElement& e = currentOrder().aKeys[p - 1];
        if (beforeScopeInSequence(currentOrder(), e.uKeyValue)) {
          if (dir < 0) {
            p = 0;
            return 0;
          }
          p += dir;
          continue;
        }
        if (afterScopeInSequence(currentOrder(), e.uKeyValue)) {
          if (dir > 0) {
            p = bound + 1;
            return 0;
          }
          p += dir;
          continue;
        }
        rec = e.nKeyRecNo;
      }
      if (visible(rec)) return rec;
      p += dir;
    }
    return 0;
  };

  int32_t p = ordered && start <= 0 ? bound + 1 : start;
  int32_t landed = 0;
  for (int64_t k = std::llabs(static_cast<int64_t>(n)); k > 0; --k) {
    p += d;
    const int32_t found = search(p, d);
    if (found != 0) {
      landed = found;
      continue;
    }
    if (p > 0) landed = nLastRec + 1;
    break;
  }
  if (landed == 0) {
    if (d > 0) {
      landed = nLastRec + 1;
    } else {
      // Nothing visible behind: the first visible record from the start
      // itself onwards.
      int32_t q = start;
      const int32_t found = search(q, 1);
      landed = found ? found : nLastRec + 1;
    }
  }
  land(landed);
  return true;
}

}  // namespace qvmodel
