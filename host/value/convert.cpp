#include "host/value/convert.h"

#include <string>

#include "host/error/raise.h"

namespace host {

namespace {
[[noreturn]] void notYet(const char* what) {
  raiseGeneric(30, std::string("Unsupported: ") + what);
}
}  // namespace

int32_t toInt32(const Usual&) {
  notYet("toInt32");
}
uint32_t toUInt32(const Usual&) {
  notYet("toUInt32");
}
double toDouble(const Usual&) {
  notYet("toDouble");
}
bool toLogic(const Usual&) {
  notYet("toLogic");
}
ArrayRef toArray(const Usual&) {
  notYet("toArray");
}
std::string toText(const Usual&) {
  notYet("toText");
}
void raiseConversionError(std::string_view, const Usual&) {
  notYet("raiseConversionError");
}

}  // namespace host
