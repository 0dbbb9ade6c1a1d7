// The public navigation methods: argument checks, the intent-to-move
// question, the move through the engine, the after-move notification.
#include "host/object/class_info.h"
#include "host/value/convert.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

// The common frame of the moving methods: `check` validates the argument
// (raising), then the clients are asked, `move` runs the engine and the
// clients hear `afterCode`.
template <class Check, class Move>
bool qvMemTable::navigate(Symbol method, Check&& check, Move&& move, int32_t afterCode,
                          const Usual& afterDescription) {
  return frame(method, false, [&] {
    check();
    requireIntentToMove(method);
    const bool result = move();
    notify(afterCode, afterDescription);
    return result;
  });
}

bool qvMemTable::GoTop() {
  return navigate(
      sym::GOTOP(), [] {}, [&] { return DBSGoTop(); }, 5, Usual());
}

bool qvMemTable::GoBottom() {
  return navigate(
      sym::GOBOTTOM(), [] {}, [&] { return DBSGoBottom(); }, 4, Usual());
}

// Record numbers and counts convert with the host's integer conversion,
// rounding half away from zero (GoTo(2.5) goes to record 3); a number beyond
// 32 bits is the host's numeric error. Both checks run before anyone is asked
// for permission to move.
bool qvMemTable::GoTo(const Usual& nRecordNumber) {
  int32_t target = 0;
  auto check = [&] {
    if (!nRecordNumber.isNumeric()) {
      raise(sym::GOTO(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": nRecordNumber.")}), nRecordNumber,
            "nRecordNumber");
    }
    target = host::toInt32(nRecordNumber);
  };
  return navigate(
      sym::GOTO(), check, [&] { return DBSGoTo(target); }, 3, Usual());
}

bool qvMemTable::Skip(const Usual& nRecordCount) {
  int32_t count = 1;  // NIL moves one record forward
  auto check = [&] {
    if (!nRecordCount.isNil() && !nRecordCount.isNumeric()) {
      raise(sym::SKIP(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": nRecordCount.")}), nRecordCount,
            "nRecordCount");
    }
    if (!nRecordCount.isNil()) count = host::toInt32(nRecordCount);
  };
  auto move = [&] {
    // The engine reports its own errors; Skip's result does not take them over.
    DBSSkip(count);
    return true;
  };
  return navigate(sym::SKIP(), check, move, 3, nRecordCount);
}

bool qvMemTable::Bof() {
  return lBof;
}

bool qvMemTable::Eof() {
  return lEof;
}

Usual qvMemTable::RecNo() {
  return Usual::fromInteger(nRecNo);
}

Usual qvMemTable::RecNo(const Usual& nValue) {
  host::Recover(
      false,
      [&] {
        static const Symbol kGoTo("GOTO");
        Usual args[] = {nValue};
        host::Send(self(), kGoTo, args);
        return true;
      },
      [&](const host::Ref<host::Error>& e) { Error(Usual(e), sym::RECNO()); });
  return nValue;
}

bool qvMemTable::Refresh() {
  return frame(sym::REFRESH(), false, [&] {
    notify(3);
    return true;
  });
}

}  // namespace qv
