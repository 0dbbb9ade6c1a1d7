// Error reporting: the one path every failure of the server takes.
#include <string>

#include "host/framework/hyper_label.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "server/core/messages.h"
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
  return host::Error::make(host::GenCode::WrongClass, qv_SPrintF(Usual(5268), {Usual(valType)}));
}

// The HyperLabel in `u`, or null.
host::HyperLabel* asHyperLabel(const Usual& u) {
  if (!u.isObject() || !u.asObject()) return nullptr;
  host::Object* o = u.asObject();
  return o->classInfo().isSameOrSubclassOf(host::HyperLabel::Class())
             ? static_cast<host::HyperLabel*>(o)
             : nullptr;
}

// "\n- " and "\n\n " are literal characters in status texts, not line breaks.
constexpr std::string_view kSeparator = "\\n- ";
constexpr std::string_view kParagraph = "\\n\\n ";

}  // namespace

Usual qvMemTable::self() {
  return Usual(Ref<qvMemTable>(this));
}

void qvMemTable::raise(Symbol method, host::GenCode genCode, std::string description) {
  host::Raise(host::DbError::make(self(), method, genCode, std::move(description)));
}

void qvMemTable::raise(Symbol method, host::GenCode genCode, std::string description, Usual argValue,
                       std::string argName) {
  host::Raise(host::DbError::make(self(), method, genCode, std::move(description),
                                  std::move(argValue), std::move(argName)));
}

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
  error->MethodSelf = self();
  const Usual errorValue(error);
  uServerStatus = GenerateStatusHL(errorValue);

  static const Symbol kError("ERROR");
  if (nClientCount > 0 && aClientList.isArray() && !aClientList.asArray().empty()) {
    const Usual client = aClientList.asArray()[0];
    if (host::IsMethodOf(client, kError)) {
      Usual args[] = {errorValue};
      return host::Send(client, kError, args);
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
    error->MethodSelf = self();
  }
  lErrorFlag = true;
  oErrInfo = Usual(error);

  std::string text(host::ClassName(self()).name());
  text += ": ";
  if (auto* label = asHyperLabel(oServerLabel)) {
    text += label->Caption.empty() ? std::string(label->NameSym.name()) : label->Caption;
  }
  if (error->GenCode > 0) {
    text.append(kSeparator).append(host::ErrString(error->GenCode));
    text += " (" + std::to_string(error->GenCode) + ")";
  }
  if (!error->SubCodeText.empty()) text += " (" + error->SubCodeText + ")";
  if (error->OsCode > 0) {
    text.append(kSeparator).append(host::DosErrString(error->OsCode));
    text += " (" + std::to_string(error->OsCode) + ")";
  }
  if (!error->Description.empty()) text.append(kParagraph).append(error->Description);
  return Usual(host::HyperLabel::make(error->FuncSym, std::to_string(error->GenCode), text));
}

Usual qvMemTable::ErrInfo() {
  return lErrorFlag ? oErrInfo : Usual::nullObject();
}

Usual qvMemTable::Status() {
  return lErrorFlag ? uServerStatus : Usual::nullObject();
}

bool qvMemTable::notify(int32_t code, const Usual& description) {
  const Usual answer = Notify(Usual(code), description);
  return !answer.isLogic() || answer.asLogic();
}

void qvMemTable::requireIntentToMove(Symbol method) {
  if (!notify(2)) raise(method, host::GenCode::Failure, qv_LangStr(5260));
}

}  // namespace qv
