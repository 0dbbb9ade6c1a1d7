// Catching host errors in tests: the generic code and the error object of
// what a call raises, and what reaches the global error block.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "host/error/error.h"
#include "host/error/error_block.h"
#include "host/value/codeblock.h"
#include "host/value/raise.h"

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

// Collects what reaches the global error block while it lives; the block
// answers `answer`.
class ErrorBlockRecorder {
 public:
  explicit ErrorBlockRecorder(host::Usual answer = {})
      : answer_(std::move(answer)),
        scope_(host::Usual(host::makeNativeBlock([this](std::span<const host::Usual> a) {
          seen.push_back(a[0]);
          return answer_;
        }))) {}
  ErrorBlockRecorder(const ErrorBlockRecorder&) = delete;
  ErrorBlockRecorder& operator=(const ErrorBlockRecorder&) = delete;

  std::vector<host::Usual> seen;  // in order of arrival

 private:
  host::Usual answer_;
  host::ErrorBlockScope scope_;
};

}  // namespace qvtest
