/*
 * Keeps a dynamic value so that an object is reached only through its weak anchor, while any other
 * value is stored as it is.
 */
#include "host/object/weak_ref.h"

namespace host {

WeakUsual& WeakUsual::operator=(const Usual& value) {
  if (value.isObject() && value.asObject()) {
    anchor_ = value.asObject()->weakAnchor();
    strong_ = Usual();
  } else {
    anchor_ = nullptr;
    strong_ = value;
  }
  return *this;
}

Usual WeakUsual::get() const {
  if (!anchor_) return strong_;
  Object* target = anchor_->target();
  return target ? Usual(Ref<Object>(target)) : Usual::nullObject();
}

}  // namespace host
