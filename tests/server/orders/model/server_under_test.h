// The real server beside the model: a qvMemTable over the test table, with
// a client that takes its error reports, and readers that put its state in
// the model's terms.
//
// Keys, conditions and filters reach the server as native blocks that read
// the record through FIELDGET of the server they are given as argument, and
// then run the same C++ function the model runs on its row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "reference_table.h"
#include "server/qv_mem_table.h"
#include "support/recording_client.h"

namespace qvmodel {

// A key block {|Server| key(the record Server stands on)}.
Usual keyBlock(const RowKey& key);
// A condition block, evaluated with the server as argument.
Usual conditionBlock(const RowTest& test);
// A condition block of a scope, evaluated with no argument: it reads the
// record of the server that is the field context.
Usual scopeConditionBlock(const RowTest& test);

class ServerUnderTest {
 public:
  // A server in data-format mode 1 over copies of `rows`.
  explicit ServerUnderTest(const std::vector<Row>& rows);
  ~ServerUnderTest();

  qv::qvMemTable& table() { return *table_; }
  qv::qvMemTable* operator->() { return table_.get(); }

  // How many errors the server reported since the last call.
  size_t takeErrors();
  // The key elements of order n (1-based), read from its index.
  std::vector<KeyElement> keysOf(uint32_t n);
  // The values of record `rec` (1-based) as stored.
  Row row(int32_t rec);

 private:
  host::Ref<qv::qvMemTable> table_;
  host::Ref<qvtest::RecordingClient> client_;
};

}  // namespace qvmodel
