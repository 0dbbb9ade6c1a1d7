/*
 * Evaluates literals, block parameters through ParamRef, stores into parameters, and array
 * literals, reading only the frame.
 */
#include "host/expr/value_nodes.h"

#include "host/value/array_data.h"

namespace host::expr {

Usual ParamNode::eval(Frame& frame) const {
  return ref_.in(frame);
}

NodePtr ParamNode::intoAssignment(NodePtr value) {
  return std::make_unique<ParamAssignNode>(ref_, std::move(value));
}

Usual ParamAssignNode::eval(Frame& frame) const {
  // The value is evaluated before the store, and that same value is returned, so p := p + 1 reads
  // the old p.
  Usual v = value_->eval(frame);
  ref_.in(frame) = v;
  return v;
}

Usual ArrayLiteralNode::eval(Frame& frame) const {
  Ref<ArrayData> a = ArrayData::make(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) (*a)[i] = items_[i]->eval(frame);
  return Usual(a);
}

}  // namespace host::expr
