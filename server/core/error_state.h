// ErrorState: the last error a server reported and whether the operation
// running now (or the last one) reported it.
//
// Every public operation lowers the flag when it starts; a report raises it
// and keeps the error. ErrInfo and Status read the error and the status
// label only while the flag is up. The status label itself is the base
// class's (uServerStatus).
#pragma once

#include "host/value/usual.h"

namespace qv::core {

class ErrorState {
 public:
  bool flagged() const noexcept { return flagged_; }
  void clearFlag() noexcept { flagged_ = false; }
  // Keeps `error` as the last error and raises the flag.
  void record(host::Usual error) {
    lastError_ = std::move(error);
    flagged_ = true;
  }
  // Forgets the last error (the flag stays as it is).
  void forget() { lastError_ = host::Usual::nullObject(); }
  // The last error kept (NULL_OBJECT once forgotten), whatever the flag says.
  const host::Usual& lastError() const noexcept { return lastError_; }
  // The last error while flagged, else NULL_OBJECT.
  host::Usual current() const { return flagged_ ? lastError_ : host::Usual::nullObject(); }

 private:
  host::Usual lastError_ = host::Usual::nullObject();
  bool flagged_ = false;
};

}  // namespace qv::core
