// A small data server for expression tests: named fields over rows held in a
// host array, a current record, deleted flags, and counters that show how
// often the field protocol is used. RecNo, RecCount, LastRec, Deleted, EOF
// and BOF are accesses (as data servers declare them); Found is a method, so
// both ways the context functions reach a server are exercised.
#pragma once

#include <string>
#include <vector>

#include "host/framework/data_server.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/raise.h"

namespace qvtest {

class RowServer : public host::DataServer {
 public:
  static const host::ClassInfo& Class() {
    static const host::ClassInfo& c = []() -> const host::ClassInfo& {
      host::ClassInfo& info = host::RegisterClass("ExprRowServer", &host::DataServer::Class());
      info.access("RecNo", [](host::Object& o) { return host::Usual(int32_t(of(o).recNo)); });
      info.access("RecCount", [](host::Object& o) { return of(o).recordCount(); });
      info.access("LastRec", [](host::Object& o) { return of(o).recordCount(); });
      info.access("EOF", [](host::Object& o) { return host::Usual(of(o).recNo > of(o).rows()); });
      info.access("BOF", [](host::Object& o) { return host::Usual(of(o).recNo < 1); });
      info.access("Deleted", [](host::Object& o) {
        RowServer& s = of(o);
        return host::Usual(s.recNo >= 1 && s.recNo <= s.rows() && s.deleted[s.recNo - 1]);
      });
      info.method("Found", 0, [](host::Object&, host::CallArgs&) { return host::Usual(true); });
      return info;
    }();
    return c;
  }

  static RowServer& of(host::Object& o) { return static_cast<RowServer&>(o); }

  // A server with the given field names over `rows` (arrays of field values).
  static host::Ref<RowServer> make(std::vector<std::string> names, host::ArrayRef rows) {
    host::Ref<RowServer> s(new RowServer());
    s->names_ = std::move(names);
    s->nFieldCount = static_cast<uint32_t>(s->names_.size());
    s->data_ = std::move(rows);
    s->deleted.assign(s->data_->size(), false);
    return s;
  }

  host::Usual FieldName(const host::Usual& nField) override {
    const uint32_t n = nField.isNumeric() ? DataServer::FieldPos(nField) : 0;
    return host::Usual(n == 0 ? std::string() : names_[n - 1]);
  }
  uint32_t FieldPos(const host::Usual& uField) override {
    ++fieldPosCalls;
    return DataServer::FieldPos(uField);
  }
  host::Usual FIELDGET(const host::Usual& uField) override { return cell(uField, "FIELDGET"); }
  host::Usual FIELDPUT(const host::Usual& uField, const host::Usual& uValue) override {
    cell(uField, "FIELDPUT") = uValue;
    return uValue;
  }

  // Renames the fields: the old numbers now mean other names.
  void rename(std::vector<std::string> names) {
    names_ = std::move(names);
    bumpStructureVersion();
  }

  uint32_t rows() const { return data_->size(); }

  uint32_t recNo = 1;
  std::vector<bool> deleted;
  int fieldPosCalls = 0;

 private:
  RowServer() : DataServer(Class()) {}

  host::Usual recordCount() const { return host::Usual(static_cast<int32_t>(rows())); }

  host::Usual& cell(const host::Usual& uField, std::string_view op) {
    const uint32_t n = DataServer::FieldPos(uField);
    if (n == 0) host::raiseArgError(op, 1, uField);
    if (recNo < 1 || recNo > rows()) host::raiseBoundError(op, recNo);
    return (*data_)[recNo - 1].asArray()[n - 1];
  }

  std::vector<std::string> names_;
  host::ArrayRef data_;
};

}  // namespace qvtest
