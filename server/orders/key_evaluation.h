// Computing keys on behalf of a server.
//
// A key block runs with the server as its argument and as the field
// context, under the server's decimal separator (the one its orders are
// built under), so that a key built with Str() reads the same whenever it is
// computed.
#pragma once

#include <cstdint>

#include "host/value/symbol.h"
#include "host/value/usual.h"
#include "server/core/server_context.h"

namespace qv::orders {

// The key of the current record by `keyBlock`, or NIL when the block gives
// a value no key can be (see isKeyValue).
host::Usual keyOrNil(const core::ServerContext& server, const host::Usual& keyBlock,
                     uint16_t decimalSep);
// The same, raising "The data type which can't be sorted is found." (999)
// with `method` for a value no key can be.
host::Usual evaluateKey(const core::ServerContext& server, const host::Usual& keyBlock,
                        uint16_t decimalSep, host::Symbol method);

}  // namespace qv::orders
