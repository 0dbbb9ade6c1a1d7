// RecordingClient: a data-server client for tests.
//
// It records every Notify it receives (both arguments, in order of arrival),
// answers TRUE to notification 2 unless told otherwise, and either has an
// Error(oError) method that records the error objects it is handed or, in its
// second variant, has no Error method at all, so that a server must pass the
// error elsewhere. Each variant is its own host class:
//   "RecordingClient"        methods Notify 2, Error 1
//   "RecordingClientNoError" method  Notify 2
//
// Typical use:
//   auto client = qvtest::RecordingClient::make();
//   client->registerWith(server);
//   ... drive the server ...
//   EXPECT_EQ(client->codes(), (std::vector<int>{2, 3}));
#pragma once

#include <functional>
#include <vector>

#include "host/value/object.h"
#include "host/value/usual.h"

namespace qvtest {

class RecordingClient : public host::Object {
 public:
  enum class ErrorMethod { Present, Absent };

  struct Notification {
    host::Usual code;
    host::Usual description;
  };

  static host::Ref<RecordingClient> make(ErrorMethod errorMethod = ErrorMethod::Present);

  // This client as a host value, for Send and for server calls.
  host::Usual self();
  // Sends RegisterClient(self) to `server` and returns its answer.
  host::Usual registerWith(const host::Usual& server);

  // What Notify(2, ...) answers: TRUE by default; FALSE to veto a move, NIL
  // (or any other non-LOGIC) to test that such an answer counts as TRUE.
  void answerIntentToMove(host::Usual answer) { intentAnswer_ = std::move(answer); }
  // What Error(oError) returns (NIL by default).
  void answerError(host::Usual answer) { errorAnswer_ = std::move(answer); }
  // Runs after each notification is recorded (for clients that act while
  // being notified, such as unregistering themselves).
  void onNotify(std::function<void(const Notification&)> hook) { hook_ = std::move(hook); }

  const std::vector<Notification>& notifications() const noexcept { return notifications_; }
  // The notification codes in order of arrival (a code that is not a number
  // is recorded as -9999).
  std::vector<int> codes() const;
  // The error objects handed to Error, in order.
  const std::vector<host::Usual>& errors() const noexcept { return errors_; }
  // Forgets what was recorded (the answers stay).
  void clear();

  host::Usual Notify(const host::Usual& code, const host::Usual& description);
  host::Usual Error(const host::Usual& oError);

  explicit RecordingClient(ErrorMethod errorMethod);

 private:
  host::Usual intentAnswer_{true};
  host::Usual errorAnswer_;
  std::function<void(const Notification&)> hook_;
  std::vector<Notification> notifications_;
  std::vector<host::Usual> errors_;
};

}  // namespace qvtest
