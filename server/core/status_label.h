// The status label of an error: the HyperLabel a server keeps as its status
// after a report (uServerStatus), named by the reporting method's symbol,
// captioned with the generic code and described by a text that gathers
// what the error tells:
//
//   <class>: <server label's caption, else its name>
//   \n- <generic text> (<generic code>) (<sub-code text>)
//   \n- <OS text> (<OS code>)
//   \n\n <description>
//
// where "\n" stands for the two characters backslash and n (the texts are
// literal, not line breaks), and each part appears only when the error has
// it (a code above 0, a text that is not empty).
#pragma once

#include "host/error/error.h"
#include "host/value/symbol.h"
#include "host/value/usual.h"

namespace qv::core {

host::Usual statusLabel(host::Symbol className, const host::Usual& serverLabel,
                        const host::Error& error);

}  // namespace qv::core
