#include "host/object/object.h"

#include "host/object/class_info.h"

namespace host {

Object::~Object() {
  if (anchor_) {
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

void Object::lastReleased() noexcept {
  if (axit_) {
    // Keep the object alive while Axit runs; the release at the end of the
    // block frees it unless Axit stored a new reference somewhere. The flag
    // goes first, so that this second release frees the object.
    axit_ = false;
    Usual self(Ref<Object>(this));
    static const Symbol kAxit("AXIT");
    try {
      if (classInfo().findMethod(kAxit)) Send(*this, kAxit, {});
    } catch (...) {
      // A destruction has nobody to report to.
    }
    return;
  }
  delete this;
}

}  // namespace host
