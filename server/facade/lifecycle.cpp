// Construction, binding data, closing.
#include "host/framework/hyper_label.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/settings.h"
#include "server/core/limits.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::ArrayData;
using host::Notification;
using host::Ref;

qvMemTable::qvMemTable() : DataServer(Class()) {}

qvMemTable::~qvMemTable() = default;

// Init always returns the server itself, even when binding fails, so the caller gets a table that
// Init has closed again rather than an error.
Ref<qvMemTable> qvMemTable::create(const Usual& auStruct, const Usual& auData,
                                   const Usual& uDataFormat, const Usual& uReadOnly) {
  Ref<qvMemTable> table = host::makeRef<qvMemTable>();
  table->Init(auStruct, auData, uDataFormat, uReadOnly);
  return table;
}

namespace {

// The mode is taken only from a 32-bit integer 0, 1 or 2; anything else
// (a FLOAT 2.0 included) gives the default.
uint32_t dataFormatFrom(const Usual& u) {
  if (u.isInt32Kind()) {
    const int64_t v = u.asInteger();
    if (v >= 0 && v <= 2) return static_cast<uint32_t>(v);
  }
  return 1;
}

// Anything but an array becomes a new empty array, so DbStruct and Use below always receive an
// array.
Usual arrayOrEmpty(const Usual& u) {
  return u.isArray() ? u : Usual(ArrayData::make());
}

}  // namespace

Usual qvMemTable::Init(const Usual& auStruct, const Usual& auData, const Usual& uDataFormat,
                       const Usual& uReadOnly) {
  registerAxit();
  const Usual structure = arrayOrEmpty(auStruct);
  const Usual data = arrayOrEmpty(auData);
  settings_.dataFormat = dataFormatFrom(uDataFormat);
  // Only a logical TRUE makes the table read-only; NIL, numbers and other values leave it
  // writable.
  settings_.readOnly = uReadOnly.isLogic() && uReadOnly.asLogic();
  DataServer::Init();
  oServerLabel = Usual(host::HyperLabel::make(Class().name()));
  navigator_.standOnEmptyTable();
  relations_.clearChildren();
  relations_.setSelectionState(relations::SelectionState::Within);
  settings_.ansi = true;
  settings_.viewDeleted = 0;
  settings_.decimalSep = host::SetDecimalSep();
  navigator_.setFound(true);

  // The structure must come before the data: Use checks the first row against nFieldCount, which
  // DbStruct sets. Any raise is reported through Error under INIT, and Close then clears whatever
  // was half set up.
  const bool ok = host::Recover(
      false,
      [&] {
        orders_.resetPending();
        if (!DbStruct(structure)) context_.raiseInvalidParameter(sym::INIT(), "auStruct", Usual());
        if (!Use(data, false)) context_.raiseInvalidParameter(sym::INIT(), "auData", Usual());
        return true;
      },
      [&](const Ref<host::Error>& e) { Error(Usual(e), sym::INIT()); });
  if (!ok) Close();
  return context_.self();
}

bool qvMemTable::Use(const Usual& auData, bool lAppend) {
  errors_.clearFlag();
  // A pending commit is announced before the data is replaced or extended.
  Commit();
  const int32_t nOld = records_.lastRec();
  size_t nNew = auData.isArray() ? auData.asArray().size() : 0;
  if (lAppend) {
    // Appending an empty array succeeds at once, with no frame, no move and no notification.
    if (nNew == 0 && auData.isArray()) return true;
    if (nOld >= kMaxRecords) return false;
  }
  return frame(sym::USE(), false, [&] {
    auto refuse = [&] { context_.raiseInvalidParameter(sym::USE(), "auData", Usual()); };
    if (!auData.isArray()) refuse();
    // A closed table has no rows to add to (its record count is stale).
    if (lAppend && !records_.open()) core::raiseNotInUse();
    ArrayData& rows = auData.asArray();
    // A table holds at most kMaxRecords rows; the caller's array is cut to fit.
    if (const size_t fit = rowsThatFit(nOld, nNew, lAppend); fit < nNew) {
      nNew = fit;
      rows.resize(nNew);
    }
    // Only the first row is checked against the structure; later rows are taken as given.
    if (nNew > 0 && !structure_.acceptsFirstRow(rows[0], nFieldCount, settings_.dataFormat)) {
      refuse();
    }

    // While rows are swapped, the table reads as not in use and clients hear nothing. Existing
    // orders are dropped because the row ids restart or grow below.
    records_.setInUse(false);
    SuspendNotification();
    if (orders_.count() > 0) ClearOrder(Usual());
    if (lAppend) {
      records_.appendRows(rows, nNew);
      orders_.rowIds().append(static_cast<uint32_t>(nNew));
    } else {
      records_.adopt(auData, nNew);
      orders_.rowIds().reset(static_cast<uint32_t>(nNew));
    }
    // A table with no fields stays not in use, so FIELDGET answers NIL on it.
    if (nFieldCount > 0) records_.setInUse(true);
    // The GoTop runs while notifications are suspended; clients hear only the single TableChange
    // after the reset.
    GoTop();
    ResetNotification();
    notify(Notification::TableChange);
    return true;
  });
}

bool qvMemTable::Close() {
  return frame(sym::CLOSE(), false, [&] {
    // Only a table in use commits and announces Closing. Everything below is cleared in every
    // case, so Close can also tidy up after a failed Init.
    if (records_.inUse()) {
      DataServer::Close();
      Commit();
      notify(Notification::Closing);
    }
    oServerLabel = Usual::nullObject();
    uServerStatus = Usual();
    aFieldObjects = Usual();
    ClearClients();
    orders_.dropPending();
    // The selection ends before the master is told, and the master is
    // forgotten even when this server was not its selective child.
    relations_.endSelection();
    relations_.leaveMaster(context_);
    relations_.forgetMaster();
    structure_.clear();
    records_.close();
    orders_.clear();
    navigator_.forgetOrders();
    errors_.forget();
    filter_.clear();
    relations_.clearChildren();
    return true;
  });
}

// The registration is removed before closing, so Close runs only once from this path.
Usual qvMemTable::Axit() {
  unregisterAxit();
  Close();
  return Usual();
}

}  // namespace qv
