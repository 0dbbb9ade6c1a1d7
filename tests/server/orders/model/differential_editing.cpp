// The differential run's steps that delete, recall, pack, zap, filter and
// count, driven through the protocol on the server and through the model's
// record-by-record rules.
#include <span>
#include <string>

#include "differential_run.h"
#include "host/object/class_info.h"
#include "host/value/settings.h"
#include "support/server_probe.h"

namespace qvmodel {

namespace {

const Usual kNil;

}  // namespace

void DifferentialRun::maybeGoSomewhere() {
  if (model_.nLastRec < 1 || !values_.chance(50)) return;
  const int32_t rec = 1 + values_.below(model_.nLastRec);
  log("GoTo(" + std::to_string(rec) + ")");
  expectSame("GoTo", Usual(model_.GoTo(rec)), Usual(server_->GoTo(Usual(rec))));
}

// A for and a while condition (as a text the server compiles or as a
// block), a count, the rest switch, or a mix; sometimes none at all, and
// now and then a negative count, which is refused.
DifferentialRun::Scope DifferentialRun::randomScope() {
  Scope s;
  std::string text;  // the log's; "-" stays when nothing is given
  auto condition = [&](Usual& arg, RowTest& test, const char* what) {
    const std::vector<RowCondition>& conditions = rowConditions();
    const RowCondition& c = conditions[values_.below(static_cast<int>(conditions.size()))];
    const bool compiled = values_.chance(50);
    arg = compiled ? Usual(c.text) : scopeConditionBlock(c.fn);
    test = c.fn;
    text += std::string(what) + " " + c.text + (compiled ? " (text) " : " (block) ");
  };
  if (values_.chance(30)) condition(s.forArg, s.model.forCond, "for");
  if (values_.chance(15)) condition(s.whileArg, s.model.whileCond, "while");
  if (values_.chance(45)) {
    const int kind = values_.below(20);
    if (kind < 10) {
      s.model.next = 1 + values_.below(4);
      s.scopeArg = Usual(s.model.next);
    } else if (kind < 16) {
      s.model.rest = kind < 14;
      s.scopeArg = Usual(s.model.rest);
    } else if (kind < 19) {
      s.scopeArg = Usual(0);
    } else {
      s.model.next = -1;
      s.scopeArg = Usual(-1);
    }
    text += "scope ";
    text += show(s.scopeArg);
  }
  s.model.given = !s.forArg.isNil() || !s.whileArg.isNil() || !s.scopeArg.isNil();
  if (s.model.given) s.text = std::move(text);
  return s;
}

void DifferentialRun::deleteRecords() {
  maybeGoSomewhere();
  const bool marking = values_.chance(55);
  const Usual markOnly = marking ? (values_.chance(20) ? kNil : Usual(true)) : Usual(false);
  const Scope scope = values_.chance(50) ? Scope{} : randomScope();
  log("DELETE(" + scope.text + ", " + show(markOnly) + ")");
  expectSame("DELETE", Usual(model_.DELETE(scope.model, marking)),
             Usual(server_->DELETE(scope.forArg, scope.whileArg, scope.scopeArg, markOnly)));
}

void DifferentialRun::recall() {
  if (values_.chance(30)) {
    log("RecallAll()");
    expectSame("RecallAll", Usual(model_.RecallAll()), Usual(server_->RecallAll()));
    return;
  }
  maybeGoSomewhere();
  const Scope scope = values_.chance(40) ? Scope{} : randomScope();
  log("Recall(" + scope.text + ")");
  expectSame("Recall", Usual(model_.Recall(scope.model)),
             Usual(server_->Recall(scope.forArg, scope.whileArg, scope.scopeArg)));
}

// Mostly packs; a zap now and then empties the table, which appends fill
// again.
void DifferentialRun::packOrZap() {
  if (values_.chance(15)) {
    log("Zap()");
    expectSame("Zap", Usual(model_.Zap()), Usual(server_->Zap()));
    return;
  }
  log("Pack()");
  expectSame("Pack", Usual(model_.Pack()), Usual(server_->Pack()));
}

void DifferentialRun::count() {
  maybeGoSomewhere();
  const Scope scope = values_.chance(30) ? Scope{} : randomScope();
  log("Count(" + scope.text + ")");
  expectSame("Count", Usual::fromInteger(model_.Count(scope.model)),
             Usual::fromInteger(server_->Count(scope.forArg, scope.whileArg, scope.scopeArg)));
}

// A condition given as a text, as the second argument, or as a block with
// its text; a blank text, no argument at all and ClearFilter clear it.
void DifferentialRun::changeFilter() {
  const int how = values_.below(10);
  if (how < 2) {
    log("ClearFilter()");
    expectSame("ClearFilter", Usual(model_.ClearFilter()), Usual(server_->ClearFilter()));
    return;
  }
  if (how < 4) {
    const bool blank = how == 3;
    log(blank ? "SetFilter(\"  \")" : "SetFilter()");
    Usual args[] = {Usual("  ")};
    const Usual server = host::Send(server_.table(), host::Symbol("SetFilter"),
                                    std::span<Usual>(args, blank ? 1 : 0));
    expectSame("SetFilter", Usual(model_.SetFilter({})), server);
    return;
  }
  const std::vector<RowCondition>& conditions = rowConditions();
  const RowCondition& c = conditions[values_.below(static_cast<int>(conditions.size()))];
  Usual block = kNil, text = Usual(c.text);
  std::string form = "text";
  if (how < 6) {
    block = conditionBlock(c.fn);
    form = "block";
  } else if (how < 8) {
    std::swap(block, text);  // the condition first, no second argument
    form = "first argument";
  }
  log("SetFilter " + c.text + " (" + form + ")");
  expectSame("SetFilter", Usual(model_.SetFilter(c.fn)), Usual(server_->SetFilter(block, text)));
}

}  // namespace qvmodel
