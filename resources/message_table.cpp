#include "resources/message_table.h"

namespace qv {

namespace {

struct Message {
  uint32_t id;
  std::string_view text;
};

constexpr Message kMessages[] = {
    {5207, "The next argument must not be negative or zero."},
    {5211, "Wrong field specification."},
    {5216, "No fields specified."},
    {5231, "Selection value not equal to seek value."},
    {5232, "Selection value not equal to index expression."},
    {5251, "%V1s%V2s %s : maximum length is %s"},
    {5257, "%V1s%V2s %s : invalid data type, should be %s"},
    {5260, "IntentToMove returned false."},
    {5264, "cKeyValue of cbKeyValue must be specified."},
    {5265, "Invalid order."},
    {5268, "Bad error object, Valtype="},
    {20000, "Invalid parameter"},
    {20001, "Failure"},
    {20002, "Incorrect number of arguments."},
    {20003, "The data type which can't be sorted is found."},
    {20004, "Not change the current work area."},
    {20005, "Field"},
    {20006, "Decimals"},
};

}  // namespace

std::string_view messageText(uint32_t id) noexcept {
  for (const Message& m : kMessages) {
    if (m.id == id) return m.text;
  }
  return {};
}

}  // namespace qv
