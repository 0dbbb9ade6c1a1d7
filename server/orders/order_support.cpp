// What every order operation shares: designating an order, evaluating blocks
// on behalf of the server, computing keys.
#include <cmath>

#include "host/expr/field_context.h"
#include "host/value/eval.h"
#include "host/value/settings.h"
#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {}  // namespace

// With no orders, the answer is 0. NIL, a blank name and 0 give the current order. An unknown name
// gives 0 and true. Numbers are truncated (2.9 gives 2). Negative, NaN or too-large numbers, and
// other kinds, return false.
bool qvMemTable::designatedOrder(const Usual& uOrder, uint32_t& number) {
  const uint32_t count = nOrderCount();
  if (count == 0) {
    number = 0;
    return true;
  }
  if (uOrder.isNil()) {
    number = nOrder;
    return true;
  }
  if (uOrder.isString()) {
    const std::string name = host::upperAscii(host::TrimBlanks(uOrder.asString()));
    number = nOrder;
    if (name.empty()) return true;
    number = 0;
    for (uint32_t i = 1; i <= count; ++i) {
      if (order(i).cOrderName == name) {
        number = i;
        break;
      }
    }
    return true;
  }
  if (uOrder.isNumeric()) {
    const double d = std::trunc(uOrder.asDouble());
    if (!(d >= 0) || d > count) return false;
    number = d == 0 ? nOrder : static_cast<uint32_t>(d);
    return true;
  }
  return false;
}

// The field context points at this server for the whole evaluation. With `withServer`, the block
// also receives the server as its argument.
Usual qvMemTable::evalBlock(const Usual& block, bool withServer) {
  host::FieldContextScope context(this);
  return withServer ? host::Eval(block, self()) : host::Eval(block);
}

Usual qvMemTable::evalKey(const Usual& keyBlock, Symbol method) {
  // The server's decimal separator is in force during evaluation. Only character, date, logical or
  // numeric keys are accepted; any other type raises failure 20003 under `method`.
  host::DecimalSepScope separator(wDecimalSep);
  Usual key = evalBlock(keyBlock, true);
  switch (host::ValType(key)) {
    case 'C':
    case 'D':
    case 'L':
    case 'N':
      return key;
    default:
      raise(method, host::GenCode::Failure, qv_LangStr(20003));
  }
}

void qvMemTable::requireOrderNumber(uint32_t wOrder, Symbol method) {
  // Valid order numbers run from 1 to nOrderCount(); anything else raises an argument error naming
  // wOrder.
  if (wOrder < 1 || wOrder > nOrderCount()) {
    raise(method, host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": wOrder.")}), Usual::fromInteger(wOrder),
          "wOrder");
  }
}

}  // namespace qv
