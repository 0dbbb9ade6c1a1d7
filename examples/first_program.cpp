// A first program with the typed API: a table, an order, a seek, a field
// read, a walk over the records and an error handled.
#include <iostream>
#include <string>

#include "qv/qv.h"

int main() {
  qv::Table people = qv::Table::create({{"NAME", 'C', 10}, {"AGE", 'N', 3}},
                                       {{"Alice", 34}, {"Bob", 27}, {"Carol", 41}});
  const qv::Field name = people.field("NAME");
  const qv::Field age = people.field("AGE");

  people.createOrder("BYAGE", "AGE");
  if (people.seek(34)) std::cout << "34: " << people.get<std::string>(name) << '\n';

  int64_t total = 0;
  for (const qv::Record& r : people.records()) total += r.get<int64_t>(age);
  std::cout << "total age: " << total << '\n';

  people.goTop();
  try {
    people.set(age, "old");  // text for a numeric field
  } catch (const qv::Error& e) {
    std::cout << "refused: " << e.operation() << ", code " << e.genCode() << '\n';
  }
}
