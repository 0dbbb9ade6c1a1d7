// Relations: a server's child servers, and its place as the child of a
// selective relation.
//
// What it owns.
//   - The child relations {child server, relation text}, in the order they
//     were set; the children are referenced, not owned.
//   - The selection of a selective child: whether this server is one, its
//     master (referenced), the master's work area, the selection block
//     evaluated with the master and the comparison block, the selection value
//     last computed, the separator the selection block runs under, and where
//     the server stands relative to its selection (SelectionState).
//
// Invariant: when the server is not selective its master is NULL_OBJECT, the
// blocks are null and the selection value is NIL, except for the state,
// which some operations set on any server (CreateOrder leaves 1, Append 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/value/usual.h"
#include "server/core/server_context.h"

namespace qv::relations {

// Where a selective child stands relative to its selection.
enum class SelectionState : int16_t {
  Empty = -2,   // the selection is empty or no record matches it
  Before = -1,  // a backward move left the selection
  Within = 0,   // on a record of the selection
  After = 1,    // a forward move left the selection: the end position
  Found = 2,    // a seek found its value; treated like Within
};

struct ChildRelation {
  host::Usual server;
  std::string relation;
};

class Relations {
 public:
  const std::vector<ChildRelation>& children() const noexcept { return children_; }
  uint32_t childCount() const noexcept { return static_cast<uint32_t>(children_.size()); }
  void addChild(host::Usual server, std::string relation) {
    children_.push_back({std::move(server), std::move(relation)});
  }
  void clearChildren() noexcept { children_.clear(); }
  // The child servers, as values to send to (copies of the references, so
  // that a child dropping its relation while it is told does no harm).
  std::vector<host::Usual> childServers() const;

  bool selective() const noexcept { return selective_; }
  SelectionState selectionState() const noexcept { return state_; }
  void setSelectionState(SelectionState state) noexcept { state_ = state; }
  const host::Usual& master() const noexcept { return master_; }

  // Becomes the selective child of `master`, standing within its selection.
  void becomeSelectiveChildOf(host::Usual master);
  // Asks the master, when it has a __ClearChildRelation method, to drop
  // this server from its children.
  void leaveMaster(const core::ServerContext& self) const;
  // Ends the selection (not selective, state Within) but keeps the master,
  // so that it can still be asked to drop this server.
  void endSelection() noexcept {
    selective_ = false;
    state_ = SelectionState::Within;
  }
  // Forgets the master and the selection it gave: not selective afterwards,
  // state Within.
  void forgetMaster();

 private:
  std::vector<ChildRelation> children_;
  bool selective_ = false;
  SelectionState state_ = SelectionState::Within;
  host::Usual master_ = host::Usual::nullObject();
  uint32_t masterWorkArea_ = 0;
  host::Usual masterSelection_ = host::Usual::nullCodeBlock();
  host::Usual selectionValue_;
  host::Usual selectionKey_ = host::Usual::nullCodeBlock();
  uint16_t masterDecimalSep_ = 0;
};

}  // namespace qv::relations
