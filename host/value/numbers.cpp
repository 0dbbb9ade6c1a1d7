#include "host/value/numbers.h"

#include <string>

#include "host/error/raise.h"

namespace host {

namespace {
[[noreturn]] void notYet(const char* what) {
  raiseGeneric(30, std::string("Unsupported: ") + what);
}
}  // namespace

void writeFixed(char*, int, double, int) noexcept {}
std::string StrText(double, int, int) {
  notYet("StrText");
}
std::string StrText(const Usual&) {
  notYet("StrText");
}
bool fitsWidth(double, int, int) noexcept {
  return false;
}
double roundHalfAway(double, int) noexcept {
  return 0;
}
Usual FloatWithDecimals(double, int) noexcept {
  return Usual();
}
Usual Str(const Usual&, const Usual&, const Usual&) {
  notYet("Str");
}
Usual StrZero(const Usual&, const Usual&, const Usual&) {
  notYet("StrZero");
}
Usual NToC(const Usual&) {
  notYet("NToC");
}
Usual FloatFormat(const Usual&, const Usual&, const Usual&) {
  notYet("FloatFormat");
}
Usual Val(const Usual&) {
  notYet("Val");
}
Usual Transform(const Usual&, const Usual&) {
  notYet("Transform");
}
Usual Abs(const Usual&) {
  notYet("Abs");
}
Usual Int(const Usual&) {
  notYet("Int");
}
Usual Round(const Usual&, const Usual&) {
  notYet("Round");
}
Usual Min(const Usual&, const Usual&) {
  notYet("Min");
}
Usual Max(const Usual&, const Usual&) {
  notYet("Max");
}
Usual Mod(const Usual&, const Usual&) {
  notYet("Mod");
}
Usual Sqrt(const Usual&) {
  notYet("Sqrt");
}
Usual Exp(const Usual&) {
  notYet("Exp");
}
Usual Log(const Usual&) {
  notYet("Log");
}

}  // namespace host
