// The global error block and the recovery frame.
//
// ErrorBlock() is the block a reporter evaluates with an error object when no
// client takes it. Its default raises the error to the C++ caller as a
// RaisedError (anything that is not an error object becomes a new error with
// generic code 53).
//
// Recover() is the one recovery frame of the library: it runs a body and turns
// whatever the body throws into a host Error handed to `onError`, then
// returns the fallback:
//   RaisedError          its error object
//   std::bad_alloc       generic code 11 ("Memory low")
//   other std::exception generic code 999, the description naming what()
//   anything else        generic code 999
// An exception thrown by `onError` itself propagates to the caller: that is
// how the default error block reaches a C++ caller.
//
// A data server wraps it as frame(symbol, defaultResult, body): clear the
// error flag, Recover(defaultResult, body, [&](auto e) { Error(e, symbol); }).
#pragma once

#include <exception>
#include <utility>

#include "host/error/error.h"
#include "host/value/raise.h"
#include "host/value/usual.h"

namespace host {

// The current global error block (a CODEBLOCK).
Usual ErrorBlock();
// Installs `block` (which must be a non-null code block; anything else raises
// an argument error) and returns the previous one.
Usual ErrorBlock(const Usual& block);
// Evaluates the global error block with `error` and returns its result. An
// error the block raises leaves marked as seen by it
// (RaisedError::seenByErrorBlock), so that late binding does not report it
// again on its way out.
Usual EvalErrorBlock(const Usual& error);

// Installs an error block for the life of a scope and puts the previous one
// back on every way out.
class ErrorBlockScope {
 public:
  explicit ErrorBlockScope(const Usual& block) : previous_(ErrorBlock(block)) {}
  ~ErrorBlockScope() { ErrorBlock(previous_); }
  ErrorBlockScope(const ErrorBlockScope&) = delete;
  ErrorBlockScope& operator=(const ErrorBlockScope&) = delete;

 private:
  Usual previous_;
};

// The host error object for a caught exception, following the table above.
// Never fails: when memory is too short even for a new error object, a
// reserved "Memory low" error is returned.
Ref<Error> errorFromException(std::exception_ptr e) noexcept;

template <class R, class Body, class OnError>
R Recover(R fallback, Body&& body, OnError&& onError) {
  Ref<Error> error;
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    error = errorFromException(std::current_exception());
  }
  std::forward<OnError>(onError)(error);
  return fallback;
}

}  // namespace host
