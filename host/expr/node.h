// The compiled form of an expression: a tree of nodes, each evaluating itself.
//
// The parser builds the tree once; evaluation walks it without looking at the
// text again. Names are already resolved: a block parameter is a (depth, slot)
// pair, a field name is a node that caches its field number per server.
//
// Frames. Each call of a block gets a Frame whose `slots` hold its
// parameters. A block whose parameters are read by a nested block keeps them
// in a reference-counted CapturedFrame instead, so that a nested block
// returned from the call can still use them; the nested block holds that
// frame as its `outer` chain. A parameter `depth` levels up is found by
// following `outer` depth - 1 times from the current frame's `outer`.
//
// Nodes are immutable after compilation except for caches (field numbers),
// which is why eval() is const and the caches are mutable. The host is
// single-threaded; so is evaluation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/value/ref.h"
#include "host/value/usual.h"

namespace host::expr {

// Parameters of one block call that nested blocks may outlive.
class CapturedFrame : public HeapCount {
 public:
  static Ref<CapturedFrame> make(uint32_t slotCount, Ref<CapturedFrame> outer);

  void release() const noexcept {
    if (--refs == 0) delete this;
  }

  Usual* slots() noexcept { return slots_.data(); }
  CapturedFrame* outer() const noexcept { return outer_.get(); }

 private:
  CapturedFrame(uint32_t slotCount, Ref<CapturedFrame> outer)
      : slots_(slotCount), outer_(std::move(outer)) {}

  std::vector<Usual> slots_;
  Ref<CapturedFrame> outer_;
};

struct Frame {
  Usual* slots = nullptr;             // this call's parameters
  CapturedFrame* captured = nullptr;  // owner of `slots` when nested blocks capture them
  CapturedFrame* outer = nullptr;     // the enclosing blocks' frames, innermost first
};

class Node;
using NodePtr = std::unique_ptr<Node>;
using NodeList = std::vector<NodePtr>;

class Node {
 public:
  virtual ~Node() = default;
  virtual Usual eval(Frame& frame) const = 0;

  // For a node that may stand left of `:=` (a parameter, o:Name, a[i]): the
  // node that stores `value` there, built from this node's parts, which are
  // moved out. Null for every other node. Used by the parser only.
  virtual NodePtr intoAssignment(NodePtr /*value*/) { return nullptr; }
};

}  // namespace host::expr
