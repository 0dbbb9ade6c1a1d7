// Numbers as text, and the numeric functions of the host language.
//
// Rounding. Every conversion of a number to a given count of decimals rounds
// half away from zero, on the decimal value the number is written as (its
// shortest round-trip form), so 2.675 rounds to 2.68 and -0.125 to -0.13
// although neither is exact in binary.
//
// Str(n, len, dec): rounded to dec decimals, right-aligned in len bytes, the
//   point written as Chr(SetDecimalSep()); len asterisks when the text does
//   not fit or the value is not finite. A negative value takes a byte for its
//   sign; a value that rounds to zero is written without one.
// Str(n, len): the same with 0 decimals.
// Str(n): the default conversion, by kind:
//   LONG and the integer kinds (BYTE .. DWORD)  width SetDigit(), 0 decimals
//   FLOAT with a display form                   its length and decimals
//   FLOAT without one, REAL4, REAL8             SetDecimal() decimals, width
//                                               SetDigit() + 1 + decimals
//                                               (no point when decimals is 0)
//   A default width is a minimum: a number with up to kMaxGrownDigits digits
//   before the point gets the room it needs, so Str(n) shows every integer
//   of 64 bits; larger and non-finite numbers show asterisks. An explicit
//   len, and a display form given by FloatFormat, are kept exactly.
//
// Display forms. A FLOAT may carry a display form (length, decimals), which
// Str(n) follows. FloatFormat(n, len, dec) sets one. Numbers that the host
// produces carry a form wide enough for their digits: a fraction read by Val
// or written as a literal has decimals = its digits after the point
// (FloatWithDecimals); an integer beyond 32 bits is a FLOAT with 0 decimals
// (Usual::fromInteger); arithmetic results follow host/value/arithmetic.h.
//
// Language functions take dynamic values, check their arguments (generic code
// 1 naming the function for a wrong type) and return a dynamic value. A
// numeric argument that stands for a count or a width is converted with the
// host's integer conversion (rounded half away from zero). Optional arguments
// may be NIL.
#pragma once

#include <string>

#include "host/value/usual.h"

namespace host {

// Widest text an explicit numeric width may ask for (the largest display form).
inline constexpr int kMaxNumericWidth = 0xFFFF;
// Most decimals a display form can carry.
inline constexpr int kMaxDecimals = 0xFF;
// Most digits before the point a default width grows to (2^64 has 20).
inline constexpr int kMaxGrownDigits = 20;

// ---------------------------------------------------------------------------
// C++ helpers (no argument checks beyond the REQUIRES lines)

// Writes Str(value, len, dec) into exactly `len` bytes at `out` (no zero byte).
// REQUIRES: len >= 0, dec >= 0.
void writeFixed(char* out, int len, double value, int dec) noexcept;
// Str(value, len, dec) as a std::string. REQUIRES: as writeFixed.
std::string StrText(double value, int len, int dec);
// Str(n) as a std::string (the default conversion). REQUIRES: n is numeric.
std::string StrText(const Usual& n);
// TRUE when Str(value, len, dec) would hold no asterisks; FALSE for a
// negative len or dec. Any width may be asked (nothing is written).
bool fitsWidth(double value, int len, int dec) noexcept;
// `value` rounded half away from zero to `dec` decimals (dec < 0 rounds to
// tens, hundreds, ...). Values too large to have a fraction come back as they
// are, and so do infinities and NaN.
double roundHalfAway(double value, int dec) noexcept;
// A FLOAT holding `value` that shows `dec` decimals, at least SetDigit() +
// 1 + dec wide (wider when its digits need it, as a default width grows). The form of a fraction
// read from text: Val("12.50") and the literal 12.50 are FloatWithDecimals(12.5, 2). REQUIRES: 0 <=
// dec <= kMaxDecimals.
Usual FloatWithDecimals(double value, int dec) noexcept;

// ---------------------------------------------------------------------------
// Language functions

// Str(n [, len [, dec]]): see above. len must be 1 .. kMaxNumericWidth and
// dec >= 0 (a dec that leaves no room gives asterisks).
Usual Str(const Usual& n, const Usual& len = {}, const Usual& dec = {});
// StrZero(n [, len [, dec]]): Str with the leading blanks written as zeros; a
// negative value keeps its sign first ("-0005"). Asterisks stay asterisks.
Usual StrZero(const Usual& n, const Usual& len = {}, const Usual& dec = {});
// NToC(n): Str(n) without its leading blanks.
Usual NToC(const Usual& n);
// FloatFormat(n, len, dec): a FLOAT of the same value (not rounded) with the
// display form (len, dec); len 1 .. kMaxNumericWidth, dec 0 .. kMaxDecimals.
Usual FloatFormat(const Usual& n, const Usual& len, const Usual& dec);
// Val(s): skips leading blanks, reads an optional sign, digits, and a point
// (Chr(SetDecimalSep())) followed by digits; stops at the first byte that is
// not part of the number; no exponents. An integer that fits 32 bits is a
// LONG; a fraction is FloatWithDecimals(value, digits after the point); a
// larger integer a FLOAT with 0 decimals. No digits at all reads as LONG 0.
Usual Val(const Usual& s);
// Transform(v, picture): the value as text through a picture.
//   "@" functions (letters up to the first blank): Z blank when zero (numbers),
//   ! upper case (strings), R insert the template's other bytes (strings).
//   Any other function letter is an argument error.
//   Number templates: 9 and # are digit places, the first . the decimal point
//   (written as Chr(SetDecimalSep())), , a thousands separator (written as
//   Chr(SetThousandSep()) between digits, a blank otherwise); other bytes are
//   copied. A number that does not fit fills the digit places with asterisks.
//   String templates: ! upper-cases the next byte; 9 # A N X L Y copy it;
//   any other template byte is written in place of the next byte (with @R
//   it is inserted instead). The text is cut or blank-padded to the template.
//   Without a template: numbers as Str(n), strings as they are (upper-cased
//   by @!), dates as DToC(d), logic as "T" or "F". Other kinds are an
//   argument error. A NIL picture means no picture.
Usual Transform(const Usual& value, const Usual& picture);

// Abs(n): integers stay integers (a LONG when they fit 32 bits, so
// Abs(-2147483648) is a FLOAT); FLOAT, REAL4 and REAL8 keep their kind and
// display form.
Usual Abs(const Usual& n);
// Int(n): truncated toward zero; a LONG when it fits 32 bits, else a FLOAT
// with 0 decimals.
Usual Int(const Usual& n);
// Round(n, dec): half away from zero. dec <= 0 gives an integer (LONG when it
// fits); dec > 0 a FloatWithDecimals(..., dec). An integer kind with dec >= 0
// comes back unchanged.
Usual Round(const Usual& n, const Usual& dec);
// Min(a, b), Max(a, b): numbers, dates or logic of one family (the host's
// `<`); the value chosen is returned as it is; on a tie, the first.
Usual Min(const Usual& a, const Usual& b);
Usual Max(const Usual& a, const Usual& b);
// Mod(a, b): the remainder with the sign of the divisor (Mod(-1, 3) is 2), as
// the xBase family's Mod; the % operator keeps the sign of the dividend.
// Integers give an integer; b = 0 raises generic code 5 (zero divide).
Usual Mod(const Usual& a, const Usual& b);
// Sqrt, Exp, Log: FLOAT results without a display form (SetDecimal() shows
// them). Sqrt of a negative number and Log of a number <= 0 raise generic
// code 6 (numeric error); an Exp that overflows raises code 4.
Usual Sqrt(const Usual& n);
Usual Exp(const Usual& n);
Usual Log(const Usual& n);

}  // namespace host
