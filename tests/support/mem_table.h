// Building qvMemTable instances for tests.
//
// A tiny vocabulary for structures and rows, a standard table with a field of
// each kind, and a fixture that keeps a table with a RecordingClient
// registered, so that every error report lands in the client instead of
// being raised to the test.
//
//   auto t = table(standardStructure(), standardRows());
//   Served s(standardStructure(), standardRows(), 2);  // mode 2, with a client
//   s.client->codes();  s.lastError()->GenCode;
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/error/error.h"
#include "host/error/error_block.h"
#include "host/value/array_data.h"
#include "host/value/dates.h"
#include "host/value/usual.h"
#include "server/qv_mem_table.h"
#include "support/recording_client.h"

namespace qvtest {

// {a, b, ...} as a host array.
inline host::Usual arr(std::initializer_list<host::Usual> items) {
  return host::Usual(host::ArrayData::of(items));
}

// One structure row {name, type, length, decimals}.
inline host::Usual field(std::string_view name, std::string_view type, int32_t len,
                         int32_t dec = 0) {
  return arr({host::Usual(name), host::Usual(type), host::Usual(len), host::Usual(dec)});
}

inline host::Usual date(std::string_view yyyymmdd) {
  return host::SToD(host::Usual(yyyymmdd));
}

// NAME C 10, AGE N 3, PRICE N 8.2, BORN D, ACTIVE L, NOTES M: one field of
// each kind a table file can hold.
inline host::Usual standardStructure() {
  return arr({field("NAME", "C", 10), field("AGE", "N", 3), field("PRICE", "N", 8, 2),
              field("BORN", "D", 8), field("ACTIVE", "L", 1), field("NOTES", "M", 10)});
}

// Five records whose values fit the standard structure exactly (so they pass
// the checks of every data-format mode).
inline host::Usual standardRows(int count = 5) {
  static const char* const kNames[] = {"ALICE     ", "BOB       ", "CAROL     ", "DAVE      ",
                                       "EVE       "};
  host::Usual rows(host::ArrayData::make());
  for (int i = 0; i < count; ++i) {
    rows.asArray().push_back(arr({host::Usual(kNames[i % 5]), host::Usual(20 + i),
                                  host::Usual::fromFloat(1.5 * (i + 1), 8, 2), date("20000101"),
                                  host::Usual(i % 2 == 0), host::Usual("note")}));
  }
  return rows;
}

// A table owned by a test and closed when the test lets it go, as an
// application closes a server it is done with.
class Table {
 public:
  explicit Table(qv::qvMemTableRef ref) : ref_(std::move(ref)) {}
  Table(Table&&) = default;
  Table& operator=(Table&&) = default;
  ~Table() {
    if (!ref_) return;
    // A report that Close raises has nowhere to go at the end of a test.
    host::Recover(
        false, [&] { return ref_->Close(); }, [](const host::Ref<host::Error>&) {});
  }

  qv::qvMemTable* operator->() const noexcept { return ref_.get(); }
  qv::qvMemTable& operator*() const noexcept { return *ref_; }
  const qv::qvMemTableRef& ref() const noexcept { return ref_; }
  // The table as a host value, for Send, IVarGet and IVarPut.
  host::Usual self() const { return host::Usual(ref_); }

 private:
  qv::qvMemTableRef ref_;
};

// A table made with Init(structure, data, mode).
inline Table table(const host::Usual& structure, const host::Usual& data,
                   const host::Usual& mode = {}) {
  return Table(qv::qvMemTable::create(structure, data, mode));
}

// A table with a RecordingClient registered after construction.
struct Served {
  explicit Served(const host::Usual& structure = standardStructure(),
                  const host::Usual& data = standardRows(), const host::Usual& mode = {})
      : table(qvtest::table(structure, data, mode)), client(RecordingClient::make()) {
    client->registerWith(self());
  }

  host::Usual self() const { return table.self(); }
  // The last error the client was handed; fails the test when there is none.
  host::Error& lastError() const {
    EXPECT_FALSE(client->errors().empty()) << "no error was reported";
    if (client->errors().empty()) {
      static host::Ref<host::Error> none = host::Error::make();
      return *none;
    }
    return *host::AsError(client->errors().back());
  }

  Table table;
  host::Ref<RecordingClient> client;
};

}  // namespace qvtest
