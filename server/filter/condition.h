// The answer of a condition block: the filter, and the for and while blocks
// of a scoped operation.
//
// A condition answers with a LOGIC. Any other value, NIL included, is a data
// type error (generic code 33) rather than a silent FALSE: a block that
// answers NIL or a number is a mistake its author should hear of, and the
// operation that evaluated it (a move, a scoped walk) reports it.
#pragma once

#include "host/value/convert.h"
#include "host/value/usual.h"

namespace qv::filter {

inline bool conditionHolds(const host::Usual& answer) {
  if (!answer.isLogic()) host::raiseConversionError("LOGIC", answer);
  return answer.asLogic();
}

}  // namespace qv::filter
