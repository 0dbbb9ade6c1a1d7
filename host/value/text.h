// Text functions of the host language.
//
// Text is bytes (8-bit text semantics). Case functions know the ASCII letters
// only, as symbols do, so their results never depend on a locale. Positions
// are 1-based. A "blank" is the byte 32.
//
// Every function takes dynamic values, checks their types itself (generic
// code 1 naming the function in upper case for a wrong type) and returns a
// dynamic value. Counts and positions may be any numeric kind (rounded half
// away from zero); out-of-range counts are clipped as stated, never an error.
// A result longer than kMaxStringLength raises generic code 3 (string
// overflow). Results that equal an argument share its bytes: Upper of a text
// without lower-case letters, or Trim of a text without trailing blanks,
// costs no allocation.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/value/usual.h"

namespace host {

// Longest text a host function builds (1 GiB).
inline constexpr size_t kMaxStringLength = size_t{1} << 30;

// For C++ callers: `s` without blanks at both ends, or at its end only.
std::string_view TrimBlanks(std::string_view s) noexcept;
std::string_view TrimTrailingBlanks(std::string_view s) noexcept;

Usual Upper(const Usual& s);
Usual Lower(const Usual& s);
// Trim and RTrim drop trailing blanks, LTrim leading ones, AllTrim both.
Usual AllTrim(const Usual& s);
Usual Trim(const Usual& s);
Usual RTrim(const Usual& s);
Usual LTrim(const Usual& s);
// SubStr(s, start [, count]): start 0 counts as 1, a negative start counts
// from the end (-1 is the last byte), a start past the end gives "". count
// NIL takes the rest; count <= 0 gives ""; a count beyond the end is clipped.
Usual SubStr(const Usual& s, const Usual& start, const Usual& count = {});
// Left(s, n), Right(s, n): n <= 0 gives "", n beyond the length gives s.
Usual Left(const Usual& s, const Usual& n);
Usual Right(const Usual& s, const Usual& n);
// Len(v): the length of a string or the element count of an array (LONG).
Usual Len(const Usual& v);
// SLen(s): the length of a string (LONG).
Usual SLen(const Usual& s);
// At(search, s), RAt(search, s): the position of the first (last) occurrence
// of search in s, 0 when absent or when search is empty.
Usual At(const Usual& search, const Usual& s);
Usual RAt(const Usual& search, const Usual& s);
// PadL/PadR/PadC(v, n [, fill]): v padded to n bytes on the left, right, or
// both sides (the odd byte goes right) with the first byte of fill (a blank
// when fill is NIL or ""). A longer v is cut to its first n bytes; n <= 0
// gives "". v may be a string, a number (as NToC) or a date (as DToC).
Usual PadL(const Usual& v, const Usual& n, const Usual& fill = {});
Usual PadR(const Usual& v, const Usual& n, const Usual& fill = {});
Usual PadC(const Usual& v, const Usual& n, const Usual& fill = {});
// Replicate(s, n): s repeated n times; n <= 0 gives "".
Usual Replicate(const Usual& s, const Usual& n);
// Space(n): n blanks; n <= 0 gives "".
Usual Space(const Usual& n);
// Chr(n): the one-byte string of code n, 0 .. 255 (argument error otherwise).
Usual Chr(const Usual& n);
// Asc(s): the code of the first byte of s, 0 for "".
Usual Asc(const Usual& s);
// StrTran(s, search [, replace [, start [, count]]]): replaces occurrences of
// search, from the start-th occurrence on (NIL or <= 1: the first), count of
// them (NIL: all; <= 0: none). replace NIL is "". An empty search changes
// nothing.
Usual StrTran(const Usual& s, const Usual& search, const Usual& replace = {},
              const Usual& start = {}, const Usual& count = {});
// Stuff(s, start, del, ins): deletes del bytes at start and inserts ins
// there. start <= 0 counts as 1, a start past the end appends; del < 0
// counts as 0 and is clipped at the end.
Usual Stuff(const Usual& s, const Usual& start, const Usual& del, const Usual& ins);
// IsAlpha, IsDigit, IsUpper, IsLower(s): a test of the first byte of s
// (ASCII classes); FALSE for "".
Usual IsAlpha(const Usual& s);
Usual IsDigit(const Usual& s);
Usual IsUpper(const Usual& s);
Usual IsLower(const Usual& s);
// AsString(v): the text form of any value (host/value/convert.h, toText).
Usual AsString(const Usual& v);
// Empty(v): NIL; a string of blanks, tabs, CRs and LFs only; a zero number;
// the empty date; FALSE; an empty array; NULL_OBJECT; a null block; the
// empty symbol; a null pointer. Never an error.
Usual Empty(const Usual& v);
// Descend(v): a value that sorts in reverse order under the host's `<`:
//   STRING  each byte complemented (255 - b), same length (reverses the
//           order of strings of one length, as keys are; a proper prefix
//           still sorts first)
//   number  negated: integers as integers (a LONG when they fit 32 bits),
//           FLOAT, REAL4 and REAL8 keeping their kind and form
//   DATE    the negated day number, as a LONG (the empty date gives 0)
//   LOGIC   negated
//   NIL     NIL
// Other kinds are an argument error.
Usual Descend(const Usual& v);

}  // namespace host
