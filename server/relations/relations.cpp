/*
 * Carries out the Relations operations that need more than one header line: copying the child
 * servers out, taking up a selective master, asking it to drop this server, and forgetting it.
 */
#include "server/relations/relations.h"

#include "host/object/class_info.h"
#include "server/core/symbols.h"

namespace qv::relations {

using host::Usual;

// Copies each child's server reference into a new vector, one per relation and in the same order.
std::vector<Usual> Relations::childServers() const {
  std::vector<Usual> servers;
  servers.reserve(children_.size());
  for (const ChildRelation& child : children_) servers.push_back(child.server);
  return servers;
}

void Relations::becomeSelectiveChildOf(Usual master) {
  selective_ = true;
  state_ = SelectionState::Within;
  master_ = std::move(master);
}

void Relations::leaveMaster(const core::ServerContext& self) const {
  if (host::IsMethodOf(master_, sym::CLEARCHILDRELATION_())) {
    Usual args[] = {self.self()};
    host::Send(master_, sym::CLEARCHILDRELATION_(), args);
  }
}

// Unlike endSelection, this also resets the master, its work area, both blocks and the value,
// restoring the non-selective invariant; the decimal separator is left as it was.
void Relations::forgetMaster() {
  selective_ = false;
  state_ = SelectionState::Within;
  master_ = Usual::nullObject();
  masterWorkArea_ = 0;
  masterSelection_ = Usual::nullCodeBlock();
  selectionKey_ = Usual::nullCodeBlock();
  selectionValue_ = Usual();
}

}  // namespace qv::relations
