#include "host/value/arithmetic.h"

#include <string>

#include "host/error/raise.h"

namespace host {

namespace {
[[noreturn]] void notYet(const char* what) {
  raiseGeneric(30, std::string("Unsupported: ") + what);
}
}  // namespace

Usual Add(const Usual&, const Usual&) {
  notYet("Add");
}
Usual Subtract(const Usual&, const Usual&) {
  notYet("Subtract");
}
Usual Multiply(const Usual&, const Usual&) {
  notYet("Multiply");
}
Usual Divide(const Usual&, const Usual&) {
  notYet("Divide");
}
Usual Modulus(const Usual&, const Usual&) {
  notYet("Modulus");
}
Usual Power(const Usual&, const Usual&) {
  notYet("Power");
}
Usual Negate(const Usual&) {
  notYet("Negate");
}
Usual UnaryPlus(const Usual&) {
  notYet("UnaryPlus");
}

}  // namespace host
