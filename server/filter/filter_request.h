// FilterRequest: what SetFilter(cbFilterBlock, cFilterText) asks for.
//
// The arguments, first matching case winning:
//   no argument at all                     clear the filter
//   a code block                           that block, with the text given
//                                          ("UNKNOWN" when none is)
//   a text, blank once trimmed             clear
//   a text                                 the text as given (untrimmed), and
//                                          its compilation; a second argument
//                                          is ignored
//   NIL and a text, blank once trimmed     clear
//   NIL and a text                         the compilation of the trimmed
//                                          text; the text as given
//   anything else                          refused: "Invalid parameter",
//                                          argument cbFilterBlock (number 1)
// A NULL_CODEBLOCK (a block that is none) clears too: a filter is in force
// exactly when there is a block, and a text with no block behind it would
// name a filter that hides nothing.
#pragma once

#include <cstdint>
#include <string>

#include "host/value/usual.h"
#include "server/core/server_context.h"

namespace qv::filter {

struct FilterRequest {
  bool clear = false;
  std::string text;   // when set
  host::Usual block;  // when set: a code block
};

// Reads the arguments of SetFilter, given `passed` of them. Raises the
// argument error (with `self` as originator), the compiler's error for a
// text it refuses, or a conversion error for a text given with a block
// that is not a STRING; nothing is set then.
FilterRequest readFilterRequest(const core::ServerContext& self, const host::Usual& cbFilterBlock,
                                const host::Usual& cFilterText, uint32_t passed);

}  // namespace qv::filter
