// A tiny data server for framework tests: two fields, NAME and STATUS, one
// record held in C++ members. STATUS shares its name with the base class's
// Status access, which wins over the field in late binding.
#pragma once

#include <array>

#include "host/framework/data_server.h"
#include "host/object/class_info.h"

namespace qvtest {

class TwoFieldServer : public host::DataServer {
 public:
  static const host::ClassInfo& Class() {
    static const host::ClassInfo& c =
        host::RegisterClass("TwoFieldServer", &host::DataServer::Class(),
                            [] { return host::ObjectRef(new TwoFieldServer()); });
    return c;
  }

  TwoFieldServer() : DataServer(Class()) { nFieldCount = 2; }

  host::Usual FieldName(const host::Usual& nField) override {
    const uint32_t n = nField.isNumeric() ? FieldPos(nField) : 0;
    return host::Usual(n == 0 ? "" : kNames[n - 1]);
  }
  host::Usual FIELDGET(const host::Usual& uField) override { return values[index(uField)]; }
  host::Usual FIELDPUT(const host::Usual& uField, const host::Usual& uValue) override {
    values[index(uField)] = uValue;
    return uValue;
  }

  std::array<host::Usual, 2> values{host::Usual("Smith"), host::Usual(7)};

 private:
  static constexpr const char* kNames[] = {"NAME", "STATUS"};

  size_t index(const host::Usual& uField) {
    const uint32_t n = FieldPos(uField);
    if (n == 0) host::raiseArgError("FIELDGET", 1, uField);
    return n - 1;
  }
};

}  // namespace qvtest
