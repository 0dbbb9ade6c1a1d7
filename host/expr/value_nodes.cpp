#include "host/expr/value_nodes.h"

#include "host/value/array_data.h"

namespace host::expr {

namespace {

Usual& slotOf(Frame& frame, ParamRef ref) noexcept {
  if (ref.depth == 0) return frame.slots[ref.slot];
  CapturedFrame* f = frame.outer;
  for (uint32_t d = 1; d < ref.depth; ++d) f = f->outer();
  assert(f && "the parser captures every frame a nested block reads");
  return f->slots()[ref.slot];
}

}  // namespace

Usual ParamNode::eval(Frame& frame) const {
  return slotOf(frame, ref_);
}

NodePtr ParamNode::intoAssignment(NodePtr value) {
  return std::make_unique<ParamAssignNode>(ref_, std::move(value));
}

Usual ParamAssignNode::eval(Frame& frame) const {
  Usual v = value_->eval(frame);
  slotOf(frame, ref_) = v;
  return v;
}

Usual ArrayLiteralNode::eval(Frame& frame) const {
  Ref<ArrayData> a = ArrayData::make(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) (*a)[i] = items_[i]->eval(frame);
  return Usual(a);
}

}  // namespace host::expr
