#include "host/expr/operators.h"

#include "host/error/raise.h"
#include "host/value/arithmetic.h"
#include "host/value/compare.h"

namespace host::expr {

namespace {

template <bool (*Test)(const Usual&, const Usual&)>
Usual logicResult(const Usual& a, const Usual& b) {
  return Usual(Test(a, b));
}

Usual logicalNot(const Usual& a) {
  if (!a.isLogic()) raiseArgError(".NOT.", 1, a);
  return Usual(!a.asLogic());
}

using Kind = LogicNode::Kind;

constexpr BinaryOperator kBinary[] = {
    {Tok::Or, 1, false, nullptr, Kind::Or},
    {Tok::And, 2, false, nullptr, Kind::And},
    {Tok::Equal, 3, false, &logicResult<Equal>, {}},
    {Tok::ExactEq, 3, false, &logicResult<ExactEqual>, {}},
    {Tok::NotEqual, 3, false, &logicResult<NotEqual>, {}},
    {Tok::Hash, 3, false, &logicResult<NotEqual>, {}},
    {Tok::Less, 3, false, &logicResult<Less>, {}},
    {Tok::LessEq, 3, false, &logicResult<LessEqual>, {}},
    {Tok::Greater, 3, false, &logicResult<Greater>, {}},
    {Tok::GreaterEq, 3, false, &logicResult<GreaterEqual>, {}},
    {Tok::Dollar, 3, false, &logicResult<Contains>, {}},
    {Tok::Plus, 4, false, &Add, {}},
    {Tok::Minus, 4, false, &Subtract, {}},
    {Tok::Star, 5, false, &Multiply, {}},
    {Tok::Slash, 5, false, &Divide, {}},
    {Tok::Percent, 5, false, &Modulus, {}},
    {Tok::Power, 6, true, &Power, {}},
};

}  // namespace

const BinaryOperator* findBinaryOperator(Tok token) noexcept {
  for (const BinaryOperator& op : kBinary) {
    if (op.token == token) return &op;
  }
  return nullptr;
}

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
