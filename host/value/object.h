// Object: the base of every host class.
//
// An object knows its class (for late binding, host/object/class_info.h) and
// is reference counted like every heap value. The base belongs to the value
// model, since a Usual holds objects; what needs the class table (the class
// name, sending Axit) is defined with it, in host/object/.
//
// Ownership: objects live on the heap (new T, or makeRef<T>) and are owned
// through Ref<T> or a Usual holding them; the count starts at 0 and the object
// is freed when the last owner lets go. Never create one on the stack or as a
// member, and never delete one: the destructor is not public. A call that
// reaches an object by late binding requires it to be owned already.
//
// Destruction hook: an object registered with registerAxit() is sent Axit
// (if its class declares that method) once, when its last reference goes,
// before the memory is freed. Axit may store a new reference to the object;
// it is then freed when that one goes, without a second Axit. An error raised
// by Axit goes to the error block as in any late-bound call; what the block
// raises has nobody to go to and is dropped.
#pragma once

#include "host/value/ref.h"
#include "host/value/symbol.h"

namespace host {

class ClassInfo;
class Object;
class Usual;

// What a weak reference holds: the object while it lives, null afterwards.
class WeakAnchor final : public Counted {
 public:
  explicit WeakAnchor(Object* target) noexcept : target_(target) {}
  Object* target() const noexcept { return target_; }

 private:
  friend class Object;
  Object* target_;
};

class Object : public Counted {
 public:
  explicit Object(const ClassInfo& cls) noexcept : class_(&cls) {}

  const ClassInfo& classInfo() const noexcept { return *class_; }
  // The name its class is registered under.
  Symbol className() const noexcept;

  // Late binding asks these when a class declares no access or assign of the
  // name; data servers answer with their fields. Return false for "unknown".
  virtual bool getUnknown(Symbol name, Usual& out);
  virtual bool putUnknown(Symbol name, const Usual& value);

  // Destruction hook: Axit is sent once, when the last reference goes.
  void registerAxit() noexcept { axit_ = true; }
  void unregisterAxit() noexcept { axit_ = false; }
  bool axitRegistered() const noexcept { return axit_; }

  // The anchor weak references to this object hold (host/object/weak_ref.h).
  Ref<WeakAnchor> weakAnchor() const;

 protected:
  ~Object() override;
  // Sends Axit when registered, else frees the object (host/object/axit.cpp).
  void lastReleased() noexcept override;

 private:
  const ClassInfo* class_;
  bool axit_ = false;
  mutable WeakAnchor* anchor_ = nullptr;  // made on first use; owns one count
};

using ObjectRef = Ref<Object>;

}  // namespace host
