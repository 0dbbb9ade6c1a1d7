// The positioning engine: top, bottom, go to a record, skip. It hides records
// that are deleted (unless shown) or rejected by the filter, and sends no
// notifications.
#include <cstdlib>

#include "host/expr/field_context.h"
#include "host/value/convert.h"
#include "host/value/eval.h"
#include "server/core/symbols.h"
#include "server/core/undo_on_failure.h"
#include "server/qv_mem_table.h"

namespace qv {

bool qvMemTable::visible(uint32_t rec) {
  if (deletedFlag(rec) && !IsViewDeleted()) return false;
  if (!cbFilterBlock.isCodeBlock() || !cbFilterBlock.asCodeBlock()) return true;
  host::FieldContextScope context(this);
  return host::toLogic(host::Eval(cbFilterBlock, self()));
}

void qvMemTable::standOnEmptyTable() {
  nRecNo = 1;
  lBof = lEof = true;
}

bool qvMemTable::DBSGoTop() {
  return frame(sym::DBSGOTOP(), false, [&] {
    if (nLastRec < 1) {
      standOnEmptyTable();
      return true;
    }
    if (nOrder != 0) return goTopOrdered();
    nRecNo = 1;
    lBof = lEof = false;
    return visible(nRecNo) ? true : DBSSkip(1);
  });
}

bool qvMemTable::DBSGoBottom() {
  return frame(sym::DBSGOBOTTOM(), false, [&] {
    if (nLastRec < 1) {
      standOnEmptyTable();
      return true;
    }
    if (nOrder != 0) return goBottomOrdered();
    nRecNo = static_cast<uint32_t>(nLastRec);
    lBof = lEof = false;
    return visible(nRecNo) ? true : DBSSkip(-1);
  });
}

bool qvMemTable::DBSGoTo(int32_t nRecordNumber) {
  return frame(sym::DBSGOTO(), false, [&] {
    if (nRecordNumber >= 1 && nRecordNumber <= nLastRec) {
      nRecNo = static_cast<uint32_t>(nRecordNumber);
      lBof = lEof = false;
    } else {
      nRecNo = static_cast<uint32_t>(nLastRec) + 1;
      lBof = lEof = true;
    }
    return true;
  });
}

// Walks record numbers from `from` in direction `d` (not testing `from`
// itself) and returns the first visible record, or 0 when it leaves 1..last;
// `out` is then 0 below the first record and last + 1 above the last.
uint32_t qvMemTable::nextVisible(int64_t from, int d, int64_t& out) {
  const int64_t last = nLastRec;
  for (int64_t p = from + d; p >= 1 && p <= last; p += d) {
    nRecNo = static_cast<uint32_t>(p);
    if (visible(nRecNo)) return nRecNo;
  }
  out = d > 0 ? last + 1 : 0;
  return 0;
}

bool qvMemTable::DBSSkip(int32_t nRecordCount) {
  if (nRecordCount == 0) {
    lErrorFlag = false;
    return true;
  }
  const uint32_t savedRecNo = nRecNo;
  const bool savedBof = lBof, savedEof = lEof;
  return frame(sym::DBSSKIP(), false, [&] {
    // A failed skip leaves the position where it started, not on the
    // candidate it was examining.
    UndoOnFailure undo([&] {
      nRecNo = savedRecNo;
      lBof = savedBof;
      lEof = savedEof;
    });
    if (nOrder != 0) {
      skipOrdered(nRecordCount);
    } else {
      skipNatural(nRecordCount);
    }
    undo.dismiss();
    return true;
  });
}

void qvMemTable::skipNatural(int32_t n) {
  const uint32_t start = nRecNo;
  if (nLastRec < 1) {
    standOnEmptyTable();
    return;
  }
  const int d = n > 0 ? 1 : -1;
  const int64_t end = static_cast<int64_t>(nLastRec) + 1;
  int64_t p = start;
  int64_t landed = 0;  // R: the record landed on, nLastRec + 1 past the end
  for (int64_t k = std::llabs(static_cast<int64_t>(n)); k > 0; --k) {
    int64_t outside = 0;
    const uint32_t found = nextVisible(p, d, outside);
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
    const uint32_t found = d > 0 ? 0 : nextVisible(static_cast<int64_t>(start) - 1, 1, outside);
    landed = found ? found : end;
  }
  if (landed >= end) {
    nRecNo = static_cast<uint32_t>(end);
    lBof = false;
    lEof = true;
  } else {
    nRecNo = static_cast<uint32_t>(landed);
    lBof = landed == 1;
    lEof = false;
  }
}

}  // namespace qv
