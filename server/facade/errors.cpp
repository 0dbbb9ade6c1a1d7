// Error reporting: the one path every failure of the server takes.
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "server/core/messages.h"
#include "server/core/status_label.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Ref;

namespace {

// One flag for the whole library: a report raised while a client's Error
// runs goes straight to the global error block.
bool gReporting = false;

// An error object for something that is not one (generic code 53).
Ref<host::Error> badErrorObject(std::string_view valType) {
  return host::Error::make(host::GenCode::WrongClass,
                           qv_SPrintF(MessageId::BadErrorObject, {Usual(valType)}));
}

}  // namespace

Usual qvMemTable::Error(const Usual& oError, Symbol symMethod) {
  if (gReporting) return host::EvalErrorBlock(oError);
  gReporting = true;
  // The flag is lowered on every way out, also when a client's Error raises.
  struct Lower {
    ~Lower() { gReporting = false; }
  } lower;

  Ref<host::Error> error(host::AsError(oError));
  if (!error) error = badErrorObject(host::ValTypeText(oError));
  error->FuncSym = symMethod.empty() ? sym::UNKNOWN() : symMethod;
  error->MethodSelf = context_.self();
  const Usual errorValue(error);
  uServerStatus = GenerateStatusHL(errorValue);

  if (nClientCount > 0 && aClientList.isArray() && !aClientList.asArray().empty()) {
    const Usual client = aClientList.asArray()[0];
    if (host::IsMethodOf(client, sym::ERROR())) {
      Usual args[] = {errorValue};
      return host::Send(client, sym::ERROR(), args);
    }
  }
  gReporting = false;
  return host::EvalErrorBlock(errorValue);
}

Usual qvMemTable::GenerateStatusHL(const Usual& oError) {
  Ref<host::Error> error(host::AsError(oError));
  if (!error) {
    error = badErrorObject("O");
    error->FuncSym = sym::UNKNOWN();
    error->MethodSelf = context_.self();
  }
  errors_.record(Usual(error));
  return core::statusLabel(host::ClassName(context_.self()), oServerLabel, *error);
}

Usual qvMemTable::ErrInfo() {
  return errors_.current();
}

Usual qvMemTable::Status() {
  return errors_.flagged() ? uServerStatus : Usual::nullObject();
}

}  // namespace qv
