// Placeholder demonstration; grows with the library.
#include <cstdio>

#include "host/value/array_data.h"
#include "host/value/compare.h"

int main() {
  using namespace host;
  Usual row(ArrayData::of({Usual("Smith"), Usual(42), Usual(true)}));
  std::printf("row has %u fields; \"ABC\" = \"AB\" is %s\n", row.asArray().size(),
              Equal(Usual("ABC"), Usual("AB")) ? "TRUE" : "FALSE");
  return 0;
}
