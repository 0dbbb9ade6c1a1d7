// The evaluated arguments of one call, in CallSlots (host/object/call_slots.h)
// so that the usual short argument lists allocate nothing.
#pragma once

#include <span>

#include "host/expr/node.h"
#include "host/object/call_slots.h"

namespace host::expr {

class ArgBuffer {
 public:
  // Evaluates `args` left to right.
  ArgBuffer(const NodeList& args, Frame& frame) : slots_(args.size()) {
    Usual* out = slots_.data();
    for (size_t i = 0; i < args.size(); ++i) out[i] = args[i]->eval(frame);
  }

  std::span<Usual> values() noexcept { return slots_.values(); }

 private:
  CallSlots slots_;
};

}  // namespace host::expr
