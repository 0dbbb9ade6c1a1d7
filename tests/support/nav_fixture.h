// A one-field table with orders over its field, for the tests of ordered
// navigation, seek, order information and scopes.
//
//   serve("C", 2, 0, {"AB", "AC", "BA"});   // field K C 2, records 1..3
//   makeOrder("BYK");                       // an order over K (the first is current)
//   EXPECT_TRUE(table->Seek(Usual("AC"), Usual(false), Usual(false)));
//   EXPECT_EQ(recNo(), 2u);
//
// A RecordingClient with an Error method is registered, so every report
// lands in it (lastError()) instead of being raised to the test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/error/error.h"
#include "host/value/array_data.h"
#include "host/value/codeblock.h"
#include "host/value/usual.h"
#include "server/qv_mem_table.h"
#include "support/recording_client.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace qvtest {

class NavTest : public HostTest {
 protected:
  using Usual = host::Usual;
  using Probe = qv::ServerProbe;

  // The current record number and the found flag of the last seek.
  uint32_t recNo() const { return qvtest::recNo(*table); }
  bool found() const { return qvtest::found(*table); }

  // Field K of `type`, `len` and `dec`, one record per key value (record i
  // holds keys[i - 1]).
  void serve(std::string_view type, int32_t len, int32_t dec, std::vector<Usual> keys) {
    if (table) table->Close();
    Usual rows(host::ArrayData::make());
    for (const Usual& k : keys) rows.asArray().push_back(Usual(host::ArrayData::of({k})));
    const Usual field =
        Usual(host::ArrayData::of({Usual("K"), Usual(type), Usual(len), Usual(dec)}));
    table = qv::qvMemTable::create(Usual(host::ArrayData::of({field})), rows);
    client = RecordingClient::make();
    client->registerWith(self());
  }

  // The block {|Server| Server:K}, read straight from the record.
  static Usual keyBlock() {
    return Usual(host::makeNativeBlock([](std::span<const Usual> args) {
      return static_cast<qv::qvMemTable*>(args[0].asObject())->FIELDGET(Usual(1));
    }));
  }

  // Creates an order over K; the first order created becomes current.
  bool makeOrder(std::string_view name, bool descend = false, bool unique = false) {
    return table->CreateOrder(Usual(name), Usual(), Usual(), keyBlock(), Usual(unique),
                              Usual(descend));
  }

  void TearDown() override {
    if (table) table->Close();
    HostTest::TearDown();
  }

  Usual self() { return Usual(table); }
  uint32_t endRecord() const { return static_cast<uint32_t>(table->LastRec()) + 1; }

  // The records met from GoTop to the end, skipping forwards.
  std::vector<uint32_t> walkForwards() {
    std::vector<uint32_t> met;
    table->GoTop();
    for (int guard = 0; !table->Eof() && guard <= table->LastRec(); ++guard) {
      met.push_back(recNo());
      table->Skip(Usual(1));
    }
    return met;
  }

  // The last error the client was handed (fails the test when there is none).
  const host::Error& lastError() {
    EXPECT_FALSE(client->errors().empty());
    static const auto none = host::Error::make();
    if (client->errors().empty()) return *none;
    return *host::AsError(client->errors().back());
  }

  // Checks the last report: method symbol, generic code, description and
  // argument name.
  void expectReport(std::string_view method, uint32_t genCode, std::string_view description,
                    std::string_view argName = "") {
    const host::Error& e = lastError();
    EXPECT_EQ(e.FuncSym, host::Symbol(method));
    EXPECT_EQ(e.GenCode, genCode);
    EXPECT_EQ(e.Description, description);
    EXPECT_EQ(e.Arg, argName);
  }

  qv::qvMemTableRef table;
  host::Ref<RecordingClient> client;
};

}  // namespace qvtest
