// The server's linear array search.
//
// AScanExact(aTarget, uSearch, nStart, nCount) returns the 1-based position
// of the first element found, 0 when none. `uSearch` is a value, compared
// with each element (element on the left) by `==` when SetExact() is on and
// by `=` when it is off, or a code block that takes the element and answers
// a LOGIC (any other answer is a conversion error). `nStart` (numeric)
// defaults to 1, or to the last position for a backward search; `nCount`
// (numeric) defaults to the length, and a negative count searches backward
// over that many positions. A start beyond the end gives 0.
//
// AScanAlwaysExact compares with `==` whatever the setting; its callers
// always pass a start within the array, and a negative count turns the
// search backward only when the start is omitted.
#pragma once

#include <cstdint>

#include "host/value/usual.h"

namespace qv {

uint32_t AScanExact(const host::Usual& aTarget, const host::Usual& uSearch,
                    const host::Usual& nStart = {}, const host::Usual& nCount = {});
uint32_t AScanAlwaysExact(const host::Usual& aTarget, const host::Usual& uSearch,
                          const host::Usual& nStart = {}, const host::Usual& nCount = {});

}  // namespace qv
