// The compiled form of an expression: a tree of nodes, each evaluating itself.
//
// The parser builds the tree once; evaluation walks it without looking at the
// text again. Names are already resolved: a block parameter is a slot index,
// a parameter of an enclosing block an upvalue index, a field name a node
// that caches its field number per server.
//
// Frames and captured parameters. Each call of a block gets a Frame whose
// `slots` hold its parameters. A parameter that a nested block reads or
// writes lives in a Cell instead (frame.cells[i], null for the others), so
// that the nested block can keep using it after the call returns. A nested
// block instance holds the cells it uses, and only those, as its upvalues
// (frame.upvalues): a block stored in a parameter of its creator does not
// keep the creator's other parameters alive, so the common
// `b := {|| x := x + 1}` forms no reference cycle.
//
// Nodes are immutable after compilation except for caches (field numbers),
// which is why eval() is const and the caches are mutable. The host is
// single-threaded; so is evaluation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/value/ref.h"
#include "host/value/symbol.h"
#include "host/value/usual.h"

namespace host::expr {

// A parameter shared between a block call and the nested blocks it created.
class Cell : public HeapCount {
 public:
  static Ref<Cell> make(Usual value) { return Ref<Cell>(new Cell(std::move(value))); }
  void release() const noexcept {
    if (--refs == 0) delete this;
  }

  Usual value;

 private:
  explicit Cell(Usual v) noexcept : value(std::move(v)) {}
};

using CellRef = Ref<Cell>;

struct Frame {
  Usual* slots = nullptr;             // this call's parameters
  const CellRef* cells = nullptr;     // per parameter: its cell, or null; null when none is
  const CellRef* upvalues = nullptr;  // the enclosing blocks' parameters this block uses

  Usual& param(uint32_t i) const noexcept { return cells && cells[i] ? cells[i]->value : slots[i]; }
};

class Node;
using NodePtr = std::unique_ptr<Node>;
using NodeList = std::vector<NodePtr>;

class Node {
 public:
  virtual ~Node() = default;
  virtual Usual eval(Frame& frame) const = 0;

  // Whether the node's value is decided by nothing but the fields of the
  // context server it names (appended to `fields`) and the block's
  // arguments: no other state of the server, no setting that can change
  // between evaluations, no side effect. False when that cannot be shown.
  virtual bool readsOnlyFields(std::vector<Symbol>& /*fields*/) const { return false; }

  // For a node that may stand left of `:=` (a parameter, o:Name, a[i]): the
  // node that stores `value` there, built from this node's parts, which are
  // moved out. Null for every other node. Used by the parser only.
  virtual NodePtr intoAssignment(NodePtr /*value*/) { return nullptr; }
};

}  // namespace host::expr
