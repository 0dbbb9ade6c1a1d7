// SetOrderCondition: the pending condition for the orders created next.
#include "host/expr/compiler.h"
#include "host/value/text.h"
#include "server/core/symbols.h"
#include "server/orders/order_text.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

bool logicOr(const Usual& u, bool otherwise) {
  return u.isLogic() ? u.asLogic() : otherwise;
}
// Numbers count only as LONG values; anything else leaves the field 0.
int32_t longOrZero(const Usual& u) {
  return u.isLong() ? u.asLong() : 0;
}
Usual blockOrNil(const Usual& u) {
  return u.isCodeBlock() && u.asCodeBlock() ? u : Usual();
}

}  // namespace

bool qvMemTable::SetOrderCondition(const Usual& cFor, const Usual& cbForBlock, const Usual& lAll,
                                   const Usual& cbWhileBlock, const Usual& cbEvalBlock,
                                   const Usual& nStep, const Usual& nStart, const Usual& nNext,
                                   const Usual& nRecord, const Usual& lRest, const Usual& lDescend,
                                   const Usual&, const Usual& lCurrent, const Usual& lCustom,
                                   const Usual& lNoOptimize) {
  return frame(sym::SETORDERCONDITION(), false, [&] {
    const std::string forText = conditionText(cFor);
    Usual forBlock = blockOrNil(cbForBlock);
    if (forBlock.isNil()) {
      const std::string text =
          cbForBlock.isString() ? std::string(host::TrimBlanks(cbForBlock.asString())) : forText;
      if (!text.empty()) forBlock = Usual(host::Compile("{||" + text + "}"));
    }
    OrderCondition c;
    // The text is kept for OrderInfo within the record's 256 bytes; a longer
    // one keeps its first 255 (the block itself is compiled from all of it).
    c.abForText = forText.substr(0, OrderCondition::kForTextCapacity);
    c.cbFor = forBlock;
    c.cbWhile = blockOrNil(cbWhileBlock);
    c.cbEval = blockOrNil(cbEvalBlock);
    c.nStep = longOrZero(nStep);
    c.nStart = longOrZero(nStart);
    c.nNext = longOrZero(nNext);
    c.nRecord = longOrZero(nRecord);
    c.lAll = logicOr(lAll, false);
    c.lRest = logicOr(lRest, false);
    c.lDescend = logicOr(lDescend, false);
    c.lCurrent = logicOr(lCurrent, false);
    c.lCustom = logicOr(lCustom, false);
    c.lNoOptimize = logicOr(lNoOptimize, false);
    c.lConstTrue = true;
    pOrderCondition = std::make_unique<OrderCondition>(std::move(c));
    return true;
  });
}

}  // namespace qv
