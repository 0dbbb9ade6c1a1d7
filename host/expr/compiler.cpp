#include "host/expr/compiler.h"

#include "host/expr/block.h"
#include "host/expr/parser.h"

namespace host {

CodeBlockRef Compile(std::string_view text) {
  return CodeBlockRef(new expr::CompiledBlock(expr::parseBlockText(text), {}));
}

}  // namespace host
