// One differential run: a random table, the reference model and the real
// server over it, driven by the same seeded sequence of steps (order
// creation, order selection and removal, custom keys, appends, field
// changes, several field changes followed by a question about keys or
// positions, marking, erasing and recalling records (current record and
// scopes), packs and zaps, visibility, filters, counts, settings, moves in
// natural order and along orders, seeks, scopes) and compared after every
// step: record number, flags, found flag, current order, the key elements of
// every order (record numbers renumbered after every erase), key numbers and
// key counts, the stored rows and their deleted marks, the results of the
// operations and whether an error was reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reference_table.h"
#include "server_under_test.h"
#include "test_table.h"

namespace qvmodel {

// A value as the run's log and reports show it.
std::string show(const Usual& u);

class DifferentialRun {
 public:
  explicit DifferentialRun(uint64_t seed);

  // Runs up to `steps` steps. Returns "" when model and server agreed after
  // every step, else what differed and the steps that led there.
  std::string run(int steps);

 private:
  struct Operation;
  static const std::vector<Operation>& operations();

  // The steps. Each applies one random operation to both sides, logs it and
  // notes differing results in mismatch_.
  void createOrder();
  void clearOrder();
  void setOrder();
  void customKey();
  void append();
  void fieldPut();  // on the current record or, mostly, on another one
  void putField();  // on the current record
  // Several field writes on the current record, then one question about
  // keys or positions, asked while the record's key moves may still be
  // staged (the state compared after each step reads every order).
  void editThenAsk();
  void askKeyNumbers();
  void markDeleted();
  void changeVisibility();
  // Deleting, recalling, packing, zapping, the filter and Count through the
  // protocol (differential_editing.cpp).
  void deleteRecords();
  void recall();
  void packOrZap();
  void changeFilter();
  void count();
  void changeSettings();
  void goTop();
  void goBottom();
  void goTo();
  void skip();
  void seek();
  void changeScope();

  // Scope arguments as the server is given them, and as the model reads them.
  struct Scope {
    Usual forArg, whileArg, scopeArg;
    ScopeArgs model;
    std::string text = "-";  // for the log
  };
  Scope randomScope();
  // Sometimes goes to a random record first, so that scoped operations start
  // from anywhere.
  void maybeGoSomewhere();

  const Operation& pickOperation();
  void log(std::string step) { steps_.push_back(std::move(step)); }
  void expectSame(const std::string& what, const Usual& model, const Usual& server);
  // The state after a step; "" when both sides agree.
  std::string compareState();
  const KeyExpr& keyOfCurrentOrder();

  ValueMaker values_;
  ReferenceTable model_;
  ServerUnderTest server_;
  std::vector<int> weights_;  // this run's weight of each operation
  std::vector<std::string> steps_;
  std::string mismatch_;
  OrderDefinition pending_;  // the condition the server holds pending
  int namesGiven_ = 0;       // orders named O1, O2, ...
};

}  // namespace qvmodel
