/*
 * Turns message ids into texts and fills format strings with arguments. qv_LangStr reads the
 * message table. qv_SPrintF takes a numeric format as an id for qv_LangStr, or a string as it
 * stands, then walks it once, substituting arguments and cutting the result at kSPrintFBuffer - 1
 * bytes. registerMessageFunctions makes both callable from expressions.
 */
#include "server/core/messages.h"

#include <cassert>

#include "host/expr/functions.h"
#include "host/value/convert.h"
#include "host/value/raise.h"
#include "resources/message_table.h"

namespace qv {

using host::Usual;

std::string qv_LangStr(uint32_t nId) {
  std::string_view text = messageText(nId);
  // An id whose text is empty is reported the same way as a missing one.
  if (text.empty()) return "Cannot find string (" + std::to_string(nId) + ")";
  return std::string(text);
}

namespace {

// NIL becomes the empty string, strings are used as they are, and other kinds go through
// host::toText.
std::string argumentText(const Usual& u) {
  if (u.isNil()) return {};
  if (u.isString()) return std::string(u.asString());
  return host::toText(u);
}

// Length of a "%V<digits>s" conversion at `i`, 0 when there is none.
size_t variableConversionLength(std::string_view f, size_t i) {
  if (i + 2 >= f.size() || f[i] != '%' || f[i + 1] != 'V') return 0;
  size_t j = i + 2;
  while (j < f.size() && f[j] >= '0' && f[j] <= '9') ++j;
  // At least one digit must come before the 's': "%V1s" gives 4, while "%Vs" or "%V1" gives 0 and
  // is copied as plain text.
  return (j < f.size() && f[j] == 's' && j > i + 2) ? j + 1 - i : 0;
}

}  // namespace

std::string qv_SPrintF(const Usual& uFormat, std::span<const Usual> args) {
  assert(args.size() <= kSPrintFArgs && "qv_SPrintF takes at most ten arguments");
  std::string format;
  if (uFormat.isNumeric()) {
    const double id = uFormat.asDouble();
    // Negative or too-large ids are looked up as 0; a format of any other kind, or one whose text
    // is empty, yields an empty result.
    format = qv_LangStr(id >= 0 && id <= UINT32_MAX ? static_cast<uint32_t>(id) : 0);
  } else if (uFormat.isString()) {
    format = std::string(uFormat.asString());
  }
  if (format.empty()) return {};

  const size_t limit = kSPrintFBuffer - 1;
  std::string out;
  auto append = [&](std::string_view piece) {
    // Each piece is cut to the room left, so the output stops at 4095 bytes exactly.
    if (out.size() < limit) out.append(piece.substr(0, limit - out.size()));
  };
  auto next = args.begin();
  const std::string_view f = format;
  for (size_t i = 0; i < f.size() && out.size() < limit;) {
    if (size_t n = variableConversionLength(f, i)) {
      // A run of "%Vn" conversions and the blank after it render as nothing.
      i += n;
      while (size_t m = variableConversionLength(f, i)) i += m;
      if (i < f.size() && f[i] == ' ') ++i;
    } else if (f.compare(i, 2, "%s") == 0) {
      // A "%s" with no argument left is consumed and adds nothing; arguments beyond the
      // conversions are ignored.
      if (next != args.end()) append(argumentText(*next++));
      i += 2;
    } else if (f.compare(i, 2, "%%") == 0) {
      append("%");
      i += 2;
    } else {
      append(f.substr(i, 1));
      ++i;
    }
  }
  return out;
}

void registerMessageFunctions() {
  host::RegisterFunction("qv_LangStr", 1, 1, [](std::span<const Usual> a) {
    if (!a[0].isNumeric()) host::raiseArgError("QV_LANGSTR", 1, a[0]);
    return Usual(qv_LangStr(host::toUInt32(a[0])));
  });
  host::RegisterFunction("qv_SPrintF", 0, 1 + kSPrintFArgs, [](std::span<const Usual> a) {
    // The first argument is the format; the check for an empty span keeps subspan(1) from being
    // taken on it.
    return Usual(qv_SPrintF(host::argAt(a, 0), a.empty() ? a : a.subspan(1)));
  });
}

}  // namespace qv
