// The model's seek, key numbers, key counts and scopes: linear scans of the
// key array in the direction a seek searches (ascending: from the first key
// forwards; descending: from the last key backwards).
#include "host/value/compare.h"
#include "host/value/settings.h"
#include "reference_table.h"

namespace qvmodel {

namespace {

// The key positions of `o` in the direction a seek and a key count scan.
std::vector<uint32_t> scanOrder(const ModelOrder& o) {
  std::vector<uint32_t> positions;
  const uint32_t n = o.nKeyCount();
  for (uint32_t i = 0; i < n; ++i) positions.push_back(o.def.descend ? n - i : i + 1);
  return positions;
}

// The first position met in scan order whose key passes `test`, 0 when none.
template <class Test>
uint32_t scanFor(const ModelOrder& o, Test&& test) {
  for (uint32_t p : scanOrder(o)) {
    if (test(o.aKeys[p - 1].uKeyValue)) return p;
  }
  return 0;
}

bool isKeyType(char t) {
  return t == 'C' || t == 'D' || t == 'L' || t == 'N';
}

// The hard seek's test: the key `=` the value (LOGIC values as characters).
bool equalsSought(const Usual& key, const Usual& value) {
  return value.isLogic() ? compareKeys(key, value) == 0 : host::Equal(key, value);
}

}  // namespace

bool ReferenceTable::seekMatches(const ModelOrder& o, const Usual& key, const Usual& value,
                                 bool soft) const {
  const bool sought = soft ? compareKeys(key, value) >= 0 : equalsSought(key, value);
  return sought && (o.aScope[0].isNil() || compareKeys(key, o.aScope[0]) >= 0) &&
         (o.aScope[1].isNil() || compareKeys(key, o.aScope[1]) <= 0);
}

bool ReferenceTable::Seek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast) {
  const bool result = dbsSeek(uSeekValue, lSoft, lLast);
  lFound = result;
  return result;
}

bool ReferenceTable::dbsSeek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast) {
  lFound = false;
  if (uSeekValue.isNil() || nOrder == 0) return false;
  if (nLastRec < 1) {
    nRecNo = 1;
    lBof = lEof = true;
    return false;
  }
  ModelOrder& o = currentOrder();
  if (o.nKeyCount() == 0) {
    nRecNo = nLastRec + 1;
    lBof = lEof = false;
    return false;
  }
  const bool soft = lSoft.isNil() ? host::SetSoftSeek() : lSoft.asLogic();
  const bool last = !lLast.isNil() && lLast.asLogic();

  const std::vector<uint32_t> positions = scanOrder(o);
  size_t i = 0;
  while (i < positions.size() &&
         !seekMatches(o, o.aKeys[positions[i] - 1].uKeyValue, uSeekValue, soft)) {
    ++i;
  }
  // The walk from the first match on: hidden records are passed over, and
  // only keys that still match are accepted. With lLast it goes on to the
  // last visible record of the key found: the keys `=` the value sought
  // when the first accepted key is one of them (always, in a hard seek; with
  // SetExact() FALSE a shorter value is a leading part), else the keys equal
  // to the first accepted one (a soft seek that went on to a greater key).
  int32_t landed = 0;
  Usual firstKey;
  bool foundSought = false;
  for (; i < positions.size(); ++i) {
    const KeyElement& e = o.aKeys[positions[i] - 1];
    if (!seekMatches(o, e.uKeyValue, uSeekValue, soft)) break;
    if (landed != 0 && !(foundSought ? equalsSought(e.uKeyValue, uSeekValue)
                                     : host::Equal(e.uKeyValue, firstKey))) {
      break;
    }
    if (!visible(e.nKeyRecNo)) continue;
    if (landed == 0) {
      firstKey = e.uKeyValue;
      foundSought = equalsSought(firstKey, uSeekValue);
    }
    landed = e.nKeyRecNo;
    if (!last) break;
  }
  lBof = lEof = false;
  lFound = landed != 0;
  nRecNo = lFound ? landed : nLastRec + 1;
  return lFound;
}

// ---------------------------------------------------------------------------
// Key numbers and key counts
// ---------------------------------------------------------------------------

uint32_t ReferenceTable::OrderKeyNo(uint32_t n) const {
  return keyPos(n);
}

uint32_t ReferenceTable::OrderKeyCount(uint32_t n) const {
  const ModelOrder& o = aOrders[n - 1];
  const Usual& top = o.aScope[0];
  const Usual& bottom = o.aScope[1];
  const int64_t len = o.nKeyCount();
  if (top.isNil() && bottom.isNil()) return static_cast<uint32_t>(len);
  // Ascending: lo is the first key in range and hi the position after the
  // last; descending: hi is the last key in range and lo the position before
  // the first.
  const bool desc = o.def.descend;
  int64_t lo = 0, hi = 0;
  if (top.isNil()) {
    if (desc)
      hi = len;
    else
      lo = 1;
  } else {
    const uint32_t f = scanFor(o, [&](const Usual& k) {
      return compareKeys(k, top) >= 0 && (bottom.isNil() || compareKeys(k, bottom) <= 0);
    });
    if (f == 0) return 0;
    if (desc)
      hi = f;
    else
      lo = f;
  }
  if (bottom.isNil()) {
    if (desc)
      lo = 0;
    else
      hi = len + 1;
  } else {
    const uint32_t g = scanFor(o, [&](const Usual& k) { return compareKeys(k, bottom) > 0; });
    if (desc)
      lo = g;
    else
      hi = g != 0 ? g : len + 1;
  }
  return lo > hi ? 0 : static_cast<uint32_t>(hi - lo);
}

// ---------------------------------------------------------------------------
// Scopes
// ---------------------------------------------------------------------------

bool ReferenceTable::setScope(int which, const Usual& uValue, Usual& answer) {
  if (nOrder == 0) return false;  // the order error of __DBOrderInfo
  Usual& scope = currentOrder().aScope[which];
  answer = uValue;
  if (uValue.isNil()) {
    scope = Usual();
    return true;
  }
  const char t = host::ValType(uValue);
  if (!isKeyType(t)) return true;  // not a key type: ignored, without an error
  if (t != host::ValType(currentOrder().def.key(aBlankRow))) {
    answer = Usual();
    return false;
  }
  scope = uValue;
  return true;
}

Usual ReferenceTable::AssignScope(int which, const Usual& uValue) {
  Usual answer;
  if (!setScope(which, uValue, answer)) {
    errorReported = true;  // "Failure"
    return Usual();
  }
  return answer;
}

Usual ReferenceTable::OrderScope(int32_t nScope, const Usual& uScopeValue) {
  Usual answer;
  if (!setScope(nScope == 1 ? 1 : 0, uScopeValue, answer) || !dbsGoTop()) {
    errorReported = true;  // "Failure": __DBOrderInfo() or __DBSGoTop()
    return Usual();
  }
  return answer;
}

}  // namespace qvmodel
