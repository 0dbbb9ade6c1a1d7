#include "host/value/text.h"

#include <string>

#include "host/error/raise.h"

namespace host {

namespace {
[[noreturn]] void notYet(const char* what) {
  raiseGeneric(30, std::string("Unsupported: ") + what);
}
}  // namespace

Usual Upper(const Usual&) {
  notYet("Upper");
}
Usual Lower(const Usual&) {
  notYet("Lower");
}
Usual AllTrim(const Usual&) {
  notYet("AllTrim");
}
Usual Trim(const Usual&) {
  notYet("Trim");
}
Usual RTrim(const Usual&) {
  notYet("RTrim");
}
Usual LTrim(const Usual&) {
  notYet("LTrim");
}
Usual SubStr(const Usual&, const Usual&, const Usual&) {
  notYet("SubStr");
}
Usual Left(const Usual&, const Usual&) {
  notYet("Left");
}
Usual Right(const Usual&, const Usual&) {
  notYet("Right");
}
Usual Len(const Usual&) {
  notYet("Len");
}
Usual SLen(const Usual&) {
  notYet("SLen");
}
Usual At(const Usual&, const Usual&) {
  notYet("At");
}
Usual RAt(const Usual&, const Usual&) {
  notYet("RAt");
}
Usual PadL(const Usual&, const Usual&, const Usual&) {
  notYet("PadL");
}
Usual PadR(const Usual&, const Usual&, const Usual&) {
  notYet("PadR");
}
Usual PadC(const Usual&, const Usual&, const Usual&) {
  notYet("PadC");
}
Usual Replicate(const Usual&, const Usual&) {
  notYet("Replicate");
}
Usual Space(const Usual&) {
  notYet("Space");
}
Usual Chr(const Usual&) {
  notYet("Chr");
}
Usual Asc(const Usual&) {
  notYet("Asc");
}
Usual StrTran(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  notYet("StrTran");
}
Usual Stuff(const Usual&, const Usual&, const Usual&, const Usual&) {
  notYet("Stuff");
}
Usual IsAlpha(const Usual&) {
  notYet("IsAlpha");
}
Usual IsDigit(const Usual&) {
  notYet("IsDigit");
}
Usual IsUpper(const Usual&) {
  notYet("IsUpper");
}
Usual IsLower(const Usual&) {
  notYet("IsLower");
}
Usual AsString(const Usual&) {
  notYet("AsString");
}
Usual Empty(const Usual&) {
  notYet("Empty");
}
Usual Descend(const Usual&) {
  notYet("Descend");
}

}  // namespace host
