// Tables of the built-in functions of the expression language.
//
// Each library file lists its functions as Builtin entries; the registry
// (host/expr/functions.cpp) loads the tables once. builtin<&F>(name, min)
// adapts a host function taking `const Usual&` parameters: its parameter
// count is the maximum number of arguments, and arguments the caller did not
// write arrive as NIL.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "host/expr/functions.h"

namespace host::expr {

using BuiltinFn = Usual (*)(std::span<const Usual> args);

struct Builtin {
  std::string_view name;  // upper case
  uint32_t minArgs;
  uint32_t maxArgs;
  BuiltinFn fn;
};

namespace detail {

template <class F>
struct Arity;
template <class... P>
struct Arity<Usual (*)(P...)> {
  static constexpr uint32_t value = sizeof...(P);
};

template <auto F, size_t... I>
Usual callSpread([[maybe_unused]] std::span<const Usual> args, std::index_sequence<I...>) {
  return F(argAt(args, I)...);
}

template <auto F>
Usual callAdapted(std::span<const Usual> args) {
  return callSpread<F>(args, std::make_index_sequence<Arity<decltype(F)>::value>{});
}

}  // namespace detail

template <auto F>
constexpr Builtin builtin(std::string_view name, uint32_t minArgs) {
  return {name, minArgs, detail::Arity<decltype(F)>::value, &detail::callAdapted<F>};
}

// The libraries: host value functions (text, dates, numbers, logic, arrays)
// and the functions acting on the field context.
std::span<const Builtin> valueLibrary();
std::span<const Builtin> contextLibrary();

}  // namespace host::expr
