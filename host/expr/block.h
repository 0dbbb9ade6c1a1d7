// Compiled blocks: the code of one block literal and its callable instances.
//
// BlockCode is what the parser produces for `{|p1, p2| e1, e2}` (or for a
// bare expression, a block without parameters): the parameter count and the
// expressions. It is shared: a nested block literal creates a new
// CompiledBlock over the same BlockCode each time it is evaluated, and that
// instance may outlive the block that created it.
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
  // `captured`: nested blocks read the parameters, so each call keeps them in
  // a CapturedFrame (host/expr/node.h) rather than on the stack.
  BlockCode(uint32_t paramCount, bool captured, NodeList body) noexcept
      : paramCount_(paramCount), captured_(captured), body_(std::move(body)) {}

  uint32_t paramCount() const noexcept { return paramCount_; }
  bool empty() const noexcept { return body_.empty(); }

  // Runs the body with the arguments bound to the parameters.
  Usual call(std::span<const Usual> args, CapturedFrame* outer) const;

 private:
  Usual run(Frame& frame) const;

  uint32_t paramCount_;
  bool captured_;
  NodeList body_;
};

class CompiledBlock final : public CodeBlock {
 public:
  // `outer`: the frames of the enclosing block calls when the code reads
  // their parameters, else null.
  CompiledBlock(Ref<BlockCode> code, Ref<CapturedFrame> outer) noexcept
      : code_(std::move(code)), outer_(std::move(outer)) {}

  Usual eval(std::span<const Usual> args) override;
  bool isEmptyBlock() const noexcept override { return code_->empty(); }

 private:
  Ref<BlockCode> code_;
  Ref<CapturedFrame> outer_;
};

// `{|...| ...}` inside an expression: evaluates to a new block instance that
// sees the current call's parameters.
class BlockLiteralNode final : public Node {
 public:
  BlockLiteralNode(Ref<BlockCode> code, bool readsOuter) noexcept
      : code_(std::move(code)), readsOuter_(readsOuter) {}
  Usual eval(Frame& frame) const override;
  const Ref<BlockCode>& code() const noexcept { return code_; }

 private:
  Ref<BlockCode> code_;
  bool readsOuter_;
};

}  // namespace host::expr
