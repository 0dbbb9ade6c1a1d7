#include "host/error/error.h"

#include "host/object/class_info.h"

namespace host {

namespace {

ObjectRef newError() { return ObjectRef(makeRef<Error>()); }
ObjectRef newDbError() { return ObjectRef(makeRef<DbError>()); }

Error& self(Object& o) { return static_cast<Error&>(o); }

uint32_t toCode(const Usual& v) {
  return v.isNumeric() ? static_cast<uint32_t>(v.asDouble()) : 0;
}
std::string toText(const Usual& v) { return v.isString() ? std::string(v.asString()) : std::string(); }

// Every field is an access and an assign of the same name.
void declareFields(ClassInfo& c) {
#define QV_ERROR_NUMBER(F)                                                         \
  c.access(#F, [](Object& o) { return Usual::fromInteger(self(o).F); });           \
  c.assign(#F, [](Object& o, const Usual& v) {                                     \
    self(o).F = toCode(v);                                                         \
    return v;                                                                      \
  });
#define QV_ERROR_TEXT(F)                                                           \
  c.access(#F, [](Object& o) { return Usual(self(o).F); });                        \
  c.assign(#F, [](Object& o, const Usual& v) {                                     \
    self(o).F = toText(v);                                                         \
    return v;                                                                      \
  });
  QV_ERROR_NUMBER(GenCode)
  QV_ERROR_NUMBER(SubCode)
  QV_ERROR_NUMBER(OsCode)
  QV_ERROR_NUMBER(ArgNum)
  QV_ERROR_NUMBER(Severity)
  QV_ERROR_TEXT(SubCodeText)
  QV_ERROR_TEXT(Description)
  QV_ERROR_TEXT(Arg)
  QV_ERROR_TEXT(SubSystem)
#undef QV_ERROR_NUMBER
#undef QV_ERROR_TEXT
  c.access("FuncSym", [](Object& o) { return Usual(self(o).FuncSym); });
  c.assign("FuncSym", [](Object& o, const Usual& v) {
    self(o).FuncSym = v.isSymbol() ? v.asSymbol() : Symbol(v.isString() ? v.asString() : "");
    return v;
  });
  c.access("MethodSelf", [](Object& o) { return self(o).MethodSelf; });
  c.assign("MethodSelf", [](Object& o, const Usual& v) {
    self(o).MethodSelf = v;
    return v;
  });
  c.access("ArgValue", [](Object& o) { return self(o).ArgValue; });
  c.assign("ArgValue", [](Object& o, const Usual& v) {
    self(o).ArgValue = v;
    return v;
  });
}

}  // namespace

const ClassInfo& Error::Class() {
  static ClassInfo& c = []() -> ClassInfo& {
    ClassInfo& info = RegisterClass("Error", nullptr, newError);
    declareFields(info);
    return info;
  }();
  return c;
}

Error::Error() : Error(Class()) {}
Error::Error(const ClassInfo& cls) : Object(cls) {}

Error* AsError(const Usual& u) noexcept {
  if (!u.isObject() || !u.asObject()) return nullptr;
  Object* o = u.asObject();
  return o->classInfo().isSameOrSubclassOf(Error::Class()) ? static_cast<Error*>(o) : nullptr;
}

Ref<Error> Error::make(uint32_t genCode, std::string description) {
  Ref<Error> e = makeRef<Error>();
  e->GenCode = genCode;
  e->Description = std::move(description);
  return e;
}

const ClassInfo& DbError::Class() {
  static ClassInfo& c = RegisterClass("DbError", &Error::Class(), newDbError);
  return c;
}

DbError::DbError() : Error(Class()) { SubSystem = "DBSERVER"; }

Ref<DbError> DbError::make(const Usual& originator, Symbol method, uint32_t genCode,
                           std::string description) {
  Ref<DbError> e = makeRef<DbError>();
  e->MethodSelf = originator;
  e->FuncSym = method;
  e->GenCode = genCode;
  e->Description = std::move(description);
  return e;
}

Ref<DbError> DbError::make(const Usual& originator, Symbol method, uint32_t genCode,
                           std::string description, Usual argValue, std::string argName) {
  Ref<DbError> e = make(originator, method, genCode, std::move(description));
  e->ArgValue = std::move(argValue);
  e->Arg = std::move(argName);
  return e;
}

}  // namespace host
