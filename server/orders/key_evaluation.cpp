/*
 * Evaluates a server's key block under a given decimal separator and screens the result with
 * isKeyValue: keyOrNil turns an unusable value into NIL, and evaluateKey builds on it, raising a
 * failure under `method` instead.
 */
#include "server/orders/key_evaluation.h"

#include "host/value/settings.h"
#include "server/core/messages.h"
#include "server/orders/index/key_codec.h"

namespace qv::orders {

using host::Usual;

Usual keyOrNil(const core::ServerContext& server, const Usual& keyBlock, uint16_t decimalSep) {
  Usual key;
  {
    // The scope ends at the closing brace, so the previous separator is back in force before the
    // key is checked or returned.
    host::DecimalSepScope separator(decimalSep);
    key = server.evalWithServer(keyBlock);
  }
  return isKeyValue(key) ? key : Usual();
}

Usual evaluateKey(const core::ServerContext& server, const Usual& keyBlock, uint16_t decimalSep,
                  host::Symbol method) {
  Usual key = keyOrNil(server, keyBlock, decimalSep);
  if (key.isNil()) {
    server.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::UnsortableKeyType));
  }
  return key;
}

}  // namespace qv::orders
