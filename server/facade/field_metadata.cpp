// Field metadata for data-aware controls: symbols, field specifications
// and single items of field information. A field's DataField is built on
// first demand (__BuildDataField) and kept in aFieldObjects until the
// structure changes or the server closes.
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/raise.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/fields/field_info_kind.h"
#include "server/qv_mem_table.h"

namespace qv {

using fields::FieldInfoKind;

Symbol qvMemTable::FieldSym(const Usual& uField) {
  errors_.clearFlag();
  return frame(sym::FIELDSYM(), Symbol(),
               [&] { return structure_.field(resolveField(uField, sym::FIELDSYM())).sym; });
}

Usual qvMemTable::FieldSpec(const Usual& uField) {
  errors_.clearFlag();
  return frame(sym::FIELDSPEC(), Usual::nullObject(), [&] {
    const uint32_t n = resolveField(uField, sym::FIELDSPEC());
    return host::IVarGet(fieldObject(n, sym::FIELDSPEC()), host::Symbol("FieldSpec"));
  });
}

Usual qvMemTable::FieldInfo(const Usual& kFieldInfoType, const Usual& uField, Usual& uFieldVal,
                            uint32_t passed) {
  errors_.clearFlag();
  const Usual answer = frame(sym::FIELDINFO(), Usual(), [&]() -> Usual {
    if (passed < 2) {
      context_.raise(sym::FIELDINFO(), host::GenCode::Argument,
                     qv_LangStr(MessageId::WrongArgumentCount), uField, "");
    }
    if (!kFieldInfoType.isInt32Kind()) {
      context_.raiseInvalidParameter(sym::FIELDINFO(), "kFieldInfoType", kFieldInfoType);
    }
    const uint32_t n = resolveField(uField, sym::FIELDINFO());
    const fields::FieldDef& f = structure_.field(n);
    const int64_t kind = kFieldInfoType.asInteger();
    switch (static_cast<FieldInfoKind>(kind)) {
      case FieldInfoKind::Name:
        return Usual(f.name);
      case FieldInfoKind::Type:
        return Usual(std::string(1, f.type));
      case FieldInfoKind::Length:
        return Usual(f.len);
      case FieldInfoKind::Decimals:
        return Usual(f.dec);
      case FieldInfoKind::Caption: {
        const Usual label = host::IVarGet(fieldObject(n, sym::FIELDINFO()), Symbol("HyperLabel"));
        return host::IVarGet(label, Symbol("Caption"));
      }
    }
    if (fields::unansweredFieldInfo(kind)) return Usual();
    context_.raiseInvalidParameter(sym::FIELDINFO(), "kFieldInfoType", kFieldInfoType);
  });
  // The answer takes the third argument's place; what was passed there is
  // never read, so field information cannot be set this way.
  uFieldVal = answer;
  return answer;
}

Usual qvMemTable::BuildDataField(const Usual& aField) {
  errors_.clearFlag();
  return frame(sym::BUILDDATAFIELD_(), Usual::nullObject(), [&] {
    if (!aField.isArray()) return Usual::nullObject();
    const host::ArrayData& row = aField.asArray();
    auto item = [&](uint32_t i) {
      if (i >= row.size()) host::raiseBoundError("__BUILDDATAFIELD", i + 1);
      return row[i];
    };
    const Usual spec =
        host::CreateInstance(Symbol("FieldSpec"), item(0), item(1), item(2), item(3));
    return host::CreateInstance(Symbol("DataField"), item(0), spec);
  });
}

Usual qvMemTable::fieldObject(uint32_t n, Symbol method) {
  // The slot is looked up at each use: building runs code (a subclass's
  // __BuildDataField) that may replace the array.
  auto slot = [&]() -> Usual& {
    if (!aFieldObjects.isArray() || aFieldObjects.asArray().size() < n) core::raiseNotInUse();
    return aFieldObjects.asArray()[n - 1];
  };
  if (slot().isNil()) {
    const Usual built = BuildDataField(structure_.rowOf(n));
    if (!built.isObject() || !built.asObject()) {
      context_.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::Failure));
    }
    slot() = built;
  }
  return slot();
}

}  // namespace qv
