// The host's conversions of dynamic values, for C++ callers.
//
// The server and the expression compiler convert values with these when an
// operation needs a definite kind (a record number, a condition's result, a
// list of names). Each accepts what the host's conversion accepts and raises
// a host error for anything else; none of them crashes on any input.
//
//   target   accepted                              NIL     refused
//   int32    every numeric kind, rounded half      0       other kinds: code 33;
//            away from zero                                out of range, NaN: code 4
//   uint32   as int32, and 0 .. 4294967295          0       as int32
//   double   every numeric kind                    0       other kinds: code 33
//   LOGIC    LOGIC                                 FALSE   other kinds: code 33
//   ARRAY    ARRAY (the same array, shared)        {}      other kinds: code 33
//   text     every kind (AsString rules below)     "NIL"   never
//
// NIL converts to the empty value of the target, as in the xBase family.
// Rounding half away from zero is the same rule Str() and Round() use, so
// GoTo(2.5) and Str(2.5, 1) agree on 3.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/value/array_data.h"
#include "host/value/usual.h"

namespace host {

int32_t toInt32(const Usual& value);
uint32_t toUInt32(const Usual& value);
double toDouble(const Usual& value);
bool toLogic(const Usual& value);
ArrayRef toArray(const Usual& value);

// The text form of any value (the language's AsString):
//   STRING     itself            number   Str(n) without leading blanks
//   DATE       DToC(d)           LOGIC    ".T." or ".F."
//   NIL        "NIL"             SYMBOL   its name
//   ARRAY      "{[n]}", n = its length
//   OBJECT     "{ClassName}", "NULL_OBJECT" when it has no target
//   CODEBLOCK  "{|| ... }", "NULL_CODEBLOCK" for a null block
//   PTR        the address in hexadecimal, "0x..."
std::string toText(const Usual& value);

// Raises the conversion failure: generic code 33 (data type error) whose
// description names the value's type and the `target` ("LOGIC", "ARRAY", ...).
[[noreturn]] void raiseConversionError(std::string_view target, const Usual& value);

}  // namespace host
