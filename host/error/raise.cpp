// The raising helpers of host/value/raise.h, defined where Error objects are
// built.
#include "host/value/raise.h"

#include <cassert>
#include <string>

#include "host/error/error.h"

namespace host {

RaisedError::RaisedError(Ref<Error> error) noexcept : error_(std::move(error)) {}

const char* RaisedError::what() const noexcept {
  // With a null error a fixed text is returned. Otherwise the pointer refers to the Description
  // inside the carried error, which this exception keeps referenced.
  return error_ ? error_->Description.c_str() : "host error";
}

void Raise(Ref<Error> error) {
  assert(error && "Raise needs an error object");
  // When the assert is compiled out, a code 999 error replaces the null one, so the throw below
  // never carries null.
  if (!error) error = Error::fromCode(GenCode::Failure, "raised without an error object");
  throw RaisedError(std::move(error));
}

void raiseGeneric(GenCode genCode, std::string_view description) {
  // Uses the description exactly as given, without the generic text that raiseCode puts in front.
  Raise(Error::make(genCode, std::string(description)));
}

void raiseCode(GenCode genCode, std::string_view detail, const ErrorSite& site) {
  Ref<Error> e = Error::fromCode(genCode, detail);
  e->FuncSym = site.funcSym;
  e->ArgValue = site.argValue;
  e->ArgNum = site.argNum;
  Raise(std::move(e));
}

void raiseArgError(std::string_view function, uint32_t argNum, const Usual& value) {
  // The function name serves both as the detail and as FuncSym. raiseArgError("SUBSTR", 2, v)
  // gives "Argument error: SUBSTR" with ArgNum 2 and ArgValue v.
  raiseCode(GenCode::Argument, function,
            {.funcSym = Symbol(function), .argValue = value, .argNum = argNum});
}

void raiseBoundError(std::string_view function, int64_t index) {
  // ArgNum stays 0. For index 0 in "array access" the description is "Bound error: array access
  // index 0", and ArgValue holds 0.
  raiseCode(GenCode::Bound, std::string(function) + " index " + std::to_string(index),
            {.funcSym = Symbol(function), .argValue = Usual::fromInteger(index)});
}

}  // namespace host
