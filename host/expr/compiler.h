// The expression compiler: text to code block.
//
//   CodeBlockRef key = Compile("{|Server| UPPER(NAME)}");
//   CodeBlockRef cond = Compile("AGE > 30 .AND. !Deleted()");
//   Usual v = Eval(Usual(key), Usual(server));
//
// Compile takes a block text `{|p1, p2| e1, e2}` (its value is that of the
// last expression) or a bare expression (a block without parameters); `{||}`
// is an empty block (isEmptyBlock(), yields NIL). The text is parsed once;
// evaluation walks the compiled form and never looks at the text again.
// The language (literals, operators, precedence, names, the function
// library) is described in host/expr/parser.h, host/expr/operators.h and
// host/expr/functions.h; names that are not block parameters are fields of
// the field context, host/expr/field_context.h.
//
// A rejected text raises a host error: generic code 7 with the 1-based
// position and what was expected ("syntax error at 7: expected ')'"), 8 for
// nesting beyond the limits of host/expr/limits.h, 12 for an unknown
// function, 1 for a wrong number of arguments, 15 for an alias other than
// FIELD. No text, however malformed or large, makes Compile or the blocks it
// returns crash or recurse without bound.
//
// Blocks are evaluated with host::Eval (host/value/eval.h). A block that
// stores a block reading its own parameters into one of those parameters
// forms a reference cycle and is not freed (the host has no cycle collector).
#pragma once

#include <string_view>

#include "host/expr/field_context.h"
#include "host/expr/functions.h"
#include "host/value/codeblock.h"

namespace host {

CodeBlockRef Compile(std::string_view text);

}  // namespace host
