// Key upkeep: orders follow the records as they are appended, changed and
// removed, and custom orders take keys on request.
#include "host/expr/compiler.h"
#include "host/value/compare.h"
#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/orders/order_info_ask.h"
#include "server/qv_mem_table.h"

namespace qv {

using orders::RowState;

bool qvMemTable::OrderKeyAdd(uint32_t wOrder, const Usual& uExpr) {
  lErrorFlag = false;
  if (nOrderCount() == 0 || nLastRec < 1 || Eof()) return false;
  // Away from any record (after a failed seek both flags are down) there is
  // no record whose key could be added.
  if (!positioned()) return false;
  return frame(sym::ORDERKEYADD_(), false,
               [&] { return addCurrentKey(wOrder, uExpr, nullptr, sym::ORDERKEYADD_()); });
}

bool qvMemTable::addCurrentKey(uint32_t wOrder, const Usual& uExpr, const Usual* knownKey,
                               Symbol method) {
  requireOrderNumber(wOrder, method);
  Order& o = order(wOrder);
  const OrderCondition& c = o.pCondition;
  const orders::RowId row = rowOf(nRecNo);
  if (o.aKeys.stateOf(row) != RowState::Absent) {
    if (!c.lCustom && !OrderKeyUpd(wOrder)) raise(method, host::GenCode::Failure, qv_LangStr(5265));
    return true;
  }
  if (c.nRecord > 0 && !(nRecNo == static_cast<uint32_t>(c.nRecord) && o.nKeyCount() == 0)) {
    return true;
  }
  // A custom order takes its key from uExpr when given: a block, or a text
  // compiled as an expression.
  Usual keyBlock = o.cbExpr;
  bool ownBlock = true;
  if (c.lCustom && !uExpr.isNil()) {
    if (uExpr.isString()) {
      const std::string_view text = host::TrimBlanks(uExpr.asString());
      if (!text.empty()) {
        keyBlock = Usual(host::Compile("{||" + std::string(text) + "}"));
        ownBlock = false;
      }
    } else if (uExpr.isCodeBlock()) {
      keyBlock = uExpr;
      ownBlock = false;
    } else {
      keyBlock = Usual();
    }
  }
  if (!keyBlock.isCodeBlock() || !keyBlock.asCodeBlock() ||
      keyBlock.asCodeBlock()->isEmptyBlock()) {
    raise(method, host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": uExpr.")}), uExpr, "uExpr");
  }
  if (!c.cbWhile.isNil() && !holds(c.cbWhile, true)) return true;
  if (!c.cbFor.isNil() && !holds(c.cbFor, true)) return true;
  o.aKeys.insert(row, knownKey && ownBlock ? *knownKey : evalKey(keyBlock, method));
  return true;
}

bool qvMemTable::OrderKeyDel(uint32_t wOrder, int32_t liRecNo, bool) {
  return frame(sym::ORDERKEYDEL_(), false, [&] {
    requireOrderNumber(wOrder, sym::ORDERKEYDEL_());
    if (liRecNo < 1 || liRecNo > nLastRec) {
      raise(sym::ORDERKEYDEL_(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": liRecNo.")}), Usual(liRecNo),
            "liRecNo");
    }
    // Orders hold stable row ids: when the record then leaves the table the
    // records above it are renumbered once for all orders (RowIds), so there
    // is nothing to renumber here, whatever lRenumber says.
    order(wOrder).aKeys.remove(rowOf(static_cast<uint32_t>(liRecNo)));
    return true;
  });
}

bool qvMemTable::OrderKeyUpd(uint32_t wOrder) {
  lErrorFlag = false;
  if (nOrderCount() == 0 || nLastRec < 1 || Eof() || !positioned()) return false;
  return frame(sym::ORDERKEYUPD_(), false, [&] {
    updateCurrentKey(wOrder, sym::ORDERKEYUPD_());
    return true;
  });
}

void qvMemTable::updateCurrentKey(uint32_t wOrder, Symbol method) {
  requireOrderNumber(wOrder, method);
  Order& o = order(wOrder);
  const bool usable =
      o.cbExpr.isCodeBlock() && o.cbExpr.asCodeBlock() && !o.cbExpr.asCodeBlock()->isEmptyBlock();
  const Usual key = usable ? evalKey(o.cbExpr, method) : Usual();
  const orders::RowId row = rowOf(nRecNo);
  if (usable && o.aKeys.stateOf(row) != RowState::Absent) {
    if (o.aKeys.keyValType(row) != host::ValType(key)) raise(method, host::GenCode::Failure, qv_LangStr(5265));
    // A key that did not change keeps its place, whatever the conditions say now.
    if (o.aKeys.keyEquals(row, key)) return;
    o.aKeys.remove(row);
  }
  addCurrentKey(wOrder, Usual(), usable ? &key : nullptr, method);
}

bool qvMemTable::keysFollowChange(uint32_t field, uint32_t& failed) {
  for (uint32_t i = 1; i <= nOrderCount(); ++i) {
    // A key the changed field cannot touch stays what it was; a record the
    // order holds keeps its place then (custom orders are always checked:
    // their keys need not be the key block's).
    const Order& o = order(i);
    if (!o.keyMayDependOn(field) && !o.pCondition.lCustom &&
        o.aKeys.stateOf(rowOf(nRecNo)) != RowState::Absent) {
      continue;
    }
    if (!OrderKeyUpd(i)) {
      failed = i;
      return false;
    }
  }
  return true;
}

void qvMemTable::repairKeys(uint32_t upTo) {
  // After a refused change the record has its old values again: the orders
  // that already took the new key take the old one back, so that every order
  // agrees with the stored values. Nothing is reported: the refusal was.
  for (uint32_t i = 1; i <= upTo && i <= nOrderCount(); ++i) {
    try {
      updateCurrentKey(i, sym::ORDERKEYUPD_());
    } catch (const host::RaisedError&) {
    }
  }
}

void qvMemTable::dropKeysOf(uint32_t rec) {
  const orders::RowId row = rowOf(rec);
  for (auto& o : aOrders) o->aKeys.remove(row);
}

// The key requests go through __DBOrderInfo (kinds 36 and 37), which acts on
// custom orders only and answers FALSE for the others.
bool qvMemTable::OrderKeyAdd(const Usual& uOrder, const Usual& uIndexFile, const Usual& uKeyValue) {
  return frame(sym::ORDERKEYADD(), false, [&] {
    return isTrue(askOrderInfo(*this, 36, normalisedOrder(uOrder), uKeyValue, uIndexFile));
  });
}

bool qvMemTable::OrderKeyDel(const Usual& uOrder, const Usual& uIndexFile) {
  return frame(sym::ORDERKEYDEL(), false, [&] {
    return isTrue(askOrderInfo(*this, 37, normalisedOrder(uOrder), Usual(), uIndexFile));
  });
}

}  // namespace qv
