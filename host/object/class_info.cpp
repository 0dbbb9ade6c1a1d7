/*
 * Holds the process-wide class registry and carries out late-bound calls. Each entry that runs
 * member code (Send, IVarGet, IVarPut, CreateInstance) wraps its work in atBoundary, which hands
 * errors the error block has not seen to that block. Inside, a CallGuard keeps the target alive
 * and counts nesting. sendTo finds the method through the base chain, refuses surplus arguments,
 * pads short lists with NIL slots and copies by-reference values back. The Is* queries and
 * ClassName run no member code and never raise.
 */
#include "host/object/class_info.h"

#include <algorithm>
#include <memory>
#include <string>

#include "host/object/call_slots.h"
#include "host/object/error_report.h"
#include "host/value/raise.h"

namespace host {

namespace {

using Registry = std::unordered_map<Symbol, std::unique_ptr<ClassInfo>, SymbolHash>;

Registry& registry() {
  // Allocated on first use and never deleted, so registrations made from static initialisers find
  // it constructed, and lookups during shutdown never meet a destroyed map.
  static Registry* r = new Registry();
  return *r;
}

Object* targetObject(const Usual& target) noexcept {
  return target.isObject() ? target.asObject() : nullptr;
}

// "CLASS:NAME" for an object, "NAME (not an object: U)" for anything else.
std::string describeTarget(const Object* o, Symbol name, const Usual* target) {
  if (o) return std::string(o->className().name()) + ":" + std::string(name.name());
  return std::string(name.name()) +
         " (not an object: " + std::string(target ? ValTypeText(*target) : "O") + ")";
}

[[noreturn]] void raiseUnknown(GenCode genCode, const Object* o, Symbol name,
                               const Usual* target = nullptr) {
  raiseCode(genCode, describeTarget(o, name, target), {.funcSym = name});
}

// Keeps the target alive for the duration of a late-bound call, whatever the
// call does with its other owners, and bounds how deeply such calls nest.
class CallGuard {
 public:
  CallGuard(Object& target, Symbol name) : keep_(&target) {
    // The test comes before the increment, so with kMaxCallDepth at 1000 calls at depths 0 to 999
    // run and the next one raises. A raise from the constructor skips the destructor, which leaves
    // depth_ balanced.
    if (depth_ >= kMaxCallDepth) {
      raiseCode(GenCode::TooComplex,
                "late-bound calls nested " + std::to_string(kMaxCallDepth) + " deep at " +
                    describeTarget(&target, name, nullptr),
                {.funcSym = name});
    }
    ++depth_;
  }
  ~CallGuard() { --depth_; }
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;

 private:
  static inline uint32_t depth_ = 0;
  // Holds a reference for the guard's lifetime, so the target survives even when the member drops
  // every other owner during the call.
  Ref<Object> keep_;
};

// Runs a late-bound call as a boundary for runtime errors (the policy in the
// header): an error no error block has seen goes to the global error block,
// whose answer becomes the result; one the block has seen passes unchanged.
template <class Call>
Usual atBoundary(Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const RaisedError& raised) {
    // Rethrown untouched, so the outer boundaries this error crosses on its way out do not report
    // it a second time.
    if (raised.seenByErrorBlock()) throw;
    return ReportToErrorBlock(std::current_exception());
  } catch (...) {
    // Exceptions that are not RaisedError are also handed to the block, which turns them into host
    // errors.
    return ReportToErrorBlock(std::current_exception());
  }
}

Usual sendTo(Object& target, Symbol name, std::span<Usual> args) {
  assert(target.refCount() > 0 && "late binding on an object nobody owns");
  const MethodEntry* m = target.classInfo().findMethod(name);
  if (!m) raiseUnknown(GenCode::NoMethod, &target, name);
  // The first surplus value is the one named. For example, a method of 2 arguments called with 3
  // reports args[2] as argument 3.
  if (args.size() > m->argCount) {
    raiseCode(GenCode::Argument,
              describeTarget(&target, name, nullptr) + " takes " + std::to_string(m->argCount) +
                  " argument(s), " + std::to_string(args.size()) + " passed",
              {.funcSym = name, .argValue = args[m->argCount], .argNum = m->argCount + 1});
  }
  // Set up only after the argument checks, so a call refused for its arguments never counts toward
  // the depth.
  CallGuard guard(target, name);
  const auto passed = static_cast<uint32_t>(args.size());
  // With an exact count the method works on the caller's own span, so values it writes back reach
  // the caller directly.
  if (passed == m->argCount) {
    CallArgs call(args, passed);
    return m->fn(target, call);
  }
  // Fewer passed than declared: 1 value to a 3-argument method gives 3 slots. Slot 0 is copied,
  // slots 1 and 2 stay NIL, and PCount reports 1.
  CallSlots padded(m->argCount);
  std::copy(args.begin(), args.end(), padded.data());
  CallArgs call(padded.values(), passed);
  Usual result = m->fn(target, call);
  // Only the slots the caller passed are moved back. Values the method wrote into padding slots
  // are dropped, since the caller has no place for them.
  std::move(padded.data(), padded.data() + args.size(), args.begin());
  return result;
}

}  // namespace

Symbol Object::className() const noexcept {
  return classInfo().name();
}

ClassInfo& ClassInfo::method(std::string_view name, uint32_t argCount, MethodFn fn) {
  assert(fn);
  Symbol sym(name);
  // Declaring a name again in the same class replaces the earlier entry.
  methods_[sym] = MethodEntry{sym, argCount, fn};
  return *this;
}

ClassInfo& ClassInfo::access(std::string_view name, AccessFn fn) {
  assert(fn);
  accesses_[Symbol(name)] = fn;
  return *this;
}

ClassInfo& ClassInfo::assign(std::string_view name, AssignFn fn) {
  assert(fn);
  assigns_[Symbol(name)] = fn;
  return *this;
}

const MethodEntry* ClassInfo::findMethod(Symbol name) const noexcept {
  // The class's own table is searched before its bases, so the first match wins and a subclass
  // overrides a base entry of the same name.
  for (const ClassInfo* c = this; c; c = c->base_) {
    if (auto it = c->methods_.find(name); it != c->methods_.end()) return &it->second;
  }
  return nullptr;
}

AccessFn ClassInfo::findAccess(Symbol name) const noexcept {
  for (const ClassInfo* c = this; c; c = c->base_) {
    if (auto it = c->accesses_.find(name); it != c->accesses_.end()) return it->second;
  }
  return nullptr;
}

AssignFn ClassInfo::findAssign(Symbol name) const noexcept {
  for (const ClassInfo* c = this; c; c = c->base_) {
    if (auto it = c->assigns_.find(name); it != c->assigns_.end()) return it->second;
  }
  return nullptr;
}

bool ClassInfo::isSameOrSubclassOf(const ClassInfo& other) const noexcept {
  for (const ClassInfo* c = this; c; c = c->base_) {
    if (c == &other) return true;
  }
  return false;
}

ClassInfo& RegisterClass(std::string_view name, const ClassInfo* base, FactoryFn factory) {
  Symbol sym(name);
  auto& r = registry();
  // A duplicate name raises before anything is stored, so the existing ClassInfo and any
  // references to it stay untouched.
  if (r.contains(sym))
    raiseGeneric(GenCode::Argument, "class " + std::string(sym.name()) + " is already registered");
  auto info = std::make_unique<ClassInfo>(sym, base, factory);
  ClassInfo& ref = *info;
  // Only the unique_ptr moves into the map; the ClassInfo itself keeps its address, so the
  // returned reference stays valid across rehashing.
  r.emplace(sym, std::move(info));
  return ref;
}

const ClassInfo* FindClass(Symbol name) noexcept {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second.get();
}

Usual Send(Object& target, Symbol name, std::span<Usual> args) {
  return atBoundary([&] { return sendTo(target, name, args); });
}

Usual Send(const Usual& target, Symbol name, std::span<Usual> args) {
  return atBoundary([&] {
    Object* o = targetObject(target);
    if (!o) raiseUnknown(GenCode::NoMethod, nullptr, name, &target);
    return sendTo(*o, name, args);
  });
}

Usual IVarGet(const Usual& target, Symbol name) {
  return atBoundary([&]() -> Usual {
    Object* o = targetObject(target);
    if (!o) raiseUnknown(GenCode::NoExportedVariable, nullptr, name, &target);
    CallGuard guard(*o, name);
    // A declared access anywhere in the chain wins. getUnknown is asked only when no class in the
    // chain declares the name.
    if (AccessFn fn = o->classInfo().findAccess(name)) return fn(*o);
    Usual out;
    if (o->getUnknown(name, out)) return out;
    raiseUnknown(GenCode::NoExportedVariable, o, name);
  });
}

Usual IVarPut(const Usual& target, Symbol name, const Usual& value) {
  return atBoundary([&]() -> Usual {
    Object* o = targetObject(target);
    if (!o) raiseUnknown(GenCode::NoExportedVariable, nullptr, name, &target);
    CallGuard guard(*o, name);
    if (AssignFn fn = o->classInfo().findAssign(name)) return fn(*o, value);
    // When putUnknown accepts the value, the value passed in is returned, not anything the object
    // may have stored in its place.
    if (o->putUnknown(name, value)) return value;
    raiseUnknown(GenCode::NoExportedVariable, o, name);
  });
}

bool IsMethodOf(const Usual& target, Symbol name) noexcept {
  Object* o = targetObject(target);
  return o && o->classInfo().findMethod(name);
}

bool IsAccess(const Usual& target, Symbol name) noexcept {
  Object* o = targetObject(target);
  return o && o->classInfo().findAccess(name);
}

bool IsAssign(const Usual& target, Symbol name) noexcept {
  Object* o = targetObject(target);
  return o && o->classInfo().findAssign(name);
}

bool IsInstanceOf(const Usual& target, Symbol className) noexcept {
  Object* o = targetObject(target);
  const ClassInfo* cls = FindClass(className);
  // An unregistered className yields false, not an error.
  return o && cls && o->classInfo().isSameOrSubclassOf(*cls);
}

Symbol ClassName(const Usual& target) noexcept {
  Object* o = targetObject(target);
  return o ? o->className() : Symbol();
}

Usual CreateInstance(Symbol className, std::span<Usual> args) {
  return atBoundary([&] {
    const ClassInfo* cls = FindClass(className);
    // Both an unknown class and a class registered without a factory raise NoMethod; only the
    // message differs.
    if (!cls || !cls->factory()) {
      raiseCode(GenCode::NoMethod, "class " + std::string(className.name()) +
                                       (cls ? " cannot be created by name" : " is not registered"));
    }
    Usual obj(cls->factory()());
    assert(obj.isObject() && obj.asObject() && &obj.asObject()->classInfo() == cls);
    static const Symbol kInit("INIT");
    if (cls->findMethod(kInit)) {
      // Init's arguments pass through Send, so too many arguments for Init are refused there with
      // the usual argument error.
      Send(obj, kInit, args);  // a boundary of its own: Init's result, or the block's, is dropped
    } else if (!args.empty()) {
      // Like a method called with too many arguments: the values would be lost.
      raiseArgError(std::string(className.name()) + ":INIT", 1, args[0]);
    }
    return obj;
  });
}

}  // namespace host
