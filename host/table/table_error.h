// The table layer's failures: how its code raises them, and the last error
// it keeps for the caller.
//
// Inside the layer a failure is a host error raised as usual (RaisedError),
// its description naming the file and the problem ("/data/people.dbf:
// header is truncated: 20 of 32 bytes"), its OsCode the operating system's
// reason in the DOS numbering of DosErrString (2 "File not found", 32
// "Sharing violation", 112 "Disk full"; 0 when the system gave none).
//
// The layer's operations (host/table/table_layer.h) never let an error out:
// each runs in guarded(), which turns a failure into the layer's last error
// and returns the operation's "failed" answer. The last error stays until
// the next failure replaces it; DBErrorObject() builds the host's error
// object from it, as a caller does after an operation answered FALSE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/error/error.h"
#include "host/error/error_block.h"
#include "host/value/gen_code.h"
#include "host/value/symbol.h"

namespace host {

struct TableError {
  GenCode genCode = GenCode::None;
  uint32_t osCode = 0;
  std::string description;
  Symbol operation;    // the layer operation that failed (#DBUSEAREA, ...)
  std::string driver;  // the driver the operation ran under, "" when none
};

// The last failure of a table-layer operation.
const TableError& DBLastError() noexcept;
// A new Error object from the last failure: GenCode, OsCode, Description,
// FuncSym (the operation) and SubSystem (the driver, else "DBF").
Ref<Error> DBErrorObject();

namespace table {

// Raises a table error (a host Error with these fields).
[[noreturn]] void raiseTableError(GenCode genCode, std::string description, uint32_t osCode = 0);
// Raises generic code 32 with the description "<file>: <problem>".
[[noreturn]] void raiseCorrupt(const std::string& file, const std::string& problem);

// Records `error` as the layer's last failure of `operation` (a name such
// as "DBUSEAREA", made a symbol only then).
void recordFailure(std::string_view operation, const Error& error, std::string_view driver);

// Runs `body`; a failure becomes the last error of `operation` under
// `driver` and `fallback` is returned.
template <class R, class Body>
R guarded(std::string_view operation, std::string_view driver, R fallback, Body&& body) {
  return Recover<R>(std::move(fallback), std::forward<Body>(body),
                    [&](const Ref<Error>& e) { recordFailure(operation, *e, driver); });
}

}  // namespace table
}  // namespace host
