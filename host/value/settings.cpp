#include "host/value/settings.h"

#include <utility>

namespace host {

namespace {
template <class T>
T swapIn(T& field, T v) {
  return std::exchange(field, std::move(v));
}
}  // namespace

bool SetExact() { return settings().exact; }
bool SetExact(bool v) { return swapIn(settings().exact, v); }
bool SetDeleted() { return settings().deleted; }
bool SetDeleted(bool v) { return swapIn(settings().deleted, v); }
uint16_t SetDecimalSep() { return settings().decimalSep; }
uint16_t SetDecimalSep(uint16_t v) { return swapIn(settings().decimalSep, v); }
uint16_t SetThousandSep() { return settings().thousandSep; }
uint16_t SetThousandSep(uint16_t v) { return swapIn(settings().thousandSep, v); }
bool SetSoftSeek() { return settings().softSeek; }
bool SetSoftSeek(bool v) { return swapIn(settings().softSeek, v); }
bool SetUnique() { return settings().unique; }
bool SetUnique(bool v) { return swapIn(settings().unique, v); }
bool SetAnsi() { return settings().ansi; }
bool SetAnsi(bool v) { return swapIn(settings().ansi, v); }
bool SetExclusive() { return settings().exclusive; }
bool SetExclusive(bool v) { return swapIn(settings().exclusive, v); }
int32_t SetDecimal() { return settings().decimal; }
int32_t SetDecimal(int32_t v) { return swapIn(settings().decimal, v); }
int32_t SetDigit() { return settings().digit; }
int32_t SetDigit(int32_t v) { return swapIn(settings().digit, v); }
std::string SetDateFormat() { return settings().dateFormat; }
std::string SetDateFormat(std::string v) { return swapIn(settings().dateFormat, std::move(v)); }
int32_t SetEpoch() { return settings().epoch; }
int32_t SetEpoch(int32_t v) { return swapIn(settings().epoch, v); }

}  // namespace host
