// The host's global settings.
//
// Each setting is a function that returns the current value and, given an
// argument, sets it and returns the previous value. Initial values:
//   SetExact FALSE, SetDeleted FALSE, SetDecimalSep 46 ("."),
//   SetThousandSep 44 (","), SetSoftSeek FALSE, SetUnique FALSE, SetAnsi TRUE,
//   SetExclusive FALSE, SetDecimal 2, SetDigit 10, SetDateFormat "MM/DD/YYYY",
//   SetEpoch 1910.
// Readers on hot paths use settings() directly.
//
// A setter refuses a value out of its range with an argument error (generic
// code 1) naming the setting, and then changes nothing: SetDecimal 0 .. 255,
// SetDigit 0 .. 65535, SetDecimalSep and SetThousandSep 1 .. 255 (text is
// bytes), SetEpoch 1 .. 9999, SetDateFormat a text naming DD, MM and YY or
// YYYY.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct Settings {
  bool exact = false;
  bool deleted = false;
  uint16_t decimalSep = '.';
  uint16_t thousandSep = ',';
  bool softSeek = false;
  bool unique = false;
  bool ansi = true;
  bool exclusive = false;
  int32_t decimal = 2;
  int32_t digit = 10;
  std::string dateFormat = "MM/DD/YYYY";
  int32_t epoch = 1910;
};

// Function-local, so that a start-up initialiser of any unit finds the
// settings made (the date format's text rules out constant initialisation).
inline Settings& settings() noexcept {
  static Settings current;
  return current;
}

bool SetExact();
bool SetExact(bool v);
bool SetDeleted();
bool SetDeleted(bool v);
uint16_t SetDecimalSep();
uint16_t SetDecimalSep(uint16_t v);
uint16_t SetThousandSep();
uint16_t SetThousandSep(uint16_t v);
bool SetSoftSeek();
bool SetSoftSeek(bool v);
bool SetUnique();
bool SetUnique(bool v);
bool SetAnsi();
bool SetAnsi(bool v);
bool SetExclusive();
bool SetExclusive(bool v);
int32_t SetDecimal();
int32_t SetDecimal(int32_t v);
int32_t SetDigit();
int32_t SetDigit(int32_t v);
std::string SetDateFormat();
std::string SetDateFormat(std::string v);
int32_t SetEpoch();
int32_t SetEpoch(int32_t v);

// Sets the decimal separator for the life of a scope and puts the previous
// one back on every way out.
class DecimalSepScope {
 public:
  explicit DecimalSepScope(uint16_t sep) noexcept : previous_(settings().decimalSep) {
    settings().decimalSep = sep;
  }
  ~DecimalSepScope() { settings().decimalSep = previous_; }
  DecimalSepScope(const DecimalSepScope&) = delete;
  DecimalSepScope& operator=(const DecimalSepScope&) = delete;

 private:
  uint16_t previous_;
};

}  // namespace host
