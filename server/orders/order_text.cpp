/*
 * Reduces a string or symbol to trimmed text; any other value gives an empty string.
 */
#include "server/orders/order_text.h"

#include "host/value/text.h"

namespace qv {

std::string conditionText(const host::Usual& u) {
  if (u.isString()) return std::string(host::TrimBlanks(u.asString()));
  if (u.isSymbol()) return std::string(host::TrimBlanks(u.asSymbol().name()));
  return {};
}

}  // namespace qv
