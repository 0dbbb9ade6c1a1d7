// The table layer's record operations on the current area.
#include "host/table/area_access.h"

namespace host {

using table::onCurrentArea;
using table::WorkArea;

bool DBAppend(bool) {
  // Locks are granted at open (host/table/dbf_table.h), so there are none to release.
  return onCurrentArea("DBAPPEND", false, [](WorkArea& area) {
    area.append();
    return true;
  });
}

Usual DBFieldGet(uint32_t field) {
  // A failed read answers NIL, so a caller tells a failure from a stored value only by the last
  // error.
  return onCurrentArea("DBFIELDGET", Usual(), [&](WorkArea& area) { return area.fieldGet(field); });
}

bool DBFieldPut(uint32_t field, const Usual& value) {
  return onCurrentArea("DBFIELDPUT", false, [&](WorkArea& area) {
    area.fieldPut(field, value);
    return true;
  });
}

bool DBDelete() {
  return onCurrentArea("DBDELETE", false, [](WorkArea& area) {
    area.setDeleted(true);
    return true;
  });
}

bool DBRecall() {
  return onCurrentArea("DBRECALL", false, [](WorkArea& area) {
    area.setDeleted(false);
    return true;
  });
}

bool Deleted() {
  // With no table open, DELETED() answers false, the same as for a live record.
  return onCurrentArea("DELETED", false, [](WorkArea& area) { return area.deleted(); });
}

bool DBGoTo(uint32_t record) {
  return onCurrentArea("DBGOTO", false, [&](WorkArea& area) {
    area.goTo(record);
    return true;
  });
}

bool DBGoTop() {
  return onCurrentArea("DBGOTOP", false, [](WorkArea& area) {
    area.goTop();
    return true;
  });
}

bool DBGoBottom() {
  return onCurrentArea("DBGOBOTTOM", false, [](WorkArea& area) {
    area.goBottom();
    return true;
  });
}

bool DBSkip(int32_t count) {
  return onCurrentArea("DBSKIP", false, [&](WorkArea& area) {
    area.skip(count);
    return true;
  });
}

uint32_t RecNo() {
  // With no table open, RECNO() and LASTREC() both answer 0.
  return onCurrentArea("RECNO", 0u, [](WorkArea& area) { return area.recNo(); });
}

uint32_t LastRec() {
  return onCurrentArea("LASTREC", 0u, [](WorkArea& area) { return area.lastRec(); });
}

bool Eof() {
  // With no table open, Eof() and Bof() both answer true rather than false.
  return onCurrentArea("EOF", true, [](WorkArea& area) { return area.eof(); });
}

bool Bof() {
  return onCurrentArea("BOF", true, [](WorkArea& area) { return area.bof(); });
}

uint32_t FCount() {
  return onCurrentArea("FCOUNT", 0u, [](WorkArea& area) {
    // The count of the fields the header's descriptors gave, narrowed from size_t.
    return static_cast<uint32_t>(area.table().layout().fields.size());
  });
}

std::vector<TableField> DBStruct() {
  return onCurrentArea("DBSTRUCT", std::vector<TableField>(), [](WorkArea& area) {
    const auto& fields = area.table().layout().fields;
    // Each FieldLayout is copied into its TableField part only, so callers get what DBCreate takes
    // back.
    return std::vector<TableField>(fields.begin(), fields.end());
  });
}

}  // namespace host
