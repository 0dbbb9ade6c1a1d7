// Texts of generic and operating-system error codes.
#include <algorithm>
#include <iterator>

#include "host/error/error.h"

namespace host {

namespace {

struct CodeText {
  uint32_t code;
  std::string_view text;
};

// Sorted by code, so that a lookup is a binary search.
constexpr CodeText kGenericTexts[] = {
    {1, "Argument error"},
    {2, "Bound error"},
    {3, "String overflow"},
    {4, "Numeric overflow"},
    {5, "Zero divide"},
    {6, "Numeric error"},
    {7, "Syntax error"},
    {8, "Operation too complex"},
    {11, "Memory low"},
    {12, "Undefined function"},
    {13, "No exported method"},
    {14, "Variable does not exist"},
    {15, "Alias does not exist"},
    {16, "No exported variable"},
    {17, "Illegal characters in alias"},
    {18, "Alias already in use"},
    {20, "Create error"},
    {21, "Open error"},
    {22, "Close error"},
    {23, "Read error"},
    {24, "Write error"},
    {30, "Unsupported"},
    {31, "Limit exceeded"},
    {32, "Corruption detected"},
    {33, "Data type error"},
    {34, "Data width error"},
    {35, "Workarea not in use"},
    {36, "Workarea not indexed"},
    {39, "Read-only"},
    {53, "Wrong class or bad error object"},
    {999, "Failure"},
};

// The DOS and Windows codes a table layer reports.
constexpr CodeText kOsTexts[] = {
    {1, "Invalid function"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {6, "Invalid handle"},
    {8, "Insufficient memory"},
    {12, "Invalid access code"},
    {13, "Invalid data"},
    {15, "Invalid drive"},
    {17, "Not the same device"},
    {18, "No more files"},
    {19, "Write-protected disk"},
    {21, "Drive not ready"},
    {29, "Write fault"},
    {30, "Read fault"},
    {32, "Sharing violation"},
    {33, "Lock violation"},
    {39, "Disk full"},
    {80, "File already exists"},
    {87, "Invalid parameter"},
    {112, "Disk full"},
    {183, "File already exists"},
};

template <size_t N>
constexpr bool sortedByCode(const CodeText (&table)[N]) {
  for (size_t i = 1; i < N; ++i) {
    if (table[i - 1].code >= table[i].code) return false;
  }
  return true;
}
static_assert(sortedByCode(kGenericTexts) && sortedByCode(kOsTexts));

template <size_t N>
std::string_view lookup(const CodeText (&table)[N], uint32_t code,
                        std::string_view unknown) noexcept {
  const CodeText* it = std::lower_bound(std::begin(table), std::end(table), code,
                                        [](const CodeText& e, uint32_t c) { return e.code < c; });
  return it != std::end(table) && it->code == code ? it->text : unknown;
}

}  // namespace

std::string_view ErrString(uint32_t genCode) noexcept {
  return lookup(kGenericTexts, genCode, "Unknown error");
}

std::string_view DosErrString(uint32_t osCode) noexcept {
  return lookup(kOsTexts, osCode, "Unknown operating system error");
}

}  // namespace host
