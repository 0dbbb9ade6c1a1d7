/*
 * Turns expression text into compiled blocks, and reports which context fields alone decide a
 * compiled block's value.
 */
#include "host/expr/compiler.h"

#include "host/expr/block.h"
#include "host/expr/parser.h"

namespace host {

CodeBlockRef Compile(std::string_view text) {
  return CodeBlockRef(new expr::CompiledBlock(expr::parseBlockText(text), {}));
}

std::optional<std::vector<Symbol>> FieldsRead(const Usual& block) {
  if (!block.isCodeBlock()) return std::nullopt;
  const auto* compiled = dynamic_cast<const expr::CompiledBlock*>(block.asCodeBlock());
  std::vector<Symbol> fields;
  // Fields gathered before a failed walk are dropped along with the vector.
  if (!compiled || !compiled->readsOnlyFields(fields)) return std::nullopt;
  return fields;
}

}  // namespace host
