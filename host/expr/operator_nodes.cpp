#include "host/expr/operator_nodes.h"

#include "host/value/raise.h"

namespace host::expr {

Usual LogicNode::eval(Frame& frame) const {
  // Literal views: their length is known when compiled, not measured at
  // every evaluation (a filter evaluates this once per record).
  const std::string_view op =
      kind_ == Kind::And ? std::string_view(".AND.") : std::string_view(".OR.");
  const Usual a = left_->eval(frame);
  if (!a.isLogic()) raiseArgError(op, 1, a);
  if (a.asLogic() == (kind_ == Kind::Or)) return a;
  Usual b = right_->eval(frame);
  if (!b.isLogic()) raiseArgError(op, 2, b);
  return b;
}

Usual ConditionalNode::eval(Frame& frame) const {
  const Usual c = condition_->eval(frame);
  if (!c.isLogic()) raiseArgError(name_, 1, c);
  return c.asLogic() ? whenTrue_->eval(frame) : whenFalse_->eval(frame);
}

}  // namespace host::expr
