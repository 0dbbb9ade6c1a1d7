// Object: the base of every host class.
//
// An object knows its class (for late binding, host/object/class_info.h) and
// is reference counted like every heap value. It can be registered for a
// destruction call: when the last reference goes, its Axit method runs before
// the memory is freed.
#pragma once

#include "host/value/ref.h"
#include "host/value/symbol.h"

namespace host {

class ClassInfo;
class Usual;

class Object : public Counted {
 public:
  explicit Object(const ClassInfo& cls) noexcept : class_(&cls) {}

  const ClassInfo& classInfo() const noexcept { return *class_; }

  // Late binding asks these when a class declares no access or assign of the
  // name; data servers answer with their fields. Return false for "unknown".
  virtual bool getUnknown(Symbol name, Usual& out);
  virtual bool putUnknown(Symbol name, const Usual& value);

  // Destruction hook: Axit is sent once, when the last reference goes.
  void registerAxit() noexcept { axit_ = true; }
  void unregisterAxit() noexcept { axit_ = false; }
  bool axitRegistered() const noexcept { return axit_; }

 protected:
  void lastReleased() noexcept override;

 private:
  const ClassInfo* class_;
  bool axit_ = false;
};

using ObjectRef = Ref<Object>;

}  // namespace host
