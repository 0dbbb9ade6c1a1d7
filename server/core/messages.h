// Message lookup and formatting for reports.
//
// qv_LangStr(id) reads the message table; a missing id gives
// "Cannot find string (<id>)". qv_SPrintF(format, args...) formats with the
// host's formatter: a numeric format is a message id; each "%s" takes the next
// of at most ten arguments (NIL or omitted arguments are ""; other kinds are
// used in their text form), arguments beyond the conversions do not appear,
// "%%" is a percent sign and any other text, other "%" sequences included, is
// copied as it stands. The "%V1s%V2s " run that opens messages 5251 and 5257 is
// rendered as nothing, so that those messages start with the field label
// that fills their first "%s". Output is cut at 4095 bytes (the formatter's
// buffer holds 4096 with its terminating zero); nothing that fits is lost.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "host/value/usual.h"
#include "resources/message_ids.h"

namespace qv {

std::string qv_LangStr(uint32_t nId);
std::string qv_SPrintF(const host::Usual& uFormat, std::span<const host::Usual> args);
inline std::string qv_SPrintF(const host::Usual& uFormat,
                              std::initializer_list<host::Usual> args = {}) {
  return qv_SPrintF(uFormat, std::span<const host::Usual>(args.begin(), args.size()));
}

// The same for the library's own messages, by name.
inline std::string qv_LangStr(MessageId id) {
  return qv_LangStr(number(id));
}
inline std::string qv_SPrintF(MessageId id, std::initializer_list<host::Usual> args) {
  return qv_SPrintF(host::Usual::fromInteger(number(id)),
                    std::span<const host::Usual>(args.begin(), args.size()));
}

// Makes qv_LangStr(nId) and qv_SPrintF(uFormat, ...) callable by name from
// expressions, as the library exports them.
void registerMessageFunctions();

// Most arguments qv_SPrintF takes after its format.
inline constexpr size_t kSPrintFArgs = 10;
// Capacity of the formatter's buffer, terminating zero included.
inline constexpr size_t kSPrintFBuffer = 4096;

}  // namespace qv
