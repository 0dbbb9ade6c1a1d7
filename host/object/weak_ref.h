// Weak references to objects.
//
// Reference counting cannot free two objects that hold each other. Where an
// object must name another that usually owns it (an error object naming the
// server that reported it and keeps it as its last error), it holds a weak
// reference: it names the object while that lives and reads as NULL_OBJECT
// afterwards, and it does not keep the object alive.
#pragma once

#include "host/value/object.h"
#include "host/value/usual.h"

namespace host {

// A dynamic value whose object, if it holds one, is held weakly. Every other
// kind of value is held as usual.
class WeakUsual {
 public:
  WeakUsual() = default;
  WeakUsual(const Usual& value) { *this = value; }
  WeakUsual& operator=(const Usual& value);

  // The value; an object that has gone reads as NULL_OBJECT.
  Usual get() const;

 private:
  Usual strong_;            // any value but a live object
  Ref<WeakAnchor> anchor_;  // the object's anchor, when the value is an object
};

}  // namespace host
