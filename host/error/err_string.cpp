#include "host/error/error.h"

namespace host {

std::string_view ErrString(uint32_t genCode) noexcept {
  switch (genCode) {
    case 1: return "Argument error";
    case 2: return "Bound error";
    case 3: return "String overflow";
    case 4: return "Numeric overflow";
    case 5: return "Zero divide";
    case 6: return "Numeric error";
    case 7: return "Syntax error";
    case 8: return "Operation too complex";
    case 11: return "Memory low";
    case 12: return "Undefined function";
    case 13: return "No exported method";
    case 14: return "Variable does not exist";
    case 15: return "Alias does not exist";
    case 16: return "No exported variable";
    case 17: return "Illegal characters in alias";
    case 18: return "Alias already in use";
    case 20: return "Create error";
    case 21: return "Open error";
    case 22: return "Close error";
    case 23: return "Read error";
    case 24: return "Write error";
    case 30: return "Unsupported";
    case 31: return "Limit exceeded";
    case 32: return "Corruption detected";
    case 33: return "Data type error";
    case 34: return "Data width error";
    case 35: return "Workarea not in use";
    case 36: return "Workarea not indexed";
    case 39: return "Read-only";
    case 53: return "Wrong class or bad error object";
    case 999: return "Failure";
    default: return "Unknown error";
  }
}

std::string_view DosErrString(uint32_t osCode) noexcept {
  switch (osCode) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "Access denied";
    case 6: return "Invalid handle";
    case 8: return "Insufficient memory";
    case 15: return "Invalid drive";
    case 19: return "Write-protected disk";
    case 21: return "Drive not ready";
    case 29: return "Write fault";
    case 30: return "Read fault";
    case 32: return "Sharing violation";
    case 33: return "Lock violation";
    case 80: return "File already exists";
    case 112: return "Disk full";
    default: return "Unknown operating system error";
  }
}

}  // namespace host
