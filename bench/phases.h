// The benchmark phases, in the order bench_main.cpp runs them.
#pragma once

#include "bench.h"
#include "server/qv_mem_table.h"

namespace bench {

// The in-memory table: builds the rows and a server over them (load); the
// orders on UPPER(NAME), CITY + STR(AMOUNT, 10, 2) and BORN descending;
// key updates; appends with every field written.
void load(Bench& b);
// The table load built, which every later phase works on.
qv::qvMemTable& benchTable();
void buildOrders(Bench& b);
void seekExact(Bench& b);
void seekSoft(Bench& b);
void scanOrdered(Bench& b);
// The same scan through the typed API: its record iteration and typed reads.
void scanTyped(Bench& b);
void rangeCount(Bench& b);
void updateKeys(Bench& b);
void append(Bench& b);

// Deleting, filtering, packing: delete erases the workload's records (with
// the three orders present), filter_count counts under a filter in natural
// order, pack (last) packs the table with every tenth record marked.
void eraseRecords(Bench& b);
void filterCount(Bench& b);
void pack(Bench& b);

// The table file: copy_db writes the table to a new DBFNTX file through the
// host's table layer; load_table loads that file into a new server.
void copyDb(Bench& b);
void loadTable(Bench& b);

// Evaluates the key expression UPPER(NAME) + STR(AMOUNT, 12, 2) once per row
// through a data server acting as field context.
void evalKeyExpr(Bench& b);

}  // namespace bench
