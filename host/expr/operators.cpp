/*
 * Maps tokens to binary and prefix operators. The parser asks findBinaryOperator about each token
 * that follows an operand, and findUnaryOperator about each token that precedes one. A binary
 * entry with a null function becomes a LogicNode of its Kind; any other entry becomes a BinaryNode
 * calling its function.
 */
#include "host/expr/operators.h"

#include "host/value/arithmetic.h"
#include "host/value/compare.h"
#include "host/value/raise.h"

namespace host::expr {

namespace {

// Adapts a two-operand test that returns bool to the BinaryFn signature by wrapping its result in
// a LOGIC Usual.
template <bool (*Test)(const Usual&, const Usual&)>
Usual logicResult(const Usual& a, const Usual& b) {
  return Usual(Test(a, b));
}

Usual logicalNot(const Usual& a) {
  // Any operand that is not LOGIC raises an argument error naming .NOT. as the operator.
  if (!a.isLogic()) raiseArgError(".NOT.", 1, a);
  return Usual(!a.asLogic());
}

using Kind = LogicNode::Kind;

// Each entry gives token, level, right-associativity, function, logic kind and stability. A token
// should appear only once, because findBinaryOperator returns the first match. Only the level-6
// operator is right-associative.
constexpr BinaryOperator kBinary[] = {
    {Tok::Or, 1, false, nullptr, Kind::Or, true},
    {Tok::And, 2, false, nullptr, Kind::And, true},
    {Tok::Equal, 3, false, &logicResult<Equal>, {}, false},
    {Tok::ExactEq, 3, false, &logicResult<ExactEqual>, {}, true},
    {Tok::NotEqual, 3, false, &logicResult<NotEqual>, {}, false},
    {Tok::Hash, 3, false, &logicResult<NotEqual>, {}, false},
    {Tok::Less, 3, false, &logicResult<Less>, {}, false},
    {Tok::LessEq, 3, false, &logicResult<LessEqual>, {}, false},
    {Tok::Greater, 3, false, &logicResult<Greater>, {}, false},
    {Tok::GreaterEq, 3, false, &logicResult<GreaterEqual>, {}, false},
    {Tok::Dollar, 3, false, &logicResult<Contains>, {}, true},
    {Tok::Plus, 4, false, &Add, {}, true},
    {Tok::Minus, 4, false, &Subtract, {}, true},
    {Tok::Star, 5, false, &Multiply, {}, true},
    {Tok::Slash, 5, false, &Divide, {}, true},
    {Tok::Percent, 5, false, &Modulus, {}, true},
    {Tok::Power, 6, true, &Power, {}, true},
};

}  // namespace

const BinaryOperator* findBinaryOperator(Tok token) noexcept {
  for (const BinaryOperator& op : kBinary) {
    if (op.token == token) return &op;
  }
  return nullptr;
}

// The same + and - tokens are also binary operators; the parser's position alone decides which
// table it asks.
UnaryFn findUnaryOperator(Tok token) noexcept {
  switch (token) {
    case Tok::Plus:
      return &UnaryPlus;
    case Tok::Minus:
      return &Negate;
    case Tok::Not:
      return &logicalNot;
    default:
      return nullptr;
  }
}

}  // namespace host::expr
