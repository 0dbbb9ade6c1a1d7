// Client notification: who hears of what, and the suspension counter.
#include <cstdint>
#include <span>
#include <vector>

#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "host/value/raise.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

const Symbol& symNotify() {
  static const Symbol s("NOTIFY");
  return s;
}

// Sends Notify to `target` with one or two arguments; the answer as sent back.
Usual sendNotify(const Usual& target, const Usual& code, const Usual* description) {
  Usual args[] = {code, description ? *description : Usual()};
  return host::Send(target, symNotify(), std::span<Usual>(args, description ? 2 : 1));
}

bool answeredFalse(const Usual& answer) {
  return answer.isLogic() && !answer.asLogic();
}

void tellEach(std::span<const Usual> targets, const Usual& code, const Usual* description) {
  for (const Usual& target : targets) sendNotify(target, code, description);
}

// Asks each target in turn for permission to move (notification 2); FALSE at
// the first that refuses, and the rest are not asked.
bool askEach(std::span<const Usual> targets) {
  const Usual two(2);
  for (const Usual& target : targets) {
    if (answeredFalse(sendNotify(target, two, nullptr))) return false;
  }
  return true;
}

}  // namespace

Usual qvMemTable::Notify(const Usual& kNotification, const Usual& uDescription) {
  // Codes are numbers; anything else names no notification.
  if (!kNotification.isNumeric()) host::raiseArgError("NOTIFY", 1, kNotification);
  const bool active = wSuspendNotify == 0;
  const double code = kNotification.asDouble();
  // With nobody to tell, only a master's request to drop the selection acts.
  if (code != 25 && nClientCount == 0 && aChildren.empty()) return Usual(true);
  // The lists may change while they are notified (a client unregistering
  // itself); work on copies of the references.
  const Usual clientList = aClientList;
  std::vector<Usual> children;
  children.reserve(aChildren.size());
  for (const ChildEntry& child : aChildren) children.push_back(child.server);
  // The clients, as long as any is still registered.
  auto clients = [&]() -> std::span<const Usual> {
    if (nClientCount == 0 || !clientList.isArray()) return {};
    return clientList.asArray().items();
  };

  if (code == 25) {
    ClearSelection();  // also while suspended
  } else if (!active) {
    // Suspended: only a child is asked to flush before this server moves.
    if (code == 2) {
      static const Symbol kFlush("__NOTIFYBUFFERFLUSH");
      for (const Usual& child : children) host::Send(child, kFlush, {});
    }
  } else if (code <= 1) {
    tellEach(clients(), kNotification, &uDescription);
  } else if (code == 2) {
    return Usual(askEach(clients()) && askEach(children));
  } else if (code >= 3 && code <= 10) {
    tellEach(children, Usual(20), nullptr);
    tellEach(clients(), kNotification, &uDescription);
  } else if (code == 20) {
    // From this server's master: its position or data changed.
    const Usual state(static_cast<int32_t>(wSelectionState));
    tellEach(clients(), Usual(10), nullptr);
    tellEach(children, Usual(20), &state);
  } else {
    tellEach(clients(), kNotification, nullptr);
    tellEach(children, kNotification, nullptr);
  }
  return Usual(true);
}

int32_t qvMemTable::SuspendNotification() {
  // The counter stops at its maximum rather than wrapping to a negative
  // value, from which ResetNotification could never bring it back.
  if (wSuspendNotify < INT16_MAX) ++wSuspendNotify;
  return wSuspendNotify;
}

int32_t qvMemTable::ResetNotification() {
  if (wSuspendNotify > 0) --wSuspendNotify;
  return wSuspendNotify;
}

void qvMemTable::NotifyBufferFlush() {}

Usual qvMemTable::ClearSelection() {
  leaveMaster();
  if (lSelective) forgetSelection();
  return Usual();
}

void qvMemTable::leaveMaster() {
  static const Symbol kClearChild("__CLEARCHILDRELATION");
  if (host::IsMethodOf(oMaster, kClearChild)) {
    Usual args[] = {self()};
    host::Send(oMaster, kClearChild, args);
  }
}

void qvMemTable::forgetSelection() {
  lSelective = false;
  wSelectionState = 0;
  oMaster = Usual::nullObject();
  wMasterWorkArea = 0;
  cbMasterSelection = Usual::nullCodeBlock();
  cbSelectionKey = Usual::nullCodeBlock();
  uSelectionValue = Usual();
}

}  // namespace qv
