/*
 * Turns the two SetFilter arguments into a FilterRequest: a clearing, a given block with its text,
 * or a block compiled from text. The cases are tried in order, and text is compiled as {||
 * condition }. An argument that matches no case raises an argument error with self as its
 * originator.
 */
#include "server/filter/filter_request.h"

#include "host/error/error.h"
#include "host/expr/compiler.h"
#include "host/value/convert.h"
#include "host/value/raise.h"
#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"

namespace qv::filter {

using host::Usual;

namespace {

FilterRequest clearing() {
  return {.clear = true, .text = {}, .block = Usual()};
}

FilterRequest compiled(std::string text, std::string_view condition) {
  return {.clear = false,
          .text = std::move(text),
          .block = Usual(host::Compile("{||" + std::string(condition) + "}"))};
}

[[noreturn]] void refuse(const core::ServerContext& self, const Usual& cbFilterBlock) {
  host::Ref<host::DbError> e =
      host::DbError::make(self.self(), sym::SETFILTER(), host::GenCode::Argument,
                          qv_LangStr(MessageId::InvalidParameter), cbFilterBlock, "cbFilterBlock");
  // ArgNum identifies cbFilterBlock as argument 1.
  e->ArgNum = 1;
  host::Raise(std::move(e));
}

}  // namespace

FilterRequest readFilterRequest(const core::ServerContext& self, const Usual& cbFilterBlock,
                                const Usual& cFilterText, uint32_t passed) {
  if (passed == 0) return clearing();
  if (cbFilterBlock.isCodeBlock()) {
    // A null code block clears the filter even when a text is given.
    if (!cbFilterBlock.asCodeBlock()) return clearing();
    // A block given without text is labelled "UNKNOWN"; a text that is not a STRING raises a
    // conversion error.
    const Usual text = cFilterText.isNil() ? Usual("UNKNOWN") : cFilterText;
    if (!text.isString()) host::raiseConversionError("STRING", text);
    return {.clear = false, .text = std::string(text.asString()), .block = cbFilterBlock};
  }
  if (cbFilterBlock.isString()) {
    const std::string_view condition = cbFilterBlock.asString();
    if (host::TrimBlanks(condition).empty()) return clearing();
    // In this case the untrimmed text is compiled and cFilterText is ignored.
    return compiled(std::string(condition), condition);
  }
  if (cbFilterBlock.isNil() && cFilterText.isString()) {
    const std::string_view condition = host::TrimBlanks(cFilterText.asString());
    if (condition.empty()) return clearing();
    // Only the trimmed text is compiled, while the stored text keeps its blanks. For example, " x
    // > 1 " is stored as given and compiled as {||x > 1}.
    return compiled(std::string(cFilterText.asString()), condition);
  }
  refuse(self, cbFilterBlock);
}

}  // namespace qv::filter
