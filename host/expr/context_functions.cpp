// The functions that act on the field context (host/expr/field_context.h):
// FieldGet(n), FieldPos(name), FieldName(n) through the DataServer field
// protocol, and RecNo() RecCount() LastRec() Deleted() EOF() BOF() Found()
// late-bound by name (an access of that name if the server has one, else a
// method). Without a context server each raises generic code 35 (workarea
// not in use) naming itself.
#include <string>

#include "host/error/error.h"
#include "host/expr/builtins.h"
#include "host/expr/field_context.h"
#include "host/object/binding.h"
#include "host/value/raise.h"

namespace host::expr {

namespace {

DataServer& contextServer(std::string_view function) {
  DataServer* server = CurrentFieldContext();
  if (!server) {
    Ref<Error> e = Error::fromCode(
        GenCode::NotInUse, std::string(function) + "() needs a data server as field context");
    e->FuncSym = Symbol(function);
    Raise(std::move(e));
  }
  return *server;
}

Usual fieldGet(const Usual& n) {
  DataServer& server = contextServer("FIELDGET");
  if (!n.isNumeric()) raiseArgError("FIELDGET", 1, n);
  return server.FIELDGET(n);
}

Usual fieldPos(const Usual& name) {
  DataServer& server = contextServer("FIELDPOS");
  if (!name.isString() && !name.isSymbol()) raiseArgError("FIELDPOS", 1, name);
  return Usual(static_cast<int32_t>(server.FieldPos(name)));
}

Usual fieldName(const Usual& n) {
  DataServer& server = contextServer("FIELDNAME");
  if (!n.isNumeric()) raiseArgError("FIELDNAME", 1, n);
  return server.FieldName(n);
}

template <MemberName F>
Usual serverProperty() {
  DataServer& server = contextServer(F.view());
  static const Symbol name(F.view());
  const Usual self{Ref<Object>(&server)};
  if (IsAccess(self, name)) return IVarGet(self, name);
  return Send(self, name, {});
}

constexpr Builtin kContextLibrary[] = {
    builtin<&fieldGet>("FIELDGET", 1),
    builtin<&fieldPos>("FIELDPOS", 1),
    builtin<&fieldName>("FIELDNAME", 1),
    builtin<&serverProperty<"RECNO">>("RECNO", 0),
    builtin<&serverProperty<"RECCOUNT">>("RECCOUNT", 0),
    builtin<&serverProperty<"LASTREC">>("LASTREC", 0),
    builtin<&serverProperty<"DELETED">>("DELETED", 0),
    builtin<&serverProperty<"EOF">>("EOF", 0),
    builtin<&serverProperty<"BOF">>("BOF", 0),
    builtin<&serverProperty<"FOUND">>("FOUND", 0),
};

}  // namespace

std::span<const Builtin> contextLibrary() {
  return kContextLibrary;
}

}  // namespace host::expr
