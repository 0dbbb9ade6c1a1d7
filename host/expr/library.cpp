// The host value functions of the expression language: text, dates,
// numbers, logic and arrays. The implementations live in host/value; this
// table gives them their language names and argument counts.
#include "host/expr/builtins.h"
#include "host/value/arithmetic.h"
#include "host/value/array_functions.h"
#include "host/value/dates.h"
#include "host/value/eval.h"
#include "host/value/numbers.h"
#include "host/value/text.h"

namespace host::expr {

namespace {

// VALTYPE returns the type text from ValTypeText, while USUALTYPE below returns the numeric value
// of the type enum.
Usual valTypeOf(const Usual& v) {
  return Usual(ValTypeText(v));
}
Usual usualTypeOf(const Usual& v) {
  return Usual(static_cast<int32_t>(v.type()));
}
Usual isNil(const Usual& v) {
  return Usual(v.isNil());
}
// Eval(block, args...): the block sees every argument after the first.
Usual evalBlock(std::span<const Usual> args) {
  // EVAL is registered with a minimum of one argument, so a compiled call supplies args[0], the
  // block; the remaining arguments become the block's arguments in order.
  return Eval(args[0], args.subspan(1));
}

// For each builtin<&F> entry, the maximum comes from F's parameter count and the second argument
// is only the minimum. For example, SUBSTR needs two arguments and accepts up to SubStr's
// parameter count, and the unwritten ones reach it as NIL. EVAL is written out by hand because
// evalBlock takes the whole span and so has no fixed parameter count; kAnyArgCount lifts its
// maximum.
constexpr Builtin kValueLibrary[] = {
    // text
    builtin<&Upper>("UPPER", 1),
    builtin<&Lower>("LOWER", 1),
    builtin<&AllTrim>("ALLTRIM", 1),
    builtin<&Trim>("TRIM", 1),
    builtin<&RTrim>("RTRIM", 1),
    builtin<&LTrim>("LTRIM", 1),
    builtin<&SubStr>("SUBSTR", 2),
    builtin<&Left>("LEFT", 2),
    builtin<&Right>("RIGHT", 2),
    builtin<&Len>("LEN", 1),
    builtin<&SLen>("SLEN", 1),
    builtin<&At>("AT", 2),
    builtin<&RAt>("RAT", 2),
    builtin<&Str>("STR", 1),
    builtin<&StrZero>("STRZERO", 1),
    builtin<&NToC>("NTOC", 1),
    builtin<&Val>("VAL", 1),
    builtin<&FloatFormat>("FLOATFORMAT", 3),
    builtin<&Transform>("TRANSFORM", 2),
    builtin<&PadL>("PADL", 2),
    builtin<&PadR>("PADR", 2),
    builtin<&PadC>("PADC", 2),
    builtin<&Replicate>("REPLICATE", 2),
    builtin<&Space>("SPACE", 1),
    builtin<&Chr>("CHR", 1),
    builtin<&Asc>("ASC", 1),
    builtin<&StrTran>("STRTRAN", 2),
    builtin<&Stuff>("STUFF", 4),
    builtin<&IsAlpha>("ISALPHA", 1),
    builtin<&IsDigit>("ISDIGIT", 1),
    builtin<&IsUpper>("ISUPPER", 1),
    builtin<&IsLower>("ISLOWER", 1),
    builtin<&AsString>("ASSTRING", 1),
    // dates
    builtin<&fn::Date>("DATE", 0),
    builtin<&Today>("TODAY", 0),
    builtin<&DToS>("DTOS", 1),
    builtin<&SToD>("STOD", 1),
    builtin<&DToC>("DTOC", 1),
    builtin<&CToD>("CTOD", 1),
    builtin<&Year>("YEAR", 1),
    builtin<&Month>("MONTH", 1),
    builtin<&Day>("DAY", 1),
    builtin<&DoW>("DOW", 1),
    builtin<&CMonth>("CMONTH", 1),
    builtin<&CDoW>("CDOW", 1),
    // numbers
    builtin<&Abs>("ABS", 1),
    builtin<&Int>("INT", 1),
    builtin<&Round>("ROUND", 2),
    builtin<&Min>("MIN", 2),
    builtin<&Max>("MAX", 2),
    builtin<&Mod>("MOD", 2),
    builtin<&Sqrt>("SQRT", 1),
    builtin<&Exp>("EXP", 1),
    builtin<&Log>("LOG", 1),
    // logic and values
    builtin<&Empty>("EMPTY", 1),
    builtin<&valTypeOf>("VALTYPE", 1),
    builtin<&usualTypeOf>("USUALTYPE", 1),
    builtin<&Descend>("DESCEND", 1),
    builtin<&isNil>("ISNIL", 1),
    Builtin{"EVAL", 1, kAnyArgCount, &evalBlock},
    // arrays
    builtin<&ALen>("ALEN", 1),
    builtin<&AScan>("ASCAN", 2),
    builtin<&AClone>("ACLONE", 1),
    builtin<&ATail>("ATAIL", 1),
    builtin<&AAdd>("AADD", 2),
    builtin<&ASize>("ASIZE", 2),
    builtin<&ADel>("ADEL", 2),
    builtin<&AIns>("AINS", 2),
    builtin<&ASort>("ASORT", 1),
};

}  // namespace

// A span over a constant array, valid for the whole program; the registry loads it before
// contextLibrary().
std::span<const Builtin> valueLibrary() {
  return kValueLibrary;
}

}  // namespace host::expr
