// The positioning engine's virtual operations: top, bottom, go to a record,
// skip. The engine itself is nav::Navigator; these frames report its errors
// and make the calls it hands over.
#include "host/value/eval.h"
#include "server/core/symbols.h"
#include "server/core/undo_on_failure.h"
#include "server/filter/condition.h"
#include "server/qv_mem_table.h"

namespace qv {

bool qvMemTable::isVisible(uint32_t rec) {
  records_.requireOpen();
  if (records_.anyDeleted() && records_.deleted(rec) && !IsViewDeleted()) return false;
  return !filter_.active() || filter::conditionHolds(context_.evalWithServer(filter_.block()));
}

bool qvMemTable::allVisible() {
  return !filter_.active() && (!records_.anyDeleted() || IsViewDeleted());
}

bool qvMemTable::finishLanding(nav::Landing landing) {
  switch (landing.then) {
    case nav::HandOver::None:
      return landing.result;
    case nav::HandOver::SkipForward:
      return DBSSkip(1);
    case nav::HandOver::SkipBackward:
      return DBSSkip(-1);
    case nav::HandOver::SeekTopScope: {
      const Usual top = orders_.current()->topScope;
      return DBSSeek(top, Usual(true), Usual(false));
    }
    case nav::HandOver::LastInScope:
      return seekLastInScope();
  }
  return landing.result;
}

// Landing on the last key within the scope is a seek: it sets the found flag
// and reports as __DBSSeek does.
bool qvMemTable::seekLastInScope() {
  return frame(sym::DBSSEEK_(), false, [&] { return navigator_.landOnLastInScope(); });
}

bool qvMemTable::DBSGoTop() {
  return frame(sym::DBSGOTOP_(), false, [&] { return finishLanding(navigator_.goTop()); });
}

bool qvMemTable::DBSGoBottom() {
  return frame(sym::DBSGOBOTTOM_(), false, [&] { return finishLanding(navigator_.goBottom()); });
}

bool qvMemTable::DBSGoTo(int32_t nRecordNumber) {
  return frame(sym::DBSGOTO_(), false, [&] {
    navigator_.goTo(nRecordNumber);
    return true;
  });
}

bool qvMemTable::DBSSkip(int32_t nRecordCount) {
  if (nRecordCount == 0) {
    errors_.clearFlag();
    return true;
  }
  const nav::Position saved = navigator_.position();
  return frame(sym::DBSSKIP_(), false, [&] {
    // A failed skip leaves the position where it started, not on the
    // candidate it was examining.
    UndoOnFailure undo([&] { navigator_.restore(saved); });
    navigator_.skip(nRecordCount);
    undo.dismiss();
    return true;
  });
}

}  // namespace qv
