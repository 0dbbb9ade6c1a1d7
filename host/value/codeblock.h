// CODEBLOCK payload: something callable with dynamic values.
//
// A block is either compiled from text (host/expr) or native (a C++ callable).
// Eval passes the arguments it is given; a block ignores extra arguments and
// sees missing ones as NIL.
#pragma once

#include <functional>
#include <span>
#include <utility>

#include "host/value/ref.h"

namespace host {

class Usual;

class CodeBlock : public Counted {
 public:
  virtual Usual eval(std::span<const Usual> args) = 0;
  // TRUE for a block with no expression ({||}), which yields NIL.
  virtual bool isEmptyBlock() const noexcept { return false; }
};

using CodeBlockRef = Ref<CodeBlock>;

// A block around a C++ callable.
class NativeBlock final : public CodeBlock {
 public:
  using Fn = std::function<Usual(std::span<const Usual>)>;
  explicit NativeBlock(Fn fn) : fn_(std::move(fn)) {}
  Usual eval(std::span<const Usual> args) override;

 private:
  Fn fn_;
};

CodeBlockRef makeNativeBlock(NativeBlock::Fn fn);

}  // namespace host
