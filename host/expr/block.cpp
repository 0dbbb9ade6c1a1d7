/*
 * Runs compiled block bodies and creates block instances from block literals. A call goes through
 * BlockCode::call, which bounds the nesting depth with a guard that all evaluations share. It then
 * copies the arguments into parameter slots, moves captured parameters into cells when nested
 * literals use them, and evaluates the body. BlockLiteralNode collects those cells and the
 * enclosing upvalues into each new CompiledBlock.
 */
#include "host/expr/block.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>

#include "host/expr/limits.h"
#include "host/object/call_slots.h"
#include "host/value/raise.h"

namespace host::expr {

namespace {

// Counts nested block evaluations and measures the stack they use from the
// outermost one; refuses to go deeper than the limits allow.
class EvalDepthGuard {
 public:
  EvalDepthGuard() {
    // This frame's address stands for the current stack position. The outermost guard records it
    // as base_, so that deeper guards can measure how much stack the nesting has used.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (depth_ == 0) {
      base_ = here;
    } else {
      // Takes the difference in either order, so the measure holds whichever way the stack grows.
      const uintptr_t used = base_ > here ? base_ - here : here - base_;
      // Only nested guards are checked; the outermost guard never raises.
      if (depth_ >= kMaxEvalDepth || used > kEvalStackBudget) {
        raiseGeneric(GenCode::TooComplex, "operation too complex: code blocks nested " +
                                              std::to_string(depth_) + " deep");
      }
    }
    ++depth_;
  }
  ~EvalDepthGuard() { --depth_; }
  EvalDepthGuard(const EvalDepthGuard&) = delete;
  EvalDepthGuard& operator=(const EvalDepthGuard&) = delete;

 private:
  // Plain statics, so every thread shares one depth and one base.
  static inline uint32_t depth_ = 0;
  static inline uintptr_t base_ = 0;
};

}  // namespace

Usual BlockCode::run(Frame& frame) const {
  assert(!body_.empty());
  // All but the last expression are evaluated only for their effects; their values are discarded.
  for (size_t i = 0; i + 1 < body_.size(); ++i) body_[i]->eval(frame);
  return body_.back()->eval(frame);
}

Usual BlockCode::call(std::span<const Usual> args, const CellRef* upvalues) const {
  // The guard comes before the empty check, so an empty block still counts toward the depth limit
  // while it runs.
  EvalDepthGuard guard;
  if (body_.empty()) return Usual();
  CallSlots params(paramCount_);
  Usual* slots = params.data();
  // Copies at most paramCount_ arguments. With two parameters and three arguments the third is
  // ignored; with one argument, slot 1 keeps its initial value.
  std::copy_n(args.begin(), std::min<size_t>(paramCount_, args.size()), slots);
  if (!captured_.empty()) return callWithCells(slots, upvalues);
  Frame frame{slots, nullptr, upvalues};
  return run(frame);
}

// The captured parameters move into cells that nested blocks can share.
Usual BlockCode::callWithCells(Usual* slots, const CellRef* upvalues) const {
  std::vector<CellRef> cells(paramCount_);
  // Each captured parameter's value moves into a new cell. The body then reaches it through that
  // cell, and nested block instances can share it after this call returns.
  for (uint32_t i : captured_) cells[i] = Cell::make(std::move(slots[i]));
  Frame frame{slots, cells.data(), upvalues};
  return run(frame);
}

Usual CompiledBlock::eval(std::span<const Usual> args) {
  return code_->call(args, upvalues_.data());
}

Usual BlockLiteralNode::eval(Frame& frame) const {
  std::vector<CellRef> cells;
  cells.reserve(upvalues_.size());
  for (const UpvalueSource& source : upvalues_) {
    // The parser made every parameter a nested block uses a cell.
    assert(!source.fromParam || (frame.cells && frame.cells[source.index]));
    // A parameter source indexes the creating call's cells; any other source indexes the creating
    // block's upvalues. The cell itself is shared, so an assignment made through either side is
    // seen by both.
    cells.push_back(source.fromParam ? frame.cells[source.index] : frame.upvalues[source.index]);
  }
  return Usual(CodeBlockRef(new CompiledBlock(code_, std::move(cells))));
}

// Stops at the first node that reads anything other than fields. Names pushed by earlier nodes
// stay in `fields`.
bool BlockCode::readsOnlyFields(std::vector<Symbol>& fields) const {
  for (const NodePtr& node : body_) {
    if (!node->readsOnlyFields(fields)) return false;
  }
  return true;
}

}  // namespace host::expr
