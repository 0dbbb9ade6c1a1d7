// OrderCondition: which records an order holds and how it is built.
//
// A server keeps one pending condition (filled by SetOrderCondition, all zero
// when the server is created) and every order keeps its own copy, taken when
// it was created; copying shares the block references. Of an order's copy
// only the custom flag ever changes afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "host/value/usual.h"

namespace qv {

struct OrderCondition {
  // The for-condition text, as kept for OrderInfo (at most 255 bytes: the
  // record's text field holds 256 with its terminating zero).
  std::string abForText;
  host::Usual cbFor;    // for block or NIL
  host::Usual cbWhile;  // while block or NIL
  host::Usual cbEval;   // evaluation (progress) block or NIL
  int32_t nStep = 0;
  int32_t nStart = 0;
  int32_t nNext = 0;
  int32_t nRecord = 0;  // single-record order: only this record (0 = none)
  bool lRest = false;
  bool lDescend = false;
  bool lAll = false;
  bool lConstTrue = false;
  bool lCurrent = false;
  bool lCustom = false;
  bool lNoOptimize = false;

  static constexpr size_t kForTextCapacity = 255;
};

// The arguments of SetOrderCondition, by name (lAdditive is not read).
struct ConditionArguments {
  host::Usual cFor, cbForBlock, lAll, cbWhileBlock, cbEvalBlock, nStep, nStart, nNext, nRecord,
      lRest, lDescend, lCurrent, lCustom, lNoOptimize;
};

// The condition the arguments describe: a for block given as text (in cFor,
// or in cbForBlock as a string) is compiled, raising a syntax error the
// compiler reports; numbers count only as LONG values (anything else leaves
// the field 0); logic fields are FALSE unless given TRUE.
OrderCondition conditionFrom(const ConditionArguments& a);

}  // namespace qv
