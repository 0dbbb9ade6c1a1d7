// Reading and writing field values of the current record.
#include "host/value/compare.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/core/undo_on_failure.h"
#include "server/fields/field_type.h"
#include "server/qv_mem_table.h"

namespace qv {

using fields::FieldDef;
using host::Notification;

uint32_t qvMemTable::resolveFieldByDesignation(const Usual& uField, Symbol method) {
  // A closed table keeps its field count but no longer its structure.
  if (!structure_.open()) core::raiseNotInUse();
  Usual shown;
  const uint32_t n = structure_.designated(uField, &shown);
  if (n == 0) {
    context_.raise(method, host::GenCode::Argument, qv_LangStr(MessageId::WrongFieldSpecification),
                   shown, "uField");
  }
  return n;
}

Usual qvMemTable::FIELDGET(const Usual& uField) {
  errors_.clearFlag();
  if (!records_.inUse()) return Usual();
  return frame(sym::FIELDGET(), Usual(), [&]() -> Usual {
    const uint32_t n = resolveField(uField, sym::FIELDGET());
    Usual value;
    if (navigator_.onRecord()) {
      value = records_.slot(navigator_.recNo(), n);
    } else if (const Usual& blank = structure_.blankRow();
               blank.isArray() && n <= blank.asArray().size()) {
      value = blank.asArray()[n - 1];
    }
    if (settings_.dataFormat == 0) return value;
    // Only mode 2 tests the width of a number read back.
    const FieldDef& f = structure_.field(n);
    if (!fields::readsAs(value, f, settings_.dataFormat == 2)) refuseRead(value, f);
    return value;
  });
}

void qvMemTable::refuseRead(const Usual& value, const FieldDef& f) {
  const fields::FieldTypeError error = fields::refusalOfRead(value, f);
  context_.raise(sym::FIELDGET(), error.genCode, fields::refusalText(f, error), value, "uRetVal");
}

Usual qvMemTable::FIELDPUT(const Usual& uField, const Usual& uValue) {
  return fieldPut(uField, uValue, 2);
}

Usual qvMemTable::fieldPut(const Usual& uField, const Usual& uValue, uint32_t passed) {
  errors_.clearFlag();
  if (!navigator_.onRecord() || settings_.readOnly) return uValue;
  return frame(sym::FIELDPUT(), Usual(), [&]() -> Usual {
    if (passed != 2) {
      context_.raise(sym::FIELDPUT(), host::GenCode::Argument,
                     qv_LangStr(MessageId::WrongArgumentCount), uField, "");
    }
    const uint32_t n = resolveField(uField, sym::FIELDPUT());
    const FieldDef& f = structure_.field(n);
    Usual value = uValue;
    fields::FieldTypeError error;
    if (!fields::checkFieldType(value, f, error)) {
      context_.raise(sym::FIELDPUT(), error.genCode, fields::refusalText(f, error), value,
                     "uValue");
    }
    const uint32_t rec = navigator_.recNo();
    Usual& slot = records_.slot(rec, n);
    if (host::ExactEqual(value, slot)) return value;
    const Usual old = slot;
    slot = value;
    appendingBlank_ = false;  // the record is no longer the blank one Append made
    // Every order follows the change. When one refuses the new key (or
    // anything raises), the old value comes back and the orders before it,
    // which took the new key, take the old one again, so that every order
    // agrees with the stored values. (The order that refused is left alone:
    // offering it the old value could give a custom order a key it never
    // had.)
    uint32_t followed = 0;
    UndoOnFailure undo([&] {
      records_.slot(rec, n) = old;
      repairKeys(followed);
    });
    const orders::RowId row = currentRow();
    for (uint32_t i = 1; i <= orders_.count(); followed = i++) {
      if (!orders_.mustFollowChange(i, n, row)) continue;
      if (!OrderKeyUpd(i)) {
        context_.raise(sym::FIELDPUT(), host::GenCode::Failure, qv_LangStr(MessageId::Failure));
      }
    }
    undo.dismiss();
    records_.setCommitPending(true);
    notify(Notification::FieldChange, Usual(f.sym));
    return value;
  });
}

uint32_t qvMemTable::FieldPos(const Usual& uField) {
  errors_.clearFlag();
  return frame(sym::FIELDPOS(), uint32_t{0}, [&]() -> uint32_t {
    if (uField.isNumeric() || uField.isString() || uField.isSymbol()) {
      return structure_.designated(uField);
    }
    context_.raise(sym::FIELDPOS(), host::GenCode::Argument,
                   qv_LangStr(MessageId::WrongFieldSpecification), uField, "uField");
  });
}

Usual qvMemTable::FieldName(const Usual& nField) {
  const uint32_t n =
      nField.isNumeric() ? host::NumberedField(nField.asDouble(), structure_.count()) : 0;
  return n == 0 ? Usual("") : Usual(structure_.field(n).name);
}

}  // namespace qv
