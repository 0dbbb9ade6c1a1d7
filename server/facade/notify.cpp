// Client notification: who hears of what, and the suspension counter.
#include <span>
#include <typeinfo>
#include <vector>

#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/raise.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Notification;

namespace {

// Sends Notify to `target` with one or two arguments; the answer as sent back.
Usual sendNotify(const Usual& target, const Usual& code, const Usual* description) {
  Usual args[] = {code, description ? *description : Usual()};
  return host::Send(target, sym::NOTIFY(), std::span<Usual>(args, description ? 2 : 1));
}

void tellEach(std::span<const Usual> targets, const Usual& code, const Usual* description) {
  for (const Usual& target : targets) sendNotify(target, code, description);
}

// Asks each target in turn for permission to move; FALSE at the first that
// refuses (an answer that is not a LOGIC counts as TRUE), and the rest are
// not asked.
bool askEach(std::span<const Usual> targets) {
  const Usual question = Usual(host::number(Notification::IntentToMove));
  for (const Usual& target : targets) {
    const Usual answer = sendNotify(target, question, nullptr);
    if (answer.isLogic() && !answer.asLogic()) return false;
  }
  return true;
}

Usual code(Notification n) {
  return Usual(host::number(n));
}

}  // namespace

Usual qvMemTable::Notify(const Usual& kNotification, const Usual& uDescription) {
  // Codes are numbers; anything else names no notification.
  if (!kNotification.isNumeric()) host::raiseArgError("NOTIFY", 1, kNotification);
  const double n = kNotification.asDouble();
  auto is = [n](Notification c) { return n == host::number(c); };
  // With nobody to tell, only a master's request to drop the selection acts.
  if (!is(Notification::ClearSelection) && nClientCount == 0 && relations_.childCount() == 0) {
    return Usual(true);
  }
  // The lists may change while they are notified (a client unregistering
  // itself); work on copies of the references.
  const Usual clientList = aClientList;
  const std::vector<Usual> children = relations_.childServers();
  // The clients, as long as any is still registered.
  auto clients = [&]() -> std::span<const Usual> {
    if (nClientCount == 0 || !clientList.isArray()) return {};
    return clientList.asArray().items();
  };

  if (is(Notification::ClearSelection)) {
    ClearSelection();  // also while suspended
  } else if (!suspension_.active()) {
    // Suspended: only a child is asked to flush before this server moves.
    if (is(Notification::IntentToMove)) {
      for (const Usual& child : children) host::Send(child, sym::NOTIFYBUFFERFLUSH_(), {});
    }
  } else if (n <= host::number(Notification::Committed)) {
    tellEach(clients(), kNotification, &uDescription);
  } else if (is(Notification::IntentToMove)) {
    return Usual(askEach(clients()) && askEach(children));
  } else if (n >= host::number(Notification::RecordChange) &&
             n <= host::number(Notification::TableChange)) {
    tellEach(children, code(Notification::MasterChange), nullptr);
    tellEach(clients(), kNotification, &uDescription);
  } else if (is(Notification::MasterChange)) {
    // From this server's master: its position or data changed.
    const Usual state(static_cast<int32_t>(relations_.selectionState()));
    tellEach(clients(), code(Notification::TableChange), nullptr);
    tellEach(children, code(Notification::MasterChange), &state);
  } else {
    tellEach(clients(), kNotification, nullptr);
    tellEach(children, kNotification, nullptr);
  }
  return Usual(true);
}

int32_t qvMemTable::SuspendNotification() {
  return suspension_.suspend();
}

int32_t qvMemTable::ResetNotification() {
  return suspension_.resume();
}

void qvMemTable::NotifyBufferFlush() {}

Usual qvMemTable::ClearSelection() {
  relations_.leaveMaster(context_);
  if (relations_.selective()) relations_.forgetMaster();
  return Usual();
}

bool qvMemTable::tell(Notification n, const Usual& description) {
  const Usual answer = Notify(code(n), description);
  return !answer.isLogic() || answer.asLogic();
}

void qvMemTable::refuseMove(Symbol method) {
  context_.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::IntentToMoveRefused));
}

}  // namespace qv
