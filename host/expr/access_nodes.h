// Nodes that reach into other values: fields of the field context
// (NAME, FIELD->NAME), late-bound sends (o:Name, o:Name(args), o:Name := v)
// and array elements (a[i], a[i] := v).
#pragma once

#include "host/expr/node.h"
#include "host/value/symbol.h"

namespace host::expr {

// A field of the context server (host/expr/field_context.h), read through
// FIELDGET by number. The number is looked up once per server and structure
// (DataServer::serial(), structureVersion()) and kept here.
// No context: generic code 14 for a bare name, 15 for FIELD->NAME; a server
// without the field: code 14 naming it.
class FieldNode final : public Node {
 public:
  FieldNode(Symbol name, bool viaAlias) noexcept : name_(name), viaAlias_(viaAlias) {}
  Usual eval(Frame& frame) const override;
  bool readsOnlyFields(std::vector<Symbol>& fields) const override {
    fields.push_back(name_);
    return true;
  }

 private:
  Symbol name_;
  bool viaAlias_;
  mutable uint64_t serial_ = 0;
  mutable uint32_t version_ = 0;
  mutable uint32_t fieldNo_ = 0;  // 0: not resolved for (serial_, version_)
};

// `o:Name`: IVarGet (a data server without such an access reads its field).
class IVarGetNode final : public Node {
 public:
  IVarGetNode(NodePtr target, Symbol name) noexcept : target_(std::move(target)), name_(name) {}
  Usual eval(Frame& frame) const override;
  NodePtr intoAssignment(NodePtr value) override;

 private:
  NodePtr target_;
  Symbol name_;
};

// `o:Name := v`: IVarPut; the expression's value is v.
class IVarPutNode final : public Node {
 public:
  IVarPutNode(NodePtr target, Symbol name, NodePtr value) noexcept
      : target_(std::move(target)), name_(name), value_(std::move(value)) {}
  Usual eval(Frame& frame) const override;

 private:
  NodePtr target_;
  Symbol name_;
  NodePtr value_;
};

// `o:Name(args)`: Send.
class SendNode final : public Node {
 public:
  SendNode(NodePtr target, Symbol name, NodeList args) noexcept
      : target_(std::move(target)), name_(name), args_(std::move(args)) {}
  Usual eval(Frame& frame) const override;

 private:
  NodePtr target_;
  Symbol name_;
  NodeList args_;
};

// `a[i]`. A target that is no array, or an index that is no number, is an
// argument error; an index outside 1..ALen(a) a bound error (code 2).
class IndexNode final : public Node {
 public:
  IndexNode(NodePtr target, NodePtr index) noexcept
      : target_(std::move(target)), index_(std::move(index)) {}
  Usual eval(Frame& frame) const override;
  NodePtr intoAssignment(NodePtr value) override;

 private:
  NodePtr target_, index_;
};

// `a[i] := v`, with the checks of IndexNode; the expression's value is v.
class IndexAssignNode final : public Node {
 public:
  IndexAssignNode(NodePtr target, NodePtr index, NodePtr value) noexcept
      : target_(std::move(target)), index_(std::move(index)), value_(std::move(value)) {}
  Usual eval(Frame& frame) const override;

 private:
  NodePtr target_, index_, value_;
};

}  // namespace host::expr
