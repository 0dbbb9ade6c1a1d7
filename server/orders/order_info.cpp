// __DBOrderInfo: every question about an order, by information kind, and the
// few changes it carries out (renaming, selecting, custom keys and flag).
// The answers about the current record's key, the key count and the scopes
// are in order_info_keys.cpp and scopes.cpp.
#include <cassert>
#include <string>
#include <string_view>

#include "host/object/class_info.h"
#include "host/value/symbol.h"
#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

// The kinds that answer without an order; every other kind needs one.
bool answersWithoutOrder(uint32_t kind) noexcept {
  switch (kind) {
    case 4:
    case 6:
    case 7:
    case 8:
    case 20:
    case 21:
    case 29:
    case 35:
    case 44:
      return true;
    default:
      return false;
  }
}

// Kind 5: a new name is taken only when no order bears it yet (this one
// included); the answer is the name afterwards.
void renameOrder(qvMemTable& server, Order& order, Usual& value) {
  if (!value.isNil()) {
    const std::string name = host::upperAscii(value.isString() ? host::TrimBlanks(value.asString())
                                                               : std::string_view());
    bool taken = false;
    for (uint32_t i = 1; i <= server.nOrderCount(); ++i)
      taken |= server.order(i).cOrderName == name;
    if (!name.empty() && !taken) order.cOrderName = name;
  }
  value = Usual(order.cOrderName);
}

// Kind 45: an order can be made custom, never made normal again.
void customFlag(Order& order, Usual& value) {
  bool& custom = order.pCondition.lCustom;
  if (value.isNil()) {
    value = Usual(custom);
  } else if (value.isLogic()) {
    const bool made = value.asLogic() && !custom;
    custom = custom || made;
    value = Usual(made);
  } else {
    value = Usual();
  }
}

}  // namespace

bool qvMemTable::DBOrderInfo(uint32_t kOrderInfoType, const Usual& /*uIndexFile*/,
                             const Usual& uOrder, Usual& uOrderValue) {
  const uint32_t kind = kOrderInfoType;
  bool ok = true;
  const bool completed = frame(sym::ORDERINFO_(), false, [&] {
    uint32_t d = 0;
    if (!designatedOrder(uOrder, d) || (d == 0 && !answersWithoutOrder(kind))) {
      raise(sym::ORDERINFO_(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": uOrder.")}), uOrder, "uOrder");
    }
    Usual& value = uOrderValue;
    switch (kind) {
      case 3:
      case 24:
      case 25:
      case 28:
      case 38:
        ok = currentKeyInfo(kind, order(d), value);
        return true;
      case 39:
      case 40:
      case 41:
      case 42:
        ok = scopeInfo(kind, order(d), value);
        return true;
      case 36:
        // Custom orders only: the key of the current record, by the order's
        // block or by the expression or block given.
        value = Usual(order(d).pCondition.lCustom && OrderKeyAdd(d, value));
        return true;
      case 37:
        value = Usual(order(d).pCondition.lCustom && positioned() &&
                      OrderKeyDel(d, static_cast<int32_t>(nRecNo), false));
        return true;
      case 5:
        renameOrder(*this, order(d), value);
        return true;
      case 6:
        if (value.isNil()) {
          value = Usual::fromInteger(d);
        } else {
          // By name, so that a subclass's SetOrder is the one that runs.
          Usual args[] = {value};
          host::Send(self(), sym::SETORDER(), args);
          value = Usual::fromInteger(nOrder);
        }
        return true;
      case 45:
        customFlag(order(d), value);
        return true;
      default:
        break;
    }
    value = plainOrderInfo(kind, d);
    return true;
  });
  if (!completed) {
    uOrderValue = Usual();
    return false;
  }
  return ok;
}

Usual qvMemTable::plainOrderInfo(uint32_t kind, uint32_t d) {
  switch (kind) {
    case 4:
      return Usual::fromInteger(nRecNo);
    case 7:
    case 8:
    case 20:
      return Usual("");
    case 21:
      return Usual::fromPtr(nullptr);
    case 29:
      return Usual(false);
    case 35:
      return Usual::fromInteger(0);
    case 44:
      return Usual::fromInteger(nOrderCount());
    default:
      break;
  }
  assert(d != 0);  // every other kind was refused without an order
  const Order& o = order(d);
  switch (kind) {
    case 1:
      return Usual(o.pCondition.abForText);
    case 2:
      return Usual(o.cExpr);
    case 22:
      return Usual(o.lDescend());
    case 23:
      return Usual(!host::TrimBlanks(o.pCondition.abForText).empty());
    case 26:
      return Usual::fromInteger(keyCountInScope(o));
    case 27:
      return o.cbExpr;
    case 43:
      return Usual(o.lUnique());
    case 48:
      return Usual::fromInteger(o.nKeyCount());
    case 1001:
      return o.pCondition.cbFor.isCodeBlock() ? o.pCondition.cbFor : Usual::nullCodeBlock();
    default:
      return Usual();  // a kind this server does not know: NIL, and no failure
  }
}

}  // namespace qv
