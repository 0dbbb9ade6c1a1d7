// Erasing the current record: it leaves every order and the table, the
// records after it are renumbered, and the server moves on.
//
// Where the server stands afterwards: on the record that followed the
// erased one in the current sequence (order, scope, visibility); when none
// followed, on the new last record navigation shows (within a scoped erase:
// the end position, which ends the walk); on an empty table on record 1 with
// both flags up. Clients hear nothing from inside the erase (notifications
// are suspended); the operation that erased tells them afterwards.
#include "host/value/raise.h"
#include "server/core/undo_on_failure.h"
#include "server/editing/keys_taken_out.h"
#include "server/qv_mem_table.h"

namespace qv {

bool qvMemTable::takeOutOfOrders(uint32_t rec, orders::RowId row) {
  editing::KeysTakenOut taken(orders_, row);
  for (uint32_t i = 1; i <= orders_.count(); ++i) {
    taken.note(i);
    if (!OrderKeyDel(i, static_cast<int32_t>(rec), true)) return false;
  }
  taken.dismiss();
  return true;
}

bool qvMemTable::standsBefore(uint32_t rec, orders::RowId row) const {
  if (!navigator_.onRecord() || navigator_.recNo() == rec) return false;
  const Order* order = orders_.current();
  if (!order) return navigator_.recNo() < rec;
  // A record the order does not hold has no place in its sequence: a skip
  // from it starts at the end, so every record the order holds is before it.
  const uint32_t erased = order->positionOf(row);
  return erased == 0 || order->positionOf(currentRow()) < erased;
}

void qvMemTable::eraseCurrent() {
  const uint32_t rec = navigator_.recNo();
  records_.requireRows();
  if (!records_.holds(rec)) host::raiseBoundError("DELETE", rec);
  const orders::RowId row = currentRow();

  SuspendNotification();
  UndoOnFailure resume([&] { ResetNotification(); });
  // The record before the erased one in the current sequence, when there is
  // one; else the erased record was the first one shown.
  Skip(Usual(-1));
  const bool firstShown = !standsBefore(rec, row);
  const orders::RowId before = firstShown ? orders::kGoneRow : currentRow();

  if (!takeOutOfOrders(rec, row)) core::raiseStepFailure();
  orders_.forgetRow(row);  // whatever an order's step left behind
  orders_.rowIds().erase(rec);
  records_.eraseRow(rec);

  if (records_.lastRec() == 0) {
    navigator_.standOnEmptyTable();
  } else if (firstShown) {
    GoTop();
  } else {
    navigator_.goTo(static_cast<int32_t>(orders_.rowIds().recordOf(before)));
    Skip(Usual(1));
    if (Eof() && !erasingWalk_) Skip(Usual(-1));
  }
  resume.dismiss();
  ResetNotification();
}

}  // namespace qv
