// Texts of generic and operating-system error codes.
//
// ErrString gives the text of a generic code ("Argument error", "Bound
// error", ...), DosErrString that of an operating-system code ("File not
// found", ...); a code without a text gives "Unknown error" and "Unknown
// operating system error". Each searches a table sorted by code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/value/gen_code.h"

namespace host {

struct CodeText {
  uint32_t code;
  std::string_view text;
};

// The tables the lookups below search, each sorted by code.
std::span<const CodeText> GenericErrorTexts() noexcept;
std::span<const CodeText> OsErrorTexts() noexcept;

std::string_view ErrString(uint32_t genCode) noexcept;
inline std::string_view ErrString(GenCode genCode) noexcept {
  return ErrString(number(genCode));
}
std::string_view DosErrString(uint32_t osCode) noexcept;

}  // namespace host
