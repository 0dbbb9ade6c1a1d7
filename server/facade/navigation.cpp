// The public navigation methods: argument checks, the intent-to-move
// question, the move through the engine, the after-move notification.
#include "host/object/class_info.h"
#include "host/value/convert.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Notification;

template <class Check, class Move>
bool qvMemTable::navigate(Symbol method, Check&& check, Move&& move, Notification after,
                          const Usual& afterDescription) {
  return frame(method, false, [&] {
    check();
    requireIntentToMove(method);
    const bool result = move();
    notify(after, afterDescription);
    return result;
  });
}

bool qvMemTable::GoTop() {
  return navigate(
      sym::GOTOP(), [] {}, [&] { return DBSGoTop(); }, Notification::MovedToTop, Usual());
}

bool qvMemTable::GoBottom() {
  return navigate(
      sym::GOBOTTOM(), [] {}, [&] { return DBSGoBottom(); }, Notification::MovedToBottom, Usual());
}

// Record numbers and counts convert with the host's integer conversion,
// rounding half away from zero (GoTo(2.5) goes to record 3); a number beyond
// 32 bits is the host's numeric error. Both checks run before anyone is asked
// for permission to move.
bool qvMemTable::GoTo(const Usual& nRecordNumber) {
  int32_t target = 0;
  auto check = [&] {
    if (!nRecordNumber.isNumeric()) {
      context_.raiseInvalidParameter(sym::GOTO(), "nRecordNumber", nRecordNumber);
    }
    target = host::toInt32(nRecordNumber);
  };
  return navigate(
      sym::GOTO(), check, [&] { return DBSGoTo(target); }, Notification::RecordChange, Usual());
}

bool qvMemTable::Skip(const Usual& nRecordCount) {
  int32_t count = 1;  // NIL moves one record forward
  auto check = [&] {
    if (!nRecordCount.isNil() && !nRecordCount.isNumeric()) {
      context_.raiseInvalidParameter(sym::SKIP(), "nRecordCount", nRecordCount);
    }
    if (nRecordCount.isLong()) {
      count = nRecordCount.asLong();
    } else if (!nRecordCount.isNil()) {
      count = host::toInt32(nRecordCount);
    }
  };
  auto move = [&] {
    // The engine reports its own errors; Skip's result does not take them over.
    DBSSkip(count);
    return true;
  };
  return navigate(sym::SKIP(), check, move, Notification::RecordChange, nRecordCount);
}

bool qvMemTable::Bof() {
  return navigator_.position().bof;
}

bool qvMemTable::Eof() {
  return navigator_.position().eof;
}

Usual qvMemTable::RecNo() {
  return Usual::fromInteger(navigator_.recNo());
}

Usual qvMemTable::RecNo(const Usual& nValue) {
  host::Recover(
      false,
      [&] {
        Usual args[] = {nValue};
        host::Send(context_.self(), sym::GOTO(), args);
        return true;
      },
      [&](const host::Ref<host::Error>& e) { Error(Usual(e), sym::RECNO()); });
  return nValue;
}

bool qvMemTable::Refresh() {
  return frame(sym::REFRESH(), false, [&] {
    notify(Notification::RecordChange);
    return true;
  });
}

}  // namespace qv
