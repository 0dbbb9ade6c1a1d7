// Every language function of host/value over every combination of awkward
// arguments: each call returns a value or raises a host error, nothing else.
// Run under the sanitizers this also shows that no input reaches undefined
// behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/value/arithmetic.h"
#include "host/value/array_functions.h"
#include "host/value/codeblock.h"
#include "host/value/convert.h"
#include "host/value/dates.h"
#include "host/value/numbers.h"
#include "host/value/raise.h"
#include "host/value/text.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using RobustnessTest = qvtest::HostTest;

// Fresh values for each call, so that functions changing arrays in place
// cannot feed their results to the next call.
std::vector<Usual> awkwardValues() {
  return {
      Usual(),
      Usual(0),
      Usual(-1),
      Usual(2),
      Usual(INT32_MIN),
      Usual(INT32_MAX),
      Usual(2.5),
      Usual(-1e300),
      Usual(std::nan("")),
      Usual(-HUGE_VAL),
      Usual::fromNumber(UsualType::DWord, 4294967295.0),
      FloatFormat(1.5, 3, 2),
      Usual(""),
      Usual(" -12.5x"),
      Usual("@Z! 9,9.9"),
      Usual(Date{}),
      Usual(Date{DayNumber(9999, 12, 31)}),
      Usual(Date{5}),
      Usual(true),
      Usual(ArrayData::make()),
      Usual(ArrayData::of({1, "a", Usual()})),
      Usual(makeNativeBlock([](std::span<const Usual>) { return Usual(); })),
      Usual(makeNativeBlock([](std::span<const Usual>) { return Usual(true); })),
      Usual::nullObject(),
      Usual(Symbol("x")),
  };
}

// Calls `f` and accepts a value or a host error; any other exception fails.
template <class F>
void survives(F&& f) {
  try {
    f();
  } catch (const RaisedError&) {
  }
}

// A call such as AAdd(a, a) leaves an array that contains itself; emptying
// the arrays breaks such cycles so that everything is freed.
void breakCycles(std::vector<Usual>& values) {
  for (Usual& v : values) {
    if (v.isArray()) v.asArray().resize(0);
  }
}

using Fn1 = Usual (*)(const Usual&);
using Fn2 = Usual (*)(const Usual&, const Usual&);
using Fn3 = Usual (*)(const Usual&, const Usual&, const Usual&);
using Fn4 = Usual (*)(const Usual&, const Usual&, const Usual&, const Usual&);

TEST_F(RobustnessTest, EveryFunctionOnAwkwardArguments) {
  const size_t n = awkwardValues().size();
  for (const Fn1 f :
       {&Upper, &Lower,   &AllTrim, &Trim,    &RTrim,   &LTrim,   &Len,     &SLen,
        &Space, &Chr,     &Asc,     &IsAlpha, &IsDigit, &IsUpper, &IsLower, &AsString,
        &Empty, &Descend, &NToC,    &Val,     &Abs,     &Int,     &Sqrt,    &Exp,
        &Log,   &SToD,    &DToS,    &CToD,    &DToC,    &Year,    &Month,   &Day,
        &DoW,   &CMonth,  &CDoW,    &ALen,    &AClone,  &ATail,   &Negate,  &UnaryPlus}) {
    for (size_t i = 0; i < n; ++i) survives([&] { f(awkwardValues()[i]); });
  }
  // ASize is left out: a legal size of 2^31 - 1 elements really allocates.
  for (const Fn2 f : {&Left, &Right, &At, &RAt, &Replicate, &AAdd, &ADel, &AIns, &Round, &Min, &Max,
                      &Mod, &Transform, &Add, &Subtract, &Multiply, &Divide, &Modulus, &Power}) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        auto v = awkwardValues();
        survives([&] { f(v[i], v[j]); });
        breakCycles(v);
      }
    }
  }
  for (const Fn3 f : {&Str, &StrZero, &FloatFormat, &SubStr, &PadL, &PadR, &PadC}) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        for (size_t k = 0; k < n; ++k) {
          auto v = awkwardValues();
          survives([&] { f(v[i], v[j], v[k]); });
          breakCycles(v);
        }
      }
    }
  }
  for (const Fn4 f : {&AScan, &ASort, &Stuff}) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        for (size_t k = 0; k < n; ++k) {
          auto v = awkwardValues();
          survives([&] { f(v[i], v[j], v[k], v[(i + j + k) % n]); });
          survives([&] { StrTran(v[i], v[j], v[k], v[(i + k) % n], v[(j + k) % n]); });
          breakCycles(v);
        }
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const Usual v = awkwardValues()[i];
    survives([&] { toInt32(v); });
    survives([&] { toUInt32(v); });
    survives([&] { toDouble(v); });
    survives([&] { toLogic(v); });
    survives([&] { toArray(v); });
    toText(v);
  }
}

}  // namespace
