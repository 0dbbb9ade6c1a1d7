#include "qv/error.h"

namespace qv {

namespace {

// "FIELDPUT: Data type error (33): Field "AGE" : invalid data type, ..."
std::string describe(const host::Error& e) {
  std::string text(e.FuncSym.name());
  if (!text.empty()) text += ": ";
  text.append(host::ErrString(e.GenCode)).append(" (").append(std::to_string(e.GenCode)) += ")";
  if (!e.Description.empty()) text.append(": ").append(e.Description);
  if (!e.Arg.empty()) text.append(" [").append(e.Arg) += "]";
  return text;
}

}  // namespace

Error::Error(host::Ref<host::Error> error)
    : std::runtime_error(describe(*error)), error_(std::move(error)) {}

}  // namespace qv
