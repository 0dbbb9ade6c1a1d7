// The typed C++ API of qvMemTable: include this one header.
//
//   qv::Table people = qv::Table::create({{"NAME", 'C', 10}, {"AGE", 'N', 3}},
//                                        {{"Alice", 34}, {"Bob", 27}});
//   people.createOrder("BYAGE", "AGE");
//   if (people.seek(34)) std::cout << people.get<std::string>(people.field("NAME"));
//
//   qv/table.h    the table: creation, moves, fields, editing, deleting and
//                 packing, filters and counts, orders, scopes
//   qv/records.h  iterating over the records navigation shows
//   qv/field.h    columns of a new table, fields of an open one
//   qv/options.h  options of tables, orders and seeks
//   qv/value.h    the values handed in and out; dates
//   qv/error.h    what a failure throws, and the policy every call follows
//   qv/table_file.h  loading a dBASE table file into a new table
#pragma once

#include "qv/error.h"
#include "qv/field.h"
#include "qv/options.h"
#include "qv/records.h"
#include "qv/table.h"
#include "qv/table_file.h"
#include "qv/value.h"
