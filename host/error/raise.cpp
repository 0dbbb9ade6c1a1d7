#include "host/error/raise.h"

#include <cassert>
#include <string>

#include "host/error/error.h"

namespace host {

RaisedError::RaisedError(Ref<Error> error) noexcept : error_(std::move(error)) {}

const char* RaisedError::what() const noexcept {
  return error_ ? error_->Description.c_str() : "host error";
}

void Raise(Ref<Error> error) {
  assert(error && "Raise needs an error object");
  if (!error) error = Error::fromCode(GenCode::Failure, "raised without an error object");
  throw RaisedError(std::move(error));
}

void raiseGeneric(GenCode genCode, std::string_view description) {
  Raise(Error::make(genCode, std::string(description)));
}

void raiseArgError(std::string_view function, uint32_t argNum, const Usual& value) {
  Ref<Error> e = Error::fromCode(GenCode::Argument, function);
  e->FuncSym = Symbol(function);
  e->ArgNum = argNum;
  e->ArgValue = value;
  Raise(std::move(e));
}

void raiseBoundError(std::string_view function, int64_t index) {
  Ref<Error> e =
      Error::fromCode(GenCode::Bound, std::string(function) + " index " + std::to_string(index));
  e->FuncSym = Symbol(function);
  e->ArgValue = Usual::fromInteger(index);
  Raise(std::move(e));
}

}  // namespace host
