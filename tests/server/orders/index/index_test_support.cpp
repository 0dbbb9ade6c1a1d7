/*
 * Test helpers over the order index. describe walks positions 1 to size through rowAt and appends
 * each element's duplicate rows in braces. buildFromKeys feeds the keys to a builder as rows 1, 2,
 * 3. raisedBy returns the error from a caught host RaisedError, and sameUsual also compares float
 * length and decimals on top of exact equality.
 */
#include "index_test_support.h"

#include "host/value/compare.h"

namespace qvtest {

std::string describe(const OrderIndex& index) {
  std::string text;
  for (uint32_t position = 1; position <= index.size(); ++position) {
    const RowId row = index.rowAt(position);
    if (!text.empty()) text += ' ';
    text += 'r';
    text += std::to_string(row);
    const std::vector<RowId> duplicates = index.duplicatesOf(row);
    if (duplicates.empty()) continue;
    text += '{';
    for (size_t i = 0; i < duplicates.size(); ++i) {
      if (i) text += ',';
      text += std::to_string(duplicates[i]);
    }
    text += '}';
  }
  return text;
}

OrderIndex buildFromKeys(OrderOptions options, const std::vector<host::Usual>& keys) {
  OrderIndexBuilder builder(options);
  for (size_t i = 0; i < keys.size(); ++i) builder.add(static_cast<RowId>(i + 1), keys[i]);
  return builder.build();
}

host::Ref<host::Error> raisedBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const host::RaisedError& raised) {
    return raised.error();
  }
  // Reached only when the action returned without raising. The test is marked failed, and a
  // placeholder error with GenCode None is returned.
  ADD_FAILURE() << "no host error was raised";
  return host::Error::make(host::GenCode::None, "nothing raised");
}

bool sameUsual(const host::Usual& a, const host::Usual& b) {
  return a.type() == b.type() && host::ExactEqual(a, b) &&
         (!a.isFloat() || (a.floatLen() == b.floatLen() && a.floatDec() == b.floatDec()));
}

}  // namespace qvtest
