// Argument checks and result building shared by the language functions of
// host/value.
//
// Each check names the function (upper case, as the language writes it) and
// the 1-based argument number in the argument error it raises (generic code
// 1), so that every function reports bad input the same way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "host/value/array_data.h"
#include "host/value/gen_code.h"
#include "host/value/usual.h"

namespace host::detail {

// The bytes of a STRING argument.
std::string_view stringArg(std::string_view fn, uint32_t argNum, const Usual& value);
// A numeric argument as a double.
double numberArg(std::string_view fn, uint32_t argNum, const Usual& value);
// A numeric argument as an integer: rounded half away from zero and clamped to
// +-2^62, so that counts and positions can be added without overflow. NIL
// gives `ifNil`; NaN is an argument error.
int64_t integerArg(std::string_view fn, uint32_t argNum, const Usual& value, int64_t ifNil);
// The same for an argument that may not be NIL.
int64_t integerArg(std::string_view fn, uint32_t argNum, const Usual& value);
// An ARRAY argument.
ArrayData& arrayArg(std::string_view fn, uint32_t argNum, const Usual& value);
// A new string of `n` bytes for the caller to fill, then wrap in a Usual.
// Raises generic code 3 (string overflow) naming `fn` when n exceeds
// kMaxStringLength (host/value/text.h).
StringData* newString(std::string_view fn, uint64_t n);
// The pieces joined into one new STRING, built in place (limits as newString).
Usual joinText(std::string_view fn, std::initializer_list<std::string_view> pieces);
// Raises a host error with `genCode` whose description names `fn`, recording
// the function and the offending value.
[[noreturn]] void raiseNamed(GenCode genCode, std::string_view fn, const Usual& value);

}  // namespace host::detail
