#include "host/value/array_functions.h"

#include <string>

#include "host/error/raise.h"

namespace host {

namespace {
[[noreturn]] void notYet(const char* what) {
  raiseGeneric(30, std::string("Unsupported: ") + what);
}
}  // namespace

ArrayRef cloneArray(const ArrayData&) {
  notYet("cloneArray");
}
Usual ALen(const Usual&) {
  notYet("ALen");
}
Usual AAdd(const Usual&, const Usual&) {
  notYet("AAdd");
}
Usual ASize(const Usual&, const Usual&) {
  notYet("ASize");
}
Usual ADel(const Usual&, const Usual&) {
  notYet("ADel");
}
Usual AIns(const Usual&, const Usual&) {
  notYet("AIns");
}
Usual AClone(const Usual&) {
  notYet("AClone");
}
Usual AScan(const Usual&, const Usual&, const Usual&, const Usual&) {
  notYet("AScan");
}
Usual ASort(const Usual&, const Usual&, const Usual&, const Usual&) {
  notYet("ASort");
}
Usual ATail(const Usual&) {
  notYet("ATail");
}

}  // namespace host
