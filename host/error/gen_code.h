// The generic error codes of the xBase family, named once.
//
// An Error's GenCode field is a plain number (it is read and written by name,
// and a caller may store any code); C++ code raises and tests errors through
// these names. ErrString (host/error/error.h) gives each its text.
#pragma once

#include <cstdint>

namespace host {

enum class GenCode : uint32_t {
  None = 0,
  Argument = 1,
  Bound = 2,
  StringOverflow = 3,
  NumericOverflow = 4,
  ZeroDivide = 5,
  NumericError = 6,
  Syntax = 7,
  TooComplex = 8,
  MemoryLow = 11,
  UndefinedFunction = 12,
  NoMethod = 13,
  NoVariable = 14,
  NoAlias = 15,
  NoExportedVariable = 16,
  IllegalAlias = 17,
  AliasInUse = 18,
  Create = 20,
  Open = 21,
  Close = 22,
  Read = 23,
  Write = 24,
  Unsupported = 30,
  LimitExceeded = 31,
  Corruption = 32,
  DataType = 33,
  DataWidth = 34,
  NotInUse = 35,
  NotIndexed = 36,
  ReadOnly = 39,
  WrongClass = 53,
  Failure = 999,
};

// The number an Error stores for a code.
constexpr uint32_t number(GenCode code) noexcept {
  return static_cast<uint32_t>(code);
}

}  // namespace host
