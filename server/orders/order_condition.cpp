/*
 * Turns the loosely typed SetOrderCondition arguments into an OrderCondition, taking each argument
 * only when it has the expected kind and otherwise falling back to 0, FALSE or NIL.
 */
#include "server/orders/order_condition.h"

#include "host/expr/compiler.h"
#include "host/value/text.h"
#include "server/orders/order_text.h"

namespace qv {

using host::Usual;

namespace {

bool logicOr(const Usual& u, bool otherwise) {
  return u.isLogic() ? u.asLogic() : otherwise;
}
int32_t longOrZero(const Usual& u) {
  return u.isLong() ? u.asLong() : 0;
}
Usual blockOrNil(const Usual& u) {
  return u.isCodeBlock() && u.asCodeBlock() ? u : Usual();
}

}  // namespace

OrderCondition conditionFrom(const ConditionArguments& a) {
  const std::string forText = conditionText(a.cFor);
  Usual forBlock = blockOrNil(a.cbForBlock);
  // A code block in cbForBlock wins. Failing that, a string in cbForBlock is compiled in place of
  // the cFor text. Only when both are empty does cbFor stay NIL.
  if (forBlock.isNil()) {
    const std::string text =
        a.cbForBlock.isString() ? std::string(host::TrimBlanks(a.cbForBlock.asString())) : forText;
    if (!text.empty()) forBlock = Usual(host::Compile("{||" + text + "}"));
  }
  OrderCondition c;
  // The text is kept for OrderInfo within the record's 256 bytes; a longer
  // one keeps its first 255 (the block itself is compiled from all of it).
  c.abForText = forText.substr(0, OrderCondition::kForTextCapacity);
  c.cbFor = forBlock;
  c.cbWhile = blockOrNil(a.cbWhileBlock);
  c.cbEval = blockOrNil(a.cbEvalBlock);
  c.nStep = longOrZero(a.nStep);
  c.nStart = longOrZero(a.nStart);
  c.nNext = longOrZero(a.nNext);
  c.nRecord = longOrZero(a.nRecord);
  c.lAll = logicOr(a.lAll, false);
  c.lRest = logicOr(a.lRest, false);
  c.lDescend = logicOr(a.lDescend, false);
  c.lCurrent = logicOr(a.lCurrent, false);
  c.lCustom = logicOr(a.lCustom, false);
  c.lNoOptimize = logicOr(a.lNoOptimize, false);
  // lConstTrue is TRUE for every condition built here, whatever the arguments.
  c.lConstTrue = true;
  return c;
}

}  // namespace qv
