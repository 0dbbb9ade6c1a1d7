// The parser of the expression language: text in, compiled block code out.
//
// Grammar (names and keywords case-insensitive; operators in operators.h):
//
//   text       -> expression END        a text that is one block literal
//                                       compiles to that block
//   expression -> binary [':=' expression]
//   binary     -> unary {operator binary}           by precedence level
//   unary      -> ('+' | '-' | '!' | '.NOT.') unary | postfix
//   postfix    -> primary {':' NAME ['(' arguments ')'] | '[' expression {',' expression} ']'}
//   primary    -> LITERAL | 'NIL' | 'TRUE' | 'FALSE' | '#' NAME | NAME
//               | NAME '(' arguments ')' | ('FIELD' | '_FIELD') '->' NAME
//               | '(' expression ')' | '{' arguments '}' | block
//   block      -> '{' '|' [NAME {',' NAME}] '|' [expression {',' expression}] '}'
//   arguments  -> [argument {',' argument}]         an empty argument is NIL
//
// Names resolve here, once: a block parameter (innermost block first) becomes
// a parameter slot, any other name a field of the field context. Functions
// bind to the library (host/expr/functions.h); IIF and IF become conditional
// nodes.
//
// Errors are host errors whose description starts with the generic text, the
// 1-based position and what was wrong, e.g. "syntax error at 7: expected ')'":
//   7   the text is not an expression of the language; also `NAME := v` for
//       a field, which is written through the server's FIELDPUT instead
//   8   nesting deeper than the limits of host/expr/limits.h
//   12  a function that is not registered
//   1   a function called with a number of arguments it does not take
//   15  an alias other than FIELD or _FIELD
#pragma once

#include <string_view>

#include "host/expr/block.h"

namespace host::expr {

Ref<BlockCode> parseBlockText(std::string_view text);

}  // namespace host::expr
