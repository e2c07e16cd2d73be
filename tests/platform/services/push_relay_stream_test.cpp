// Push messages from a relay's JSON-per-line stream over HTTPS on loopback: the line parser's
// cases as one table, a stream with keep-alives, garbage and a message split across pieces, a
// line that never ends, reconnecting after the server closes, and the messaging service that
// subscribes through the relay and answers the permission request from its setting.
#include "platform/services/push_relay_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/services/local_push_messaging.h"
#include "service_test_support.h"
#include "support/loopback_https_server.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

// One line of the stream and which parts of the result must be filled. All three false means the
// line is skipped without complaint, and a message may come together with a warning.
struct LineCase {
  const char* name;
  const char* line;
  bool message;
  bool error;
  bool warning;
};

class PushLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PushLineTest, ParsesOrRefusesTheLine) {
  const LineCase& c = GetParam();
  const PushLine parsed = ParsePushLine(c.line);
  // Only whether each part is present is compared. The texts are printed when an expectation
  // fails, so their wording can change without touching the table.
  EXPECT_EQ(parsed.message.has_value(), c.message);
  EXPECT_EQ(!parsed.error.empty(), c.error) << parsed.error;
  EXPECT_EQ(!parsed.warning.empty(), c.warning) << parsed.warning;
}

// A lone "\r" counts as blank because a line ended by CRLF keeps it once split at the line feed.
// The last case needs the raw string delimiter j: its text contains a closing parenthesis followed
// by a quote, which would end a plain raw string early. The case names become part of the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, PushLineTest,
    ::testing::Values(
        LineCase{"Message", R"({"event":"message","topic":"t","title":"Hi","message":"New levels","click":"https://a.example/x"})",
                 true, false, false},
        LineCase{"DataOnly", R"({"event":"message","data":{"level":"12","n":3}})", true, false, false},
        LineCase{"KeepAlive", R"({"event":"keepalive","time":1})", false, false, false},
        LineCase{"Open", R"({"event":"open"})", false, false, false},
        LineCase{"Blank", "\r", false, false, false},
        LineCase{"NotJson", "<html>", false, true, false},
        LineCase{"NotAnObject", "[1,2]", false, true, false},
        LineCase{"UnknownEvent", R"({"event":"reboot"})", false, true, false},
        LineCase{"DataNotAnObject", R"({"event":"message","data":"x"})", false, true, false},
        LineCase{"LinkWithAnotherScheme", R"j({"event":"message","message":"m","click":"javascript:alert(1)"})j", true,
                 false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PushLineTest, MessageFieldsReachThePushMessage) {
  const PushLine parsed = ParsePushLine(
      R"({"event":"message","id":"m1","topic":"com.vantrel.game","title":"Hi","message":"Body","click":"https://a.example/x","data":{"k":"v"}})");
  ASSERT_TRUE(parsed.message);
  const PushMessage& m = *parsed.message;
  // The topic arrives in "from" with "/topics/" in front, the same form the injected messages use.
  EXPECT_EQ(m.from, "/topics/com.vantrel.game");
  ASSERT_TRUE(m.notification);
  EXPECT_EQ(m.notification->title, "Hi");
  EXPECT_EQ(m.notification->body, "Body");
  EXPECT_EQ(m.link, "https://a.example/x");
  EXPECT_EQ(m.data.at("k"), "v");
  // Without a title or a body there is no notification at all, rather than one with empty texts.
  EXPECT_FALSE(ParsePushLine(R"({"event":"message","data":{"k":"v"}})").message->notification);
}

// Serves a stream on loopback in one of two ways. Normally each connection sends an open event, a
// garbage line and a message, then closes. With endless_ set it sends a line without an end and
// holds the connection.
class PushRelayTest : public ::testing::Test {
 protected:
  PushRelayTest() : certificate_(test::MakeTestCertificate(dir_.path(), "relay")), server_(certificate_) {
    server_.server().Get("/game/json", [this](const httplib::Request&, httplib::Response& res) {
      // Each connection gets its own number, captured by value below, so the title "T1" or "T2"
      // tells which connection a message came from.
      const int n = ++connections_;
      res.set_chunked_content_provider("application/x-ndjson", [this, n](size_t, httplib::DataSink& sink) {
        if (endless_) {
          const std::string chunk(8192, 'x');  // no line end, ever
          // Twelve chunks of 8192 bytes are 98304. Eight make exactly 65536, so the ninth takes
          // the line over the client's limit. The loop stops early once the client has gone.
          for (int i = 0; i < 12 && sink.is_writable(); ++i) sink.write(chunk.data(), chunk.size());
          // Keeps the connection open after the data, so that the client's drop comes from the
          // length of the line and not from the server closing.
          server_.HoldUntilReleased(5s);
          sink.done();
          return true;
        }
        // The first piece ends in the middle of the key "message", after "mess". The client must
        // keep this rest and join it to the next piece before parsing.
        const std::string first = "{\"event\":\"open\"}\nnot json at all\n{\"event\":\"message\",\"title\":\"T" +
                                  std::to_string(n) + "\",\"mess";
        const std::string second = "age\":\"B\",\"data\":{\"k\":\"v\"}}\n";
        sink.write(first.data(), first.size());
        // The pause makes it likely that the two pieces arrive as separate reads.
        std::this_thread::sleep_for(20ms);
        sink.write(second.data(), second.size());
        sink.done();  // the server closes: the client comes back
        return true;
      });
    });
    server_.Start();
    HttpSettings s;
    s.caFile = certificate_.cert.string();
    client_ = std::make_unique<HttpClient>(s);
  }

  // The server stops first: its handlers use members that go before it.
  ~PushRelayTest() override { server_.Stop(); }

  test::TempDir dir_;
  test::TestCertificate certificate_;
  test::LoopbackHttpsServer server_;
  std::unique_ptr<HttpClient> client_;
  // Both are atomic because the server's handlers use them on other threads than the test's.
  std::atomic<int> connections_{0};
  std::atomic<bool> endless_{false};
};

TEST_F(PushRelayTest, MessagesArriveGarbageIsRefusedAndTheStreamComesBack) {
  test::QuietLog quiet;
  LogCapture log;
  test::Mailbox<PushMessage> box;
  {
    PushRelayStream stream(*client_, server_.Url("/game/json"), 0.2, [&](PushMessage m) { box.Put(std::move(m)); });
    stream.Start();
    ASSERT_TRUE(box.WaitFor(2));  // one message per connection: it reconnected
    EXPECT_GE(stream.connectionsMade(), 2);
  }
  EXPECT_EQ(box.At(0).notification->title, "T1");
  EXPECT_EQ(box.At(0).notification->body, "B");
  EXPECT_EQ(box.At(0).data.at("k"), "v");
  EXPECT_EQ(box.At(1).notification->title, "T2");
  // Every connection sends one garbage line, and two connections have delivered a message by now.
  // The message after the garbage got through each time, so a refused line doesn't end the stream.
  EXPECT_GE(log.Count("push relay: line refused (not a JSON object)"), 2);
}

TEST_F(PushRelayTest, ALineThatNeverEndsDropsTheConnection) {
  test::QuietLog quiet;
  LogCapture log;
  // Set before the stream starts, so that even the first connection gets the endless line.
  endless_ = true;
  PushRelayStream stream(*client_, server_.Url("/game/json"), 0.2, [](PushMessage) { ADD_FAILURE() << "no message"; });
  stream.Start();
  const auto deadline = std::chrono::steady_clock::now() + test::kPatience;
  while (stream.connectionsMade() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  // The second connection shows that the client gave up the first one, and the log line below
  // gives the reason.
  EXPECT_GE(stream.connectionsMade(), 2);
  EXPECT_GE(log.Count("sent a line longer than 65536 bytes; reconnecting"), 1);
  // Frees the handlers that are still holding a connection, so that stopping the stream and the
  // server needn't wait out the 5 seconds.
  server_.Release();
  stream.Stop();
}

TEST_F(PushRelayTest, TheMessagingServiceSubscribesThroughTheRelay) {
  test::QuietLog quiet;
  PushRelaySettings relay;
  relay.client = client_.get();
  // Only the base address is given. The topic "game" has to be turned into the path /game/json,
  // the one route the server has.
  relay.relayUrl = "https://127.0.0.1:" + std::to_string(server_.port()) + "/";
  relay.reconnectMaxSeconds = 0.2;
  relay.notificationsAllowed = false;
  LocalPushMessaging push(dir_.path(), relay);
  test::Mailbox<PushMessage> messages;
  push.AddMessageListener([&](const PushMessage& m) { messages.Put(m); });
  test::Mailbox<ServiceTaskResult> results;
  push.Subscribe("game", [&](ServiceTaskResult r) { results.Put(std::move(r)); });
  // Both results go into one mailbox: the subscription's must come first and the permission's
  // second, in the order of the calls.
  push.RequestPermission([&](ServiceTaskResult r) { results.Put(std::move(r)); });
  ASSERT_TRUE(messages.WaitFor(1));
  ASSERT_TRUE(results.WaitFor(2));
  EXPECT_TRUE(results.At(0).completed());
  ASSERT_EQ(results.At(1).status, ServiceTaskResult::Status::Faulted);
  // The refusal follows from notificationsAllowed being false. Messages still arrive, since the
  // setting decides only the answer to the request.
  EXPECT_EQ(results.At(1).errors.at(0).code, "PermissionDenied");
  EXPECT_EQ(messages.ThreadOf(0) == std::this_thread::get_id(), false);
}

}  // namespace
}  // namespace vt
