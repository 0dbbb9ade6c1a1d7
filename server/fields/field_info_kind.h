// The kinds of field information FieldInfo answers, named once. Kinds it
// accepts but has nothing for (unansweredFieldInfo) answer NIL.
#pragma once

#include <cstdint>

namespace qv::fields {

enum class FieldInfoKind : int32_t {
  Name = 1,
  Type = 2,
  Length = 3,
  Decimals = 4,
  Caption = 5,  // the caption of the field object's label
};

constexpr int32_t number(FieldInfoKind kind) noexcept {
  return static_cast<int32_t>(kind);
}

constexpr bool unansweredFieldInfo(int64_t kind) noexcept {
  return kind == 102 || kind == 103 || kind == 198 || kind == 202 || kind == 203 || kind == 999;
}

}  // namespace qv::fields
