// Nodes for operators: strict binary and unary operators (both operands are
// evaluated, then a function of host/value combines them), the short-circuit
// logic operators and the conditional IIF/IF, which evaluates one branch.
#pragma once

#include "host/expr/node.h"

namespace host::expr {

using BinaryFn = Usual (*)(const Usual&, const Usual&);
using UnaryFn = Usual (*)(const Usual&);

class BinaryNode final : public Node {
 public:
  // `stable`: the operator's result depends on its operands alone (not, as
  // the string comparisons do, on SetExact()).
  BinaryNode(BinaryFn fn, bool stable, NodePtr left, NodePtr right) noexcept
      : fn_(fn), stable_(stable), left_(std::move(left)), right_(std::move(right)) {}
  Usual eval(Frame& frame) const override {
    const Usual a = left_->eval(frame);
    const Usual b = right_->eval(frame);
    return fn_(a, b);
  }
  bool readsOnlyFields(std::vector<Symbol>& fields) const override {
    return stable_ && left_->readsOnlyFields(fields) && right_->readsOnlyFields(fields);
  }

 private:
  BinaryFn fn_;
  bool stable_;
  NodePtr left_, right_;
};

class UnaryNode final : public Node {
 public:
  UnaryNode(UnaryFn fn, NodePtr operand) noexcept : fn_(fn), operand_(std::move(operand)) {}
  Usual eval(Frame& frame) const override { return fn_(operand_->eval(frame)); }
  bool readsOnlyFields(std::vector<Symbol>& fields) const override {
    return operand_->readsOnlyFields(fields);
  }

 private:
  UnaryFn fn_;
  NodePtr operand_;
};

// `.AND.` and `.OR.`: the right operand runs only when the left does not
// decide. Both operands must be LOGIC (argument error naming the operator).
class LogicNode final : public Node {
 public:
  enum class Kind : uint8_t { And, Or };
  LogicNode(Kind kind, NodePtr left, NodePtr right) noexcept
      : kind_(kind), left_(std::move(left)), right_(std::move(right)) {}
  Usual eval(Frame& frame) const override;
  bool readsOnlyFields(std::vector<Symbol>& fields) const override {
    return left_->readsOnlyFields(fields) && right_->readsOnlyFields(fields);
  }

 private:
  Kind kind_;
  NodePtr left_, right_;
};

// `IIF(c, a, b)` / `IF(c, a, b)`: the condition must be LOGIC (argument
// error naming the function); only the chosen branch runs.
class ConditionalNode final : public Node {
 public:
  ConditionalNode(std::string_view name, NodePtr condition, NodePtr whenTrue,
                  NodePtr whenFalse) noexcept
      : name_(name),
        condition_(std::move(condition)),
        whenTrue_(std::move(whenTrue)),
        whenFalse_(std::move(whenFalse)) {}
  Usual eval(Frame& frame) const override;
  bool readsOnlyFields(std::vector<Symbol>& fields) const override {
    return condition_->readsOnlyFields(fields) && whenTrue_->readsOnlyFields(fields) &&
           whenFalse_->readsOnlyFields(fields);
  }

 private:
  std::string_view name_;  // "IIF" or "IF", static text
  NodePtr condition_, whenTrue_, whenFalse_;
};

}  // namespace host::expr
