// Reading and writing field values of the current record.
#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "host/value/numbers.h"
#include "host/value/text.h"
#include "server/core/field_type.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::ArrayData;

namespace {

// The name a STRING or SYMBOL designates: trimmed and upper case.
std::string designatedName(const Usual& nameOrSymbol) {
  return host::upperAscii(host::TrimBlanks(
      nameOrSymbol.isString() ? nameOrSymbol.asString() : nameOrSymbol.asSymbol().name()));
}

}  // namespace

uint32_t qvMemTable::fieldByName(std::string_view upperName) const noexcept {
  for (size_t i = 0; i < aStruct.size(); ++i) {
    if (aStruct[i].name == upperName) return static_cast<uint32_t>(i + 1);
  }
  return 0;
}

// A number designates the field with that number (a number with a fraction
// designates none); a name or symbol the field of that name.
uint32_t qvMemTable::resolveField(const Usual& uField, Symbol method) {
  // A closed table keeps its field count but no longer its structure.
  if (aStruct.size() != nFieldCount) host::raiseGeneric(host::GenCode::NotInUse, host::ErrString(host::GenCode::NotInUse));
  if (uField.isLong()) {  // the common case: a field number
    const int32_t n = uField.asLong();
    if (n >= 1 && static_cast<uint32_t>(n) <= nFieldCount) return static_cast<uint32_t>(n);
  }
  Usual shown = uField;
  uint32_t n = 0;
  if (uField.isNumeric()) {
    n = numberedField(uField.asDouble(), nFieldCount);
  } else if (uField.isString() || (uField.isSymbol() && !uField.asSymbol().empty())) {
    const std::string name = designatedName(uField);
    shown = Usual(name);
    n = fieldByName(name);
  }
  if (n == 0) raise(method, host::GenCode::Argument, qv_LangStr(5211), shown, "uField");
  return n;
}

ArrayData& qvMemTable::row(uint32_t rec) {
  if (!aData.isArray()) host::raiseGeneric(host::GenCode::NotInUse, host::ErrString(host::GenCode::NotInUse));
  ArrayData& rows = aData.asArray();
  if (rec < 1 || rec > rows.size()) host::raiseBoundError("ROW", rec);
  const Usual& r = rows[rec - 1];
  if (!r.isArray()) host::raiseArgError("ROW", 1, r);
  return r.asArray();
}

Usual& qvMemTable::fieldSlot(uint32_t rec, uint32_t field) {
  ArrayData& r = row(rec);
  if (field < 1 || field > r.size()) host::raiseBoundError("FIELD", field);
  return r[field - 1];
}

bool qvMemTable::deletedFlag(uint32_t rec) const {
  // After Close the flags are gone while nLastRec stays (a closed table
  // keeps its counters); reaching for a record then is an error, not a read
  // past the end.
  if (!aData.isArray()) host::raiseGeneric(host::GenCode::NotInUse, host::ErrString(host::GenCode::NotInUse));
  if (rec < 1 || rec > aDeleted.size()) host::raiseBoundError("DELETED", rec);
  return aDeleted[rec - 1] != 0;
}

Usual qvMemTable::FIELDGET(const Usual& uField) {
  lErrorFlag = false;
  if (!lUsed) return Usual();
  return frame(sym::FIELDGET(), Usual(), [&]() -> Usual {
    const uint32_t n = resolveField(uField, sym::FIELDGET());
    Usual value;
    if (positioned()) {
      value = fieldSlot(nRecNo, n);
    } else if (aBlankRow.isArray() && n <= aBlankRow.asArray().size()) {
      value = aBlankRow.asArray()[n - 1];
    }
    if (nDataFormat == 0) return value;
    return shapeForRead(std::move(value), aStruct[n - 1]);
  });
}

Usual qvMemTable::shapeForRead(Usual value, const FieldDef& f) {
  if (!valueFitsType(value, f.type)) {
    raise(sym::FIELDGET(), host::GenCode::DataType,
          qv_SPrintF(Usual(5257), {Usual(fieldLabel(f)), Usual(quotedTypeName(f.type))}), value,
          "uRetVal");
  }
  if (f.type == 'N' && nDataFormat == 2 && !host::fitsWidth(value.asDouble(), f.len, f.dec)) {
    raise(sym::FIELDGET(), host::GenCode::DataWidth, qv_SPrintF(Usual(5251), {Usual(fieldLabel(f)), Usual(widthText(f))}),
          value, "uRetVal");
  }
  shapeToField(value, f);
  return value;
}

Usual qvMemTable::FIELDPUT(const Usual& uField, const Usual& uValue) {
  return fieldPut(uField, uValue, 2);
}

Usual qvMemTable::fieldPut(const Usual& uField, const Usual& uValue, uint32_t passed) {
  lErrorFlag = false;
  if (!positioned() || lReadOnly) return uValue;
  return frame(sym::FIELDPUT(), Usual(), [&]() -> Usual {
    if (passed != 2) raise(sym::FIELDPUT(), host::GenCode::Argument, qv_LangStr(20002), uField, "");
    const uint32_t n = resolveField(uField, sym::FIELDPUT());
    const FieldDef& f = aStruct[n - 1];
    Usual value = uValue;
    FieldTypeError error;
    if (!checkFieldType(value, f, error)) {
      raise(sym::FIELDPUT(), error.genCode,
            qv_SPrintF(Usual(static_cast<int32_t>(error.messageId)),
                       {Usual(fieldLabel(f)), Usual(error.detail)}),
            value, "uValue");
    }
    Usual& slot = fieldSlot(nRecNo, n);
    if (host::ExactEqual(value, slot)) return value;
    const Usual old = slot;
    slot = value;
    // Every order follows the change; when one refuses the new key, the old
    // value comes back and the orders that took the new key take the old one.
    uint32_t failed = 0;
    bool followed = false;
    try {
      followed = keysFollowChange(n, failed);
    } catch (...) {
      fieldSlot(nRecNo, n) = old;
      repairKeys(nOrderCount());
      throw;
    }
    if (!followed) {
      fieldSlot(nRecNo, n) = old;
      repairKeys(failed);
      raise(sym::FIELDPUT(), host::GenCode::Failure, qv_SPrintF(Usual(20001), {Usual(": __OrderKeyUpd().")}));
    }
    lPendingCommit = true;
    notify(-1, Usual(f.sym));
    return value;
  });
}

uint32_t qvMemTable::FieldPos(const Usual& uField) {
  lErrorFlag = false;
  return frame(sym::FIELDPOS(), uint32_t{0}, [&]() -> uint32_t {
    if (uField.isNumeric()) return numberedField(uField.asDouble(), nFieldCount);
    // No field has an empty name, so "" and the empty symbol find none.
    if (uField.isString() || uField.isSymbol()) return fieldByName(designatedName(uField));
    raise(sym::FIELDPOS(), host::GenCode::Argument, qv_LangStr(5211), uField, "uField");
  });
}

Usual qvMemTable::FieldName(const Usual& nField) {
  const uint32_t n = nField.isNumeric() ? numberedField(nField.asDouble(), aStruct.size()) : 0;
  return n == 0 ? Usual("") : Usual(aStruct[n - 1].name);
}

}  // namespace qv
