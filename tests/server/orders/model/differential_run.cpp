/*
 * Runs one seeded, randomized sequence of operations against two sides at once: model_, which
 * applies the rules record by record, and server_, the real table driven through its protocol.
 * Each step picks an operation by weight, applies it to both sides and compares their answers
 * through expectSame, which collects differences in mismatch_. After each step, compareState
 * checks that both sides reported an error, or neither did, and compares the cursor, records,
 * deleted marks, order keys and key numbers. The run stops at the first difference and returns a
 * report built from model_ and the logged steps_.
 */
#include "differential_run.h"

#include <sstream>

#include "host/expr/compiler.h"
#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "host/value/raise.h"
#include "host/value/settings.h"
#include "support/server_probe.h"

namespace qvmodel {

using Probe = qv::ServerProbe;

// Renders a value for logs and reports by its type letter: NIL, .T./.F., a quoted string, "day"
// plus the date's day, or a number. Any other type shows as its letter in angle brackets.
std::string show(const Usual& u) {
  std::ostringstream out;
  switch (host::ValType(u)) {
    case 'U':
      return "NIL";
    case 'L':
      return u.asLogic() ? ".T." : ".F.";
    case 'C':
      return "\"" + std::string(u.asString()) + "\"";
    case 'D':
      out << "day" << u.asDate().day;
      return out.str();
    case 'N':
      out << u.asDouble();
      return out.str();
    default:
      return std::string("<") + host::ValType(u) + ">";
  }
}

namespace {

// Each key is written as " rec:value", with its duplicate record numbers in braces; for example
// record 2 with key 1 and duplicates 3 and 4 gives " 2:1{ 3 4 }". An empty list gives " (none)" so
// the report line is never blank.
std::string showKeys(const std::vector<KeyElement>& keys) {
  std::ostringstream out;
  for (const KeyElement& e : keys) {
    out << ' ' << e.nKeyRecNo << ':' << show(e.uKeyValue);
    if (e.aDuplicates.empty()) continue;
    out << '{';
    for (int32_t d : e.aDuplicates) out << ' ' << d;
    out << " }";
  }
  return keys.empty() ? " (none)" : out.str();
}

// Lists must match element by element in order. Values are compared with ExactEqual, and duplicate
// lists must match in content and order.
bool sameKeys(const std::vector<KeyElement>& a, const std::vector<KeyElement>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].nKeyRecNo != b[i].nKeyRecNo || !host::ExactEqual(a[i].uKeyValue, b[i].uKeyValue) ||
        a[i].aDuplicates != b[i].aDuplicates) {
      return false;
    }
  }
  return true;
}

// below(3) yields 0, 1 or 2, mapped to .F., .T. and NIL.
Usual logicOrNil(ValueMaker& v) {
  const int r = v.below(3);
  return r == 2 ? Usual() : Usual(r == 1);
}

// Mostly small tables; some empty or nearly so, and some large enough that
// an order's index has more than one leaf (64 keys each).
std::vector<Row> randomRows(ValueMaker& v) {
  // Kinds 0–1 give fewer than 5 rows, 2–9 give 5 or more, 10–17 give 21 or more, and 18–19 start
  // at 65, which is past a single 64-key leaf.
  const int kind = v.below(20);
  const int size = kind < 2    ? v.below(5)
                   : kind < 10 ? 5 + v.below(16)
                   : kind < 18 ? 21 + v.below(40)
                               : 65 + v.below(240);
  std::vector<Row> rows;
  for (int i = 0; i < size; ++i) rows.push_back(v.row());
  return rows;
}

}  // namespace

// Pairs a base weight with the member function that performs the step. weights_ is kept parallel
// to the operations() table.
struct DifferentialRun::Operation {
  int weight;
  void (DifferentialRun::*apply)();
};

// Built once and shared by every run. Order matters: the constructor scales these entries by
// position, and weights_[0] must be createOrder.
const std::vector<DifferentialRun::Operation>& DifferentialRun::operations() {
  static const std::vector<Operation> table = {
      {6, &DifferentialRun::createOrder},
      {1, &DifferentialRun::clearOrder},
      {5, &DifferentialRun::setOrder},
      {3, &DifferentialRun::customKey},
      {5, &DifferentialRun::append},
      {14, &DifferentialRun::fieldPut},
      {8, &DifferentialRun::editThenAsk},
      {4, &DifferentialRun::markDeleted},
      {2, &DifferentialRun::changeVisibility},
      {6, &DifferentialRun::deleteRecords},
      {3, &DifferentialRun::recall},
      {1, &DifferentialRun::packOrZap},
      {3, &DifferentialRun::changeFilter},
      {3, &DifferentialRun::count},
      {3, &DifferentialRun::changeSettings},
      {4, &DifferentialRun::goTop},
      {4, &DifferentialRun::goBottom},
      {5, &DifferentialRun::goTo},
      {16, &DifferentialRun::skip},
      {12, &DifferentialRun::seek},
      {6, &DifferentialRun::changeScope},
  };
  return table;
}

// The initializer list makes model_'s rows with values_ and gives server_ model_.aData, so both
// sides start from the same rows. This relies on values_ and model_ being constructed before
// server_, because members are built in declaration order.
DifferentialRun::DifferentialRun(uint64_t seed)
    : values_(seed), model_(randomRows(values_), blankRow()), server_(model_.aData) {
  // Each run leans on some operations more than others.
  const int factors[] = {0, 1, 1, 2, 4};
  // Each weight is multiplied by a factor drawn from {0,1,1,2,4}, so a factor of 0 switches an
  // operation off for the whole run; for example skip's 16 times 4 gives 64.
  for (const Operation& op : operations())
    weights_.push_back(op.weight * factors[values_.below(5)]);
  // Without this floor, a factor of 0 could leave a run with no orders; with it, the total weight
  // is also never zero.
  weights_[0] = std::max(weights_[0], 3);  // every run makes orders

  // These are process-wide host settings. changeSettings and changeVisibility flip them later, and
  // their start values appear in the first log line.
  host::SetExact(values_.chance(50));
  host::SetDeleted(values_.chance(50));
  host::SetSoftSeek(values_.chance(30));
  // About 15% of records start deleted. The mark is set directly in the model and through Probe on
  // the server, with no protocol call and no logged step.
  for (int32_t rec = 1; rec <= model_.nLastRec; ++rec) {
    if (!values_.chance(15)) continue;
    model_.aDeleted[rec - 1] = true;
    Probe::setDeleted(server_.table(), rec, true);
  }
  log("table of " + std::to_string(model_.nLastRec) + " rows, exact " +
      show(Usual(host::SetExact())) + ", deleted " + show(Usual(host::SetDeleted())));
}

// Weighted pick: r falls in the total, then each weight is subtracted in turn until r falls inside
// one. With weights 6, 0, 5 and r = 7, the walk leaves r = 1 after the first entry, skips the zero
// weight and picks the third.
const DifferentialRun::Operation& DifferentialRun::pickOperation() {
  const std::vector<Operation>& ops = operations();
  int total = 0;
  for (int w : weights_) total += w;
  int r = values_.below(total);
  for (size_t i = 0; i < ops.size(); ++i) {
    if (r < weights_[i]) return ops[i];
    r -= weights_[i];
  }
  return ops.front();
}

std::string DifferentialRun::run(int steps) {
  // The start state is compared before any step, so a difference there stops the run with no steps
  // taken.
  std::string diff = compareState();
  for (int step = 1; step <= steps && diff.empty(); ++step) {
    // Both sides' error flags are reset so that only this step's results count.
    mismatch_.clear();
    model_.errorReported = false;
    (this->*pickOperation().apply)();
    const bool serverReported = server_.takeErrors() > 0;
    // An error raised on one side only is a mismatch, even when the returned values agree.
    if (serverReported != model_.errorReported) {
      mismatch_ += std::string("error reported: model ") + (model_.errorReported ? "yes" : "no") +
                   ", server " + (serverReported ? "yes" : "no") + "\n";
    }
    // This step's answer mismatches come first, followed by any state differences; a non-empty
    // result ends the loop.
    diff = mismatch_ + compareState();
  }
  if (diff.empty()) return diff;
  std::string report = diff;
  // A failure report adds the model's keys for every order and the deleted record numbers, so the
  // server's state can be set against them.
  for (uint32_t n = 1; n <= model_.nOrderCount(); ++n) {
    report +=
        "model's order " + std::to_string(n) + ":" + showKeys(model_.aOrders[n - 1].aKeys) + "\n";
  }
  report += "deleted:";
  for (int32_t rec = 1; rec <= model_.nLastRec; ++rec) {
    if (model_.aDeleted[rec - 1]) report += " " + std::to_string(rec);
  }
  report += "\nafter these steps:\n";
  // Steps are listed from 0 in the order they were logged.
  for (size_t i = 0; i < steps_.size(); ++i) {
    report += "  " + std::to_string(i) + ". " + steps_[i] + "\n";
  }
  return report;
}

// Records a difference and returns, so the step goes on; ExactEqual is used so that values the
// host's looser comparison would treat as equal still count as different.
void DifferentialRun::expectSame(const std::string& what, const Usual& model, const Usual& server) {
  if (host::ExactEqual(model, server)) return;
  mismatch_ += what + ": model " + show(model) + ", server " + show(server) + "\n";
}

// Compares scalars first, then each record's deleted mark and fields. Order checks run only when
// all of those agree.
std::string DifferentialRun::compareState() {
  std::string diff;
  qv::qvMemTable& t = server_.table();
  // Compares everything as int64, so logical values take part as 0 or 1.
  auto same = [&](const std::string& what, int64_t model, int64_t server) {
    if (model != server) {
      diff +=
          what + ": model " + std::to_string(model) + ", server " + std::to_string(server) + "\n";
    }
  };
  same("nRecNo", model_.nRecNo, qvtest::recNo(t));
  same("lBof", model_.lBof, t.Bof());
  same("lEof", model_.lEof, t.Eof());
  same("lFound", model_.lFound, qvtest::found(t));
  same("nLastRec", model_.nLastRec, t.LastRec());
  same("nOrderCount", model_.nOrderCount(), Probe::orders(t).count());
  same("nOrder", model_.nOrder, Probe::orders(t).currentNumber());
  // Stops at the smaller last record, so a differing nLastRec, already reported above, never
  // indexes past either side.
  for (int32_t rec = 1; rec <= std::min(model_.nLastRec, t.LastRec()); ++rec) {
    same("record " + std::to_string(rec) + " deleted", model_.aDeleted[rec - 1],
         Probe::deleted(t, static_cast<uint32_t>(rec)));
    const Row stored = server_.row(rec);
    for (uint32_t f = 1; f <= kFieldCount; ++f) {
      if (!host::ExactEqual(stored[f - 1], model_.aData[rec - 1][f - 1])) {
        diff += "record " + std::to_string(rec) + " field " + std::to_string(f) + ": model " +
                show(model_.aData[rec - 1][f - 1]) + ", server " + show(stored[f - 1]) + "\n";
      }
    }
  }
  // Returns before the order checks whenever records or the cursor differ.
  if (!diff.empty()) return diff;
  for (uint32_t n = 1; n <= model_.nOrderCount(); ++n) {
    const std::string order =
        "order " + std::to_string(n) + " (" + model_.aOrders[n - 1].def.keyText + ")";
    // For each order, the server's key list is compared with the model's. The index's integrity
    // check is then run, and a raised error is caught and reported instead of propagating.
    const std::vector<KeyElement> keys = server_.keysOf(n);
    if (!sameKeys(model_.aOrders[n - 1].aKeys, keys)) {
      diff += order + " keys:\n  model " + showKeys(model_.aOrders[n - 1].aKeys) + "\n  server" +
              showKeys(keys) + "\n";
    }
    try {
      Probe::order(t, n).keys.checkIntegrity();
    } catch (const host::RaisedError& e) {
      diff += order + " integrity: " + e.what() + "\n";
    }
    const Usual keyNo = t.OrderKeyNo(Usual(static_cast<int32_t>(n)), Usual());
    const Usual keyCount = t.OrderKeyCount(Usual(static_cast<int32_t>(n)), Usual());
    // A non-numeric answer from the server is compared as -1.
    same(order + " OrderKeyNo", model_.OrderKeyNo(n), keyNo.isNumeric() ? keyNo.asDouble() : -1);
    same(order + " OrderKeyCount", model_.OrderKeyCount(n),
         keyCount.isNumeric() ? keyCount.asDouble() : -1);
  }
  // Errors reported by the reads in this method also count as a difference.
  if (server_.takeErrors() > 0) diff += "the state readers reported an error\n";
  return diff;
}

// Finds the key expression whose text matches the current order's key, so that probe values suit
// it. With no current order, or no match, a random key is used.
const KeyExpr& DifferentialRun::keyOfCurrentOrder() {
  const std::vector<KeyExpr>& keys = keyExprs();
  if (model_.nOrder != 0) {
    for (const KeyExpr& k : keys) {
      if (k.text == model_.aOrders[model_.nOrder - 1].def.keyText) return k;
    }
  }
  return keys[values_.below(static_cast<int>(keys.size()))];
}

// ---------------------------------------------------------------------------
// Orders
// ---------------------------------------------------------------------------

void DifferentialRun::createOrder() {
  const std::vector<KeyExpr>& keys = keyExprs();
  const KeyExpr& key = keys[values_.below(static_cast<int>(keys.size()))];
  const std::vector<RowCondition>& conditions = rowConditions();
  auto someCondition = [&](std::string& text) -> const RowCondition& {
    const RowCondition& c = conditions[values_.below(static_cast<int>(conditions.size()))];
    text = c.text;
    return c;
  };
  // Blocks are native or compiled from their text: the server learns which
  // fields a compiled key reads, and keeps those orders by other means.
  const bool compiled = values_.chance(50);

  // A new pending condition, or (sometimes) the one still pending.
  std::string step = "CreateOrder";
  // One time in five, no new condition is set, and the pending_ kept from an earlier call is used
  // again. Either way pending_ is copied into def below, so the model gets the condition the
  // server holds.
  if (!values_.chance(20)) {
    OrderDefinition c;
    std::string forText = "-", whileText = "-";
    Usual forBlock, whileBlock;
    if (values_.chance(35)) {
      const RowCondition& cond = someCondition(forText);
      c.forCond = cond.fn;
      forBlock = compiled ? Usual(cond.text) : conditionBlock(cond.fn);
    }
    if (values_.chance(6)) {
      const RowCondition& cond = someCondition(whileText);
      c.whileCond = cond.fn;
      // A while condition is always passed as a block, whereas a for condition may go as text.
      whileBlock = conditionBlock(cond.fn);
    }
    // 1 + below(nLastRec + 2) can name a record past the last one.
    if (values_.chance(5)) c.nRecord = 1 + values_.below(model_.nLastRec + 2);
    c.lRest = values_.chance(8);
    c.lCurrent = values_.chance(12);
    c.lCustom = values_.chance(8);
    server_->SetOrderCondition(Usual(""), forBlock, Usual(), whileBlock, Usual(), Usual(), Usual(),
                               Usual(), c.nRecord ? Usual(c.nRecord) : Usual(), Usual(c.lRest),
                               Usual(), Usual(), Usual(c.lCurrent), Usual(c.lCustom), Usual());
    pending_ = c;
    step += " [condition for " + forText + " while " + whileText + " record " +
            std::to_string(c.nRecord) + " rest " + show(Usual(c.lRest)) + " current " +
            show(Usual(c.lCurrent)) + " custom " + show(Usual(c.lCustom)) + "]";
  }

  OrderDefinition def = pending_;
  def.keyText = key.text;
  def.key = key.fn;
  Usual name;
  // Naming: 0–1 give an empty name, and 2 reuses an existing order's name when there is one.
  // Otherwise a fresh "O<n>" is made, which 30% of the time is sent padded and in lower case while
  // the model keeps "O<n>".
  const int naming = values_.below(10);
  if (naming < 2) {
    name = Usual("");
  } else if (naming == 2 && model_.nOrderCount() > 0) {
    def.name = model_.aOrders[values_.below(static_cast<int>(model_.nOrderCount()))].def.name;
    name = Usual(def.name);
  } else {
    def.name = "O" + std::to_string(++namesGiven_);
    name = Usual(values_.chance(30) ? " o" + std::to_string(namesGiven_) + " " : def.name);
  }
  Usual unique(values_.chance(35));
  if (values_.chance(10)) unique = Usual();
  // When unique is NIL, the model takes the current SetUnique() setting.
  def.unique = unique.isNil() ? host::SetUnique() : unique.asLogic();
  def.descend = values_.chance(35);
  step += " " + show(name) + " key " + key.text + (compiled ? " (text)" : " (block)") + " unique " +
          show(unique) + " descend " + show(Usual(def.descend));
  log(step);
  // When compiled, no block is sent, so the server works from the key text; otherwise a native
  // block is passed.
  const bool server =
      server_->CreateOrder(name, Usual(), Usual(key.text), compiled ? Usual() : keyBlock(key.fn),
                           unique, Usual(def.descend));
  expectSame("CreateOrder", Usual(model_.CreateOrder(def)), Usual(server));
}

void DifferentialRun::clearOrder() {
  if (values_.chance(10)) {
    log("ClearOrder()");
    expectSame("ClearOrder", Usual(model_.ClearAllOrders()), Usual(server_->ClearOrder(Usual())));
    return;
  }
  // n runs from 0 to count+1, so 0 and count+1 fall outside the orders.
  const int32_t n = values_.below(static_cast<int>(model_.nOrderCount()) + 2);
  log("ClearOrder(" + std::to_string(n) + ")");
  expectSame("ClearOrder", Usual(model_.ClearOrder(static_cast<uint32_t>(n))),
             Usual(server_->ClearOrder(Usual(n))));
}

void DifferentialRun::setOrder() {
  // n runs from 0 to count, and 5% of the time up to count+1.
  const int32_t n =
      values_.below(static_cast<int>(model_.nOrderCount()) + (values_.chance(5) ? 2 : 1));
  log("SetOrder(" + std::to_string(n) + ")");
  expectSame("SetOrder", Usual(model_.SetOrder(static_cast<uint32_t>(n))),
             Usual(server_->SetOrder(Usual(n), Usual())));
}

void DifferentialRun::customKey() {
  if (model_.nOrderCount() == 0) return;
  const int32_t n = 1 + values_.below(static_cast<int>(model_.nOrderCount()));
  // 0–4 add a key, 5–8 delete one, and 9 asks OrderInfo 45 with .T., which the model answers
  // through MakeCustom.
  const int what = values_.below(10);
  if (what < 5) {
    log("OrderKeyAdd(" + std::to_string(n) + ")");
    expectSame("OrderKeyAdd", Usual(model_.OrderKeyAdd(static_cast<uint32_t>(n))),
               Usual(server_->OrderKeyAdd(Usual(n), Usual(), Usual())));
  } else if (what < 9) {
    log("OrderKeyDel(" + std::to_string(n) + ")");
    expectSame("OrderKeyDel", Usual(model_.OrderKeyDel(static_cast<uint32_t>(n))),
               Usual(server_->OrderKeyDel(Usual(n), Usual())));
  } else {
    log("OrderInfo(45, , " + std::to_string(n) + ", .T.)");
    expectSame("OrderInfo(45)", Usual(model_.MakeCustom(static_cast<uint32_t>(n))),
               server_->OrderInfo(Usual(45), Usual(), Usual(n), Usual(true)));
  }
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

void DifferentialRun::append() {
  log("Append()");
  expectSame("Append", Usual(model_.Append()), Usual(server_->Append(Usual())));
  // Zero to three field changes follow the append.
  for (int k = values_.below(4); k > 0; --k) putField();
}

void DifferentialRun::fieldPut() {
  if (model_.nLastRec > 0 && values_.chance(60)) {
    const int32_t rec = 1 + values_.below(model_.nLastRec);
    log("GoTo(" + std::to_string(rec) + ")");
    expectSame("GoTo", Usual(model_.GoTo(rec)), Usual(server_->GoTo(Usual(rec))));
  }
  putField();
}

void DifferentialRun::putField() {
  const uint32_t f = 1 + static_cast<uint32_t>(values_.below(kFieldCount));
  const Usual value = values_.fieldValue(f);
  log("FIELDPUT(" + std::to_string(f) + ", " + show(value) + ")");
  // FIELDPUT answers are not compared; its effects are checked by compareState after the step.
  model_.FieldPut(f, value);
  server_->FIELDPUT(Usual(static_cast<int32_t>(f)), value);
}

void DifferentialRun::editThenAsk() {
  // One to four field changes come first, then one follow-up drawn from this list, chosen from
  // operations whose outcome can depend on the edits.
  for (int k = 1 + values_.below(4); k > 0; --k) putField();
  static constexpr void (DifferentialRun::*kQuestions[])() = {
      &DifferentialRun::askKeyNumbers, &DifferentialRun::goTop,       &DifferentialRun::goBottom,
      &DifferentialRun::skip,          &DifferentialRun::seek,        &DifferentialRun::goTo,
      &DifferentialRun::append,        &DifferentialRun::createOrder, &DifferentialRun::setOrder,
      &DifferentialRun::clearOrder,    &DifferentialRun::customKey,   &DifferentialRun::changeScope,
      &DifferentialRun::deleteRecords, &DifferentialRun::count,       &DifferentialRun::packOrZap,
  };
  (this->*kQuestions[values_.below(static_cast<int>(std::size(kQuestions)))])();
}

void DifferentialRun::askKeyNumbers() {
  if (model_.nOrderCount() == 0) return;
  const uint32_t n =
      1 + static_cast<uint32_t>(values_.below(static_cast<int>(model_.nOrderCount())));
  log("OrderKeyNo(" + std::to_string(n) + "), OrderKeyCount(" + std::to_string(n) + ")");
  const Usual order(static_cast<int32_t>(n));
  expectSame("OrderKeyNo", Usual::fromInteger(model_.OrderKeyNo(n)),
             server_->OrderKeyNo(order, Usual()));
  expectSame("OrderKeyCount", Usual::fromInteger(model_.OrderKeyCount(n)),
             server_->OrderKeyCount(order, Usual()));
}

void DifferentialRun::markDeleted() {
  if (model_.nLastRec < 1) return;
  // 30% of the time, if positioned, the current record is used; otherwise a random record from 1
  // to nLastRec.
  const int32_t rec = model_.positioned() && values_.chance(30)
                          ? model_.nRecNo
                          : 1 + values_.below(model_.nLastRec);
  const bool deleted = values_.chance(60);
  log("aDeleted[" + std::to_string(rec) + "] := " + show(Usual(deleted)));
  model_.aDeleted[rec - 1] = deleted;
  // The mark is set directly on both sides with no protocol call, so there is no answer to
  // compare.
  Probe::setDeleted(server_.table(), rec, deleted);
}

void DifferentialRun::changeVisibility() {
  if (values_.chance(50)) {
    // mode is 0, 1 or 2, and both sides get the same value.
    const uint32_t mode = static_cast<uint32_t>(values_.below(3));
    log("SetViewDeleted := " + std::to_string(mode));
    model_.nViewDeleted = mode;
    server_->SetViewDeleted(mode);
  } else {
    log("SetDeleted(" + show(Usual(!host::SetDeleted())) + ")");
    // This only flips the global setting; both sides read it afterwards.
    host::SetDeleted(!host::SetDeleted());
  }
}

void DifferentialRun::changeSettings() {
  const int which = values_.below(10);
  if (which < 6) {
    log("SetExact(" + show(Usual(!host::SetExact())) + ")");
    host::SetExact(!host::SetExact());
  } else if (which < 8) {
    log("SetSoftSeek(" + show(Usual(!host::SetSoftSeek())) + ")");
    host::SetSoftSeek(!host::SetSoftSeek());
  } else {
    log("SetUnique(" + show(Usual(!host::SetUnique())) + ")");
    host::SetUnique(!host::SetUnique());
  }
}

// ---------------------------------------------------------------------------
// Moving
// ---------------------------------------------------------------------------

void DifferentialRun::goTop() {
  log("GoTop()");
  expectSame("GoTop", Usual(model_.GoTop()), Usual(server_->GoTop()));
}

void DifferentialRun::goBottom() {
  log("GoBottom()");
  expectSame("GoBottom", Usual(model_.GoBottom()), Usual(server_->GoBottom()));
}

void DifferentialRun::goTo() {
  // rec runs from 0 to nLastRec+1, which covers both out-of-range cases.
  const int32_t rec = values_.below(model_.nLastRec + 2);
  log("GoTo(" + std::to_string(rec) + ")");
  expectSame("GoTo", Usual(model_.GoTo(rec)), Usual(server_->GoTo(Usual(rec))));
}

void DifferentialRun::skip() {
  // n is from -3 to 3, or 10% of the time a jump one past the whole table in either direction.
  int32_t n = values_.below(7) - 3;
  if (values_.chance(10)) n = (values_.chance(50) ? 1 : -1) * (model_.nLastRec + 1);
  log("Skip(" + std::to_string(n) + ")");
  expectSame("Skip", Usual(model_.Skip(n)), Usual(server_->Skip(Usual(n))));
}

void DifferentialRun::seek() {
  // 8% of seeks use NIL.
  const Usual value = values_.chance(8) ? Usual() : values_.probe(keyOfCurrentOrder());
  const Usual soft = logicOrNil(values_);
  const Usual last = logicOrNil(values_);
  log("Seek(" + show(value) + ", " + show(soft) + ", " + show(last) + ")");
  expectSame("Seek", Usual(model_.Seek(value, soft, last)),
             Usual(server_->Seek(value, soft, last)));
}

void DifferentialRun::changeScope() {
  const KeyExpr& key = keyOfCurrentOrder();
  Usual value = values_.probe(key);
  const int kind = values_.below(100);
  // 15% NIL, 5% a value of the wrong type, 3% an array, and otherwise a probe value fitting the
  // key.
  if (kind < 15) {
    value = Usual();
  } else if (kind < 20) {
    value = key.type == 'C' ? Usual(1) : Usual("A");  // of another type than the key
  } else if (kind < 23) {
    value = Usual(host::ArrayData::make());  // not a key type at all
  }
  const int how = values_.below(10);
  if (how < 6) {
    const int32_t nScope = values_.below(3);  // 2 counts as the top scope
    log("OrderScope(" + std::to_string(nScope) + ", " + show(value) + ")");
    expectSame("OrderScope", model_.OrderScope(nScope, value),
               server_->OrderScope(Usual(nScope), value));
  } else if (how < 9) {
    const int which = values_.below(2);
    log(std::string(which ? "OrderBottomScope" : "OrderTopScope") + " := " + show(value));
    expectSame("scope assign", model_.AssignScope(which, value),
               which ? server_->OrderBottomScope(value) : server_->OrderTopScope(value));
  } else {
    log("ClearOrderScope()");
    // The model clears the top scope (0), then the bottom scope (1); only the second answer is
    // compared with ClearOrderScope.
    model_.OrderScope(0, Usual());
    expectSame("ClearOrderScope", model_.OrderScope(1, Usual()), server_->ClearOrderScope());
  }
}

}  // namespace qvmodel
