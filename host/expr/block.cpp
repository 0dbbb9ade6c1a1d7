#include "host/expr/block.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>

#include "host/error/raise.h"
#include "host/expr/limits.h"

namespace host::expr {

namespace {

// Counts nested block evaluations and measures the stack they use from the
// outermost one; refuses to go deeper than the limits allow.
class EvalDepthGuard {
 public:
  EvalDepthGuard() {
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (depth_ == 0) {
      base_ = here;
    } else {
      const uintptr_t used = base_ > here ? base_ - here : here - base_;
      if (depth_ >= kMaxEvalDepth || used > kEvalStackBudget) {
        raiseGeneric(
            8, "operation too complex: code blocks nested " + std::to_string(depth_) + " deep");
      }
    }
    ++depth_;
  }
  ~EvalDepthGuard() { --depth_; }
  EvalDepthGuard(const EvalDepthGuard&) = delete;
  EvalDepthGuard& operator=(const EvalDepthGuard&) = delete;

 private:
  static inline uint32_t depth_ = 0;
  static inline uintptr_t base_ = 0;
};

// Parameters of blocks with at most this many live on the stack.
constexpr uint32_t kStackSlots = 4;

void bind(Usual* slots, uint32_t count, std::span<const Usual> args) {
  const size_t n = std::min<size_t>(count, args.size());
  std::copy_n(args.begin(), n, slots);
}

}  // namespace

Ref<CapturedFrame> CapturedFrame::make(uint32_t slotCount, Ref<CapturedFrame> outer) {
  return Ref<CapturedFrame>(new CapturedFrame(slotCount, std::move(outer)));
}

Usual BlockCode::run(Frame& frame) const {
  assert(!body_.empty());
  for (size_t i = 0; i + 1 < body_.size(); ++i) body_[i]->eval(frame);
  return body_.back()->eval(frame);
}

Usual BlockCode::call(std::span<const Usual> args, CapturedFrame* outer) const {
  EvalDepthGuard guard;
  if (body_.empty()) return Usual();
  if (captured_) {
    Ref<CapturedFrame> own = CapturedFrame::make(paramCount_, Ref<CapturedFrame>(outer));
    bind(own->slots(), paramCount_, args);
    Frame frame{own->slots(), own.get(), outer};
    return run(frame);
  }
  if (paramCount_ <= kStackSlots) {
    Usual slots[kStackSlots];
    bind(slots, paramCount_, args);
    Frame frame{slots, nullptr, outer};
    return run(frame);
  }
  std::vector<Usual> slots(paramCount_);
  bind(slots.data(), paramCount_, args);
  Frame frame{slots.data(), nullptr, outer};
  return run(frame);
}

Usual CompiledBlock::eval(std::span<const Usual> args) {
  return code_->call(args, outer_.get());
}

Usual BlockLiteralNode::eval(Frame& frame) const {
  // The parser made every frame a nested block reads a captured one.
  assert(!readsOuter_ || frame.captured);
  Ref<CapturedFrame> outer(readsOuter_ ? frame.captured : nullptr);
  return Usual(CodeBlockRef(new CompiledBlock(code_, std::move(outer))));
}

}  // namespace host::expr
