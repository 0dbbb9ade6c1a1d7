// The generic error codes of the xBase family, named once.
//
// An Error's GenCode field is a plain number (it is read and written by name,
// and a caller may store any code); C++ code raises and tests errors through
// these names. ErrString (host/error/err_string.h) gives each its text.
#pragma once

#include <cstdint>

namespace host {

// Every error code with its number, listed once for the enum and kErrorCodes.
#define HOST_ERROR_CODES(X) \
  X(Argument, 1)            \
  X(Bound, 2)               \
  X(StringOverflow, 3)      \
  X(NumericOverflow, 4)     \
  X(ZeroDivide, 5)          \
  X(NumericError, 6)        \
  X(Syntax, 7)              \
  X(TooComplex, 8)          \
  X(MemoryLow, 11)          \
  X(UndefinedFunction, 12)  \
  X(NoMethod, 13)           \
  X(NoVariable, 14)         \
  X(NoAlias, 15)            \
  X(NoExportedVariable, 16) \
  X(IllegalAlias, 17)       \
  X(AliasInUse, 18)         \
  X(Create, 20)             \
  X(Open, 21)               \
  X(Close, 22)              \
  X(Read, 23)               \
  X(Write, 24)              \
  X(Unsupported, 30)        \
  X(LimitExceeded, 31)      \
  X(Corruption, 32)         \
  X(DataType, 33)           \
  X(DataWidth, 34)          \
  X(NotInUse, 35)           \
  X(NotIndexed, 36)         \
  X(ReadOnly, 39)           \
  X(WrongClass, 53)         \
  X(Failure, 999)

enum class GenCode : uint32_t {
  None = 0,  // no error
#define HOST_GEN_CODE_ENUMERATOR(name, value) name = value,
  HOST_ERROR_CODES(HOST_GEN_CODE_ENUMERATOR)
#undef HOST_GEN_CODE_ENUMERATOR
};

// Every code but None, in ascending order.
inline constexpr GenCode kErrorCodes[] = {
#define HOST_GEN_CODE_NAME(name, value) GenCode::name,
    HOST_ERROR_CODES(HOST_GEN_CODE_NAME)
#undef HOST_GEN_CODE_NAME
};

// The number an Error stores for a code.
constexpr uint32_t number(GenCode code) noexcept {
  return static_cast<uint32_t>(code);
}

}  // namespace host
