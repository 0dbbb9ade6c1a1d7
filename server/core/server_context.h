// ServerContext: the server a subsystem works for.
//
// The subsystems own their state but act on behalf of one server: the blocks
// they evaluate (keys, conditions, filters) run with that server as the field
// context, and the errors they raise are that server's DbErrors (originator
// the server, the reporting method's symbol). The context holds nothing of its
// own. REQUIRES: the server outlives it (a server's subsystems are its members).
#pragma once

#include <string>

#include "host/value/gen_code.h"
#include "host/framework/data_server.h"
#include "host/value/symbol.h"
#include "host/value/usual.h"

namespace qv::core {

class ServerContext {
 public:
  explicit ServerContext(host::DataServer& server) noexcept : server_(server) {}

  host::DataServer& server() const noexcept { return server_; }
  // The server as a host value (an owning reference).
  host::Usual self() const;

  // Evaluates `block` with the server as the field context; the server is
  // the block's one argument in evalWithServer.
  host::Usual eval(const host::Usual& block) const;
  host::Usual evalWithServer(const host::Usual& block) const;
  // Whether a condition block, given the server, answers exactly TRUE.
  bool holds(const host::Usual& block) const;

  // Raises a DbError of the server: {self, method, code, description [, value, name]}.
  [[noreturn]] void raise(host::Symbol method, host::GenCode code, std::string description) const;
  [[noreturn]] void raise(host::Symbol method, host::GenCode code, std::string description,
                          host::Usual value, std::string argName) const;
  // The argument error of a named parameter: generic code 1, "Invalid
  // parameter", the offending value and the parameter's name.
  [[noreturn]] void raiseInvalidParameter(host::Symbol method, std::string argName,
                                          host::Usual value) const;

 private:
  host::DataServer& server_;
};

// Whether a value is the LOGIC TRUE (condition blocks answer exactly TRUE).
inline bool isTrue(const host::Usual& v) noexcept {
  return v.isLogic() && v.asLogic();
}

// Raises the host Error of an inner step that failed: "Failure", no code. The
// reporting frame of the operation that took the step adds its own symbol.
[[noreturn]] void raiseStepFailure();
// Raises generic code 35 ("Workarea not in use"): a closed server was asked
// for records or fields it no longer has.
[[noreturn]] void raiseNotInUse();

}  // namespace qv::core
