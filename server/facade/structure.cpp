// The structure and the small properties of the server.
#include "host/value/array_data.h"
#include "host/value/settings.h"
#include "server/core/symbols.h"
#include "server/core/undo_on_failure.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Notification;

bool qvMemTable::DbStruct(const Usual& auStruct) {
  errors_.clearFlag();
  Commit();
  if (records_.lastRec() > 0) return false;
  return frame(sym::DBSTRUCT(), false, [&] {
    std::optional<std::vector<fields::FieldDef>> fields =
        fields::Structure::normalise(auStruct, settings_.dataFormat);
    if (!fields) context_.raiseInvalidParameter(sym::DBSTRUCT(), "auStruct", Usual());
    ClearSelection();
    if (orders_.count() > 0) ClearOrder(Usual());
    nFieldCount = static_cast<uint32_t>(fields->size());
    structure_.install(std::move(*fields), settings_.dataFormat);
    aFieldObjects = Usual(host::ArrayData::make(nFieldCount));
    bumpStructureVersion();
    records_.setInUse(records_.open());
    notify(Notification::TableChange);
    return true;
  });
}

Usual qvMemTable::DbStruct() {
  return structure_.asArray();
}

uint32_t qvMemTable::DataFormat() {
  return settings_.dataFormat;
}

// A change to mode 2 re-normalises the structure, which is possible only while
// the table has no records; with records, or when the structure does not
// qualify for mode 2 (an "O" or "U" field), the mode stays as it was. Changes
// between modes 0 and 1 are always taken: they only change how strictly
// values are tested from now on.
uint32_t qvMemTable::DataFormat(uint32_t nFormat) {
  Commit();
  uint32_t& mode = settings_.dataFormat;
  if (nFormat > 2 || nFormat == mode) return mode;
  if (nFormat != 2) {
    mode = nFormat;
    return mode;
  }
  if (records_.lastRec() > 0) return mode;
  const uint32_t previous = mode;
  mode = 2;
  // A refused structure keeps the previous mode, also when its report is
  // raised on to the caller.
  UndoOnFailure keepPrevious([&] { mode = previous; });
  const bool renormalised = DbStruct(DbStruct());
  keepPrevious.dismiss();
  if (!renormalised) mode = previous;
  return mode;
}

bool qvMemTable::ReadOnly() {
  return settings_.readOnly;
}

bool qvMemTable::ReadOnly(bool lNewValue) {
  Commit();
  settings_.readOnly = lNewValue;
  return settings_.readOnly;
}

Usual qvMemTable::Data() {
  return records_.data();
}

bool qvMemTable::Used() {
  return records_.inUse();
}

int32_t qvMemTable::LastRec() {
  return records_.lastRec();
}

int32_t qvMemTable::RecCount() {
  return frame(sym::RECCOUNT(), int32_t{0}, [&] { return records_.lastRec(); });
}

uint32_t qvMemTable::SetViewDeleted() {
  return settings_.viewDeleted;
}

uint32_t qvMemTable::SetViewDeleted(uint32_t nMode) {
  errors_.clearFlag();
  Commit();
  frame(sym::SETVIEWDELETED(), false, [&] {
    if (nMode != settings_.viewDeleted) {
      settings_.viewDeleted = nMode;
      notify(Notification::TableChange);
    }
    return true;
  });
  return settings_.viewDeleted;
}

bool qvMemTable::IsViewDeleted() {
  if (settings_.viewDeleted == 0) return !host::SetDeleted();
  return settings_.viewDeleted == 1;
}

}  // namespace qv
