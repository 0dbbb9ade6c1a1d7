// Seek: positioning on a key value in the current order (the search is
// nav::Navigator::seek).
#include "host/value/settings.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::Notification;

bool qvMemTable::Seek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast) {
  // A selective child (keeping to its selection) is not handled here yet.
  const bool found = frame(sym::SEEK(), false, [&] {
    requireIntentToMove(sym::SEEK());
    const bool result = DBSSeek(uSeekValue, lSoft, lLast);
    notify(Notification::RecordChange);
    return result;
  });
  navigator_.setFound(found);
  return found;
}

bool qvMemTable::DBSSeek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast) {
  navigator_.setFound(false);
  errors_.clearFlag();
  if (uSeekValue.isNil() || !orders_.current()) return false;
  if (!navigator_.prepareSeek()) return false;
  const Usual soft = lSoft.isNil() ? Usual(host::SetSoftSeek()) : lSoft;
  const Usual last = lLast.isNil() ? Usual(false) : lLast;
  return frame(sym::DBSSEEK_(), false, [&] {
    if (!soft.isLogic()) context_.raiseInvalidParameter(sym::DBSSEEK_(), "lSoft", soft);
    if (!last.isLogic()) context_.raiseInvalidParameter(sym::DBSSEEK_(), "lLast", last);
    return navigator_.seek(uSeekValue, soft.asLogic(), last.asLogic());
  });
}

}  // namespace qv
