#include "host/value/codeblock.h"

#include "host/value/eval.h"

namespace host {

Usual NativeBlock::eval(std::span<const Usual> args) {
  return fn_(args);
}

CodeBlockRef makeNativeBlock(NativeBlock::Fn fn) {
  return CodeBlockRef(new NativeBlock(std::move(fn)));
}

Usual Eval(const Usual& block, std::span<const Usual> args) {
  if (!block.isCodeBlock() || !block.asCodeBlock()) raiseArgError("EVAL", 1, block);
  // The block stays alive while it runs, even if it drops the last outside reference.
  CodeBlockRef keep(block.asCodeBlock());
  return keep->eval(args);
}

}  // namespace host
