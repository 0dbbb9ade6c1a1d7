// Nodes that produce values without calling out: literals, block parameters
// and array literals.
#pragma once

#include "host/expr/node.h"

namespace host::expr {

// A constant: number, string, date, logic, NIL or symbol.
class LiteralNode final : public Node {
 public:
  explicit LiteralNode(Usual value) noexcept : value_(std::move(value)) {}
  Usual eval(Frame&) const override { return value_; }
  bool readsOnlyFields(std::vector<Symbol>&) const override { return true; }

 private:
  Usual value_;
};

// Where a parameter lives: one of the current block's own (index into its
// parameters) or one of an enclosing block's (index into the upvalues).
struct ParamRef {
  bool upvalue = false;
  uint32_t index = 0;

  Usual& in(Frame& frame) const noexcept {
    return upvalue ? frame.upvalues[index]->value : frame.param(index);
  }
};

// Reads a block parameter.
class ParamNode final : public Node {
 public:
  explicit ParamNode(ParamRef ref) noexcept : ref_(ref) {}
  Usual eval(Frame& frame) const override;
  bool readsOnlyFields(std::vector<Symbol>&) const override { return true; }
  NodePtr intoAssignment(NodePtr value) override;

 private:
  ParamRef ref_;
};

// `p := e`: stores into a block parameter; the value is that of `e`.
class ParamAssignNode final : public Node {
 public:
  ParamAssignNode(ParamRef ref, NodePtr value) noexcept : ref_(ref), value_(std::move(value)) {}
  Usual eval(Frame& frame) const override;

 private:
  ParamRef ref_;
  NodePtr value_;
};

// `{e1, e2, ...}`: a new array on every evaluation.
class ArrayLiteralNode final : public Node {
 public:
  explicit ArrayLiteralNode(NodeList items) noexcept : items_(std::move(items)) {}
  Usual eval(Frame& frame) const override;

 private:
  NodeList items_;
};

}  // namespace host::expr
