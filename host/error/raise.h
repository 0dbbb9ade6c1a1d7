// Raising host errors.
//
// A raised error is a C++ exception, RaisedError, carrying a host Error
// object (host/error/error.h); nothing else is thrown through the library.
// These helpers build the error object and throw it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "host/error/gen_code.h"
#include "host/value/ref.h"

namespace host {

class Error;
class Usual;

class RaisedError : public std::exception {
 public:
  explicit RaisedError(Ref<Error> error) noexcept;
  const Ref<Error>& error() const noexcept { return error_; }
  const char* what() const noexcept override;

 private:
  Ref<Error> error_;
};

// Throws a RaisedError carrying `error`. REQUIRES: `error` is not null (a
// release build substitutes a generic failure, code 999).
[[noreturn]] void Raise(Ref<Error> error);
// Raises an error with a generic code and description only.
[[noreturn]] void raiseGeneric(GenCode genCode, std::string_view description);
// Generic code 1 (argument error) naming the host function, with the
// offending value and its 1-based argument number.
[[noreturn]] void raiseArgError(std::string_view function, uint32_t argNum, const Usual& value);
// Generic code 2 (bound error) naming the function and the index.
[[noreturn]] void raiseBoundError(std::string_view function, int64_t index);

}  // namespace host
