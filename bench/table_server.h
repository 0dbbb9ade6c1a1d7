// A minimal data server over the benchmark's rows: the six fields of
// bench_data.h read by number from the current row. It stands in for the
// in-memory table where a phase measures the host alone (the expression
// compiler and evaluator), not the table.
#pragma once

#include "bench_data.h"
#include "host/framework/data_server.h"
#include "host/object/class_info.h"
#include "host/value/raise.h"

namespace bench {

class TableServer final : public host::DataServer {
 public:
  static const host::ClassInfo& Class() {
    static const host::ClassInfo& c =
        host::RegisterClass("BenchTableServer", &host::DataServer::Class());
    return c;
  }

  static host::Ref<TableServer> make(host::ArrayRef rows) {
    host::Ref<TableServer> s(new TableServer());
    s->rows_ = std::move(rows);
    s->nFieldCount = kFieldCount;
    return s;
  }

  host::Usual FieldName(const host::Usual& nField) override {
    const uint32_t n = nField.isNumeric() ? DataServer::FieldPos(nField) : 0;
    return host::Usual(n == 0 ? "" : kFieldNames[n - 1]);
  }
  host::Usual FIELDGET(const host::Usual& uField) override {
    const uint32_t n = uField.isLong() ? static_cast<uint32_t>(uField.asLong()) : FieldPos(uField);
    if (n < 1 || n > kFieldCount) host::raiseArgError("FIELDGET", 1, uField);
    if (recNo < 1 || recNo > rows_->size()) host::raiseBoundError("FIELDGET", recNo);
    return (*rows_)[recNo - 1].asArray()[n - 1];
  }

  uint32_t recNo = 1;

 private:
  TableServer() : DataServer(Class()) {}

  host::ArrayRef rows_;
};

}  // namespace bench
