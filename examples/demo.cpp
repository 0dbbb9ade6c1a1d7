// A tour of the host runtime: dynamic values, late binding, a data server
// with a client, and how an error is reported.
#include <cstdio>
#include <string>

#include "host/error/error_block.h"
#include "host/framework/data_server.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/compare.h"

using namespace host;

namespace {

// A client that prints what its server tells it.
class Printer : public Object {
 public:
  static const ClassInfo& Class() {
    static ClassInfo& c =
        RegisterClass("Printer", nullptr).method("Notify", 2, [](Object&, CallArgs& a) {
          std::printf("  client heard Notify(%d)\n", static_cast<int>(a[0].asDouble()));
          return Usual(true);
        });
    return c;
  }
  Printer() : Object(Class()) {}
};

std::string text(const Usual& u) {
  return std::string(u.asString());
}

}  // namespace

int main() {
  std::puts("Values");
  Usual row(ArrayData::of({Usual("Smith"), Usual(42), Usual(2.5), Usual(true), Usual()}));
  std::printf("  a row of %u values with ValTypes ", row.asArray().size());
  for (const Usual& v : row.asArray()) std::putchar(ValType(v));
  std::printf("\n  \"ABC\" = \"AB\" is %s, \"ABC\" == \"AB\" is %s\n",
              Equal(Usual("ABC"), Usual("AB")) ? "TRUE" : "FALSE",
              ExactEqual(Usual("ABC"), Usual("AB")) ? "TRUE" : "FALSE");

  std::puts("Late binding");
  Usual spec = CreateInstance(Symbol("FileSpec"), Usual("C:\\DATA\\CUSTOMER.DBF"));
  std::printf("  FileSpec: drive %s, path %s, name %s, extension %s\n",
              text(IVarGet(spec, Symbol("Drive"))).c_str(),
              text(IVarGet(spec, Symbol("Path"))).c_str(),
              text(IVarGet(spec, Symbol("FileName"))).c_str(),
              text(IVarGet(spec, Symbol("Extension"))).c_str());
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
    EvalErrorBlock(Usual(DbError::make(server, Symbol("FIELDPUT"), 1, "Wrong field specification.",
                                       Usual(9), "uField")));
  } catch (const RaisedError& raised) {
    const Error& e = *raised.error();
    std::printf("  raised to C++: %s in %s, argument %s\n", e.Description.c_str(),
                std::string(e.FuncSym.name()).c_str(), e.Arg.c_str());
  }
  return 0;
}
