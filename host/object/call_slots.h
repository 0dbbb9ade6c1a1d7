// The values of one call: a fixed number of slots, NIL to start with.
//
// Late-bound methods and compiled blocks take short argument lists; those
// live on the stack, so that a call allocates nothing of its own. Longer lists
// go to the heap.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "host/value/usual.h"

namespace host {

class CallSlots {
 public:
  explicit CallSlots(size_t count) : size_(count) {
    if (count > kInline) heap_.resize(count);
  }
  CallSlots(const CallSlots&) = delete;
  CallSlots& operator=(const CallSlots&) = delete;

  Usual* data() noexcept { return size_ > kInline ? heap_.data() : inline_; }
  std::span<Usual> values() noexcept { return {data(), size_}; }

 private:
  static constexpr size_t kInline = 4;
  size_t size_;
  Usual inline_[kInline];
  std::vector<Usual> heap_;
};

}  // namespace host
