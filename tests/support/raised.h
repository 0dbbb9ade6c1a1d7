// Catching host errors in tests: the generic code and the error object of
// what a call raises.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "host/error/error.h"
#include "host/error/raise.h"

namespace qvtest {

// The error object `fn` raises, or null when it returns normally. Any other
// exception escapes and fails the test.
template <class Fn>
host::Ref<host::Error> raisedBy(Fn&& fn) {
  try {
    std::forward<Fn>(fn)();
  } catch (const host::RaisedError& raised) {
    return raised.error();
  }
  return nullptr;
}

// The generic code of what `fn` raises; 0 when it raises nothing.
template <class Fn>
uint32_t raisedCode(Fn&& fn) {
  host::Ref<host::Error> e = raisedBy(std::forward<Fn>(fn));
  return e ? e->GenCode : 0;
}

}  // namespace qvtest
