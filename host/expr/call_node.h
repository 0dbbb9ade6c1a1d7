// A call of a library function, bound at compile time.
#pragma once

#include "host/expr/arg_buffer.h"
#include "host/expr/functions.h"
#include "host/expr/node.h"

namespace host::expr {

class CallNode final : public Node {
 public:
  CallNode(FunctionRef function, NodeList args) noexcept
      : function_(std::move(function)), args_(std::move(args)) {}
  Usual eval(Frame& frame) const override {
    ArgBuffer args(args_, frame);
    // Calls the definition captured at compile time, so registering the name again later does not
    // change this call.
    return function_->fn(args.values());
  }
  bool readsOnlyFields(std::vector<Symbol>& fields) const override {
    // Stability depends on the argument count as well as the name, and one argument that cannot be
    // shown to read only fields fails the whole call.
    if (!IsStableFunction(function_->name, args_.size())) return false;
    for (const NodePtr& arg : args_) {
      if (!arg->readsOnlyFields(fields)) return false;
    }
    return true;
  }

 private:
  FunctionRef function_;
  NodeList args_;
};

}  // namespace host::expr
