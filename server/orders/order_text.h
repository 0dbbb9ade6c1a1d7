// Small text helpers of the order operations.
#pragma once

#include <string>
#include <string_view>

#include "host/value/usual.h"

namespace qv {

// A condition or expression text as the order operations take it: a string
// trimmed, a symbol's name trimmed, anything else "".
std::string conditionText(const host::Usual& u);

}  // namespace qv
