// The global error block and the recovery frame.
//
// ErrorBlock() is the block a reporter evaluates with an error object when no
// client takes it. Its default raises the error to the C++ caller as a
// RaisedError. Recover() is the one recovery frame of the library: it runs a
// body and turns anything the body raises into a host Error handed to
// `onError`, then returns the fallback.
#pragma once

#include <exception>
#include <new>
#include <utility>

#include "host/error/error.h"
#include "host/error/raise.h"
#include "host/value/usual.h"

namespace host {

// The current global error block (a CODEBLOCK).
Usual ErrorBlock();
// Installs `block` (which must be a code block) and returns the previous one.
Usual ErrorBlock(const Usual& block);
// Evaluates the global error block with `error` and returns its result.
Usual EvalErrorBlock(const Usual& error);

// Turns a C++ exception that is not a RaisedError into a host error object:
// memory exhaustion becomes generic code 11, anything else code 999.
Ref<Error> errorFromException(std::exception_ptr e);

template <class R, class Body, class OnError>
R Recover(R fallback, Body&& body, OnError&& onError) {
  Ref<Error> error;
  try {
    return std::forward<Body>(body)();
  } catch (const RaisedError& raised) {
    error = raised.error();
  } catch (...) {
    error = errorFromException(std::current_exception());
  }
  std::forward<OnError>(onError)(error);
  return fallback;
}

}  // namespace host
