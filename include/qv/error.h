// qv::Error: what a failed call of the typed API throws.
//
// The policy, for every call of qv::Table:
//   - A call that fails is first reported as the protocol reports every
//     failure: the server keeps the error (ErrInfo, its status label) and the
//     first client with an Error method hears it. The host's global error
//     block is not consulted during a typed call.
//   - Then the call throws qv::Error, which carries that error: its generic
//     code, description, the operation that reported it (the method symbol,
//     "FIELDPUT", "__DBSSKIP", ...) and the argument it names.
//   - Questions whose "no" is an ordinary answer return it instead: a move
//     returns whether it landed (a seek whether it found), reaching the end
//     of the table is eof(), not an error.
//   - A caller that wants no exceptions installs a handler on the table
//     (Table::onError): the handler receives the qv::Error instead, and the
//     call returns what the protocol returns after a failure (false, 0, a
//     blank value).
//
//   try {
//     people.set(age, "old");            // a text for a numeric field
//   } catch (const qv::Error& e) {
//     e.genCode();                       // 33, data type error
//     e.operation();                     // "FIELDPUT"
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/error/error.h"

namespace qv {

class Error : public std::runtime_error {
 public:
  explicit Error(host::Ref<host::Error> error);

  uint32_t genCode() const noexcept { return error_->GenCode; }
  const std::string& description() const noexcept { return error_->Description; }
  // The method symbol of the operation that reported it.
  std::string_view operation() const noexcept { return error_->FuncSym.name(); }
  // The name of the offending argument, "" when the error names none.
  const std::string& argument() const noexcept { return error_->Arg; }
  // The host's error object itself, with every field the protocol sets.
  const host::Error& hostError() const noexcept { return *error_; }

 private:
  host::Ref<host::Error> error_;
};

// Receives a failure in place of an exception (Table::onError).
using ErrorHandler = std::function<void(const Error&)>;

}  // namespace qv
