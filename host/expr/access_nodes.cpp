/*
 * Evaluates nodes that read or write through another value: fields of the current data server,
 * late-bound accesses, assigns and sends, and array elements. IVarGetNode and IndexNode become
 * their assigning forms through intoAssignment, which moves their subtrees into the new node. The
 * assigning nodes evaluate the target first, then any index, then the value, and yield the value.
 */
#include "host/expr/access_nodes.h"

#include <string>

#include "host/error/error.h"
#include "host/expr/arg_buffer.h"
#include "host/expr/field_context.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/convert.h"
#include "host/value/raise.h"

namespace host::expr {

namespace {

constexpr std::string_view kArrayAccess = "array access";

// The element a[i] designates, after the argument and bound checks.
Usual& elementAt(const Usual& target, const Usual& index) {
  if (!target.isArray()) raiseArgError(kArrayAccess, 1, target);
  if (!index.isNumeric()) raiseArgError(kArrayAccess, 2, index);
  ArrayData& a = target.asArray();
  const int32_t i = toInt32(index);
  // Indexes are 1-based. For a three-element array, i = 3 reads slot 2, while 0, 4 or -1 raise a
  // bound error carrying i.
  if (i < 1 || static_cast<uint32_t>(i) > a.size()) raiseBoundError(kArrayAccess, i);
  // Returns a reference, so IndexAssignNode writes into the array's own storage.
  return a[static_cast<size_t>(i - 1)];
}

[[noreturn]] void raiseNoVariable(Symbol name) {
  Raise(Error::fromCode(GenCode::NoVariable, name.name()));
}

}  // namespace

Usual FieldNode::eval(Frame&) const {
  DataServer* server = CurrentFieldContext();
  if (!server) {
    if (viaAlias_) {
      Raise(Error::fromCode(GenCode::NoAlias,
                            "FIELD->" + std::string(name_.name()) + " outside a data server"));
    }
    raiseNoVariable(name_);
  }
  // The cached number is reused only while the same server (by serial) with the same structure
  // version is current. Another server or a structure change forces a new FieldPos lookup.
  if (fieldNo_ == 0 || serial_ != server->serial() || version_ != server->structureVersion()) {
    const uint32_t n = server->FieldPos(Usual(name_));
    // FieldPos returns 0 for an unknown field, which is why 0 also marks an unresolved cache.
    if (n == 0) raiseNoVariable(name_);
    fieldNo_ = n;
    serial_ = server->serial();
    version_ = server->structureVersion();
  }
  // Reads by number, so the name lookup is paid only once per server and structure.
  return server->FIELDGET(Usual(static_cast<int32_t>(fieldNo_)));
}

Usual IVarGetNode::eval(Frame& frame) const {
  return IVarGet(target_->eval(frame), name_);
}

// Moves target_ out, so this node must not be evaluated afterwards.
NodePtr IVarGetNode::intoAssignment(NodePtr value) {
  return std::make_unique<IVarPutNode>(std::move(target_), name_, std::move(value));
}

Usual IVarPutNode::eval(Frame& frame) const {
  const Usual target = target_->eval(frame);
  Usual value = value_->eval(frame);
  IVarPut(target, name_, value);
  return value;
}

Usual SendNode::eval(Frame& frame) const {
  const Usual target = target_->eval(frame);
  // Arguments are evaluated after the target, left to right.
  ArgBuffer args(args_, frame);
  return Send(target, name_, args.values());
}

Usual IndexNode::eval(Frame& frame) const {
  const Usual target = target_->eval(frame);
  const Usual index = index_->eval(frame);
  return elementAt(target, index);
}

NodePtr IndexNode::intoAssignment(NodePtr value) {
  return std::make_unique<IndexAssignNode>(std::move(target_), std::move(index_), std::move(value));
}

Usual IndexAssignNode::eval(Frame& frame) const {
  const Usual target = target_->eval(frame);
  const Usual index = index_->eval(frame);
  Usual value = value_->eval(frame);
  // The element is located only after the value is evaluated, so an error raised by the value
  // leaves the array unchanged.
  elementAt(target, index) = value;
  return value;
}

}  // namespace host::expr
