// The function library of the expression language, and how C++ callers add
// their own functions to it.
//
// A call `F(a, b)` in an expression text is bound when the text is compiled:
// the name (case-insensitive) must be registered, and the number of
// arguments written must lie within the function's range, else Compile
// raises generic code 12 (unknown name) or 1 (argument count). A block keeps
// the function it was compiled with: registering a name again affects only
// texts compiled afterwards.
//
// A function receives exactly the arguments written (it reads a missing
// optional one as NIL, see argAt) and checks their types itself, raising
// generic code 1 naming itself (raiseArgError) for a wrong one.
//
// IIF and IF are part of the language, not of the library (they evaluate one
// branch only), and cannot be registered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/value/usual.h"

namespace host {

using NativeFunction = std::function<Usual(std::span<const Usual> args)>;

// maxArgs value for a function that takes any number of arguments.
inline constexpr uint32_t kAnyArgCount = UINT32_MAX;

// Adds or replaces a function. Raises generic code 1 when `name` is not a
// name of the language (a letter or "_", then letters, digits, "_"), when
// minArgs > maxArgs, when `fn` is empty, or when the name is one of the
// built-in functions, which cannot be replaced.
void RegisterFunction(std::string_view name, uint32_t minArgs, uint32_t maxArgs, NativeFunction fn);

// Argument i of a call, NIL when the caller wrote fewer.
inline const Usual& argAt(std::span<const Usual> args, size_t i) noexcept {
  static const Usual nil;
  return i < args.size() ? args[i] : nil;
}

namespace expr {

struct FunctionDef {
  std::string name;  // upper case
  uint32_t minArgs;
  uint32_t maxArgs;
  NativeFunction fn;
};

using FunctionRef = std::shared_ptr<const FunctionDef>;

// The function registered under `name` (any case), or null.
FunctionRef FindFunction(std::string_view name);

// Whether a call of the built-in function `upperName` with `argCount`
// arguments yields a value decided by its arguments alone: no setting that
// can change between calls (SetExact, SetDateFormat, SetDigit, ...), no
// state, no side effect. Functions registered by callers never count.
bool IsStableFunction(std::string_view upperName, size_t argCount) noexcept;

}  // namespace expr
}  // namespace host
