/*
 * Keeps one process-wide last error in a function-local static. recordFailure overwrites it field
 * by field, DBLastError exposes it, and DBErrorObject turns it into a new host Error on each call,
 * so callers never share or alter the stored record through that object.
 */
#include "host/table/table_error.h"

#include "host/value/raise.h"

namespace host {

namespace {

TableError& lastError() noexcept {
  static TableError error;
  return error;
}

}  // namespace

const TableError& DBLastError() noexcept {
  return lastError();
}

Ref<Error> DBErrorObject() {
  const TableError& last = lastError();
  Ref<Error> e = Error::make(last.genCode, last.description);
  e->OsCode = last.osCode;
  e->FuncSym = last.operation;
  // An empty driver name falls back to "DBF".
  e->SubSystem = last.driver.empty() ? "DBF" : last.driver;
  return e;
}

namespace table {

void raiseTableError(GenCode genCode, std::string description, uint32_t osCode) {
  Ref<Error> e = Error::make(genCode, std::move(description));
  e->OsCode = osCode;
  // The error leaves through the host's Raise; inside guarded it is caught and recorded by
  // recordFailure.
  Raise(std::move(e));
}

void raiseCorrupt(const std::string& file, const std::string& problem) {
  raiseTableError(GenCode::Corruption, file + ": " + problem);
}

void recordFailure(std::string_view operation, const Error& error, std::string_view driver) {
  TableError& last = lastError();
  last.genCode = static_cast<GenCode>(error.GenCode);
  last.osCode = error.OsCode;
  last.description = error.Description;
  last.operation = Symbol(operation);
  last.driver = driver;
}

}  // namespace table
}  // namespace host
