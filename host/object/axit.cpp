// Object's destruction hook (host/value/object.h), defined here because it
// sends Axit through late binding.
#include "host/object/class_info.h"

namespace host {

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
