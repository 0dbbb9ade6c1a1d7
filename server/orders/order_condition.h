// The order condition record: which records an order holds and how it is
// built. The server keeps one pending record (filled by SetOrderCondition,
// zero when the server is created) and every order keeps its own copy taken
// when it was created; copying shares the block references.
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

}  // namespace qv
