// __DBOrderInfo's answers about keys: the current record's key element
// (kinds 3, 24, 25, 28), its key computed afresh (38) and the number of keys
// within the scope (26).
//
// The current key element is the element that holds the current record: a
// record held only in a duplicate list of a unique order, excluded by the
// order's condition, or the end position has none. Its position ignores the
// scope, the filter and the deleted flags.
#include <string>

#include "host/value/numbers.h"
#include "host/value/settings.h"
#include "server/navigation/order_walk.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

// Kind 25: the width of a key as text.
bool keyWidth(const Usual& key, Usual& answer) {
  switch (host::ValType(key)) {
    case 'C':
      answer = Usual::fromInteger(key.asString().size());
      return true;
    case 'D':
      answer = Usual::fromInteger(8);
      return true;
    case 'L':
      answer = Usual::fromInteger(1);
      return true;
    case 'N':
      answer = Usual::fromInteger(host::StrText(key).size());
      return true;
    default:
      answer = Usual::fromInteger(0);
      return false;
  }
}

// Kind 28: where the decimal separator stands in the key's default text
// form (1-based, 0 when it has none).
bool separatorPosition(const Usual& key, Usual& answer) {
  if (!key.isNumeric()) {
    answer = Usual::fromInteger(0);
    return false;
  }
  const std::string text = host::StrText(key);
  const size_t at = text.find(static_cast<char>(host::settings().decimalSep));
  answer = Usual::fromInteger(at == std::string::npos ? 0 : at + 1);
  return true;
}

}  // namespace

bool qvMemTable::currentKeyInfo(uint32_t kind, Order& order, Usual& answer) {
  if (kind == 38) {
    // The key computed afresh by the order's block, whether the order holds
    // the record or not.
    answer = Usual();
    if (!positioned()) return false;
    Usual key;
    {
      host::DecimalSepScope separator(wDecimalSep);
      key = evalBlock(order.cbExpr, true);
    }
    switch (host::ValType(key)) {
      case 'C':
      case 'D':
      case 'L':
      case 'N':
        answer = key;
        return true;
      default:
        return false;
    }
  }
  const uint32_t position = keyPosIn(order);
  if (kind == 3) {
    answer = Usual::fromInteger(position);
    return true;
  }
  if (position == 0) {
    answer = kind == 24 ? Usual("U") : Usual::fromInteger(0);
    return false;
  }
  const orders::RowId row = rowOf(nRecNo);
  if (kind == 24) {
    answer = Usual(std::string(1, order.aKeys.keyValType(row)));
    return true;
  }
  const Usual key = order.aKeys.keyOf(row);
  return kind == 25 ? keyWidth(key, answer) : separatorPosition(key, answer);
}

uint32_t qvMemTable::keyCountInScope(const Order& order) {
  // Keys counted, not records: in a unique order an element stands for all
  // records with its key. Deleted flags and the filter do not count.
  if (!order.hasScope()) return order.nKeyCount();
  const nav::ValueRange range = nav::inScope(order);
  return range.empty() ? 0 : range.hi - range.lo + 1;
}

}  // namespace qv
