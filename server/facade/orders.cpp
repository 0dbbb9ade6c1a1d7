// The pending order condition, creating orders, choosing the current order
// and removing orders. None of them moves the record pointer.
#include <cmath>

#include "host/expr/compiler.h"
#include "host/value/settings.h"
#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/orders/order_build.h"
#include "server/orders/order_text.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Notification;

// The unnamed twelfth argument is ignored. The condition built here becomes the pending one that
// `CreateOrder` reads, including the default for its descending flag.
bool qvMemTable::SetOrderCondition(const Usual& cFor, const Usual& cbForBlock, const Usual& lAll,
                                   const Usual& cbWhileBlock, const Usual& cbEvalBlock,
                                   const Usual& nStep, const Usual& nStart, const Usual& nNext,
                                   const Usual& nRecord, const Usual& lRest, const Usual& lDescend,
                                   const Usual&, const Usual& lCurrent, const Usual& lCustom,
                                   const Usual& lNoOptimize) {
  return frame(sym::SETORDERCONDITION(), false, [&] {
    orders_.setPending(conditionFrom({.cFor = cFor,
                                      .cbForBlock = cbForBlock,
                                      .lAll = lAll,
                                      .cbWhileBlock = cbWhileBlock,
                                      .cbEvalBlock = cbEvalBlock,
                                      .nStep = nStep,
                                      .nStart = nStart,
                                      .nNext = nNext,
                                      .nRecord = nRecord,
                                      .lRest = lRest,
                                      .lDescend = lDescend,
                                      .lCurrent = lCurrent,
                                      .lCustom = lCustom,
                                      .lNoOptimize = lNoOptimize}));
    return true;
  });
}

namespace {

// The key block CreateOrder uses: the block given, else one compiled from
// the key text (cbExpr as a string, else cExpr); NIL when there is neither.
Usual keyBlockOf(const Usual& cbExpr, const std::string& expr) {
  // A code block whose value is null falls through and is treated like a missing block.
  if (cbExpr.isCodeBlock() && cbExpr.asCodeBlock()) return cbExpr;
  const std::string text =
      cbExpr.isString() ? std::string(host::TrimBlanks(cbExpr.asString())) : expr;
  // For example, key text "NAME" compiles to "{|Server|NAME}". Blank text gives NIL, which
  // `CreateOrder` rejects.
  return text.empty() ? Usual() : Usual(host::Compile("{|Server|" + text + "}"));
}

}  // namespace

bool qvMemTable::CreateOrder(const Usual& cOrderName, const Usual&, const Usual& cExpr,
                             const Usual& cbExpr, const Usual& lUnique, const Usual& lDescend) {
  return frame(sym::CREATEORDER(), false, [&] {
    requireIntentToMove(sym::CREATEORDER());
    const OrderCondition* pending = orders_.pending();
    // Without a pending condition the server is closed, so no order can be built.
    if (!pending) core::raiseNotInUse();  // closed
    const std::string name = host::upperAscii(
        cOrderName.isString() ? host::TrimBlanks(cOrderName.asString()) : std::string_view());
    // An empty name is never checked for duplicates. Only a non-empty name that an existing order
    // already bears is refused.
    if (!name.empty() && orders_.numberOfName(name) != 0) {
      context_.raise(sym::CREATEORDER(), host::GenCode::Argument,
                     qv_LangStr(MessageId::InvalidOrder), Usual(name), "cOrderName");
    }
    const std::string expr = conditionText(cExpr);
    const Usual keyBlock = keyBlockOf(cbExpr, expr);
    if (keyBlock.isNil()) {
      context_.raise(sym::CREATEORDER(), host::GenCode::Argument,
                     qv_LangStr(MessageId::KeyExpressionMissing), cbExpr, "cbExpr");
    }
    // Unique falls back to the host's SetUnique setting, and descending falls back to the pending
    // condition.
    const orders::OrderOptions options{
        .unique = lUnique.isLogic() ? lUnique.asLogic() : host::SetUnique(),
        .descending = lDescend.isLogic() ? lDescend.asLogic() : pending->lDescend};

    // Keys are taken under the server's decimal separator; the first order
    // takes the host's current one and fixes it for the orders after it.
    const bool firstOrder = orders_.count() == 0;
    const uint32_t savedRecNo = navigator_.recNo();
    // The build stands the navigator on each record it visits. The destructor returns it to the
    // saved record on every exit, including when `buildIndex` raises.
    struct PutBack {
      nav::Navigator& navigator;
      uint32_t rec;
      ~PutBack() { navigator.standOn(rec); }
    } putBack{navigator_, savedRecNo};
    orders::BuiltKeys built = orders::buildIndex(
        keyBlock, options,
        {.condition = *pending,
         .lastRec = static_cast<uint32_t>(records_.lastRec()),
         .currentRecord = savedRecNo,
         .currentOrder = orders_.current(),
         .oneKeyFamily = settings_.dataFormat != 0},
        firstOrder ? host::SetDecimalSep() : settings_.decimalSep, orders_.rowIds(), context_,
        [&](uint32_t rec) { navigator_.standOn(rec); }, sym::CREATEORDER());
    // The host's separator is stored only when the build visited a record. Otherwise the server's
    // own separator stays unchanged.
    if (firstOrder && built.visitedAny) settings_.decimalSep = host::SetDecimalSep();

    auto order = std::make_unique<Order>(name, expr, keyBlock, *pending, std::move(built.index));
    // The fields the key block reads are recorded with the order.
    order->keyFields = structure_.fieldsReadBy(keyBlock);
    orders_.add(std::move(order));
    relations_.setSelectionState(relations::SelectionState::After);
    notify(Notification::TableChange);
    return true;
  });
}

bool qvMemTable::SetOrder(const Usual& uOrder, const Usual&) {
  return frame(sym::SETORDER(), false, [&] {
    const uint32_t count = orders_.count();
    // With no orders, any argument is accepted, even an invalid one, and nothing is selected or
    // notified.
    if (count == 0) return true;
    uint32_t chosen = 0;
    Usual shown = uOrder;
    bool valid = true;
    // A blank or empty name leaves chosen at 0, which selects no order.
    if (uOrder.isString()) {
      const std::string name = host::upperAscii(host::TrimBlanks(uOrder.asString()));
      shown = Usual(name);
      if (!name.empty()) {
        chosen = orders_.numberOfName(name);
        valid = chosen != 0;
      }
    } else if (uOrder.isNumeric()) {
      // Numbers are rounded, so 2.4 selects order 2 and 0 selects none. A value of count + 1 or a
      // negative value is invalid.
      const double whole = std::round(uOrder.asDouble());
      valid = whole >= 0 && whole <= count;
      if (valid) chosen = static_cast<uint32_t>(whole);
    } else {
      // Besides strings and numbers, only NIL is valid, and it also selects order 0.
      valid = uOrder.isNil();
    }
    // The error shows the trimmed, upper-cased name rather than the raw argument.
    if (!valid) context_.raiseInvalidParameter(sym::SETORDER(), "uOrder", shown);
    orders_.select(chosen);
    notify(Notification::TableChange);
    return true;
  });
}

bool qvMemTable::ClearOrder(const Usual& uOrder) {
  return frame(sym::CLEARORDER(), false, [&] {
    const uint32_t count = orders_.count();
    if (count == 0) return true;
    uint32_t n = 0;
    // NIL removes every order at once.
    if (uOrder.isNil()) {
      orders_.clear();
      navigator_.forgetOrders();
      notify(Notification::TableChange);
      return true;
    }
    if (uOrder.isNumeric()) {
      const double whole = std::round(uOrder.asDouble());
      // A negative or NaN number fails quietly, without raising an error.
      if (!(whole >= 0)) return false;
      // 0 designates the current order. A number above count designates none and succeeds without
      // change.
      n = whole == 0 ? orders_.currentNumber()
                     : (whole <= count ? static_cast<uint32_t>(whole) : 0);
    } else if (uOrder.isString()) {
      // The number the name designates; a name no order bears designates none.
      orders_.designate(uOrder, n);
    } else {
      return false;
    }
    // When nothing is designated, including when there is no current order, the call succeeds
    // without notifying.
    if (n == 0) return true;
    orders_.remove(n);
    navigator_.forgetOrders();
    notify(Notification::TableChange);
    return true;
  });
}

}  // namespace qv
