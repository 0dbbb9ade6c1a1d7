/*
 * Maps numeric error codes to fixed English texts through two constant tables, one for generic
 * codes and one for operating-system codes. ErrString and DosErrString both go through one
 * binary-search helper, which needs each table to be in strictly ascending code order. The two
 * accessors expose the same tables. Every text is a string literal, so the views stay valid for
 * the program's life.
 */
#include "host/error/err_string.h"

#include <algorithm>

namespace host {

namespace {

// Sorted by code, so that a lookup is a binary search.
constexpr CodeText kGenericTexts[] = {
    {number(GenCode::Argument), "Argument error"},
    {number(GenCode::Bound), "Bound error"},
    {number(GenCode::StringOverflow), "String overflow"},
    {number(GenCode::NumericOverflow), "Numeric overflow"},
    {number(GenCode::ZeroDivide), "Zero divide"},
    {number(GenCode::NumericError), "Numeric error"},
    {number(GenCode::Syntax), "Syntax error"},
    {number(GenCode::TooComplex), "Operation too complex"},
    {number(GenCode::MemoryLow), "Memory low"},
    {number(GenCode::UndefinedFunction), "Undefined function"},
    {number(GenCode::NoMethod), "No exported method"},
    {number(GenCode::NoVariable), "Variable does not exist"},
    {number(GenCode::NoAlias), "Alias does not exist"},
    {number(GenCode::NoExportedVariable), "No exported variable"},
    {number(GenCode::IllegalAlias), "Illegal characters in alias"},
    {number(GenCode::AliasInUse), "Alias already in use"},
    {number(GenCode::Create), "Create error"},
    {number(GenCode::Open), "Open error"},
    {number(GenCode::Close), "Close error"},
    {number(GenCode::Read), "Read error"},
    {number(GenCode::Write), "Write error"},
    {number(GenCode::Unsupported), "Unsupported"},
    {number(GenCode::LimitExceeded), "Limit exceeded"},
    {number(GenCode::Corruption), "Corruption detected"},
    {number(GenCode::DataType), "Data type error"},
    {number(GenCode::DataWidth), "Data width error"},
    {number(GenCode::NotInUse), "Workarea not in use"},
    {number(GenCode::NotIndexed), "Workarea not indexed"},
    {number(GenCode::ReadOnly), "Read-only"},
    {number(GenCode::WrongClass), "Wrong class or bad error object"},
    {number(GenCode::Failure), "Failure"},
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

// Returns the text stored for `code`, or `unknown` when the table holds no entry with exactly that
// code.
std::string_view lookup(std::span<const CodeText> table, uint32_t code,
                        std::string_view unknown) noexcept {
  // The projection compares entries by code alone, so the table must ascend by code. The result is
  // the first entry whose code is not less than `code`; for example, 9 in the OS table lands on
  // the entry for 12.
  auto it = std::ranges::lower_bound(table, code, {}, &CodeText::code);
  // The equality test separates a hit from a mere insertion point. For 9 the entry found holds 12,
  // so `unknown` is returned. A code past the last entry, such as 200, leaves the iterator at
  // end().
  return it != table.end() && it->code == code ? it->text : unknown;
}

}  // namespace

// The spans cover the whole arrays and, like the texts, stay valid for the program's life.
std::span<const CodeText> GenericErrorTexts() noexcept {
  return kGenericTexts;
}

std::span<const CodeText> OsErrorTexts() noexcept {
  return kOsTexts;
}

// Generic codes without an entry, such as 0 (GenCode::None), 9 or 10, give "Unknown error".
std::string_view ErrString(uint32_t genCode) noexcept {
  return lookup(kGenericTexts, genCode, "Unknown error");
}

// Two codes can share a text: 39 and 112 both give "Disk full", and 80 and 183 both give "File
// already exists".
std::string_view DosErrString(uint32_t osCode) noexcept {
  return lookup(kOsTexts, osCode, "Unknown operating system error");
}

}  // namespace host
