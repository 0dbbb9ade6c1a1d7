// Key upkeep: orders follow the records as they are appended and changed,
// and custom orders take keys on request.
#include "host/expr/compiler.h"
#include "host/value/raise.h"
#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/facade/order_info_ask.h"
#include "server/orders/key_evaluation.h"
#include "server/qv_mem_table.h"

namespace qv {

using orders::OrderInfoKind;
using orders::RowState;

namespace {

// The key block of a custom order's key request: the order's own block when
// nothing is given, else a block given or one compiled from a text; NIL for
// anything else. `own` tells whether it is the order's own block.
Usual requestedKeyBlock(const Order& order, const Usual& uExpr, bool& own) {
  own = true;
  if (!order.custom() || uExpr.isNil()) return order.keyBlock;
  own = false;
  if (uExpr.isCodeBlock()) return uExpr;
  if (uExpr.isString()) {
    const std::string_view text = host::TrimBlanks(uExpr.asString());
    if (text.empty()) {
      own = true;
      return order.keyBlock;
    }
    return Usual(host::Compile("{||" + std::string(text) + "}"));
  }
  return Usual();
}

}  // namespace

void qvMemTable::requireOrderNumber(uint32_t wOrder, Symbol method) {
  if (wOrder < 1 || wOrder > orders_.count()) {
    context_.raiseInvalidParameter(method, "wOrder", Usual::fromInteger(wOrder));
  }
}

bool qvMemTable::OrderKeyAdd(uint32_t wOrder, const Usual& uExpr) {
  errors_.clearFlag();
  if (orders_.count() == 0 || records_.lastRec() < 1 || Eof()) return false;
  // Away from any record (after a failed seek both flags are down) there is
  // no record whose key could be added.
  if (!navigator_.onRecord()) return false;
  return frame(sym::ORDERKEYADD_(), false,
               [&] { return addCurrentKey(wOrder, uExpr, nullptr, sym::ORDERKEYADD_()); });
}

bool qvMemTable::addCurrentKey(uint32_t wOrder, const Usual& uExpr, const Usual* knownKey,
                               Symbol method) {
  requireOrderNumber(wOrder, method);
  const Order& o = orders_.definitionOf(wOrder);
  const OrderCondition& c = o.condition;
  const orders::RowId row = currentRow();
  const uint32_t rec = navigator_.recNo();
  if (orders_.holds(wOrder, row)) {
    if (!c.lCustom && !OrderKeyUpd(wOrder)) {
      context_.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::InvalidOrder));
    }
    return true;
  }
  // A single-record order takes its record once.
  if (c.nRecord > 0 &&
      !(rec == static_cast<uint32_t>(c.nRecord) && orders_.holdsNothingBut(wOrder, row))) {
    return true;
  }
  bool own = true;
  const Usual keyBlock = requestedKeyBlock(o, uExpr, own);
  if (!keyBlock.isCodeBlock() || !keyBlock.asCodeBlock() ||
      keyBlock.asCodeBlock()->isEmptyBlock()) {
    context_.raiseInvalidParameter(method, "uExpr", uExpr);
  }
  if (!c.cbWhile.isNil() && !context_.holds(c.cbWhile)) return true;
  if (!c.cbFor.isNil() && !context_.holds(c.cbFor)) return true;
  orders_.stageInsert(wOrder, row, knownKey && own ? *knownKey : keyOfCurrent(o, keyBlock, method));
  return true;
}

Usual qvMemTable::keyOfCurrent(const Order& o, const Usual& keyBlock, Symbol method) {
  const bool blankKeyKnowable =
      appendingBlank_ && o.keyFields && keyBlock.identity() == o.keyBlock.identity();
  if (blankKeyKnowable && o.blankKey) return *o.blankKey;
  Usual key = orders::evaluateKey(context_, keyBlock, settings_.decimalSep, method);
  if (blankKeyKnowable) o.blankKey = key;
  return key;
}

bool qvMemTable::OrderKeyDel(uint32_t wOrder, int32_t liRecNo, bool) {
  return frame(sym::ORDERKEYDEL_(), false, [&] {
    requireOrderNumber(wOrder, sym::ORDERKEYDEL_());
    if (liRecNo < 1 || liRecNo > records_.lastRec()) {
      context_.raiseInvalidParameter(sym::ORDERKEYDEL_(), "liRecNo", Usual(liRecNo));
    }
    // Orders hold stable row ids: when the record then leaves the table the
    // records above it are renumbered once for all orders (RowIds), so there
    // is nothing to renumber here, whatever lRenumber says.
    orders_.at(wOrder).keys.remove(orders_.rowIds().idOf(static_cast<uint32_t>(liRecNo)));
    return true;
  });
}

bool qvMemTable::OrderKeyUpd(uint32_t wOrder) {
  errors_.clearFlag();
  if (orders_.count() == 0 || records_.lastRec() < 1 || Eof() || !navigator_.onRecord()) {
    return false;
  }
  return frame(sym::ORDERKEYUPD_(), false, [&] {
    updateCurrentKey(wOrder, sym::ORDERKEYUPD_());
    return true;
  });
}

void qvMemTable::updateCurrentKey(uint32_t wOrder, Symbol method) {
  requireOrderNumber(wOrder, method);
  const Order& o = orders_.definitionOf(wOrder);
  const bool usable = o.hasUsableKeyBlock();
  const Usual key =
      usable ? orders::evaluateKey(context_, o.keyBlock, settings_.decimalSep, method) : Usual();
  const orders::RowId row = currentRow();
  if (usable && orders_.holds(wOrder, row)) {
    if (orders_.keyValType(wOrder, row) != host::ValType(key)) {
      context_.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::InvalidOrder));
    }
    // A key that did not change keeps its place, whatever the conditions say now.
    if (orders_.keyEquals(wOrder, row, key)) return;
    orders_.stageRemove(wOrder, row);
  }
  addCurrentKey(wOrder, Usual(), usable ? &key : nullptr, method);
}

void qvMemTable::repairKeys(uint32_t upTo) {
  // After a refused change the record has its old values again: the orders
  // that already took the new key take the old one back, so that every order
  // agrees with the stored values. Nothing is reported: the refusal was.
  for (uint32_t i = 1; i <= upTo && i <= orders_.count(); ++i) {
    try {
      updateCurrentKey(i, sym::ORDERKEYUPD_());
    } catch (const host::RaisedError&) {
    }
  }
}

// The key requests go through __DBOrderInfo (kinds 36 and 37), which acts on
// custom orders only and answers FALSE for the others.
bool qvMemTable::OrderKeyAdd(const Usual& uOrder, const Usual& uIndexFile, const Usual& uKeyValue) {
  return frame(sym::ORDERKEYADD(), false, [&] {
    return core::isTrue(
        askOrderInfo(*this, OrderInfoKind::KeyAdd, normalisedOrder(uOrder), uKeyValue, uIndexFile));
  });
}

bool qvMemTable::OrderKeyDel(const Usual& uOrder, const Usual& uIndexFile) {
  return frame(sym::ORDERKEYDEL(), false, [&] {
    return core::isTrue(askOrderInfo(*this, OrderInfoKind::KeyDelete, normalisedOrder(uOrder),
                                     Usual(), uIndexFile));
  });
}

}  // namespace qv
