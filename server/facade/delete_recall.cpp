// Marking, erasing and recalling records: the current one, a scope of
// records, every record.
#include <optional>
#include <span>

#include "host/object/class_info.h"
#include "host/value/codeblock.h"
#include "server/core/symbols.h"
#include "server/filter/scope.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Notification;

namespace {

// The per-record step of a scoped operation: a block that sends `step` (with
// `argument`, when there is one) to the server the walk hands it, so that
// the step is reached by name, as a subclass may have replaced it.
Usual stepBlock(Symbol step, std::optional<Usual> argument = std::nullopt) {
  return Usual(host::makeNativeBlock([step, argument](std::span<const Usual> args) {
    Usual values[] = {argument.value_or(Usual())};
    return host::Send(args.empty() ? Usual() : args[0], step,
                      std::span<Usual>(values, argument ? 1 : 0));
  }));
}

}  // namespace

bool qvMemTable::DELETE(const Usual& cbForBlock, const Usual& cbWhileBlock, const Usual& uScope,
                        const Usual& lMarkOnly) {
  errors_.clearFlag();
  // Without a current record (an empty table, the end position) there is
  // nothing to start from, for the scoped forms too.
  if (settings_.readOnly || !navigator_.onRecord()) return false;
  const bool marking = !lMarkOnly.isLogic() || lMarkOnly.asLogic();
  return frame(sym::DELETE(), false, [&] {
    const filter::Scope scope =
        filter::readScope(context_, sym::DELETE(), cbForBlock, cbWhileBlock, uScope);
    if (!scope.given && marking) {
      const bool marked = DBDelete(true);
      notify(Notification::RecordDeleted);
      return marked;
    }
    requireIntentToMove(sym::DELETE());
    bool done;
    if (!scope.given) {
      done = DBDelete(false);
    } else {
      const Usual step = stepBlock(sym::DBDELETE_(), Usual(marking));
      done = marking ? DbServerEval(step, scope.forBlock, scope.whileBlock, scope.next, Usual(),
                                    scope.rest, false, false)
                     : DbEraseEval(step, scope.forBlock, scope.whileBlock, scope.next, Usual(),
                                   scope.rest, false, false);
    }
    notify(Notification::TableChange);
    return done;
  });
}

bool qvMemTable::Recall(const Usual& cbForBlock, const Usual& cbWhileBlock, const Usual& uScope) {
  errors_.clearFlag();
  if (settings_.readOnly || !navigator_.onRecord()) return false;
  return frame(sym::RECALL(), false, [&] {
    const filter::Scope scope =
        filter::readScope(context_, sym::RECALL(), cbForBlock, cbWhileBlock, uScope);
    if (!scope.given) {
      const bool recalled = DBRecall();
      notify(Notification::RecordChange);
      return recalled;
    }
    requireIntentToMove(sym::RECALL());
    const bool recalled =
        DbServerEval(stepBlock(sym::DBRECALL_()), scope.forBlock, scope.whileBlock, scope.next,
                     Usual(), scope.rest, false, false);
    notify(Notification::TableChange);
    return recalled;
  });
}

// Recalls the records navigation shows: with deleted records hidden that
// recalls none, as RECALL ALL does under SET DELETED ON.
bool qvMemTable::RecallAll() {
  errors_.clearFlag();
  if (settings_.readOnly) return false;
  return frame(sym::RECALLALL(), false, [&] {
    requireIntentToMove(sym::RECALLALL());
    const bool recalled = walkAll(stepBlock(sym::DBRECALL_()));
    notify(Notification::TableChange);
    return recalled;
  });
}

// The per-record steps refuse a read-only table as the public operations
// do: reached by name, they must not change what is read-only.
bool qvMemTable::DBDelete(bool lMarkOnly) {
  errors_.clearFlag();
  if (settings_.readOnly) return false;
  return frame(sym::DBDELETE_(), false, [&] {
    if (lMarkOnly) {
      records_.setDeleted(navigator_.recNo(), true);
    } else {
      eraseCurrent();
    }
    records_.setCommitPending(true);
    return true;
  });
}

bool qvMemTable::DBRecall() {
  errors_.clearFlag();
  if (settings_.readOnly) return false;
  return frame(sym::DBRECALL_(), false, [&] {
    records_.setDeleted(navigator_.recNo(), false);
    records_.setCommitPending(true);
    return true;
  });
}

bool qvMemTable::Deleted() {
  errors_.clearFlag();
  return navigator_.onRecord() ? records_.deleted(navigator_.recNo()) : true;
}

}  // namespace qv
