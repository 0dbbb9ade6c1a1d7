/*
 * Defines the Object members that need no class table: the destructor detaches the weak anchor,
 * weakAnchor creates it on first use, and both unknown-name hooks answer false.
 */
#include "host/value/object.h"

namespace host {

Object::~Object() {
  if (anchor_) {
    // Clearing the target before releasing means weak references that still hold the anchor see
    // null once the object is gone.
    anchor_->target_ = nullptr;
    anchor_->release();
  }
}

Ref<WeakAnchor> Object::weakAnchor() const {
  if (!anchor_) {
    anchor_ = new WeakAnchor(const_cast<Object*>(this));
    anchor_->retain();
  }
  return Ref<WeakAnchor>(anchor_);
}

bool Object::getUnknown(Symbol, Usual&) {
  return false;
}
bool Object::putUnknown(Symbol, const Usual&) {
  return false;
}

}  // namespace host
