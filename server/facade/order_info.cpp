// __DBOrderInfo: every question about an order, by information kind, and the
// few changes it carries out (renaming, selecting, scopes, custom keys and
// flag). One table holds every kind: whether it needs an order, and its
// answer.
//
// The current key element is the element that holds the current record: a
// record held only in a duplicate list of a unique order, excluded by the
// order's condition, or the end position has none. Its position ignores the
// scope, the filter and the deleted flags.
#include <algorithm>
#include <iterator>
#include <string>

#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/array_functions.h"
#include "host/value/numbers.h"
#include "host/value/settings.h"
#include "host/value/text.h"
#include "server/core/symbols.h"
#include "server/orders/index/key_codec.h"
#include "server/orders/key_evaluation.h"
#include "server/orders/order_info_kind.h"
#include "server/orders/scope_range.h"
#include "server/qv_mem_table.h"

namespace qv {

using orders::OrderInfoKind;

namespace {

// One question about an order, as a kind's rule sees it.
struct InfoQuery {
  qvMemTable& server;  // for the kinds that call the server's own operations
  orders::OrderSet& orders;
  const nav::Navigator& navigator;
  const fields::Structure& structure;
  const core::ServerContext& context;
  uint16_t decimalSep;
  uint32_t number;  // the designated order; 0 for a kind that needs none
  Usual& value;     // in: the value given; out: the answer

  Order& order() const { return orders.at(number); }
  // The key of the current key element; NIL when there is none.
  Usual currentElementKey() const {
    if (navigator.keyPositionIn(order()) == 0) return Usual();
    return order().keys.keyOf(orders.rowIds().idOf(navigator.recNo()));
  }
};

// An answer; false when the kind fails (the wrappers then report "Failure").
using Answer = bool (*)(InfoQuery&);

struct KindRule {
  OrderInfoKind kind;
  bool needsOrder;
  Answer answer;
};

bool answerWith(InfoQuery& q, Usual answer) {
  q.value = std::move(answer);
  return true;
}

// Kind 5: a new name is taken only when no order bears it yet (this one
// included); the answer is the name afterwards.
bool rename(InfoQuery& q) {
  if (!q.value.isNil()) {
    const std::string name = host::upperAscii(
        q.value.isString() ? host::TrimBlanks(q.value.asString()) : std::string_view());
    if (!name.empty() && q.orders.numberOfName(name) == 0) q.order().name = name;
  }
  return answerWith(q, Usual(q.order().name));
}

// Kind 6: the designated number, or a selection by name (so that a
// subclass's SetOrder is the one that runs) answered with the order current
// afterwards.
bool numberOrSelect(InfoQuery& q) {
  if (q.value.isNil()) return answerWith(q, Usual::fromInteger(q.number));
  Usual args[] = {q.value};
  host::Send(q.context.self(), sym::SETORDER(), args);
  return answerWith(q, Usual::fromInteger(q.orders.currentNumber()));
}

// Kind 25: the width of the current key as text.
bool keySize(InfoQuery& q) {
  const Usual key = q.currentElementKey();
  switch (orders::keyFamilyOf(key)) {
    case orders::KeyFamily::String:
      return answerWith(q, Usual::fromInteger(key.asString().size()));
    case orders::KeyFamily::Date:
      return answerWith(q, Usual::fromInteger(8));
    case orders::KeyFamily::Logic:
      return answerWith(q, Usual::fromInteger(1));
    case orders::KeyFamily::Number:
      return answerWith(q, Usual::fromInteger(host::StrText(key).size()));
    case orders::KeyFamily::None:
      break;
  }
  q.value = Usual::fromInteger(0);
  return false;
}

// Kind 28: where the decimal separator stands in the current key's default
// text form (1-based, 0 when it has none).
bool keyDecimalPosition(InfoQuery& q) {
  const Usual key = q.currentElementKey();
  if (!key.isNumeric()) {
    q.value = Usual::fromInteger(0);
    return false;
  }
  const std::string text = host::StrText(key);
  const size_t at = text.find(static_cast<char>(host::settings().decimalSep));
  return answerWith(q, Usual::fromInteger(at == std::string::npos ? 0 : at + 1));
}

// The key the order's block gives on a blank record, learned on a server of
// its own over one blank row, in the strictest data format, so that the
// block sees exactly what a blank record holds; false when that server could
// not be opened.
bool keyOnBlankRecord(const InfoQuery& q, Usual& key) {
  const host::Ref<host::ArrayData> rows =
      host::ArrayData::of({host::AClone(q.structure.blankRow())});
  const host::Ref<qvMemTable> blank =
      qvMemTable::create(q.structure.asArray(), Usual(rows), Usual(2), Usual(false));
  const bool used = blank->Used();
  if (used) {
    try {
      key = orders::keyOrNil(core::ServerContext(*blank), q.order().keyBlock, q.decimalSep);
    } catch (...) {
      blank->Close();
      throw;
    }
  }
  blank->Close();
  return used;
}

// Kinds 39 and 40: read a scope, or set it to a value of the key's type (a
// value of a kind no key can have is ignored and handed back unchanged).
template <Usual Order::*Scope>
bool scope(InfoQuery& q) {
  Usual& bound = q.order().*Scope;
  if (q.value.isNil()) return answerWith(q, bound);
  if (!orders::isKeyValue(q.value)) return true;
  Usual blankKey;
  if (!keyOnBlankRecord(q, blankKey) || host::ValType(blankKey) != host::ValType(q.value)) {
    q.value = Usual();
    return false;
  }
  bound = q.value;
  return true;
}

template <Usual Order::*Scope>
bool clearScope(InfoQuery& q) {
  q.order().*Scope = Usual();
  return answerWith(q, Usual());
}

// Kind 45: an order can be made custom, never made normal again.
bool customFlag(InfoQuery& q) {
  bool& custom = q.order().condition.lCustom;
  if (q.value.isNil()) return answerWith(q, Usual(custom));
  if (!q.value.isLogic()) return answerWith(q, Usual());
  const bool made = q.value.asLogic() && !custom;
  custom = custom || made;
  return answerWith(q, Usual(made));
}

using enum OrderInfoKind;

// Sorted by kind. Kinds without an order answer whatever order is designated.
constexpr KindRule kRules[] = {
    {Condition, true,
     [](InfoQuery& q) { return answerWith(q, Usual(q.order().condition.abForText)); }},
    {Expression, true, [](InfoQuery& q) { return answerWith(q, Usual(q.order().expression)); }},
    {Position, true,
     [](InfoQuery& q) {
       return answerWith(q, Usual::fromInteger(q.navigator.keyPositionIn(q.order())));
     }},
    {RecNo, false,
     [](InfoQuery& q) { return answerWith(q, Usual::fromInteger(q.navigator.recNo())); }},
    {Name, true, rename},
    {Number, false, numberOrSelect},
    {BagName, false, [](InfoQuery& q) { return answerWith(q, Usual("")); }},
    {BagExtension, false, [](InfoQuery& q) { return answerWith(q, Usual("")); }},
    {FullPath, false, [](InfoQuery& q) { return answerWith(q, Usual("")); }},
    {FileHandle, false, [](InfoQuery& q) { return answerWith(q, Usual::fromPtr(nullptr)); }},
    {IsDescending, true, [](InfoQuery& q) { return answerWith(q, Usual(q.order().descending())); }},
    {IsConditional, true,
     [](InfoQuery& q) {
       return answerWith(q, Usual(!host::TrimBlanks(q.order().condition.abForText).empty()));
     }},
    {KeyType, true,
     [](InfoQuery& q) {
       const Usual key = q.currentElementKey();
       q.value = Usual(std::string(1, host::ValType(key)));
       return !key.isNil();
     }},
    {KeySize, true, keySize},
    {KeyCount, true,
     [](InfoQuery& q) {
       return answerWith(q, Usual::fromInteger(orders::keyCountInScope(q.order())));
     }},
    {KeyBlock, true, [](InfoQuery& q) { return answerWith(q, q.order().keyBlock); }},
    {KeyDecimalPosition, true, keyDecimalPosition},
    {TableFileFlag, false, [](InfoQuery& q) { return answerWith(q, Usual(false)); }},
    {TableFileNumber, false, [](InfoQuery& q) { return answerWith(q, Usual::fromInteger(0)); }},
    // Custom orders only: the key of the current record, by the order's
    // block or by the expression or block given.
    {KeyAdd, true,
     [](InfoQuery& q) {
       return answerWith(q, Usual(q.order().custom() && q.server.OrderKeyAdd(q.number, q.value)));
     }},
    {KeyDelete, true,
     [](InfoQuery& q) {
       return answerWith(q, Usual(q.order().custom() && q.navigator.onRecord() &&
                                  q.server.OrderKeyDel(
                                      q.number, static_cast<int32_t>(q.navigator.recNo()), false)));
     }},
    // The key computed afresh by the order's block, whether the order holds
    // the record or not.
    {KeyValue, true,
     [](InfoQuery& q) {
       q.value = q.navigator.onRecord()
                     ? orders::keyOrNil(q.context, q.order().keyBlock, q.decimalSep)
                     : Usual();
       return !q.value.isNil();
     }},
    {TopScope, true, scope<&Order::topScope>},
    {BottomScope, true, scope<&Order::bottomScope>},
    {ClearTopScope, true, clearScope<&Order::topScope>},
    {ClearBottomScope, true, clearScope<&Order::bottomScope>},
    {IsUnique, true, [](InfoQuery& q) { return answerWith(q, Usual(q.order().unique())); }},
    {OrderCount, false,
     [](InfoQuery& q) { return answerWith(q, Usual::fromInteger(q.orders.count())); }},
    {Custom, true, customFlag},
    {KeyTotal, true,
     [](InfoQuery& q) { return answerWith(q, Usual::fromInteger(q.order().keyCount())); }},
    {ForBlock, true,
     [](InfoQuery& q) {
       const Usual& block = q.order().condition.cbFor;
       return answerWith(q, block.isCodeBlock() ? block : Usual::nullCodeBlock());
     }},
};

static_assert(std::is_sorted(std::begin(kRules), std::end(kRules),
                             [](const KindRule& a, const KindRule& b) { return a.kind < b.kind; }));

// A kind this server does not know needs an order and answers NIL, without
// failing.
constexpr KindRule kUnknownKind{OrderInfoKind{0}, true,
                                [](InfoQuery& q) { return answerWith(q, Usual()); }};

const KindRule& ruleOf(uint32_t kind) {
  const KindRule* it =
      std::lower_bound(std::begin(kRules), std::end(kRules), kind,
                       [](const KindRule& r, uint32_t k) { return orders::number(r.kind) < k; });
  return it != std::end(kRules) && orders::number(it->kind) == kind ? *it : kUnknownKind;
}

}  // namespace

bool qvMemTable::DBOrderInfo(uint32_t kOrderInfoType, const Usual& /*uIndexFile*/,
                             const Usual& uOrder, Usual& uOrderValue) {
  bool ok = true;
  const bool completed = frame(sym::ORDERINFO_(), false, [&] {
    const KindRule& rule = ruleOf(kOrderInfoType);
    uint32_t d = 0;
    if (!orders_.designate(uOrder, d) || (d == 0 && rule.needsOrder)) {
      context_.raiseInvalidParameter(sym::ORDERINFO_(), "uOrder", uOrder);
    }
    InfoQuery query{*this, orders_,    navigator_, structure_, context_, settings_.decimalSep,
                    d,     uOrderValue};
    ok = rule.answer(query);
    return true;
  });
  if (!completed) {
    uOrderValue = Usual();
    return false;
  }
  return ok;
}

}  // namespace qv
