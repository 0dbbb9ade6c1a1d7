// Declaring late-bound members: argument conversions and member bindings.
//
// Late-bound constructors (Init) and assigns receive dynamic values; the
// conversions below turn them into the C++ types the class stores, raising an
// argument error (generic code 1) that names the operation and the 1-based
// argument number when a value does not convert. A number given for a whole
// number converts as the host converts every such number, rounding half away
// from zero (2.5 is 3), and must then lie in the type's range; NIL, "2" or a
// LOGIC are refused, never read as 0 or empty.
//
// BindMember<"GenCode", &Error::GenCode>(info) declares an access and an
// assign of that name over a data member; BindAccess<...> declares the access
// only. The member's C++ type fixes what the assign accepts (the member
// functions of host/object/method_binding.h convert their parameters alike):
//   bool         a LOGIC
//   uint32_t     a number whose whole value lies in 0 .. 4294967295
//   int32_t      a number whose whole value lies in the 32-bit signed range
//   std::string  a STRING
//   Symbol       a SYMBOL, or a STRING (interned as a symbol)
//   Usual        anything
//   WeakUsual    anything (an object is held weakly)
// An assign returns the value now stored.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "host/object/class_info.h"
#include "host/object/weak_ref.h"
#include "host/value/raise.h"
#include "host/value/usual.h"

namespace host {

uint32_t ToUnsignedArg(const Usual& v, std::string_view function, uint32_t argNum);
int32_t ToInt32Arg(const Usual& v, std::string_view function, uint32_t argNum);
std::string ToTextArg(const Usual& v, std::string_view function, uint32_t argNum);
Symbol ToSymbolArg(const Usual& v, std::string_view function, uint32_t argNum);

// A member name usable as a template argument.
template <size_t N>
struct MemberName {
  constexpr MemberName(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
  char text[N];
};

namespace binding {

template <class P>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
  using Type = M;
};

// The object as the class that declares the member. The class table only
// routes a name to objects of the declaring class or its subclasses.
template <class C>
C& as(Object& o) noexcept {
  assert(dynamic_cast<C*>(&o) && "member bound on an object of another class");
  return static_cast<C&>(o);
}

// A C++ value as a dynamic value: an integer as a number, a weakly held value
// as what it names now, anything else through Usual's constructors.
template <class T>
Usual toUsual(T&& v) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool>) {
    return Usual::fromInteger(static_cast<int64_t>(v));
  } else if constexpr (std::is_same_v<D, WeakUsual>) {
    return v.get();
  } else {
    return Usual(std::forward<T>(v));
  }
}

// A dynamic value as the C++ type T, following the table above.
template <class T>
T fromUsual(const Usual& v, std::string_view function, uint32_t argNum) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.isLogic()) raiseArgError(function, argNum, v);
    return v.asLogic();
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    return ToUnsignedArg(v, function, argNum);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return ToInt32Arg(v, function, argNum);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ToTextArg(v, function, argNum);
  } else if constexpr (std::is_same_v<T, Symbol>) {
    return ToSymbolArg(v, function, argNum);
  } else {
    static_assert(std::is_same_v<T, Usual> || std::is_same_v<T, WeakUsual>,
                  "no conversion for this type");
    return T(v);
  }
}

template <auto Member>
Usual read(Object& o) {
  using M = MemberOf<decltype(Member)>;
  return toUsual(as<typename M::Class>(o).*Member);
}

template <MemberName Name, auto Member>
Usual write(Object& o, const Usual& v) {
  using M = MemberOf<decltype(Member)>;
  auto& stored = as<typename M::Class>(o).*Member;
  stored = fromUsual<typename M::Type>(v, Name.view(), 1);
  return toUsual(stored);
}

}  // namespace binding

template <MemberName Name, auto Member>
void BindAccess(ClassInfo& c) {
  c.access(Name.view(), &binding::read<Member>);
}

template <MemberName Name, auto Member>
void BindMember(ClassInfo& c) {
  BindAccess<Name, Member>(c);
  c.assign(Name.view(), &binding::write<Name, Member>);
}

}  // namespace host
