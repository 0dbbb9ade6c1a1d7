// A tour of the library: the host runtime's dynamic values, late binding and
// error reports, then an in-memory table served to a client: navigating it,
// writing a field, and what the client hears, errors included.
#include <cstdio>
#include <string>

#include "host/error/error_block.h"
#include "host/framework/data_server.h"
#include "host/framework/hyper_label.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "host/value/convert.h"
#include "host/value/dates.h"
#include "qv/qv.h"
#include "server/qv_mem_table.h"

using namespace host;

namespace {

// A client that prints what its server tells it and the errors it is handed.
class Printer : public Object {
 public:
  static const ClassInfo& Class() {
    static ClassInfo& c =
        RegisterClass("Printer", nullptr)
            .method("Notify", 2,
                    [](Object&, CallArgs& a) {
                      std::printf("  client heard Notify(%d%s%s)\n",
                                  static_cast<int>(a[0].asDouble()), a[1].isNil() ? "" : ", ",
                                  a[1].isNil() ? "" : toText(a[1]).c_str());
                      return Usual(true);
                    })
            .method("Error", 1, [](Object&, CallArgs& a) {
              const Error& e = *AsError(a[0]);
              std::printf("  client got error %u from %s: %s\n", e.GenCode,
                          std::string(e.FuncSym.name()).c_str(), e.Description.c_str());
              return Usual();
            });
    return c;
  }
  Printer() : Object(Class()) {}
};

std::string text(const Usual& u) {
  return std::string(u.asString());
}

Usual row(std::initializer_list<Usual> values) {
  return Usual(ArrayData::of(values));
}

void tourValues() {
  std::puts("Values");
  Usual values = row({Usual("Smith"), Usual(42), Usual(2.5), Usual(true), Usual()});
  std::printf("  a row of %u values with ValTypes ", values.asArray().size());
  for (const Usual& v : values.asArray()) std::putchar(ValType(v));
  std::printf("\n  \"ABC\" = \"AB\" is %s, \"ABC\" == \"AB\" is %s\n",
              Equal(Usual("ABC"), Usual("AB")) ? "TRUE" : "FALSE",
              ExactEqual(Usual("ABC"), Usual("AB")) ? "TRUE" : "FALSE");
}

void tourLateBindingAndErrors() {
  std::puts("Late binding");
  Usual fileSpec = CreateInstance(Symbol("FileSpec"), Usual("C:\\DATA\\CUSTOMER.DBF"));
  std::printf("  FileSpec: drive %s, path %s, name %s, extension %s\n",
              text(IVarGet(fileSpec, Symbol("Drive"))).c_str(),
              text(IVarGet(fileSpec, Symbol("Path"))).c_str(),
              text(IVarGet(fileSpec, Symbol("FileName"))).c_str(),
              text(IVarGet(fileSpec, Symbol("Extension"))).c_str());
  Usual server = CreateInstance(Symbol("DataServer"));
  Send(server, "RegisterClient", Usual(makeRef<Printer>()));
  Send(server, "Notify", 3, Usual());

  std::puts("Errors");
  Recover(
      Usual(), [&] { return Send(server, "NoSuchMethod"); },
      [](const Ref<Error>& e) {
        std::printf("  recovered: generic code %u (%s): %s\n", e->GenCode,
                    std::string(ErrString(e->GenCode)).c_str(), e->Description.c_str());
      });
  try {
    // What a server does with an error no client takes: the default error
    // block raises it to the C++ caller.
    EvalErrorBlock(Usual(DbError::make(server, Symbol("FIELDPUT"), host::GenCode::Argument,
                                       "Wrong field specification.", Usual(9), "uField")));
  } catch (const RaisedError& raised) {
    const Error& e = *raised.error();
    std::printf("  raised to C++: %s in %s, argument %s\n", e.Description.c_str(),
                std::string(e.FuncSym.name()).c_str(), e.Arg.c_str());
  }
}

// The current record of `table`, field by field, as the client reads it.
void showRecord(const Usual& table) {
  std::printf("  record %d:", IVarGet(table, Symbol("RecNo")).asLong());
  for (const char* name : {"NAME", "AGE", "PRICE", "BORN", "ACTIVE"}) {
    std::printf(" %s=[%s]", name, toText(Send(table, "FIELDGET", Usual(name))).c_str());
  }
  std::putchar('\n');
}

void tourMemTable() {
  std::puts("An in-memory table, through the typed C++ API");
  // One column per field: name, type letter, length, decimals. Names are
  // normalised (upper case, no blanks).
  qv::Table table = qv::Table::create(
      {{"Name", 'C', 10}, {"Age", 'N', 3}, {"Price", 'N', 8, 2}, {"Born", 'D'}, {"Active", 'L'}},
      {{"Alice", 34, 12.5, qv::makeDate(1990, 4, 12), true},
       {"Bob", 27, 8, qv::makeDate(1997, 1, 3), false},
       {"Carol", 45, 99.99, qv::makeDate(1978, 11, 30), true}});
  // A client registers with the server underneath and hears every call.
  Send(table.self(), "RegisterClient", Usual(makeRef<Printer>()));
  const qv::Field name = table.field("NAME"), age = table.field("AGE");

  std::puts(" goTop, skip, goBottom: each move is asked for (2), then announced");
  table.goTop();
  showRecord(table.self());
  table.skip();
  showRecord(table.self());
  table.goBottom();
  showRecord(table.self());

  std::puts(" set AGE := 46, then commit");
  table.set(age, 46);
  table.commit();
  showRecord(table.self());

  std::puts(" set AGE := \"old\": a value of the wrong type is reported, then thrown");
  try {
    table.set(age, "old");
  } catch (const qv::Error& e) {
    std::printf("  caught qv::Error: %s\n", e.what());
  }

  std::puts(" An order on AGE, descending; seek(34) and the key number");
  table.createOrder("BYAGE", "AGE", {.descending = true});
  table.seek(34);
  showRecord(table.self());
  std::printf("  key %u of %u\n", table.keyNo(), table.keyCount());

  std::puts(" Every record in the order");
  for (const qv::Record& r : table.records()) {
    std::printf("  %s %lld\n", r.get<std::string>(name).c_str(),
                static_cast<long long>(r.get<int64_t>(age)));
  }

  std::puts(" Close");
  table.server().Close();
}

}  // namespace

int main() {
  tourValues();
  tourLateBindingAndErrors();
  tourMemTable();
  return 0;
}
