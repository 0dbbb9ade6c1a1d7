// qvMemTable and the library's exported functions, registered by name when
// the program starts (as the host's classes are: host/framework/
// class_registration.cpp says why and how the unit stays in the link;
// qv_server's link options name qv_server_link_class_registration).
#include "server/qv_mem_table.h"

namespace {

struct ServerClasses {
  ServerClasses() { qv::qvMemTable::ClassInit(); }
} const registration;

}  // namespace

extern "C" void qv_server_link_class_registration() {}
