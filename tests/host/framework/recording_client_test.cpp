// The test helper itself: later tests trust what it records.
#include "support/recording_client.h"

#include <gtest/gtest.h>

#include "host/error/error.h"
#include "host/object/class_info.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::RecordingClient;
using RecordingClientTest = qvtest::HostTest;

// The answer to Notify code 2 follows answerIntentToMove: TRUE at first, then FALSE, then NIL once
// NIL is set. Any other code is answered TRUE. Every call, whatever its answer, is recorded in
// order with its description until clear() empties the record.
TEST_F(RecordingClientTest, RecordsNotificationsAndAnswersAsTold) {
  auto client = RecordingClient::make();
  Usual self = client->self();
  EXPECT_TRUE(Send(self, "Notify", 2, Usual()).asLogic());
  client->answerIntentToMove(Usual(false));
  EXPECT_FALSE(Send(self, "Notify", 2, Usual()).asLogic());
  EXPECT_TRUE(Send(self, "Notify", 3, Usual()).asLogic());  // only code 2 is vetoed
  client->answerIntentToMove(Usual());
  EXPECT_TRUE(Send(self, "Notify", 2, Usual()).isNil());
  Send(self, "Notify", -1, Symbol("NAME"));
  EXPECT_EQ(client->codes(), (std::vector<int>{2, 2, 3, 2, -1}));
  EXPECT_EQ(client->notifications().back().description.asSymbol(), Symbol("NAME"));
  client->clear();
  EXPECT_TRUE(client->codes().empty());
}

// The Absent variant has no Error method for late binding but still has Notify. The taker answers
// Error with its configured value and records the very Error object it was passed, which is
// checked by identity.
TEST_F(RecordingClientTest, TakesErrorCallsOnlyInItsFirstVariant) {
  auto taker = RecordingClient::make();
  auto refuser = RecordingClient::make(RecordingClient::ErrorMethod::Absent);
  EXPECT_TRUE(IsMethodOf(taker->self(), Symbol("Error")));
  EXPECT_FALSE(IsMethodOf(refuser->self(), Symbol("Error")));
  EXPECT_TRUE(IsMethodOf(refuser->self(), Symbol("Notify")));

  Usual error(Error::make(host::GenCode::Argument, "bad"));
  taker->answerError(Usual("seen"));
  EXPECT_EQ(Send(taker->self(), "Error", error).asString(), "seen");
  ASSERT_EQ(taker->errors().size(), 1u);
  EXPECT_EQ(taker->errors()[0].identity(), error.identity());
}

}  // namespace
