// Client notification: who hears of what, and the suspension counter.
#include <cstdint>

#include "host/error/raise.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/compare.h"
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
  const Usual clients = aClientList;
  const std::vector<ChildEntry> children = aChildren;
  auto eachClient = [&](auto&& fn) {
    if (nClientCount == 0 || !clients.isArray()) return;
    for (const Usual& c : clients.asArray()) {
      if (!fn(c)) return;
    }
  };
  auto eachChild = [&](auto&& fn) {
    for (const ChildEntry& child : children) {
      if (!fn(child.server)) return;
    }
  };

  bool result = true;
  if (code <= 1) {
    if (active)
      eachClient([&](const Usual& c) {
        sendNotify(c, kNotification, &uDescription);
        return true;
      });
  } else if (code == 2) {
    if (active) {
      const Usual two(2);
      eachClient(
          [&](const Usual& c) { return result = !answeredFalse(sendNotify(c, two, nullptr)); });
      if (result) {
        eachChild(
            [&](const Usual& c) { return result = !answeredFalse(sendNotify(c, two, nullptr)); });
      }
    } else {
      static const Symbol kFlush("__NOTIFYBUFFERFLUSH");
      eachChild([&](const Usual& c) {
        host::Send(c, kFlush, {});
        return true;
      });
    }
  } else if (code >= 3 && code <= 10) {
    if (active) {
      const Usual twenty(20);
      eachChild([&](const Usual& c) {
        sendNotify(c, twenty, nullptr);
        return true;
      });
      eachClient([&](const Usual& c) {
        sendNotify(c, kNotification, &uDescription);
        return true;
      });
    }
  } else if (code == 20) {
    // From this server's master: its position or data changed.
    if (active) {
      const Usual ten(10), twenty(20), state(static_cast<int32_t>(wSelectionState));
      eachClient([&](const Usual& c) {
        sendNotify(c, ten, nullptr);
        return true;
      });
      eachChild([&](const Usual& c) {
        sendNotify(c, twenty, &state);
        return true;
      });
    }
  } else if (code == 25) {
    ClearSelection();
  } else if (active) {
    eachClient([&](const Usual& c) {
      sendNotify(c, kNotification, nullptr);
      return true;
    });
    eachChild([&](const Usual& c) {
      sendNotify(c, kNotification, nullptr);
      return true;
    });
  }
  return Usual(result);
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
