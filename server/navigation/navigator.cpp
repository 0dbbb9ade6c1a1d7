// The engine in natural order, and the moves common to both modes.
#include "server/navigation/navigator.h"

#include <cstdlib>

#include "server/orders/scope_range.h"

namespace qv::nav {

void Navigator::standOnEmptyTable() noexcept {
  position_.recNo = 1;
  position_.bof = position_.eof = true;
}

void Navigator::standAtEnd(bool bof, bool eof) noexcept {
  position_.recNo = records_.endPosition();
  position_.bof = bof;
  position_.eof = eof;
}

Landing Navigator::goTop() {
  if (records_.lastRec() < 1) {
    standOnEmptyTable();
    return {};
  }
  if (orders_.current()) return edgeOfOrder(true);
  position_.recNo = 1;
  position_.bof = position_.eof = false;
  return {true, visibility_.isVisible(1) ? HandOver::None : HandOver::SkipForward};
}

Landing Navigator::goBottom() {
  if (records_.lastRec() < 1) {
    standOnEmptyTable();
    return {};
  }
  if (orders_.current()) return edgeOfOrder(false);
  position_.recNo = static_cast<uint32_t>(records_.lastRec());
  position_.bof = position_.eof = false;
  return {true, visibility_.isVisible(position_.recNo) ? HandOver::None : HandOver::SkipBackward};
}

void Navigator::goTo(int32_t rec) noexcept {
  if (rec >= 1 && rec <= records_.lastRec()) {
    position_.recNo = static_cast<uint32_t>(rec);
    position_.bof = position_.eof = false;
  } else {
    standAtEnd(true, true);
  }
}

void Navigator::skip(int32_t n) {
  if (records_.lastRec() < 1) {
    standOnEmptyTable();
    return;
  }
  if (Order* order = orders_.current()) {
    skipOrdered(*order, n);
  } else {
    skipNatural(n);
  }
}

// Walks record numbers from `from` in direction `d` (not testing `from`
// itself) and returns the first visible record, or 0 when it leaves 1..last;
// `out` is then 0 below the first record and last + 1 above the last.
uint32_t Navigator::nextVisibleRecord(int64_t from, int d, int64_t& out) {
  const int64_t last = records_.lastRec();
  for (int64_t p = from + d; p >= 1 && p <= last; p += d) {
    position_.recNo = static_cast<uint32_t>(p);
    if (visibility_.isVisible(position_.recNo)) return position_.recNo;
  }
  out = d > 0 ? last + 1 : 0;
  return 0;
}

void Navigator::skipNatural(int32_t n) {
  const uint32_t start = position_.recNo;
  const int d = n > 0 ? 1 : -1;
  const int64_t end = records_.endPosition();
  int64_t p = start;
  int64_t landed = 0;  // the record landed on, lastRec + 1 past the end
  for (int64_t k = std::llabs(static_cast<int64_t>(n)); k > 0; --k) {
    int64_t outside = 0;
    const uint32_t found = nextVisibleRecord(p, d, outside);
    if (found == 0) {
      if (outside > 0) landed = end;
      break;
    }
    landed = p = found;
  }
  if (landed == 0) {
    int64_t outside = 0;
    // Backwards with nothing visible before the start: the first visible
    // record at or after the start, else the end position.
    const uint32_t found =
        d > 0 ? 0 : nextVisibleRecord(static_cast<int64_t>(start) - 1, 1, outside);
    landed = found ? found : end;
  }
  if (landed >= end) {
    standAtEnd(false, true);
  } else {
    position_.recNo = static_cast<uint32_t>(landed);
    position_.bof = landed == 1;
    position_.eof = false;
  }
}

}  // namespace qv::nav
