#include "server/core/server_context.h"

#include "host/error/error.h"
#include "host/value/raise.h"
#include "host/expr/field_context.h"
#include "host/value/eval.h"
#include "server/core/messages.h"

namespace qv::core {

using host::Usual;

Usual ServerContext::self() const {
  return Usual(host::Ref<host::DataServer>(&server_));
}

Usual ServerContext::eval(const Usual& block) const {
  host::FieldContextScope context(&server_);
  return host::Eval(block);
}

Usual ServerContext::evalWithServer(const Usual& block) const {
  host::FieldContextScope context(&server_);
  return host::Eval(block, self());
}

bool ServerContext::holds(const Usual& block) const {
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
  host::Raise(host::Error::make(host::GenCode::None, qv_LangStr(MessageId::Failure)));
}

void raiseNotInUse() {
  host::raiseGeneric(host::GenCode::NotInUse, host::ErrString(host::GenCode::NotInUse));
}

}  // namespace qv::core
