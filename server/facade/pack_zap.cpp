// Packing (every marked record leaves the table, in one pass) and zapping
// (the table empties; the orders stay defined).
#include <exception>
#include <typeinfo>
#include <vector>

#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/orders/index/compaction.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Notification;

// The marked records leave the orders and then the table in one pass over
// the rows; the orders hold row ids, which each order renames in one pass
// too, so nothing is shifted record by record.
//
// A subclass may override __OrderKeyDel, the step that takes a record out of
// an order: it is asked for every marked record and order, from the last
// record to the first. A server of this very class, whose step does that and
// nothing else, lets each order drop all the marked records in its one pass
// instead (OrderIndex::packRows), with the same outcome.
//
// When a step refuses, that record keeps its keys (the ones already taken
// out go back) and stays, with every record before it; the marked records
// after it, already out of every order, still leave the table. The table is
// then consistent (records, flags and orders agree), the clients are told as
// after a pack, and the failure is reported.
bool qvMemTable::Pack() {
  errors_.clearFlag();
  if (settings_.readOnly) return false;
  if (records_.lastRec() <= 0) return true;
  return frame(sym::PACK(), false, [&] {
    records_.requireRows();
    std::exception_ptr failure;
    const uint32_t kept = typeid(*this) == typeid(qvMemTable) ? 0 : askOrdersToLetGo(failure);
    removeMarkedRows(kept + 1);
    GoTop();
    notify(Notification::TableChange);
    if (failure) std::rethrow_exception(failure);
    return true;
  });
}

uint32_t qvMemTable::askOrdersToLetGo(std::exception_ptr& failure) {
  for (uint32_t rec = static_cast<uint32_t>(records_.lastRec()); rec >= 1; --rec) {
    if (!records_.deleted(rec)) continue;
    try {
      if (!takeOutOfOrders(rec, orders_.rowIds().idOf(rec))) {
        context_.raise(sym::PACK(), host::GenCode::Failure, qv_LangStr(MessageId::Failure));
      }
    } catch (const host::RaisedError&) {
      failure = std::current_exception();
      return rec;
    }
  }
  return 0;
}

void qvMemTable::removeMarkedRows(uint32_t first) {
  if (!records_.anyDeleted()) return;
  // Staged key moves name rows by their present ids: they are made first.
  orders_.settle();
  const std::vector<orders::RowId> renamed =
      orders_.rowIds().compactWithout(first, records_.deletedFlags());
  records_.removeMarked(first);
  const orders::Compaction compaction(renamed);
  for (uint32_t i = 1; i <= orders_.count(); ++i) orders_.at(i).keys.packRows(compaction);
}

bool qvMemTable::Zap() {
  errors_.clearFlag();
  return frame(sym::ZAP(), false, [&] {
    records_.requireOpen();
    for (uint32_t i = 1; i <= orders_.count(); ++i) orders_.at(i).keys.clear();
    orders_.rowIds().reset(0);
    records_.zap();
    navigator_.standOnEmptyTable();
    notify(Notification::TableChange);
    return true;
  });
}

}  // namespace qv
