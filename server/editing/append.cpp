// Appending records, committing, the lock protocol and server information.
#include "host/value/array_data.h"
#include "server/core/limits.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::ArrayData;

bool qvMemTable::Append(const Usual&) {
  lErrorFlag = false;
  if (nLastRec >= kMaxRecords) return false;
  return frame(sym::APPEND(), false, [&] {
    requireIntentToMove(sym::APPEND());
    lPendingCommit = true;
    if (!aData.isArray() || !aBlankRow.isArray()) host::raiseGeneric(host::GenCode::NotInUse, host::ErrString(host::GenCode::NotInUse));
    const uint32_t savedRecNo = nRecNo;
    const bool savedBof = lBof, savedEof = lEof;
    // A shallow copy of the blank row: a new array holding the same values.
    aData.asArray().push_back(Usual(ArrayData::of(aBlankRow.asArray().items())));
    aDeleted.push_back(0);
    rowIds.append();
    ++nLastRec;
    nRecNo = static_cast<uint32_t>(nLastRec);
    lBof = lEof = false;

    // When an order cannot take the new record's key, the record goes again
    // with every key it was given, and the position is put back.
    auto rollBack = [&] {
      const uint32_t added = static_cast<uint32_t>(nLastRec);
      dropKeysOf(added);
      nRecNo = savedRecNo;
      lBof = savedBof;
      lEof = savedEof;
      rowIds.erase(added);
      aData.asArray().eraseAt(added - 1);
      aDeleted.pop_back();
      --nLastRec;
    };
    bool keysTaken = true;
    try {
      for (uint32_t j = 1; j <= nOrderCount() && keysTaken; ++j) {
        if (!order(j).pCondition.lCustom) keysTaken = OrderKeyAdd(j, Usual());
      }
    } catch (...) {
      rollBack();
      throw;
    }
    if (!keysTaken) rollBack();
    wSelectionState = 0;
    notify(7);
    return keysTaken;
  });
}

bool qvMemTable::Commit() {
  lErrorFlag = false;
  oErrInfo = Usual::nullObject();
  return frame(sym::COMMIT(), false, [&] {
    if (lPendingCommit) {
      lPendingCommit = false;
      notify(1, Usual(sym::COMMIT()));
    }
    return true;
  });
}

// Memory has nothing to lock: every lock is granted at once, without state.
bool qvMemTable::RLOCK(const Usual&) {
  return true;
}
bool qvMemTable::FLOCK() {
  return true;
}
bool qvMemTable::Unlock(const Usual&) {
  return true;
}
bool qvMemTable::RLockVerify() {
  return true;
}

Usual qvMemTable::Info(const Usual& kInfoType, Usual& uInfo) {
  lErrorFlag = false;
  const Usual answer = frame(sym::INFO(), Usual(), [&]() -> Usual {
    if (!kInfoType.isInt32Kind()) {
      raise(sym::INFO(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": kInfoType")}), kInfoType,
            "kInfoType");
    }
    switch (kInfoType.asInteger()) {
      case 22:
        return Usual::fromInteger(nChildCount());
      case 23:
        return Usual::fromPtr(nullptr);
      case 24:
        return Usual("");
      case 25:
        return Usual(lAnsi);
      case 26:
        return Usual(Bof());
      case 27:
        return Usual(Eof());
      case 28:
        return Usual(cFilter);
      case 29:
        return Usual(lFound);
      case 30:
        return Usual::fromInteger(nFieldCount);
      case 38:
        return Usual(0);
      default:
        return Usual();
    }
  });
  uInfo = answer;
  return answer;
}

bool qvMemTable::Deleted() {
  lErrorFlag = false;
  return positioned() ? deletedFlag(nRecNo) : true;
}

}  // namespace qv
