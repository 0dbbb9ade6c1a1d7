#include "host/object/builtin_classes.h"

#include "host/error/error.h"
#include "host/framework/data_server.h"

namespace host {

void RegisterBuiltinClasses() {
  // Set before the calls: a class initialiser that looks a class up by name
  // must not start the registration again.
  static bool started = false;
  if (started) return;
  started = true;
  Error::Class();
  DbError::Class();
  DataServer::Class();
}

}  // namespace host
