#include "host/value/dates.h"

#include <string>

#include "host/error/raise.h"

namespace host {

namespace {
[[noreturn]] void notYet(const char* what) {
  raiseGeneric(30, std::string("Unsupported: ") + what);
}
}  // namespace

int32_t DayNumber(int32_t, int32_t, int32_t) noexcept {
  return 0;
}
bool isValidDayNumber(int32_t) noexcept {
  return false;
}
CivilDate civilFromDayNumber(int32_t) noexcept {
  return {};
}
std::string dateDigits(Date) {
  notYet("dateDigits");
}
Date dateFromDigits(std::string_view) {
  notYet("dateFromDigits");
}
std::string dateText(Date) {
  notYet("dateText");
}
Date dateFromText(std::string_view) {
  notYet("dateFromText");
}
Date todayDate() {
  notYet("todayDate");
}
namespace fn {
Usual Date() {
  notYet("Date");
}
}  // namespace fn
Usual Today() {
  notYet("Today");
}
Usual SToD(const Usual&) {
  notYet("SToD");
}
Usual DToS(const Usual&) {
  notYet("DToS");
}
Usual CToD(const Usual&) {
  notYet("CToD");
}
Usual DToC(const Usual&) {
  notYet("DToC");
}
Usual Year(const Usual&) {
  notYet("Year");
}
Usual Month(const Usual&) {
  notYet("Month");
}
Usual Day(const Usual&) {
  notYet("Day");
}
Usual DoW(const Usual&) {
  notYet("DoW");
}
Usual CMonth(const Usual&) {
  notYet("CMonth");
}
Usual CDoW(const Usual&) {
  notYet("CDoW");
}

}  // namespace host
