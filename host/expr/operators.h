// The operator table of the expression language.
//
// Binary operators by precedence level, lowest first (higher binds tighter):
//   1 .OR.   2 .AND.   3 = == != <> # < <= > >= $   4 + -   5 * / %   6 ** ^
// Levels 1 to 5 are left-associative, level 6 right-associative. Unary
// operators (+ - ! .NOT.) bind tighter than all of them, postfix forms
// (calls, sends, indexes, FIELD->) tighter still; := binds loosest and is the
// parser's business.
#pragma once

#include <cstdint>

#include "host/expr/lexer.h"
#include "host/expr/operator_nodes.h"

namespace host::expr {

struct BinaryOperator {
  Tok token;
  uint8_t level;  // kLoosestLevel and up
  bool rightAssoc;
  BinaryFn fn;            // null for the short-circuit operators
  LogicNode::Kind logic;  // when fn is null
  // The result depends on the operands alone; the ordering comparisons and
  // `=` of strings also depend on SetExact().
  bool stable;
};

inline constexpr uint8_t kLoosestLevel = 1;

// The binary operator a token stands for between two operands, or null.
// A `#` between operands is not-equal.
const BinaryOperator* findBinaryOperator(Tok token) noexcept;

// The prefix operator a token stands for, or null.
UnaryFn findUnaryOperator(Tok token) noexcept;

}  // namespace host::expr
