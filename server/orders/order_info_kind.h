// The kinds of order information (__DBOrderInfo), named once.
//
// Kinds 7, 8, 20, 21, 29 and 35 are questions a table file answers; this
// server has no file and answers them with fixed empty values.
#pragma once

#include <cstdint>

namespace qv::orders {

enum class OrderInfoKind : uint32_t {
  Condition = 1,            // the for-condition text
  Expression = 2,           // the key expression text
  Position = 3,             // the current record's key position
  RecNo = 4,                // the current record number
  Name = 5,                 // the order's name; renames
  Number = 6,               // the order's number; selects
  BagName = 7,              // fixed ""
  BagExtension = 8,         // fixed ""
  FullPath = 20,            // fixed ""
  FileHandle = 21,          // fixed NULL pointer
  IsDescending = 22,        // the descending flag
  IsConditional = 23,       // whether there is a for-condition text
  KeyType = 24,             // ValType of the current record's key
  KeySize = 25,             // width of the current record's key as text
  KeyCount = 26,            // keys within the scope
  KeyBlock = 27,            // the key block
  KeyDecimalPosition = 28,  // where the decimal separator stands in the current key's text
  TableFileFlag = 29,       // fixed FALSE
  TableFileNumber = 35,     // fixed 0
  KeyAdd = 36,              // custom orders: add the current record's key
  KeyDelete = 37,           // custom orders: remove the current record's key
  KeyValue = 38,            // the current record's key computed afresh
  TopScope = 39,            // get or set the top scope
  BottomScope = 40,         // get or set the bottom scope
  ClearTopScope = 41,
  ClearBottomScope = 42,
  IsUnique = 43,    // the unique flag
  OrderCount = 44,  // the number of orders
  Custom = 45,      // get or set the custom flag
  KeyTotal = 48,    // the number of key elements, whatever the scope
  ForBlock = 1001,  // the for block
};

constexpr uint32_t number(OrderInfoKind kind) noexcept {
  return static_cast<uint32_t>(kind);
}

}  // namespace qv::orders
