// The desktop's push messaging: dependency check, a token made once and kept across runs,
// topic rules, and injected messages, all delivered on the service's worker thread.
#include "platform/services/local_push_messaging.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/attribution.h"
#include "service_test_support.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// Turns the callback into a blocking call: the worker thread puts the result into the mailbox and
// the test thread waits for it. If none comes, the caller gets Cancelled, which fails its check
// for completed or Faulted instead of hanging the test.
ServiceTaskResult Subscribe(LocalPushMessaging& push, const std::string& topic) {
  test::Mailbox<ServiceTaskResult> box;
  push.Subscribe(topic, [&](ServiceTaskResult r) { box.Put(std::move(r)); });
  if (!box.WaitFor(1)) return ServiceTaskResult::Cancelled();
  return box.At(0);
}

TEST(LocalPushMessagingTest, DependenciesAreAvailableOnTheWorkerThread) {
  LocalPushMessaging push({});
  test::Mailbox<DependencyStatus> box;
  push.CheckAndFixDependencies([&](DependencyStatus s) { box.Put(s); });
  ASSERT_TRUE(box.WaitFor(1));
  EXPECT_EQ(box.At(0), DependencyStatus::Available);
  // A callback run directly inside the call would carry the test's own thread id.
  EXPECT_NE(box.ThreadOf(0), std::this_thread::get_id());
  EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
}

TEST(LocalPushMessagingTest, TokenComesWithTheFirstSubscriptionAndLastsAcrossRuns) {
  test::TempDir dir;
  std::string firstToken;
  {
    // The block ends this service before the next one starts on the same folder, so the second can
    // know the token only from what was stored there.
    LocalPushMessaging push(dir.path());
    // Switched off before the listener is added, so the token that arrives is the one brought
    // about by the subscription. The second service below leaves the setting alone and gets its
    // token without subscribing.
    push.SetTokenRegistrationOnInitEnabled(false);
    test::Mailbox<std::string> tokens;
    push.AddTokenListener([&](const std::string& token) { tokens.Put(token); });
    ASSERT_TRUE(Subscribe(push, "com.vantrel.game").completed());
    // The token is announced before the subscription completes (one worker, in order).
    ASSERT_EQ(tokens.Size(), 1u);
    firstToken = tokens.At(0);
    EXPECT_EQ(firstToken.size(), 64u);
    EXPECT_NE(tokens.ThreadOf(0), std::this_thread::get_id());
    EXPECT_EQ(push.Topics(), (std::set<std::string>{"com.vantrel.game"}));
  }
  LocalPushMessaging again(dir.path());
  test::Mailbox<std::string> tokens;
  again.AddTokenListener([&](const std::string& token) { tokens.Put(token); });  // registration on init
  ASSERT_TRUE(tokens.WaitFor(1));
  EXPECT_EQ(tokens.At(0), firstToken);
  EXPECT_EQ(again.Token(), firstToken);
}

TEST(LocalPushMessagingTest, DamagedTokenFileIsReplacedWithAWarning) {
  test::QuietLog quiet;
  test::TempDir dir;
  { std::ofstream(dir / LocalPushMessaging::kTokenFileName) << "not a token"; }
  // The capture is set up before the service, so the warning is counted whether the file is read
  // on construction or at the first Token().
  LogCapture log;
  LocalPushMessaging push(dir.path());
  const std::string token = push.Token();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  // A second service on the same folder must read the replacement back. A token held only in
  // memory would differ here.
  LocalPushMessaging again(dir.path());
  EXPECT_EQ(again.Token(), token);
}

TEST(LocalPushMessagingTest, BadTopicNamesFaultWithTheServiceErrorCode) {
  LocalPushMessaging push({});
  // One case per rule: an empty name, a space, a slash, and a name of 901 letters that breaks
  // nothing but the length.
  for (const std::string& topic : std::vector<std::string>{"", "has space", "slash/topic", std::string(901, 'a')}) {
    ServiceTaskResult r = Subscribe(push, topic);
    EXPECT_EQ(r.status, ServiceTaskResult::Status::Faulted) << topic;
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].code, "InvalidTopicName");
  }
  // A refused name must not stay behind in the set of topics. The name after it shows that
  // letters, digits and the marks - _ . ~ % are accepted.
  EXPECT_TRUE(push.Topics().empty());
  EXPECT_TRUE(Subscribe(push, "a-Z_0.9~%").completed());
}

TEST(LocalPushMessagingTest, InjectedMessagesReachCurrentListenersOnly) {
  LocalPushMessaging push({});
  test::Mailbox<PushMessage> kept;
  test::Mailbox<PushMessage> removed;
  push.AddMessageListener([&](const PushMessage& m) { kept.Put(m); });
  const auto gone = push.AddMessageListener([&](const PushMessage& m) { removed.Put(m); });
  // Removed before the message is injected, so this listener must get nothing while the other one
  // gets its copy.
  push.RemoveMessageListener(gone);

  PushMessage message;
  message.from = "/topics/com.vantrel.game";
  message.data = {{"level", "12"}};
  push.InjectMessage(message);
  ASSERT_TRUE(kept.WaitFor(1));
  EXPECT_EQ(kept.At(0).data.at("level"), "12");
  // The message was injected with data only, and it must arrive without an empty notification made
  // up for it.
  EXPECT_FALSE(kept.At(0).notification.has_value());
  EXPECT_NE(kept.ThreadOf(0), std::this_thread::get_id());
  EXPECT_EQ(removed.Size(), 0u);

  test::Mailbox<ServiceTaskResult> permission;
  // Without relay settings the request completes. The relay's test covers the refusal, where
  // notifications are switched off.
  push.RequestPermission([&](ServiceTaskResult r) { permission.Put(std::move(r)); });
  ASSERT_TRUE(permission.WaitFor(1));
  EXPECT_TRUE(permission.At(0).completed());
}

TEST(LocalAttributionTest, KeepsThePushTokenWithoutLoggingIt) {
  LocalAttribution attribution;
  // Capturing starts before the token is set, so the token's text would be found if that call
  // logged it. The expected line shows that the capture does see the call.
  LogCapture log;
  attribution.SetPushToken("0123456789abcdef");
  EXPECT_EQ(attribution.PushToken(), "0123456789abcdef");
  EXPECT_EQ(log.Count("0123456789abcdef"), 0);
  EXPECT_EQ(log.Count("attribution: push token registered"), 1);
}

}  // namespace
}  // namespace vt
