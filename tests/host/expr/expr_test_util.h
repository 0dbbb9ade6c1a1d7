// Helpers for expression tests: compile and evaluate in one step, and show a
// value with its type in failure messages.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "host/expr/compiler.h"
#include "host/value/compare.h"
#include "host/value/convert.h"
#include "host/value/eval.h"

namespace qvtest {

inline host::Usual evalText(std::string_view text, std::initializer_list<host::Usual> args = {}) {
  const host::Usual block(host::Compile(text));
  return host::Eval(block, std::span<const host::Usual>(args.begin(), args.size()));
}

inline std::string describe(const host::Usual& v) {
  return std::string(host::ValTypeText(v)) + "(" + std::to_string(static_cast<int>(v.type())) +
         ") " + host::toText(v);
}

// Same kind and equal under `==`.
inline bool sameValue(const host::Usual& a, const host::Usual& b) {
  return a.type() == b.type() && host::ExactEqual(a, b);
}

}  // namespace qvtest
