// The host's classes, registered by name when the program starts.
//
// A program may create an object by class name (CreateInstance(#HyperLabel))
// before any C++ code touched that class, and the class table knows a class
// only once its Class() has run. This unit's static initialiser runs them
// all before main. A static library's unit that nobody references is left
// out of the link, initialiser and all; qv_host's link options name
// qv_host_link_class_registration as undefined, which keeps it in.
//
// The initialiser runs in an unspecified order relative to those of other
// units, so everything registration touches (class table, symbol table,
// settings, error objects) is a function-local static or constant-initialised.
// A class that cannot register (its name already taken) ends the program:
// the host cannot run without its classes.
#include "host/error/error.h"
#include "host/framework/data_field.h"
#include "host/framework/data_server.h"
#include "host/framework/field_spec.h"
#include "host/framework/file_spec.h"
#include "host/framework/hyper_label.h"

namespace host {

namespace {

struct HostClasses {
  HostClasses() {
    Error::Class();
    DbError::Class();
    DataServer::Class();
    HyperLabel::Class();
    FieldSpec::Class();
    DataField::Class();
    FileSpec::Class();
  }
} const registration;

}  // namespace

}  // namespace host

extern "C" void qv_host_link_class_registration() {}
