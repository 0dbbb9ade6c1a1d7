// The in-memory table's phases: load, the three order builds, seeks, the
// ordered scan, range counts, key updates and appends, run on one table
// through the server's own operations.
#include <stdexcept>
#include <string>

#include <cstdio>

#include "host/value/array_data.h"
#include "host/value/settings.h"
#include "phases.h"
#include "qv/qv.h"
#include "server/qv_mem_table.h"

namespace bench {

namespace {

using host::Usual;

// The table every phase after load works on.
qv::qvMemTableRef& table() {
  // Shared by every phase; it is empty until load assigns it.
  static qv::qvMemTableRef t;
  return t;
}

Usual structure() {
  auto field = [](const char* name, const char* type, int len, int dec) {
    return Usual(host::ArrayData::of({Usual(name), Usual(type), Usual(len), Usual(dec)}));
  };
  return Usual(host::ArrayData::of({field("ID", "N", 10, 0), field("NAME", "C", 20, 0),
                                    field("CITY", "C", 12, 0), field("AMOUNT", "N", 10, 2),
                                    field("BORN", "D", 8, 0), field("ACTIVE", "L", 1, 0)}));
}

// Times one order build over N rows and throws when CreateOrder reports failure, so later phases
// never run without the order.
void createOrder(Bench& b, const char* phase, const char* name, const char* expr, bool descend) {
  bool ok = false;
  b.measure(phase, b.n(), [&] {
    ok = table()->CreateOrder(Usual(name), Usual(), Usual(expr), Usual(), Usual(false),
                              Usual(descend));
  });
  if (!ok) throw std::runtime_error(std::string("CreateOrder failed: ") + name);
}

}  // namespace

// Dereferences the shared table, so load must have run first.
qv::qvMemTable& benchTable() {
  return *table();
}

void load(Bench& b) {
  b.measure("load", b.n(),
            [&] { table() = qv::qvMemTable::create(structure(), Usual(b.rows()), Usual(1)); });
  b.memory("after_load");
}

// The order created last becomes the table's current order only if CreateOrder makes it so;
// seekExact therefore sets NAME explicitly.
void buildOrders(Bench& b) {
  createOrder(b, "index_build_name", "NAME", "UPPER(NAME)", false);
  createOrder(b, "index_build_city_amount", "CITYAMT", "CITY + STR(AMOUNT, 10, 2)", false);
  createOrder(b, "index_build_born_desc", "BORN", "BORN", true);
  b.memory("after_indexes");
}

void seekExact(Bench& b) {
  qv::qvMemTable& t = *table();
  // The NAME order stays current for seek_soft, the scans and range_count after it.
  t.SetOrder(Usual("NAME"), Usual());
  // The names are copied out, as the peers copy them into their own
  // strings, rather than shared with the rows they came from.
  std::vector<Usual> names;
  for (int32_t id : b.workload().seekIds) {
    // Ids start at 1, so row id sits at index id - 1; field 2 is NAME.
    names.emplace_back(std::string((*b.rows())[id - 1].asArray()[1].asString()));
  }
  long hits = 0;
  const Usual hard(false), first(false);
  b.measure("seek_exact", b.m(), [&] {
    for (size_t i = 0; i < names.size(); ++i) {
      // A hit needs both the seek to succeed and the found record to be the sought id, so a name
      // repeated on an earlier record counts as a miss.
      hits += t.Seek(names[i], hard, first) && t.RecNo().asLong() == b.workload().seekIds[i];
    }
  });
  b.check("seek_exact hits " + std::to_string(hits));
}

void seekSoft(Bench& b) {
  qv::qvMemTable& t = *table();
  std::vector<Usual> prefixes;
  for (const std::string& p : b.workload().softPrefixes) prefixes.emplace_back(p);
  long sum = 0;
  const Usual soft(true), first(false);
  b.measure("seek_soft", b.m(), [&] {
    // A missed seek adds -1, so the sum reflects misses as well as positions.
    for (const Usual& p : prefixes) sum += t.Seek(p, soft, first) ? long(t.RecNo().asLong()) : -1;
  });
  b.check("seek_soft rowid_sum " + std::to_string(sum));
}

void scanOrdered(Bench& b) {
  qv::qvMemTable& t = *table();
  // Field numbers 2 and 4 are NAME and AMOUNT in the table structure.
  const Usual name(2), amount(4), one(1);
  long rows = 0, chars = 0;
  double sum = 0;
  b.measure("scan_ordered", b.n(), [&] {
    for (t.GoTop(); !t.Eof(); t.Skip(one)) {
      // Only the last character of each name is summed, as a cheap proof the field was read.
      chars += static_cast<unsigned char>(t.FIELDGET(name).asString().back());
      sum += t.FIELDGET(amount).asDouble();
      ++rows;
    }
  });
  char amountText[64];
  // Printed with two decimals so the sum matches the cents the rows hold.
  std::snprintf(amountText, sizeof amountText, "%.2f", sum);
  b.check("scan_ordered rows " + std::to_string(rows) + " amount_sum " + amountText +
          " last_char_sum " + std::to_string(chars));
}

void scanTyped(Bench& b) {
  qv::Table t(table());
  const qv::Field name = t.field("NAME"), amount = t.field("AMOUNT");
  long rows = 0, chars = 0;
  double sum = 0;
  b.measure("scan_typed", b.n(), [&] {
    for (const qv::Record& r : t.records()) {
      chars += static_cast<unsigned char>(r.get<std::string>(name).back());
      sum += r.get<double>(amount);
      ++rows;
    }
  });
  char amountText[64];
  std::snprintf(amountText, sizeof amountText, "%.2f", sum);
  b.check("scan_typed rows " + std::to_string(rows) + " amount_sum " + amountText +
          " last_char_sum " + std::to_string(chars));
}

void rangeCount(Bench& b) {
  qv::qvMemTable& t = *table();
  const Workload& w = b.workload();
  // SetExact returns the setting it replaces, which is restored at the end.
  const bool exact = host::SetExact(false);
  std::vector<Usual> low, high;
  for (size_t i = 0; i < w.rangeLow.size(); ++i) {
    low.emplace_back(w.rangeLow[i]);
    // The workload keeps the high prefix's successor; the scope wants the
    // prefix itself.
    std::string h = w.rangeHigh[i];
    // Undoes the workload's successor step, e.g. "QX[" back to "QXZ".
    h.back()--;
    high.emplace_back(h);
  }
  long total = 0;
  b.measure("range_count", static_cast<long>(low.size()), [&] {
    for (size_t i = 0; i < low.size(); ++i) {
      t.OrderTopScope(low[i]);
      t.OrderBottomScope(high[i]);
      total += t.OrderKeyCount(Usual(), Usual()).asLong();
    }
  });
  // Clears both scopes so later phases see every key of the order.
  t.OrderTopScope(Usual());
  t.OrderBottomScope(Usual());
  host::SetExact(exact);
  b.check("range_count keys_counted " + std::to_string(total));
}

void updateKeys(Bench& b) {
  const Workload& w = b.workload();
  qv::qvMemTable& t = *table();
  std::vector<Usual> names;
  for (const std::string& n : w.updateNames) names.emplace_back(n);
  const Usual field("NAME");
  b.measure("update_key", b.m(), [&] {
    for (size_t i = 0; i < names.size(); ++i) {
      // updateIds lie in 1..N, so each GoTo lands on a loaded record.
      t.GoTo(Usual(w.updateIds[i]));
      t.FIELDPUT(field, names[i]);
    }
  });
}

void append(Bench& b) {
  qv::qvMemTable& t = *table();
  std::vector<Row> rows;
  // Drawn untimed from the stream, which continues after row N, so the ids run N+1..N+M.
  for (long i = 0; i < b.m(); ++i) rows.push_back(b.stream().next());
  const Usual fields[] = {Usual(1), Usual(2), Usual(3), Usual(4), Usual(5), Usual(6)};
  long appended = 0;
  b.measure("append", b.m(), [&] {
    for (const Row& r : rows) {
      appended += t.Append(Usual());
      t.FIELDPUT(fields[0], Usual(r.id));
      t.FIELDPUT(fields[1], Usual(r.name));
      t.FIELDPUT(fields[2], r.city);
      t.FIELDPUT(fields[3], Usual::fromFloat(r.amount, 10, 2));
      t.FIELDPUT(fields[4], Usual(host::Date{r.born}));
      t.FIELDPUT(fields[5], Usual(r.active));
    }
  });
  // Each successful Append adds one, so any shortfall means a row was not added.
  if (appended != b.m()) throw std::runtime_error("an append failed");
}

}  // namespace bench
