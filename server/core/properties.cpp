// The small properties of the server.
#include "host/value/settings.h"
#include "server/core/symbols.h"
#include "server/core/undo_on_failure.h"
#include "server/qv_mem_table.h"

namespace qv {

uint32_t qvMemTable::DataFormat() {
  return nDataFormat;
}

// A change to mode 2 re-normalises the structure, which is possible only while
// the table has no records; with records, or when the structure does not
// qualify for mode 2 (an "O" or "U" field), the mode stays as it was. Changes
// between modes 0 and 1 are always taken: they only change how strictly
// values are tested from now on.
uint32_t qvMemTable::DataFormat(uint32_t nFormat) {
  Commit();
  if (nFormat > 2 || nFormat == nDataFormat) return nDataFormat;
  if (nFormat != 2) {
    nDataFormat = nFormat;
    return nDataFormat;
  }
  if (nLastRec > 0) return nDataFormat;
  const uint32_t previous = nDataFormat;
  nDataFormat = 2;
  // A refused structure keeps the previous mode, also when its report is
  // raised on to the caller.
  UndoOnFailure keepPrevious([&] { nDataFormat = previous; });
  const bool renormalised = DbStruct(DbStruct());
  keepPrevious.dismiss();
  if (!renormalised) nDataFormat = previous;
  return nDataFormat;
}

bool qvMemTable::ReadOnly() {
  return lReadOnly;
}

bool qvMemTable::ReadOnly(bool lNewValue) {
  Commit();
  lReadOnly = lNewValue;
  return lReadOnly;
}

Usual qvMemTable::Data() {
  return aData;
}

bool qvMemTable::Used() {
  return lUsed;
}

int32_t qvMemTable::LastRec() {
  return nLastRec;
}

int32_t qvMemTable::RecCount() {
  return frame(sym::RECCOUNT(), int32_t{0}, [&] { return nLastRec; });
}

uint32_t qvMemTable::SetViewDeleted() {
  return nViewDeleted;
}

uint32_t qvMemTable::SetViewDeleted(uint32_t nMode) {
  lErrorFlag = false;
  Commit();
  frame(sym::SETVIEWDELETED(), false, [&] {
    if (nMode != nViewDeleted) {
      nViewDeleted = nMode;
      notify(10);
    }
    return true;
  });
  return nViewDeleted;
}

bool qvMemTable::IsViewDeleted() {
  if (nViewDeleted == 0) return !host::SetDeleted();
  return nViewDeleted == 1;
}

}  // namespace qv
