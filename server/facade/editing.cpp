// Appending records, committing, the lock protocol and server information.
#include "host/value/array_data.h"
#include "server/core/limits.h"
#include "server/core/symbols.h"
#include "server/core/undo_on_failure.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::ArrayData;
using host::Notification;

bool qvMemTable::Append(const Usual&) {
  errors_.clearFlag();
  if (records_.lastRec() >= kMaxRecords) return false;
  return frame(sym::APPEND(), false, [&] {
    requireIntentToMove(sym::APPEND());
    records_.setCommitPending(true);
    if (!records_.open() || !structure_.open()) core::raiseNotInUse();
    const nav::Position saved = navigator_.position();
    // A shallow copy of the blank row: a new array holding the same values.
    records_.appendRow(Usual(ArrayData::of(structure_.blankRow().asArray().items())));
    orders_.rowIds().append();
    const uint32_t added = static_cast<uint32_t>(records_.lastRec());
    navigator_.goTo(static_cast<int32_t>(added));
    // Every order that is not custom takes the new record's key. When one
    // cannot (or anything raises), the record goes again with every key it
    // was given, and the position is put back.
    bool keysTaken = true;
    {
      appendingBlank_ = true;
      UndoOnFailure rollBack([&] {
        appendingBlank_ = false;
        orders_.forgetRow(orders_.rowIds().idOf(added));
        navigator_.restore(saved);
        orders_.rowIds().erase(added);
        records_.removeLast();
      });
      for (uint32_t j = 1; j <= orders_.count() && keysTaken; ++j) {
        if (!orders_.definitionOf(j).custom()) keysTaken = OrderKeyAdd(j, Usual());
      }
      appendingBlank_ = false;
      if (keysTaken) rollBack.dismiss();
    }
    relations_.setSelectionState(relations::SelectionState::Within);
    notify(Notification::RecordAppended);
    return keysTaken;
  });
}

bool qvMemTable::Commit() {
  errors_.clearFlag();
  errors_.forget();
  return frame(sym::COMMIT(), false, [&] {
    if (records_.commitPending()) {
      records_.setCommitPending(false);
      notify(Notification::Committed, Usual(sym::COMMIT()));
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

namespace {

// The kinds of server information Info answers.
enum class InfoKind : int64_t {
  ChildCount = 22,
  ChildList = 23,  // a NULL pointer: the children are not handed out this way
  Alias = 24,      // "": a table in memory has no alias
  Ansi = 25,
  Bof = 26,
  Eof = 27,
  Filter = 28,
  Found = 29,
  FieldCount = 30,
  MemoBlockSize = 38,  // 0: the table has no memo file
};

}  // namespace

Usual qvMemTable::Info(const Usual& kInfoType, Usual& uInfo) {
  errors_.clearFlag();
  const Usual answer = frame(sym::INFO(), Usual(), [&]() -> Usual {
    if (!kInfoType.isInt32Kind()) {
      context_.raiseInvalidParameter(sym::INFO(), "kInfoType", kInfoType);
    }
    switch (static_cast<InfoKind>(kInfoType.asInteger())) {
      case InfoKind::ChildCount:
        return Usual::fromInteger(relations_.childCount());
      case InfoKind::ChildList:
        return Usual::fromPtr(nullptr);
      case InfoKind::Alias:
        return Usual("");
      case InfoKind::Ansi:
        return Usual(settings_.ansi);
      case InfoKind::Bof:
        return Usual(Bof());
      case InfoKind::Eof:
        return Usual(Eof());
      case InfoKind::Filter:
        return Usual(filter_.text());
      case InfoKind::Found:
        return Usual(navigator_.position().found);
      case InfoKind::FieldCount:
        return Usual::fromInteger(nFieldCount);
      case InfoKind::MemoBlockSize:
        return Usual(0);
    }
    return Usual();
  });
  uInfo = answer;
  return answer;
}

}  // namespace qv
