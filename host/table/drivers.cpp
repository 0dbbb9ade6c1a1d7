/*
 * Holds the fixed list of drivers, finds a driver by name or a memo format by table version byte,
 * and keeps the process-wide default driver.
 */
#include "host/table/drivers.h"

#include <algorithm>

#include "host/value/ascii.h"

namespace host::table {

namespace {

// Lookups go through this order; DBFCDX and _DBFCDX share one memo format, so either gives the
// same result.
constexpr const Driver* kDrivers[] = {&kDbfNtx, &kDbfCdx, &kDbfCdxBase, &kDbfMdx};

// A function-local static, set to DBFNTX on first use.
const Driver*& defaultSlot() noexcept {
  static const Driver* current = &kDbfNtx;
  return current;
}

}  // namespace

const Driver* findDriver(std::string_view name) noexcept {
  for (const Driver* d : kDrivers) {
    // Only the argument is upper-cased, and the lengths must match: "dbfcdx" finds DBFCDX, "dbf"
    // finds nothing.
    if (std::ranges::equal(name, d->name, [](char a, char b) { return toAsciiUpper(a) == b; })) {
      return d;
    }
  }
  return nullptr;
}

const MemoFormat* memoFormatOfVersion(uint8_t version) noexcept {
  for (const Driver* d : kDrivers) {
    if (d->memo.tableVersion == version) return &d->memo;
  }
  // Visual FoxPro tables keep their memos in FoxPro memo files too.
  if (version == 0x30 || version == 0x31) return &kDbfCdx.memo;
  // dBASE IV SQL tables with memos.
  if (version == 0xCB) return &kDbfMdx.memo;
  return nullptr;
}

const Driver& defaultDriver() noexcept {
  return *defaultSlot();
}

void setDefaultDriver(const Driver& driver) noexcept {
  defaultSlot() = &driver;
}

}  // namespace host::table
