// The evaluated arguments of one call, kept on the stack for the usual short
// argument lists so that a call allocates nothing of its own.
#pragma once

#include <span>
#include <vector>

#include "host/expr/node.h"

namespace host::expr {

class ArgBuffer {
 public:
  // Evaluates `args` left to right.
  ArgBuffer(const NodeList& args, Frame& frame) : size_(args.size()) {
    Usual* out = inline_;
    if (size_ > kInline) {
      heap_.resize(size_);
      out = heap_.data();
    }
    for (size_t i = 0; i < size_; ++i) out[i] = args[i]->eval(frame);
  }
  ArgBuffer(const ArgBuffer&) = delete;
  ArgBuffer& operator=(const ArgBuffer&) = delete;

  std::span<Usual> values() noexcept { return {size_ > kInline ? heap_.data() : inline_, size_}; }

 private:
  static constexpr size_t kInline = 4;
  size_t size_;
  Usual inline_[kInline];
  std::vector<Usual> heap_;
};

}  // namespace host::expr
