/*
 * Builds the real server for the differential test: a qvMemTable over copies of the model's rows,
 * with a recording client attached. Native blocks let the model's C++ key and condition functions
 * run inside the server. Each block reads its record through FIELDGET, either from the server
 * passed as its argument or from the current field context. Readers turn the order index and
 * stored data back into the model's KeyElement and Row forms.
 */
#include "server_under_test.h"

#include "host/expr/field_context.h"
#include "host/value/array_data.h"
#include "host/value/raise.h"
#include "support/server_probe.h"
#include "test_table.h"

namespace qvmodel {

using Probe = qv::ServerProbe;

using host::ArrayData;

namespace {

// The record `server` stands on. A block called without its server (as its
// argument, or for a scope's condition as the field context) is a fault of
// the caller: it raises, so that the disagreement shows.
Row recordOf(qv::qvMemTable* server) {
  // The callers pass dynamic_cast results, so a null pointer here covers both a missing server and
  // an object that is not a qvMemTable.
  if (!server) host::raiseGeneric(host::GenCode::Failure, "block evaluated without its server");
  Row row;
  // FIELDGET positions are 1-based, so row[f - 1] holds field f.
  for (uint32_t f = 1; f <= kFieldCount; ++f)
    row.push_back(server->FIELDGET(Usual(static_cast<int32_t>(f))));
  return row;
}

Row recordOf(std::span<const Usual> args) {
  // Only a non-null object is cast; nil or any other kind falls through to the raise.
  const bool given = !args.empty() && args[0].isObject() && args[0].asObject();
  return recordOf(given ? dynamic_cast<qv::qvMemTable*>(args[0].asObject()) : nullptr);
}

}  // namespace

Usual keyBlock(const RowKey& key) {
  return Usual(host::makeNativeBlock(
      [key](std::span<const Usual> args) -> Usual { return key(recordOf(args)); }));
}

Usual conditionBlock(const RowTest& test) {
  return Usual(host::makeNativeBlock(
      [test](std::span<const Usual> args) -> Usual { return Usual(test(recordOf(args))); }));
}

Usual scopeConditionBlock(const RowTest& test) {
  return Usual(host::makeNativeBlock([test](std::span<const Usual>) -> Usual {
    // The block ignores its arguments.
    return Usual(test(recordOf(dynamic_cast<qv::qvMemTable*>(host::CurrentFieldContext()))));
  }));
}

ServerUnderTest::ServerUnderTest(const std::vector<Row>& rows) {
  host::Ref<ArrayData> data = ArrayData::make();
  for (const Row& r : rows) data->push_back(Usual(ArrayData::of(r)));
  table_ = qv::qvMemTable::create(structureArray(), Usual(data), Usual(1), Usual(false));
  client_ = qvtest::RecordingClient::make();
  // Registering routes the server's error reports to client_, which takeErrors counts.
  client_->registerWith(Usual(table_));
}

ServerUnderTest::~ServerUnderTest() {
  table_->Close();
}

size_t ServerUnderTest::takeErrors() {
  const size_t n = client_->errors().size();
  // Clearing makes the next call count only newer reports.
  client_->clear();
  return n;
}

std::vector<KeyElement> ServerUnderTest::keysOf(uint32_t n) {
  const qv::orders::OrderIndex& index = Probe::order(*table_, n).keys;
  auto record = [&](qv::orders::RowId row) {
    return static_cast<int32_t>(Probe::rowIds(*table_).recordOf(row));
  };
  std::vector<KeyElement> keys;
  // Index positions run 1..size(). Each position's key, record and duplicates are turned from row
  // ids into record numbers through the table's row-id map.
  for (uint32_t p = 1; p <= index.size(); ++p) {
    const qv::orders::RowId row = index.rowAt(p);
    KeyElement e{record(row), index.keyOf(row), {}};
    for (qv::orders::RowId dup : index.duplicatesOf(row)) e.aDuplicates.push_back(record(dup));
    keys.push_back(std::move(e));
  }
  return keys;
}

Row ServerUnderTest::row(int32_t rec) {
  // `rec` is 1-based, so record 1 is Data()[0].
  const host::ArrayData& values = table_->Data().asArray()[rec - 1].asArray();
  return Row(values.begin(), values.end());
}

}  // namespace qvmodel
