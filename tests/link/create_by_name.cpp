// A program that links the static libraries and calls nothing of them but
// CreateInstance: the server's class and the host's must be known by name
// from the start, without any C++ code touching them first. Exits 1 when a
// class is unknown or its creation fails.
#include <cstdio>
#include <exception>
#include <span>

#include "host/object/class_info.h"

namespace {

bool created(const char* className, std::span<host::Usual> args) {
  try {
    const host::Usual made = host::CreateInstance(host::Symbol(className), args);
    if (made.isObject() && made.asObject()) return true;
    std::fprintf(stderr, "%s: CreateInstance gave no object\n", className);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", className, e.what());
  }
  return false;
}

}  // namespace

int main() {
  host::Usual labelArgs[] = {host::Usual("Name")};
  const bool server = created("QVMEMTABLE", {});
  const bool host = created("HYPERLABEL", labelArgs);
  return server && host ? 0 : 1;
}
