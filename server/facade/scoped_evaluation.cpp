// Walking a scope of records: the evaluation loops and Count.
//
// The loops move with the engine's ordered skip, so they follow the current
// order and see only the records navigation shows; they notify nobody (the
// operations that use them do, before and after).
#include "host/value/codeblock.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/filter/condition.h"
#include "server/filter/scope.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Notification;

namespace {

// Sets a flag for as long as it lives, and puts back what it was.
class FlagScope {
 public:
  FlagScope(bool& flag, bool value) noexcept : flag_(flag), saved_(flag) { flag = value; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

bool qvMemTable::DbServerEval(const Usual& uBlock, const Usual& uForBlock, const Usual& uWhileBlock,
                              int32_t nNext, const Usual&, bool lRest, bool, bool) {
  return walkScope(sym::DBSERVEREVAL_(), uBlock, uForBlock, uWhileBlock, nNext, lRest, false);
}

bool qvMemTable::DbEraseEval(const Usual& uBlock, const Usual& uForBlock, const Usual& uWhileBlock,
                             int32_t nNext, const Usual&, bool lRest, bool, bool) {
  return walkScope(sym::DBERASEEVAL_(), uBlock, uForBlock, uWhileBlock, nNext, lRest, true);
}

// The walk starts at the top unless it is counted, bounded by a while
// condition or asked to start at the current record. It ends at the end of
// the table, at the first record that fails the while condition, after
// nNext records, or when the block answers FALSE. A position that is no
// record (a seek that found nothing leaves one without raising the end flag)
// is the end too: there is no record to evaluate there.
//
// The erasing walk does not skip after a record its block erased: the erase
// made the record that followed current (and left the end position when no
// record followed, see erasingWalk_). A block that did not erase the record
// after all (or no block) leaves it in place, and the walk skips as usual.
bool qvMemTable::walkScope(Symbol method, const Usual& uBlock, const Usual& uForBlock,
                           const Usual& uWhileBlock, int32_t nNext, bool lRest, bool erasing) {
  return frame(method, false, [&] {
    if (nNext < 0) {
      context_.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::NextNotPositive));
    }
    const bool counted = nNext > 0;
    int32_t remaining = nNext;
    // GoTop answers FALSE also when there is nothing to stand on (a scope
    // that holds no key); the walk then meets no record, which is no
    // failure. A GoTop that reported an error is one.
    if (!counted && uWhileBlock.isNil() && !lRest && !GoTop() && errors_.flagged()) {
      context_.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::Failure));
    }
    const FlagScope walking(erasingWalk_, erasing);
    bool result = true;
    while (!navigator_.position().eof && navigator_.onRecord()) {
      if (!uWhileBlock.isNil() && !filter::conditionHolds(context_.eval(uWhileBlock))) break;
      const orders::RowId visited = currentRow();
      const bool takesPart = uForBlock.isNil() || filter::conditionHolds(context_.eval(uForBlock));
      const bool evaluated = takesPart && !uBlock.isNil();
      if (evaluated) {
        const Usual answer = context_.evalWithServer(uBlock);
        if (answer.isLogic() && !answer.asLogic()) {
          result = false;
          break;
        }
      }
      if (counted && remaining-- == 1) break;
      if (erasing && evaluated && orders_.rowIds().recordOf(visited) == 0) continue;
      if (!DBSSkip(1)) {
        context_.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::Failure));
      }
    }
    return result;
  });
}

// Every record navigation shows, from the top. (A selective child walks its
// selection instead: the relations give this walk its bounds.)
bool qvMemTable::walkAll(const Usual& block) {
  return DbServerEval(block, Usual(), Usual(), 0, Usual(), false, false, false);
}

int32_t qvMemTable::Count(const Usual& cbForBlock, const Usual& cbWhileBlock, const Usual& uScope) {
  errors_.clearFlag();
  return frame(sym::COUNT(), int32_t{0}, [&] {
    const filter::Scope scope =
        filter::readScope(context_, sym::COUNT(), cbForBlock, cbWhileBlock, uScope);
    requireIntentToMove(sym::COUNT());
    int32_t counted = 0;
    const Usual counter(
        host::makeNativeBlock([&counted](std::span<const Usual>) { return Usual(++counted); }));
    const bool walked = scope.given ? DbServerEval(counter, scope.forBlock, scope.whileBlock,
                                                   scope.next, Usual(), scope.rest, false, false)
                                    : walkAll(counter);
    notify(Notification::RecordChange);
    // A walk that failed was reported; what it counted before is no answer.
    return walked ? counted : 0;
  });
}

}  // namespace qv
