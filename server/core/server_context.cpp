/*
 * Every operation works through the one DataServer reference the context holds. Evaluation makes
 * it the field context for the length of a host Eval call. holds reduces a block's answer to a
 * strict boolean, and each raise helper wraps a DbError whose originator is self().
 */
#include "server/core/server_context.h"

#include "host/error/error.h"
#include "host/expr/field_context.h"
#include "host/value/eval.h"
#include "host/value/raise.h"
#include "server/core/messages.h"

namespace qv::core {

using host::Usual;

Usual ServerContext::self() const {
  // A new value is built from the stored reference on every call; nothing is cached between calls.
  return Usual(host::Ref<host::DataServer>(&server_));
}

Usual ServerContext::eval(const Usual& block) const {
  // The scope object lives until the return, so the server is the field context only while Eval
  // runs.
  host::FieldContextScope context(&server_);
  return host::Eval(block);
}

Usual ServerContext::evalWithServer(const Usual& block) const {
  host::FieldContextScope context(&server_);
  // One reference to the server for the call (filters evaluate this once
  // per record).
  const Usual server = self();
  // The span points at the local `server`, which lives until Eval returns.
  return host::Eval(block, std::span<const Usual>(&server, 1));
}

bool ServerContext::holds(const Usual& block) const {
  // Any answer other than logic TRUE, such as 1 or NIL, counts as false.
  return isTrue(evalWithServer(block));
}

void ServerContext::raise(host::Symbol method, host::GenCode code, std::string description) const {
  host::Raise(host::DbError::make(self(), method, code, std::move(description)));
}

void ServerContext::raise(host::Symbol method, host::GenCode code, std::string description,
                          Usual value, std::string argName) const {
  host::Raise(host::DbError::make(self(), method, code, std::move(description), std::move(value),
                                  std::move(argName)));
}

void ServerContext::raiseInvalidParameter(host::Symbol method, std::string argName,
                                          Usual value) const {
  raise(method, host::GenCode::Argument, qv_LangStr(MessageId::InvalidParameter), std::move(value),
        std::move(argName));
}

void raiseStepFailure() {
  // A plain host Error, not a DbError, so it carries no server as its originator.
  host::Raise(host::Error::make(host::GenCode::None, qv_LangStr(MessageId::Failure)));
}

void raiseNotInUse() {
  host::raiseGeneric(host::GenCode::NotInUse, host::ErrString(host::GenCode::NotInUse));
}

}  // namespace qv::core
