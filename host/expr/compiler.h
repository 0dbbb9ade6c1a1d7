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
// Blocks are evaluated with host::Eval (host/value/eval.h). Values are
// reference counted and the host has no cycle collector: a value that reaches
// itself, such as {|x| x := {|| x}} or an array added to itself, is never
// freed. A nested block keeps only the parameters it uses, so storing a block
// in another parameter of its creator ({|x, b| b := {|| x + 1}}) is safe.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "host/expr/field_context.h"
#include "host/expr/functions.h"
#include "host/value/codeblock.h"

namespace host {

CodeBlockRef Compile(std::string_view text);

// The fields of the field context whose values alone decide what `block`
// yields for given arguments, when that can be shown: a compiled block that
// reads fields, its parameters and literals through operators and built-in
// functions whose results depend on nothing else (IsStableFunction). Empty
// when it cannot be shown (native blocks, sends, settings, side effects).
// Servers use it to skip recomputing keys that a field change cannot touch.
std::optional<std::vector<Symbol>> FieldsRead(const Usual& block);

}  // namespace host
