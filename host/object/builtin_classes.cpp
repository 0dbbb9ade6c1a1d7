#include "host/object/builtin_classes.h"

#include "host/error/error.h"
#include "host/framework/data_field.h"
#include "host/framework/data_server.h"
#include "host/framework/field_spec.h"
#include "host/framework/file_spec.h"
#include "host/framework/hyper_label.h"

namespace host {

void RegisterBuiltinClasses() {
  // Set before the calls: a class initialiser that looks a class up by name
  // must not start the registration again.
  static bool started = false;
  if (started) return;
  started = true;
  try {
    Error::Class();
    DbError::Class();
    DataServer::Class();
    HyperLabel::Class();
    FieldSpec::Class();
    DataField::Class();
    FileSpec::Class();
  } catch (...) {
    // Lookups must not fail; a class that could not register raises again
    // when its Class() is called directly.
  }
}

}  // namespace host
