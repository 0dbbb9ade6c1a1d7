// Binding C++ member functions to late-bound names.
//
//   DeclareMethod<"GoTo", &Server::GoTo>(cls);   // argument count = the arity
//   DeclareAccess<"RecNo", Member<Usual()>(&Server::RecNo)>(cls);
//   DeclareAssign<"RecNo", Member<Usual(const Usual&)>(&Server::RecNo)>(cls);
//
// The generated entry converts each argument to the member's parameter type
// as typed members of the host do (host/object/binding.h): a `const Usual&`
// parameter takes the value as it is, a `Usual&` parameter is a by-reference
// parameter whose new value goes back to the caller of Send, and the other
// types of that table convert or raise an argument error naming the
// operation before the member runs. The result becomes a Usual (void gives
// NIL). The member is called virtually, so a C++ subclass override is what
// late binding reaches too.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "host/object/binding.h"
#include "host/object/class_info.h"
#include "host/value/usual.h"

namespace host {

// Picks one overload of a member: Member<bool(const Usual&)>(&C::DbStruct).
template <class Sig, class C>
constexpr auto Member(Sig C::*m) {
  return m;
}

namespace method_binding {

template <class T>
struct Traits;
template <class C, class R, class... A>
struct Traits<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using Args = std::tuple<A...>;
  static constexpr size_t arity = sizeof...(A);
};

// One argument as the parameter type `P` wants it; a Usual as it is, by
// value or by reference.
template <class P>
decltype(auto) argAs(Usual& v, std::string_view name, uint32_t argNum) {
  using T = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<T, Usual>) {
    return static_cast<P>(v);
  } else {
    return binding::fromUsual<T>(v, name, argNum);
  }
}

template <MemberName Name, auto Fn, size_t... I>
Usual invoke(Object& self, Usual* args, std::index_sequence<I...>) {
  using T = Traits<decltype(Fn)>;
  auto& target = static_cast<typename T::Class&>(self);
  if constexpr (std::is_void_v<typename T::Result>) {
    (target.*Fn)(argAs<std::tuple_element_t<I, typename T::Args>>(args[I], Name.view(), I + 1)...);
    return Usual();
  } else {
    return binding::toUsual((target.*Fn)(
        argAs<std::tuple_element_t<I, typename T::Args>>(args[I], Name.view(), I + 1)...));
  }
}

template <MemberName Name, auto Fn>
Usual method(Object& self, CallArgs& args) {
  return invoke<Name, Fn>(self, args.values().data(),
                          std::make_index_sequence<Traits<decltype(Fn)>::arity>{});
}

template <MemberName Name, auto Fn>
Usual access(Object& self) {
  return invoke<Name, Fn>(self, nullptr, std::make_index_sequence<0>{});
}

template <MemberName Name, auto Fn>
Usual assign(Object& self, const Usual& value) {
  Usual arg = value;
  return invoke<Name, Fn>(self, &arg, std::make_index_sequence<1>{});
}

}  // namespace method_binding

template <MemberName Name, auto Fn>
void DeclareMethod(ClassInfo& c) {
  c.method(Name.view(), method_binding::Traits<decltype(Fn)>::arity,
           &method_binding::method<Name, Fn>);
}

template <MemberName Name, auto Fn>
void DeclareAccess(ClassInfo& c) {
  c.access(Name.view(), &method_binding::access<Name, Fn>);
}

template <MemberName Name, auto Fn>
void DeclareAssign(ClassInfo& c) {
  c.assign(Name.view(), &method_binding::assign<Name, Fn>);
}

}  // namespace host
