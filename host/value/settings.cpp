#include "host/value/settings.h"

#include <utility>

#include "host/value/dates.h"
#include "host/value/numbers.h"
#include "host/value/raise.h"
#include "host/value/usual.h"

namespace host {

namespace {
template <class T>
T swapIn(T& field, T v) {
  return std::exchange(field, std::move(v));
}

// Refuses a value outside lo .. hi with an argument error naming the setting.
int32_t checked(std::string_view setting, int32_t v, int32_t lo, int32_t hi) {
  if (v < lo || v > hi) raiseArgError(setting, 1, Usual(v));
  return v;
}

// Text is bytes, so a separator is one byte other than 0.
uint16_t checkedSeparator(std::string_view setting, uint16_t v) {
  return static_cast<uint16_t>(checked(setting, v, 1, 255));
}

// A date format must name the day, the month and the year (DD, MM, YY or
// YYYY, any case): CToD and DToC could not work otherwise.
void checkDateFormat(const std::string& format) {
  const std::string upper = upperAscii(format);
  for (const char* part : {"DD", "MM", "YY"}) {
    if (upper.find(part) == std::string::npos) raiseArgError("SETDATEFORMAT", 1, Usual(format));
  }
}
}  // namespace

bool SetExact() {
  return settings().exact;
}
bool SetExact(bool v) {
  return swapIn(settings().exact, v);
}
bool SetDeleted() {
  return settings().deleted;
}
bool SetDeleted(bool v) {
  return swapIn(settings().deleted, v);
}
uint16_t SetDecimalSep() {
  return settings().decimalSep;
}
uint16_t SetDecimalSep(uint16_t v) {
  return swapIn(settings().decimalSep, checkedSeparator("SETDECIMALSEP", v));
}
uint16_t SetThousandSep() {
  return settings().thousandSep;
}
uint16_t SetThousandSep(uint16_t v) {
  return swapIn(settings().thousandSep, checkedSeparator("SETTHOUSANDSEP", v));
}
bool SetSoftSeek() {
  return settings().softSeek;
}
bool SetSoftSeek(bool v) {
  return swapIn(settings().softSeek, v);
}
bool SetUnique() {
  return settings().unique;
}
bool SetUnique(bool v) {
  return swapIn(settings().unique, v);
}
bool SetAnsi() {
  return settings().ansi;
}
bool SetAnsi(bool v) {
  return swapIn(settings().ansi, v);
}
bool SetExclusive() {
  return settings().exclusive;
}
bool SetExclusive(bool v) {
  return swapIn(settings().exclusive, v);
}
int32_t SetDecimal() {
  return settings().decimal;
}
int32_t SetDecimal(int32_t v) {
  return swapIn(settings().decimal, checked("SETDECIMAL", v, 0, kMaxDecimals));
}
int32_t SetDigit() {
  return settings().digit;
}
int32_t SetDigit(int32_t v) {
  return swapIn(settings().digit, checked("SETDIGIT", v, 0, kMaxNumericWidth));
}
std::string SetDateFormat() {
  return settings().dateFormat;
}
std::string SetDateFormat(std::string v) {
  checkDateFormat(v);
  return swapIn(settings().dateFormat, std::move(v));
}
int32_t SetEpoch() {
  return settings().epoch;
}
int32_t SetEpoch(int32_t v) {
  return swapIn(settings().epoch, checked("SETEPOCH", v, kMinYear, kMaxYear));
}

}  // namespace host
