/*
 * Registers two host classes, one with Notify and Error and one with Notify only, and builds a
 * RecordingClient on whichever its ErrorMethod picks. Host calls reach the client through
 * callNotify and callError, which cast the receiver and forward the arguments. Notify and Error
 * append to lists the test reads back and clear empties, then return the configured answers.
 */
#include "support/recording_client.h"

#include "host/object/class_info.h"

namespace qvtest {

namespace {

using host::CallArgs;
using host::ClassInfo;
using host::Object;
using host::Usual;

// The cast is unchecked; it holds because these functions are registered only on the two classes a
// RecordingClient is built on.
RecordingClient& client(Object& o) {
  return static_cast<RecordingClient&>(o);
}

Usual callNotify(Object& o, CallArgs& a) {
  return client(o).Notify(a[0], a[1]);
}
Usual callError(Object& o, CallArgs& a) {
  return client(o).Error(a[0]);
}

const ClassInfo& withErrorClass() {
  // Static locals register each class once, on first use.
  static ClassInfo& c = host::RegisterClass("RecordingClient", nullptr)
                            .method("Notify", 2, callNotify)
                            .method("Error", 1, callError);
  return c;
}

const ClassInfo& withoutErrorClass() {
  static ClassInfo& c =
      host::RegisterClass("RecordingClientNoError", nullptr).method("Notify", 2, callNotify);
  return c;
}

}  // namespace

RecordingClient::RecordingClient(ErrorMethod errorMethod)
    : Object(errorMethod == ErrorMethod::Present ? withErrorClass() : withoutErrorClass()) {}

host::Ref<RecordingClient> RecordingClient::make(ErrorMethod errorMethod) {
  return host::makeRef<RecordingClient>(errorMethod);
}

Usual RecordingClient::self() {
  return Usual(host::Ref<RecordingClient>(this));
}

Usual RecordingClient::registerWith(const Usual& server) {
  return host::Send(server, "RegisterClient", self());
}

std::vector<int> RecordingClient::codes() const {
  std::vector<int> out;
  out.reserve(notifications_.size());
  for (const Notification& n : notifications_) {
    // Numeric codes are truncated, so 2.7 counts as 2.
    out.push_back(n.code.isNumeric() ? static_cast<int>(n.code.asDouble()) : -9999);
  }
  return out;
}

void RecordingClient::clear() {
  notifications_.clear();
  errors_.clear();
}

Usual RecordingClient::Notify(const Usual& code, const Usual& description) {
  notifications_.push_back({code, description});
  // The hook may clear the record, so it gets a copy.
  if (hook_) hook_(Notification(notifications_.back()));
  // Only code 2 gets the configured answer; every other code is answered TRUE.
  const bool intentToMove = code.isNumeric() && code.asDouble() == 2;
  return intentToMove ? intentAnswer_ : Usual(true);
}

Usual RecordingClient::Error(const Usual& oError) {
  errors_.push_back(oError);
  return errorAnswer_;
}

}  // namespace qvtest
