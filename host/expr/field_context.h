// The field context: the data server on whose behalf a block runs.
//
// A bare name in an expression that is not a block parameter reads the field
// of that name of the context server; FIELD->NAME always does, and the context
// functions (RecNo(), Deleted(), FieldGet(n), ...) act on it. A server makes
// itself the context around every block it evaluates:
//
//   FieldContextScope scope(this);
//   Usual key = Eval(keyBlock, Usual(self));
//
// Contexts nest; the scope puts the previous context back on every way out,
// exceptions included. The context does not own the server: REQUIRES: the
// server outlives the scope (a server evaluating its own blocks does).
// Single-threaded, like the rest of the host.
#pragma once

#include "host/framework/data_server.h"

namespace host {

namespace detail {
inline DataServer* currentFieldContext = nullptr;
}

// The context server, or null when no server has made itself the context.
inline DataServer* CurrentFieldContext() noexcept {
  return detail::currentFieldContext;
}

class FieldContextScope {
 public:
  // `server` may be null: blocks inside then run without a context.
  explicit FieldContextScope(DataServer* server) noexcept : previous_(detail::currentFieldContext) {
    detail::currentFieldContext = server;
  }
  ~FieldContextScope() { detail::currentFieldContext = previous_; }
  FieldContextScope(const FieldContextScope&) = delete;
  FieldContextScope& operator=(const FieldContextScope&) = delete;

 private:
  DataServer* previous_;
};

}  // namespace host
