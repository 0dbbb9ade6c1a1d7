// The arithmetic operators of the host language on dynamic values.
//
//   a + b   numbers: the sum; strings: joined; date + number, number + date:
//           a date that many days later
//   a - b   numbers: the difference; strings: joined, with a's trailing
//           blanks moved to the end ("AB  " - "CD" is "ABCD  "); date -
//           number: a date that many days earlier; date - date: the days
//           between them as a LONG
//   a * b, a / b, a % b, a ** b (also written ^): numbers only
//   -a      numbers only
//
// Numbers. Integer kinds combine exactly: the result is a LONG when it fits
// 32 bits and a FLOAT with 0 decimals otherwise, so 2147483647 + 1 is
// 2147483648. a / b of integers is an integer when b divides a, a FLOAT
// otherwise. a ** b of integers with b >= 0 is an integer when the power is
// exact (below 2^53), a FLOAT otherwise. % takes the sign of the dividend
// (the Mod() function, host/value/numbers.h, that of the divisor).
// The decimals a FLOAT result shows, when every operand has known decimals
// (integers 0, a FLOAT with a display form its decimals): + - %: the larger;
// *: the sum (at most 15, the precision of a double). / and **, and any
// operand without known decimals: no display form (SetDecimal() shows it).
// Unary minus keeps the operand's kind and form (LONG -2147483648 becomes a
// FLOAT).
//
// Dates. A number added to or taken from a date is converted with the
// host's integer conversion (rounded half away from zero). The empty date
// plus or minus a number stays the empty date; date - date uses the day
// numbers as they are (the empty date is day 0).
//
// Errors (raised as host errors, never undefined behaviour):
//   zero divisor of / and %          generic 5 (zero divide)
//   a finite result that overflows   generic 4 (numeric overflow), also for
//   a double, or a date outside      a day count beyond 32 bits
//   years 1 .. 9999
//   kinds the operator does not      generic 1 (argument error) naming the
//   take, NIL included               operator ("+", "-", ...) and the operand
//   a string result over kMaxStringLength   generic 3 (string overflow)
#pragma once

#include "host/value/usual.h"

namespace host {

Usual Add(const Usual& a, const Usual& b);       // a + b
Usual Subtract(const Usual& a, const Usual& b);  // a - b
Usual Multiply(const Usual& a, const Usual& b);  // a * b
Usual Divide(const Usual& a, const Usual& b);    // a / b
Usual Modulus(const Usual& a, const Usual& b);   // a % b
Usual Power(const Usual& a, const Usual& b);     // a ** b, a ^ b
Usual Negate(const Usual& a);                    // -a
Usual UnaryPlus(const Usual& a);                 // +a: numbers only, unchanged

}  // namespace host
