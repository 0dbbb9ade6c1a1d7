// Eval: running a code block with arguments.
#pragma once

#include <span>
#include <utility>

#include "host/value/raise.h"
#include "host/value/usual.h"

namespace host {

// Evaluates `block` with `args`; the block ignores extra arguments and sees
// missing ones as NIL. Raises an argument error when `block` is not a block.
Usual Eval(const Usual& block, std::span<const Usual> args);

template <class... A>
Usual Eval(const Usual& block, A&&... args) {
  const Usual values[] = {Usual(std::forward<A>(args))..., Usual()};
  return Eval(block, std::span<const Usual>(values, sizeof...(A)));
}

}  // namespace host
