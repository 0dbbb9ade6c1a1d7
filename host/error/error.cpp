/*
 * Registers the Error and DbError host classes and supplies the factories that C++ code uses to
 * build them. Each class registers lazily on the first call of its Class(). DbError registers with
 * Error's class as its parent. Error's registration binds its fields by name, and DbError's adds
 * an Init method, so creation by name and the C++ make overloads fill the same fields.
 */
#include "host/error/error.h"

#include "host/object/binding.h"

namespace host {

namespace {

// Binds each listed field to an access and an assign of the same name. This runs only once, inside
// Error's first registration.
void declareFields(ClassInfo& c) {
  BindMember<"GenCode", &Error::GenCode>(c);
  BindMember<"SubCode", &Error::SubCode>(c);
  BindMember<"OsCode", &Error::OsCode>(c);
  BindMember<"SubCodeText", &Error::SubCodeText>(c);
  BindMember<"Description", &Error::Description>(c);
  BindMember<"FuncSym", &Error::FuncSym>(c);
  BindMember<"MethodSelf", &Error::MethodSelf>(c);
  BindMember<"Arg", &Error::Arg>(c);
  BindMember<"ArgValue", &Error::ArgValue>(c);
  BindMember<"ArgNum", &Error::ArgNum>(c);
  BindMember<"Severity", &Error::Severity>(c);
  BindMember<"SubSystem", &Error::SubSystem>(c);
}

// DbError{originator, method symbol, generic code, description [, value, name]}.
// Omitted (NIL) method, description and name are empty; the code is required.
Usual dbErrorInit(Object& o, CallArgs& a) {
  // The function name that Init's argument errors report. The numbers passed with it are 1-based
  // argument positions, so a[1] is reported as argument 2.
  constexpr std::string_view kInit = "DBERROR:INIT";
  // Init is registered on DbError's class, so `o` is taken to be a DbError.
  auto& e = static_cast<DbError&>(o);
  e.MethodSelf = a[0];
  e.FuncSym = a[1].isNil() ? Symbol() : ToSymbolArg(a[1], kInit, 2);
  // Unlike the other optional arguments, the generic code has no NIL check and is always
  // converted.
  e.GenCode = ToUnsignedArg(a[2], kInit, 3);
  e.Description = a[3].isNil() ? std::string() : ToTextArg(a[3], kInit, 4);
  // Keeps whatever was passed, NIL included, without conversion.
  e.ArgValue = a[4];
  e.Arg = a[5].isNil() ? std::string() : ToTextArg(a[5], kInit, 6);
  return Usual(Ref<DbError>(&e));
}

}  // namespace

const ClassInfo& Error::Class() {
  // The function-local static registers the class once, on the first call. Later calls return the
  // same ClassInfo.
  static ClassInfo& c = []() -> ClassInfo& {
    ClassInfo& info = RegisterClass("Error", nullptr, [] { return ObjectRef(new Error()); });
    declareFields(info);
    return info;
  }();
  return c;
}

// Delegates with Error's class. DbError passes its own class to the protected constructor instead.
Error::Error() : Error(Class()) {}
Error::Error(const ClassInfo& cls) : Object(cls) {}

Error* AsError(const Usual& u) noexcept {
  return ObjectAs<Error>(u);
}

Ref<Error> Error::make(host::GenCode genCode, std::string description) {
  Ref<Error> e = makeRef<Error>();
  e->GenCode = number(genCode);
  e->Description = std::move(description);
  return e;
}

// The description is the generic text alone: GenCode::ZeroDivide gives "Zero divide", and a code
// with no text gives "Unknown error".
Ref<Error> Error::fromCode(host::GenCode genCode) {
  return make(genCode, std::string(ErrString(genCode)));
}

// For GenCode::Argument and the detail "SUBSTR", the description is "Argument error: SUBSTR". An
// empty detail still leaves the trailing ": ".
Ref<Error> Error::fromCode(host::GenCode genCode, std::string_view detail) {
  std::string description(ErrString(genCode));
  description.append(": ").append(detail);
  return make(genCode, std::move(description));
}

const ClassInfo& DbError::Class() {
  // Evaluating Error::Class() as the parent argument ensures Error is registered before DbError.
  // Init is declared with six arguments.
  static ClassInfo& c = RegisterClass("DbError", &Error::Class(), [] {
                          return ObjectRef(new DbError());
                        }).method("Init", 6, dbErrorInit);
  return c;
}

DbError::DbError() : Error(Class()) {
  // Replaces the "BASE" default; Error's member initialiser has already run when this body
  // executes.
  SubSystem = "DBSERVER";
}

Ref<DbError> DbError::make(const Usual& originator, Symbol method, host::GenCode genCode,
                           std::string description) {
  Ref<DbError> e = makeRef<DbError>();
  // MethodSelf holds its value weakly, so the error does not keep the originator alive.
  e->MethodSelf = originator;
  e->FuncSym = method;
  e->GenCode = number(genCode);
  e->Description = std::move(description);
  return e;
}

Ref<DbError> DbError::make(const Usual& originator, Symbol method, host::GenCode genCode,
                           std::string description, Usual argValue, std::string argName) {
  // Builds on the four-argument overload, then adds the offending value and its name. ArgNum stays
  // 0.
  Ref<DbError> e = make(originator, method, genCode, std::move(description));
  e->ArgValue = std::move(argValue);
  e->Arg = std::move(argName);
  return e;
}

}  // namespace host
