// FieldDef: one normalised structure row {name, type letter, length, decimals}.
#pragma once

#include <cstdint>
#include <string>

#include "host/value/symbol.h"

namespace qv::fields {

struct FieldType;

struct FieldDef {
  std::string name;  // upper case, trimmed, unique within the structure
  char type;         // a letter of the field-type table (field_type.h)
  int32_t len;
  int32_t dec;
  host::Symbol sym = {};            // the name as a symbol, interned once
  const FieldType* kind = nullptr;  // the entry of `type`, null for a letter no type has
};

}  // namespace qv::fields
