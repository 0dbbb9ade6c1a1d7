// The ids of the library's messages, named once: the message table gives
// each its text, and the code that reports uses the names.
#pragma once

#include <cstdint>

namespace qv {

enum class MessageId : uint32_t {
  NextNotPositive = 5207,
  WrongFieldSpecification = 5211,
  NoFieldsSpecified = 5216,
  SelectionNotSeekValue = 5231,
  SelectionNotIndexExpression = 5232,
  FieldTooWide = 5251,
  FieldWrongType = 5257,
  IntentToMoveRefused = 5260,
  KeyExpressionMissing = 5264,
  InvalidOrder = 5265,
  BadErrorObject = 5268,
  InvalidParameter = 20000,
  Failure = 20001,
  WrongArgumentCount = 20002,
  UnsortableKeyType = 20003,
  WorkAreaChanged = 20004,
  FieldWord = 20005,
  DecimalsWord = 20006,
};

constexpr uint32_t number(MessageId id) noexcept {
  return static_cast<uint32_t>(id);
}

}  // namespace qv
