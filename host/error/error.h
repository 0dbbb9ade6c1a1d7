// Error and DbError: the host's error objects.
//
// Layering: host/error/ builds on host/value/ and host/object/ (an Error is a
// host class) and defines what those declare for it: the raising helpers of
// host/value/raise.h and the report of host/object/error_report.h;
// host/framework/ and host/expr/ build on it.
//
// Error carries the fields every report reads (generic code, sub-code, OS
// code, texts, the reporting method and object, the offending argument).
// DbError is the subclass the data servers raise, built from
// {originator, method symbol, generic code, description [, value, name]}:
// it keeps the code and description given, the originator as MethodSelf and
// the method as FuncSym; OsCode, SubCode and SubCodeText stay empty.
//
// Both are host classes. Every field below is an access and an assign of the
// same name (IVarGet(e, #GenCode), IVarPut(e, #Description, "...")); an
// assign refuses a value of the wrong kind with an argument error (generic
// code 1). DbError is also created by name: CreateInstance(#DbError, args...)
// sends Init with the six arguments above (the last two may be omitted).
//
// Objects are owned through Ref/Usual (host/value/object.h).
#pragma once

#include <cstdint>
#include <string>

#include "host/error/err_string.h"
#include "host/object/weak_ref.h"
#include "host/value/gen_code.h"
#include "host/value/object.h"
#include "host/value/usual.h"

namespace host {

class ClassInfo;

// Severity levels of the xBase family.
enum : uint32_t { kSeverityWarning = 1, kSeverityError = 2, kSeverityCatastrophic = 3 };

class Error : public Object {
 public:
  Error();
  static const ClassInfo& Class();
  static Ref<Error> make(host::GenCode genCode = host::GenCode::None, std::string description = {});
  // An error described by the generic text of `genCode` ("Zero divide"), or
  // by that text, ": " and `detail` ("Argument error: SUBSTR").
  static Ref<Error> fromCode(host::GenCode genCode);
  static Ref<Error> fromCode(host::GenCode genCode, std::string_view detail);

  uint32_t GenCode = 0;
  uint32_t SubCode = 0;
  uint32_t OsCode = 0;
  std::string SubCodeText;
  std::string Description;
  Symbol FuncSym;  // the reporting operation; set by the reporter
  // The reporting object, NIL until set. Held weakly: a server keeps its last
  // error, and the error must not keep the server alive.
  WeakUsual MethodSelf;
  std::string Arg;      // name of the offending argument, "" when none
  Usual ArgValue;       // the offending value
  uint32_t ArgNum = 0;  // its 1-based position, 0 when unknown
  uint32_t Severity = kSeverityError;
  std::string SubSystem = "BASE";

 protected:
  explicit Error(const ClassInfo& cls);
  ~Error() override = default;
};

class DbError : public Error {
 public:
  DbError();
  static const ClassInfo& Class();
  // {originator, method symbol, generic code, description [, value, name]}.
  static Ref<DbError> make(const Usual& originator, Symbol method, host::GenCode genCode,
                           std::string description);
  static Ref<DbError> make(const Usual& originator, Symbol method, host::GenCode genCode,
                           std::string description, Usual argValue, std::string argName);

 protected:
  ~DbError() override = default;
};

// The Error object in `u`, or null when `u` holds no Error (or subclass).
Error* AsError(const Usual& u) noexcept;

}  // namespace host
