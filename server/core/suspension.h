// Suspension: the notification suspension counter of a server.
//
// Notifications are active while the counter is 0. Suspending nests; the
// counter stops at its maximum rather than wrapping to a negative value,
// from which resuming could never bring it back, and never goes below 0.
#pragma once

#include <cstdint>

namespace qv::core {

class Suspension {
 public:
  bool active() const noexcept { return depth_ == 0; }
  int16_t depth() const noexcept { return depth_; }
  int16_t suspend() noexcept {
    if (depth_ < INT16_MAX) ++depth_;
    return depth_;
  }
  int16_t resume() noexcept {
    if (depth_ > 0) --depth_;
    return depth_;
  }

 private:
  int16_t depth_ = 0;
};

}  // namespace qv::core
