// Construction, binding data, closing.
#include "host/framework/hyper_label.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/numbers.h"
#include "host/value/settings.h"
#include "server/core/field_type.h"
#include "server/core/limits.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::ArrayData;
using host::Ref;

qvMemTable::qvMemTable() : DataServer(Class()) {}

qvMemTable::~qvMemTable() = default;

// Init runs on the new table, and the reference is returned even when Init closed it after a
// failure.
Ref<qvMemTable> qvMemTable::create(const Usual& auStruct, const Usual& auData,
                                   const Usual& uDataFormat, const Usual& uReadOnly) {
  Ref<qvMemTable> table = host::makeRef<qvMemTable>();
  table->Init(auStruct, auData, uDataFormat, uReadOnly);
  return table;
}

namespace {

// Only an integer 0, 1 or 2 is taken as the format; any other kind or value falls back to 1.
uint32_t dataFormatFrom(const Usual& u) {
  if (u.isInt32Kind()) {
    const int64_t v = u.asInteger();
    if (v >= 0 && v <= 2) return static_cast<uint32_t>(v);
  }
  return 1;
}

// NIL or any other non-array becomes a new empty array, so DbStruct and Use always receive an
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
  nDataFormat = dataFormatFrom(uDataFormat);
  // Read-only only for a logic TRUE; any other value leaves the table writable.
  lReadOnly = uReadOnly.isLogic() && uReadOnly.asLogic();
  DataServer::Init();
  oServerLabel = Usual(host::HyperLabel::make(Class().name()));
  nRecNo = 1;
  lBof = lEof = true;
  aChildren.clear();
  wSelectionState = 0;
  lAnsi = true;
  nViewDeleted = 0;
  wDecimalSep = host::SetDecimalSep();
  lFound = true;

  // Structure before data: Use checks the first row against nFieldCount, which DbStruct sets. A
  // raise in either step goes to Error with the INIT symbol, and the table is then closed so that
  // it holds no partial state.
  const bool ok = host::Recover(
      false,
      [&] {
        pOrderCondition = std::make_unique<OrderCondition>();
        if (!DbStruct(structure)) {
          raise(sym::INIT(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": auStruct.")}), Usual(),
                "auStruct");
        }
        if (!Use(data, false)) {
          raise(sym::INIT(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": auData.")}), Usual(), "auData");
        }
        return true;
      },
      [&](const Ref<host::Error>& e) { Error(Usual(e), sym::INIT()); });
  if (!ok) Close();
  return self();
}

bool qvMemTable::Use(const Usual& auData, bool lAppend) {
  // The error flag is cleared and any pending change committed before rows are replaced or
  // extended.
  lErrorFlag = false;
  Commit();
  // A negative count is read as an empty table.
  if (nLastRec < 0) nLastRec = 0;
  const int32_t nOld = nLastRec;
  size_t nNew = auData.isArray() ? auData.asArray().size() : 0;
  if (lAppend) {
    // Appending an empty array succeeds without change or notification; a full table refuses to
    // append, returning FALSE without a report.
    if (nNew == 0 && auData.isArray()) return true;
    if (nOld >= kMaxRecords) return false;
  }
  return frame(sym::USE(), false, [&] {
    if (!auData.isArray()) raiseInvalidData();
    // A closed table has no rows to add to (its record count is stale).
    if (lAppend && !aData.isArray()) host::raiseGeneric(host::GenCode::NotInUse, host::ErrString(host::GenCode::NotInUse));
    ArrayData& rows = auData.asArray();
    // A table holds at most kMaxRecords rows; the caller's array is cut to fit.
    if (const size_t fit = rowsThatFit(nOld, nNew, lAppend); fit < nNew) {
      nNew = fit;
      rows.resize(nNew);
    }
    // Only the first row is checked, for its length and in format 2 also for its types and numeric
    // widths; later rows are not.
    if (nNew > 0) validateFirstRow(rows[0]);

    // While rows change, the table counts as unused, notification is suspended and any orders are
    // cleared.
    lUsed = false;
    SuspendNotification();
    if (nOrderCount() > 0) ClearOrder(Usual());
    if (lAppend) {
      ArrayData& table = aData.asArray();
      table.reserve(static_cast<size_t>(nOld) + nNew);
      // The appended rows are the caller's row arrays themselves; each gets a cleared deleted
      // flag, and rowIds grows by the same count.
      for (size_t i = 0; i < nNew; ++i) table.push_back(rows[i]);
      aDeleted.resize(static_cast<size_t>(nOld) + nNew, 0);
      rowIds.append(static_cast<uint32_t>(nNew));
      nLastRec = static_cast<int32_t>(nOld + nNew);
    } else {
      // A non-empty caller array is shared with the server; an empty one is not kept, and the
      // table gets a new array.
      aData = nNew > 0 ? auData : Usual(ArrayData::make());
      aDeleted.assign(nNew, 0);
      rowIds.reset(static_cast<uint32_t>(nNew));
      nLastRec = static_cast<int32_t>(nNew);
    }
    // A table without fields stays unused even when it holds rows.
    if (nFieldCount > 0) lUsed = true;
    GoTop();
    // This method's own suspension ends before notification 10 is sent, after GoTop.
    ResetNotification();
    notify(10);
    return true;
  });
}

void qvMemTable::raiseInvalidData() {
  raise(sym::USE(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": auData.")}), Usual(), "auData");
}

void qvMemTable::validateFirstRow(const Usual& first) {
  // A first row that is not an array or is shorter than the field count is refused as invalid
  // data.
  if (!first.isArray() || first.asArray().size() < nFieldCount) raiseInvalidData();
  if (nDataFormat != 2) return;
  const ArrayData& values = first.asArray();
  // The loop also stops at the end of aStruct, so no definition is read past the ones that exist.
  for (uint32_t i = 0; i < nFieldCount && i < aStruct.size(); ++i) {
    const FieldDef& f = aStruct[i];
    if (!valueFitsType(values[i], f.type)) raiseInvalidData();
    if (f.type == 'N' && !host::fitsWidth(values[i].asDouble(), f.len, f.dec)) raiseInvalidData();
  }
}

bool qvMemTable::Close() {
  return frame(sym::CLOSE(), false, [&] {
    // Only a table in use closes its base server, commits and sends notification 0; the reset
    // below runs every time.
    if (lUsed) {
      DataServer::Close();
      Commit();
      notify(0);
    }
    oServerLabel = Usual::nullObject();
    uServerStatus = Usual();
    aFieldObjects = Usual();
    ClearClients();
    pOrderCondition.reset();
    // The selection ends before the master is told, and the master is
    // forgotten even when this server was not its selective child.
    lSelective = false;
    wSelectionState = 0;
    leaveMaster();
    forgetSelection();
    // Structure, rows, flags and orders go; nLastRec is not reset here.
    aStruct.clear();
    aData = Usual();
    aDeleted.clear();
    aOrders.clear();
    nOrder = 0;
    aBlankRow = Usual();
    oErrInfo = Usual::nullObject();
    cFilter.clear();
    cbFilterBlock = Usual::nullCodeBlock();
    aChildren.clear();
    return true;
  });
}

// Unregisters first, then closes; always returns NIL.
Usual qvMemTable::Axit() {
  unregisterAxit();
  Close();
  return Usual();
}

}  // namespace qv
