// Asking __DBOrderInfo on behalf of a public operation.
//
// The information wrappers (OrderInfo, INDEXKEY, OrderKeyNo, ...) and the
// scope operations all reach the orders through the virtual __DBOrderInfo,
// so that a subclass override is honoured. When it answers FALSE they raise
// a host Error described "Failure", which their own recovery frame then
// reports with their own symbol (after __DBOrderInfo's own report, if any).
#pragma once

#include <cstdint>
#include <string_view>

#include "host/value/usual.h"

namespace qv {

class qvMemTable;

// Raises the host Error "Failure" of a failed inner step (the step's name,
// such as ": __DBOrderInfo().", does not appear in the description).
[[noreturn]] void raiseStepFailure(std::string_view step);

// __DBOrderInfo(kind, uIndexFile, uOrder, value) and its answer; raises
// the "Failure" error when it returns FALSE.
host::Usual askOrderInfo(qvMemTable& server, uint32_t kind, const host::Usual& uOrder,
                         host::Usual value = {}, const host::Usual& uIndexFile = {});

// An order designation as the wrappers pass it on: a STRING is trimmed and
// an empty one becomes NIL (the current order); anything else is unchanged.
host::Usual normalisedOrder(const host::Usual& uOrder);

}  // namespace qv
