// Compiled blocks: the code of one block literal and its callable instances.
//
// BlockCode is what the parser produces for `{|p1, p2| e1, e2}` (or for a
// bare expression, a block without parameters): the parameter count, which
// parameters nested blocks capture, and the expressions. It is shared: a
// nested block literal creates a new CompiledBlock over the same BlockCode
// each time it is evaluated, and that instance may outlive the block call
// that created it.
//
// CompiledBlock::eval binds the arguments to the parameters (extra arguments
// are ignored, missing ones are NIL), evaluates the expressions in order and
// returns the value of the last one; an empty block yields NIL. Nested
// evaluations are bounded (host/expr/limits.h): beyond the bound eval raises
// generic code 8 instead of exhausting the stack.
#pragma once

#include <span>

#include "host/expr/node.h"
#include "host/value/codeblock.h"

namespace host::expr {

class BlockCode : public Counted {
 public:
  // `captured`: the indexes of the parameters nested blocks use.
  BlockCode(uint32_t paramCount, std::vector<uint32_t> captured, NodeList body) noexcept
      : paramCount_(paramCount), captured_(std::move(captured)), body_(std::move(body)) {}

  bool empty() const noexcept { return body_.empty(); }
  // Node::readsOnlyFields over the whole body.
  bool readsOnlyFields(std::vector<Symbol>& fields) const;

  // Runs the body with the arguments bound to the parameters.
  Usual call(std::span<const Usual> args, const CellRef* upvalues) const;

 private:
  Usual run(Frame& frame) const;
  Usual callWithCells(Usual* slots, const CellRef* upvalues) const;

  uint32_t paramCount_;
  std::vector<uint32_t> captured_;
  NodeList body_;
};

class CompiledBlock final : public CodeBlock {
 public:
  CompiledBlock(Ref<BlockCode> code, std::vector<CellRef> upvalues) noexcept
      : code_(std::move(code)), upvalues_(std::move(upvalues)) {}

  Usual eval(std::span<const Usual> args) override;
  bool isEmptyBlock() const noexcept override { return code_->empty(); }
  // A block that uses no enclosing block's parameters and whose body reads
  // only fields (Node::readsOnlyFields).
  bool readsOnlyFields(std::vector<Symbol>& fields) const {
    return upvalues_.empty() && code_->readsOnlyFields(fields);
  }

 private:
  Ref<BlockCode> code_;
  std::vector<CellRef> upvalues_;
};

// Where a nested block finds one of its upvalues when it is created: a
// parameter of the creating call, or one of the creating block's upvalues.
struct UpvalueSource {
  bool fromParam;
  uint32_t index;
  friend bool operator==(const UpvalueSource&, const UpvalueSource&) = default;
};

// `{|...| ...}` inside an expression: evaluates to a new block instance that
// shares the parameters it uses with the current call.
class BlockLiteralNode final : public Node {
 public:
  BlockLiteralNode(Ref<BlockCode> code, std::vector<UpvalueSource> upvalues) noexcept
      : code_(std::move(code)), upvalues_(std::move(upvalues)) {}
  Usual eval(Frame& frame) const override;
  const Ref<BlockCode>& code() const noexcept { return code_; }

 private:
  Ref<BlockCode> code_;
  std::vector<UpvalueSource> upvalues_;
};

}  // namespace host::expr
