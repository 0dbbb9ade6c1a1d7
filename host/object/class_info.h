// Classes and late binding.
//
// Layering: host/object/ builds on host/value/ alone. It raises errors
// through host/value/raise.h and hands those leaving a late-bound call to
// the error block through host/object/error_report.h, both defined in
// host/error/; host/error/, host/framework/ and host/expr/ build on it.
//
// A class is registered once, with its name symbol, its base class and its
// methods, accesses and assigns. Lookup walks from the object's class to its
// bases, so a subclass overrides by declaring the same name. Names are
// symbols, so lookup is case-insensitive.
//
// The classes of the host and of the server library are registered when the
// program starts (host/framework/class_registration.cpp and its server
// counterpart), so FindClass and CreateInstance know them by name from the
// first call; FindClass itself only looks up.
//
// Argument counts: a method has a fixed argument count. A call that passes
// fewer arguments sees NIL in the missing places and can ask how many were
// passed (PCount). A call that passes more is refused before the method runs
// with an argument error (generic code 1): silently dropping a value the
// caller meant to pass would hide a mistake.
//
// Unknown names raise generic code 13 ("no exported method") for Send and
// generic code 16 ("no exported variable") for IVarGet and IVarPut; so does a
// target that is not an object or is NULL_OBJECT.
//
// Late-bound calls (Send, IVarGet, IVarPut) nest at most kMaxCallDepth deep;
// one more raises generic code 8 ("operation too complex"), so that runaway
// recursion through late binding ends in a host error, not a stack overflow.
//
// Errors: a late-bound call (Send, IVarGet, IVarPut, CreateInstance) is a
// boundary for runtime errors. An error raised in it that no error block has
// seen yet (an unknown name, too many arguments, a value that does not
// convert to the member's declared type, the nesting limit, an error the
// member raises outside any recovery frame) is handed to the global error
// block (EvalErrorBlock, host/error/error_block.h), and what the block
// returns becomes the result of the call; any other exception is handed over
// as the host error errorFromException makes of it. The default block raises
// the error to the C++ caller as a RaisedError. An error the block has seen
// already (it raised it, for instance when a server's recovery frame reported
// it through Error, whose default ends in the error block) leaves unchanged,
// so that the late-bound calls it passes on its way out do not report it
// again. An error leaving a late-bound call that the error block itself makes
// is raised on, not handed to the block again, which could start over without
// end. Recovery frames (Recover) catch every error, as anywhere else.
//
// A C++ class registered with a base must derive from the C++ type of that
// base: the base's entries cast the object to it.
#pragma once

#include <cassert>
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "host/value/object.h"
#include "host/value/usual.h"

namespace host {

inline constexpr uint32_t kMaxCallDepth = 1000;

// The arguments of a late-bound method call: the declared count of values
// (missing ones NIL). Values may be written: a by-reference parameter hands
// its new value back to the caller of Send.
class CallArgs {
 public:
  CallArgs(std::span<Usual> values, uint32_t passed) noexcept : values_(values), passed_(passed) {}
  uint32_t PCount() const noexcept { return passed_; }
  size_t size() const noexcept { return values_.size(); }
  Usual& operator[](size_t i) noexcept {
    assert(i < values_.size());
    return values_[i];
  }
  std::span<Usual> values() noexcept { return values_; }

 private:
  std::span<Usual> values_;
  uint32_t passed_;
};

using MethodFn = Usual (*)(Object& self, CallArgs& args);
using AccessFn = Usual (*)(Object& self);
using AssignFn = Usual (*)(Object& self, const Usual& value);
using FactoryFn = ObjectRef (*)();

struct MethodEntry {
  Symbol name;
  uint32_t argCount;
  MethodFn fn;
};

class ClassInfo {
 public:
  ClassInfo(Symbol name, const ClassInfo* base, FactoryFn factory) noexcept
      : name_(name), base_(base), factory_(factory) {}
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  Symbol name() const noexcept { return name_; }
  const ClassInfo* base() const noexcept { return base_; }
  FactoryFn factory() const noexcept { return factory_; }

  ClassInfo& method(std::string_view name, uint32_t argCount, MethodFn fn);
  ClassInfo& access(std::string_view name, AccessFn fn);
  ClassInfo& assign(std::string_view name, AssignFn fn);

  // Own declarations first, then the base classes'; null when unknown.
  const MethodEntry* findMethod(Symbol name) const noexcept;
  AccessFn findAccess(Symbol name) const noexcept;
  AssignFn findAssign(Symbol name) const noexcept;

  bool isSameOrSubclassOf(const ClassInfo& other) const noexcept;

 private:
  Symbol name_;
  const ClassInfo* base_;
  FactoryFn factory_;
  std::unordered_map<Symbol, MethodEntry, SymbolHash> methods_;
  std::unordered_map<Symbol, AccessFn, SymbolHash> accesses_;
  std::unordered_map<Symbol, AssignFn, SymbolHash> assigns_;
};

// Registers a class under its name (a second registration of a name raises a
// host error); the registry owns it for the life of the process.
ClassInfo& RegisterClass(std::string_view name, const ClassInfo* base, FactoryFn factory = nullptr);
const ClassInfo* FindClass(Symbol name) noexcept;

// Calls method `name` of the object in `target` with `args`; on return `args`
// holds the values of by-reference parameters. Raises generic code 13 when the
// target is not an object or has no such method, code 1 for too many arguments.
// REQUIRES: the object is owned (its count is above 0); Send keeps it alive
// for the duration of the call, whatever the method does.
Usual Send(const Usual& target, Symbol name, std::span<Usual> args);
Usual Send(Object& target, Symbol name, std::span<Usual> args);
template <class... A>
Usual Send(const Usual& target, std::string_view name, A&&... args) {
  Usual values[] = {Usual(std::forward<A>(args))..., Usual()};
  return Send(target, Symbol(name), std::span<Usual>(values, sizeof...(A)));
}
template <class... A>
Usual Send(Object& target, std::string_view name, A&&... args) {
  Usual values[] = {Usual(std::forward<A>(args))..., Usual()};
  return Send(target, Symbol(name), std::span<Usual>(values, sizeof...(A)));
}

// Reads an access; a class without it asks Object::getUnknown. Raises generic
// code 16 for an unknown name.
Usual IVarGet(const Usual& target, Symbol name);
// Calls an assign and returns its result; unknown names raise code 16.
Usual IVarPut(const Usual& target, Symbol name, const Usual& value);

bool IsMethodOf(const Usual& target, Symbol name) noexcept;
bool IsAccess(const Usual& target, Symbol name) noexcept;
bool IsAssign(const Usual& target, Symbol name) noexcept;
// TRUE when the object's class is `className` or a subclass of it.
bool IsInstanceOf(const Usual& target, Symbol className) noexcept;
// The class name symbol; the empty symbol for anything but an object.
Symbol ClassName(const Usual& target) noexcept;
// The object in `target` as a T (a class with a static Class()), or null when
// it holds no object of that class or a subclass.
template <class T>
T* ObjectAs(const Usual& target) {
  if (!target.isObject() || !target.asObject()) return nullptr;
  Object* o = target.asObject();
  return o->classInfo().isSameOrSubclassOf(T::Class()) ? static_cast<T*>(o) : nullptr;
}

// Creates an instance of a registered class and sends it Init with `args`
// when the class has an Init method (Init's result is not used). Raises
// generic code 13 for an unknown class or one without a factory, and code 1
// when arguments are passed to a class without Init.
Usual CreateInstance(Symbol className, std::span<Usual> args = {});
template <class... A>
requires(sizeof...(A) > 0 && (!std::is_convertible_v<A&&, std::span<Usual>> && ...)) Usual
    CreateInstance(Symbol className, A&&... args) {
  Usual values[] = {Usual(std::forward<A>(args))...};
  return CreateInstance(className, std::span<Usual>(values));
}

}  // namespace host
