// CreateOrder: building an order over the records the pending condition
// selects.
#include <algorithm>

#include "host/expr/compiler.h"
#include "host/expr/field_context.h"
#include "host/value/compare.h"
#include "host/value/eval.h"
#include "host/value/settings.h"
#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/orders/index/order_index_builder.h"
#include "server/orders/order_text.h"
#include "server/qv_mem_table.h"

namespace qv {

using orders::OrderIndexBuilder;

namespace {

// The records a build visits: indexes (record numbers, or positions in the
// current order when building from its scope) and the record of each.
struct BuildPlan {
  std::vector<uint32_t> indexes;
  std::vector<uint32_t> records;
  bool evalAtEvery = false;  // the evaluation block runs at every visited index
};

// Whether the evaluation block is due at `index` of a record range: indexes
// from start to start + next (to the last record when next is 0 or runs
// past it) that are multiples of step.
bool evalDue(const OrderCondition& c, uint32_t index, int32_t lastRec) {
  const int64_t step = std::max(c.nStep, 1);
  const int64_t start = std::max(c.nStart, 1);
  const int64_t next = std::max(c.nNext, 0);
  const int64_t end = (next == 0 || start + next > lastRec) ? lastRec : start + next;
  return index >= start && index <= end && index % step == 0;
}

bool sortable(host::Family f) {
  return f == host::Family::Number || f == host::Family::String || f == host::Family::Date ||
         f == host::Family::Logic;
}

}  // namespace

std::optional<std::vector<uint32_t>> qvMemTable::keyFieldsOf(const Usual& keyBlock) const {
  const auto names = host::FieldsRead(keyBlock);
  if (!names) return std::nullopt;
  std::vector<uint32_t> numbers;
  for (Symbol name : *names) {
    const uint32_t n = fieldByName(name.name());
    if (n == 0) return std::nullopt;
    numbers.push_back(n);
  }
  return numbers;
}

template <class Add>
void qvMemTable::visitBuild(const Usual& keyBlock, const OrderCondition& c, Add&& add) {
  BuildPlan plan;
  const int32_t nRecord = std::max(c.nRecord, 0);
  Order* current = currentOrder();
  if (c.lCurrent && current && current->hasScope()) {
    // The records the current order holds between its scopes, in its order.
    const orders::OrderIndex& keys = current->aKeys;
    const uint32_t n = keys.size();
    uint32_t low = current->topScope().isNil() ? 1 : keys.countLess(current->topScope()) + 1;
    uint32_t high =
        current->bottomScope().isNil() ? n : keys.countLessEqual(current->bottomScope());
    plan.evalAtEvery = true;
    if (low <= high) {
      // Value ranks low..high; positions in the order's own direction.
      const bool descending = current->lDescend();
      const uint32_t first = descending ? n + 1 - high : low;
      const uint32_t last = descending ? n + 1 - low : high;
      auto cursor = keys.cursorAt(first);
      for (uint32_t p = first; p <= last; ++p, cursor.next()) {
        plan.indexes.push_back(p);
        plan.records.push_back(rowIds.recordOf(cursor.row()));
      }
    }
  } else if (nRecord > 0) {
    plan.indexes = {static_cast<uint32_t>(nRecord)};
    plan.records = plan.indexes;
    plan.evalAtEvery = true;
  } else {
    const uint32_t from = c.lRest ? nRecNo : 1;
    for (uint32_t r = from; r >= 1 && r <= static_cast<uint32_t>(nLastRec); ++r) {
      plan.indexes.push_back(r);
      plan.records.push_back(r);
    }
  }
  if (plan.records.empty()) return;

  // Keys are taken under the server's decimal separator; the first order
  // takes the host's current one and fixes it for the orders after it.
  const bool firstOrder = nOrderCount() == 0;
  host::DecimalSepScope separator(firstOrder ? host::SetDecimalSep() : wDecimalSep);
  const uint32_t savedRecNo = nRecNo;
  struct RestoreRecNo {
    qvMemTable& t;
    uint32_t rec;
    ~RestoreRecNo() { t.nRecNo = rec; }
  } restore{*this, savedRecNo};

  host::FieldContextScope context(this);
  const Usual me = self();
  host::Family family = host::Family::Nil;
  for (size_t i = 0; i < plan.records.size(); ++i) {
    nRecNo = plan.records[i];
    if (!c.cbWhile.isNil() && !isTrue(host::Eval(c.cbWhile, me))) break;
    if (!c.cbEval.isNil() && (plan.evalAtEvery || evalDue(c, plan.indexes[i], nLastRec)) &&
        !isTrue(host::Eval(c.cbEval))) {
      raise(sym::CREATEORDER(), host::GenCode::Failure, qv_SPrintF(Usual(20000), {Usual(": cbEval.")}));
    }
    if (!c.cbFor.isNil() && !isTrue(host::Eval(c.cbFor, me))) continue;
    Usual key = host::Eval(keyBlock, me);
    if (nDataFormat != 0) {
      const host::Family f = host::FamilyOf(key);
      if (family == host::Family::Nil) family = f;
      if (!sortable(f) || f != family) raise(sym::CREATEORDER(), host::GenCode::Failure, qv_LangStr(20003));
    }
    add(rowOf(nRecNo), key);
  }
  if (firstOrder) wDecimalSep = host::SetDecimalSep();
}

bool qvMemTable::CreateOrder(const Usual& cOrderName, const Usual&, const Usual& cExpr,
                             const Usual& cbExpr, const Usual& lUnique, const Usual& lDescend) {
  return frame(sym::CREATEORDER(), false, [&] {
    requireIntentToMove(sym::CREATEORDER());
    if (!pOrderCondition) host::raiseGeneric(host::GenCode::NotInUse, host::ErrString(host::GenCode::NotInUse));  // closed
    std::string name = cOrderName.isString() ? std::string(host::TrimBlanks(cOrderName.asString()))
                                             : std::string();
    name = host::upperAscii(name);
    if (!name.empty() && std::any_of(aOrders.begin(), aOrders.end(),
                                     [&](const auto& o) { return o->cOrderName == name; })) {
      raise(sym::CREATEORDER(), host::GenCode::Argument, qv_LangStr(5265), Usual(name), "cOrderName");
    }
    const std::string expr = conditionText(cExpr);
    Usual keyBlock;
    if (cbExpr.isCodeBlock() && cbExpr.asCodeBlock()) {
      keyBlock = cbExpr;
    } else {
      const std::string text =
          cbExpr.isString() ? std::string(host::TrimBlanks(cbExpr.asString())) : expr;
      if (!text.empty()) keyBlock = Usual(host::Compile("{|Server|" + text + "}"));
    }
    if (keyBlock.isNil()) raise(sym::CREATEORDER(), host::GenCode::Argument, qv_LangStr(5264), cbExpr, "cbExpr");

    const OrderCondition& pending = *pOrderCondition;
    const orders::OrderOptions options{
        .unique = lUnique.isLogic() ? lUnique.asLogic() : host::SetUnique(),
        .descending = lDescend.isLogic() ? lDescend.asLogic() : pending.lDescend};
    OrderIndexBuilder builder(options, rowIds.idLimit());
    const int32_t nRecord = std::max(pending.nRecord, 0);
    if (!pending.lCustom && nLastRec >= 1 && nRecord <= nLastRec) {
      visitBuild(keyBlock, pending,
                 [&](orders::RowId row, const Usual& key) { builder.add(row, key); });
    }
    auto order = std::make_unique<Order>(name, expr, keyBlock, pending, builder.build());
    order->keyFields = keyFieldsOf(keyBlock);
    aOrders.push_back(std::move(order));
    if (nOrderCount() == 1) nOrder = 1;
    wSelectionState = 1;
    notify(10);
    return true;
  });
}

}  // namespace qv
