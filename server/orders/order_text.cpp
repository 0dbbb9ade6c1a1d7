#include "server/orders/order_text.h"

namespace qv {

std::string trimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

std::string conditionText(const host::Usual& u) {
  if (u.isString()) return trimBlanks(u.asString());
  if (u.isSymbol()) return trimBlanks(u.asSymbol().name());
  return {};
}

}  // namespace qv
