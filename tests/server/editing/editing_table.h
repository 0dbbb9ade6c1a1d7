// The tables of the editing tests: the numbers table of order_keys.h (N,
// and S = "A" + the last digit of N) with the records' N values and deleted
// marks read back in record order, and a server that refuses, on request, to
// let a record leave one of its orders.
#pragma once

#include <string>
#include <vector>

#include "host/object/class_info.h"
#include "support/order_keys.h"
#include "support/server_probe.h"

namespace qvtest {

// The rows of numbersRows() for values held in a vector.
inline host::Usual rowsOf(const std::vector<int>& values) {
  host::Usual rows(host::ArrayData::make());
  for (int v : values) rows.asArray().push_back(numbersRows({v}).asArray()[0]);
  return rows;
}

// The N values of the records, in record order.
inline std::vector<int> valuesOf(qv::qvMemTable& t) {
  std::vector<int> out;
  for (const host::Usual& row : t.Data().asArray()) {
    out.push_back(static_cast<int>(row.asArray()[0].asDouble()));
  }
  return out;
}

// The numbers of the records marked deleted.
inline std::vector<uint32_t> markedOf(qv::qvMemTable& t) {
  std::vector<uint32_t> out;
  for (int32_t rec = 1; rec <= t.LastRec(); ++rec) {
    if (Probe::deleted(t, static_cast<uint32_t>(rec))) out.push_back(static_cast<uint32_t>(rec));
  }
  return out;
}

// Fails the test unless every order passes its integrity check and holds
// exactly what an order built afresh from the same key now holds.
inline void expectOrdersAsBuilt(qv::qvMemTable& t, const std::vector<std::string>& keys,
                                const std::vector<bool>& descending = {}) {
  for (uint32_t n = 1; n <= keys.size(); ++n) {
    Probe::order(t, n).keys.checkIntegrity();
    const bool desc = n <= descending.size() && descending[n - 1];
    const uint32_t current = Probe::orders(t).currentNumber();
    ASSERT_TRUE(createOrder(t, "FRESH", keys[n - 1], host::Usual(Probe::order(t, n).unique()),
                            host::Usual(desc)));
    const uint32_t fresh = Probe::orders(t).count();
    EXPECT_EQ(describeKeys(t, n), describeKeys(t, fresh)) << "order " << n << ": " << keys[n - 1];
    t.ClearOrder(host::Usual(static_cast<int32_t>(fresh)));
    t.SetOrder(host::Usual(static_cast<int32_t>(current)), host::Usual());
  }
}

// A server whose __OrderKeyDel refuses to take record `refusedRecord` out of
// order `refusedOrder` (0: refuses nothing).
class RefusingServer : public qv::qvMemTable {
 public:
  uint32_t refusedOrder = 0;
  int32_t refusedRecord = 0;

  bool OrderKeyDel(uint32_t wOrder, int32_t liRecNo, bool lRenumber) override {
    if (wOrder == refusedOrder && liRecNo == refusedRecord) return false;
    return qvMemTable::OrderKeyDel(wOrder, liRecNo, lRenumber);
  }
  using qvMemTable::OrderKeyDel;

  static host::Ref<RefusingServer> over(const host::Usual& rows) {
    host::Ref<RefusingServer> s = host::makeRef<RefusingServer>();
    s->Init(numbersStructure(), rows, host::Usual(), host::Usual());
    return s;
  }
};

}  // namespace qvtest
