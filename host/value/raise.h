// Raising host errors.
//
// A raised error is a C++ exception, RaisedError, carrying a host Error
// object (host/error/error.h); nothing else is thrown through the library.
// These helpers build the error object and throw it.
//
// The value model raises errors but sits below the folder that builds Error
// objects (Error is a host class: host/error/ comes after host/object/), so
// the helpers are declared here and defined in host/error/raise.cpp.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

#include "host/value/gen_code.h"
#include "host/value/ref.h"
#include "host/value/symbol.h"
#include "host/value/usual.h"

namespace host {

class Error;

class RaisedError : public std::exception {
 public:
  explicit RaisedError(Ref<Error> error) noexcept;
  const Ref<Error>& error() const noexcept { return error_; }
  const char* what() const noexcept override;

  // Set when the error leaves the global error block (EvalErrorBlock): it has
  // been reported and is on its way to the C++ caller, so late binding lets it
  // pass unchanged instead of reporting it again (host/object/class_info.h).
  bool seenByErrorBlock() const noexcept { return seenByErrorBlock_; }
  void markSeenByErrorBlock() noexcept { seenByErrorBlock_ = true; }

 private:
  Ref<Error> error_;
  bool seenByErrorBlock_ = false;
};

// Where an error arose, as the error object records it.
struct ErrorSite {
  Symbol funcSym = {};  // the operation; empty when unknown
  Usual argValue = {};  // the offending value; NIL when none
  uint32_t argNum = 0;  // its 1-based argument number; 0 when it is no argument
};

// Throws a RaisedError carrying `error`. REQUIRES: `error` is not null (a
// release build substitutes a generic failure, code 999).
[[noreturn]] void Raise(Ref<Error> error);
// Raises an error with a generic code and description only.
[[noreturn]] void raiseGeneric(GenCode genCode, std::string_view description);
// Raises an error described by the text of `genCode`, ": " and `detail`
// ("Numeric overflow: LONG"), recording `site`.
[[noreturn]] void raiseCode(GenCode genCode, std::string_view detail, const ErrorSite& site = {});
// Generic code 1 (argument error) naming the host function, with the
// offending value and its 1-based argument number.
[[noreturn]] void raiseArgError(std::string_view function, uint32_t argNum, const Usual& value);
// Generic code 2 (bound error) naming the function and the index.
[[noreturn]] void raiseBoundError(std::string_view function, int64_t index);

}  // namespace host
