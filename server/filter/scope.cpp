/*
 * Reads the for, while and scope arguments of a scoped operation into a Scope. NIL and code blocks
 * pass through unchanged, and text is trimmed and compiled into a block. An argument of the wrong
 * kind raises self's invalid-parameter error naming that argument.
 */
#include "server/filter/scope.h"

#include <string>

#include "host/expr/compiler.h"
#include "host/value/convert.h"
#include "host/value/text.h"

namespace qv::filter {

using host::Usual;

namespace {

Usual conditionBlock(const core::ServerContext& self, host::Symbol method, const Usual& argument,
                     const char* name) {
  if (argument.isNil() || argument.isCodeBlock()) return argument;
  if (!argument.isString()) self.raiseInvalidParameter(method, name, argument);
  const std::string_view text = host::TrimBlanks(argument.asString());
  // For example, " x > 1 " compiles as {||x > 1}; a compile error is raised here, before anything
  // moves.
  return Usual(host::Compile("{||" + std::string(text) + "}"));
}

}  // namespace

Scope readScope(const core::ServerContext& self, host::Symbol method, const Usual& cbForBlock,
                const Usual& cbWhileBlock, const Usual& uScope) {
  Scope scope;
  scope.forBlock = conditionBlock(self, method, cbForBlock, "cbForBlock");
  scope.whileBlock = conditionBlock(self, method, cbWhileBlock, "cbWhileBlock");
  if (uScope.isNumeric()) {
    // A number sets next through the host's integer conversion, and a LOGIC sets rest, so .F.
    // means not rest.
    scope.next = host::toInt32(uScope);
  } else if (uScope.isLogic()) {
    scope.rest = uScope.asLogic();
  } else if (!uScope.isNil()) {
    self.raiseInvalidParameter(method, "uScope", uScope);
  }
  // given looks at the raw arguments, so a blank text still counts as given.
  scope.given = !cbForBlock.isNil() || !cbWhileBlock.isNil() || !uScope.isNil();
  return scope;
}

}  // namespace qv::filter
