// Array functions of the host language (1-based, xBase family).
//
// Each takes dynamic values, raises generic code 1 naming the function for an
// argument of the wrong kind, and generic code 2 (bound error) for a position
// outside the array. Arrays are shared: the functions that change an array
// change it in place and return it.
//
// Blocks given to AScan and ASort may do anything, including changing the
// array being searched or sorted: the functions stay within bounds whatever
// the block does, and an error raised by a block propagates unchanged.
#pragma once

#include "host/value/array_data.h"
#include "host/value/usual.h"

namespace host {

// ---------------------------------------------------------------------------
// C++ helpers

// A deep copy: nested arrays are copied too, and an array reached twice (or
// containing itself) is copied once, so the copy has the same sharing and the
// same cycles. Works without recursion, so no nesting depth overflows the
// stack. Elements that are not arrays are shared (strings are immutable;
// objects and blocks are references).
ArrayRef cloneArray(const ArrayData& source);

// ---------------------------------------------------------------------------
// Language functions

// ALen(a): the element count (LONG).
Usual ALen(const Usual& a);
// AAdd(a, v): appends v; returns v.
Usual AAdd(const Usual& a, const Usual& v);
// ASize(a, n): grows with NIL elements or drops elements from the end; n must
// be >= 0 (argument error otherwise). Returns a.
Usual ASize(const Usual& a, const Usual& n);
// ADel(a, n): removes element n (1 .. ALen), shifts the rest left and puts
// NIL last; the length is kept. Returns a.
Usual ADel(const Usual& a, const Usual& n);
// AIns(a, n): shifts elements n .. ALen-1 right (the last one drops out) and
// puts NIL at n (1 .. ALen); the length is kept. Returns a.
Usual AIns(const Usual& a, const Usual& n);
// AClone(a): a deep copy (cloneArray).
Usual AClone(const Usual& a);
// AScan(a, search [, start [, count]]): the position of the first element
// that matches, 0 when none does. search is a value, matched when element =
// search (the host's `=`, under SetExact(); an element of another family
// simply does not match), or a block called with the element that must
// return a LOGIC (argument error otherwise). count elements are examined from
// start; a negative count searches backwards. start NIL is 1 (ALen when count
// is negative); count NIL runs to the end. start may be one past the end in
// the search's direction (ALen + 1 forwards, 0 backwards), which finds
// nothing; further out it is a bound error.
Usual AScan(const Usual& a, const Usual& search, const Usual& start = {}, const Usual& count = {});
// ASort(a [, start [, count [, before]]]): sorts count elements from start
// (defaults: 1 and the rest; start may be ALen + 1, count >= 0, clipped at
// the end) in place, stably. Without a block the order is the host's `<`
// (mixed families raise its argument error); with one, before(x, y) returns
// TRUE when x must come first, and a result that is not a LOGIC is an
// argument error. An inconsistent block gives some permutation of the
// elements, never a crash or a hang. On an error the array is unchanged.
// Returns a.
Usual ASort(const Usual& a, const Usual& start = {}, const Usual& count = {},
            const Usual& before = {});
// ATail(a): the last element, NIL for an empty array.
Usual ATail(const Usual& a);

}  // namespace host
