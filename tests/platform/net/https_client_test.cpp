// The HTTP client over TLS against a loopback HTTPS server with certificates made for the test:
// it trusts only the authority it is given (a stranger's certificate or one for another host is
// refused), sends the extra headers it is asked to and refuses forged ones, drops a server that
// stalls within its timeout, and streams a long answer piece by piece until the stream goes silent.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "support/loopback_https_server.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

// Certificates are made once for the whole program: openssl takes a moment each time.
class HttpsClientTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The folder comes first because the certificates
  // are written into it, and they are held by pointer so that nothing is created until the suite
  // really runs.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    server_ = new test::TestCertificate(test::MakeTestCertificate(dir_->path(), "server"));
    stranger_ = new test::TestCertificate(test::MakeTestCertificate(dir_->path(), "stranger"));
    // The extra argument names the host the certificate is made for, which differs from the
    // loopback address the client connects to.
    otherHost_ = new test::TestCertificate(test::MakeTestCertificate(dir_->path(), "other", "other.example"));
  }
  // The folder is deleted last, after the objects that refer to files inside it.
  static void TearDownTestSuite() {
    delete server_;
    delete stranger_;
    delete otherHost_;
    delete dir_;
  }

  // Builds settings whose authority file is the given certificate itself, so passing the server's
  // own certificate makes it trusted and passing another one does not.
  static HttpSettings Trusting(const test::TestCertificate& authority) {
    HttpSettings s;
    s.caFile = authority.cert.string();
    s.connectTimeoutSeconds = 5;
    s.requestTimeoutSeconds = 5;
    return s;
  }

  static test::TempDir* dir_;
  static test::TestCertificate* server_;
  static test::TestCertificate* stranger_;
  static test::TestCertificate* otherHost_;
};

test::TempDir* HttpsClientTest::dir_ = nullptr;
test::TestCertificate* HttpsClientTest::server_ = nullptr;
test::TestCertificate* HttpsClientTest::stranger_ = nullptr;
test::TestCertificate* HttpsClientTest::otherHost_ = nullptr;

// Trust and host name are tested separately. In the last case server and client share the same
// certificate, so trust alone would let it through and only the host check can refuse it.
TEST_F(HttpsClientTest, TrustsOnlyItsAuthorityForTheRightHost) {
  struct Case {
    const char* name;
    const test::TestCertificate* serverCert;
    const test::TestCertificate* trusted;
    HttpError expected;
  };
  const Case cases[] = {
      {"its own certificate", server_, server_, HttpError::None},
      {"a certificate it was not given", server_, stranger_, HttpError::TlsFailed},
      {"a trusted certificate for another host", otherHost_, otherHost_, HttpError::TlsFailed},
  };
  for (const Case& c : cases) {
    // Adds the case name to a failure message, since the cases share the same lines of code.
    SCOPED_TRACE(c.name);
    test::LoopbackHttpsServer server(*c.serverCert);
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.Start();
    HttpClient client(Trusting(*c.trusted));
    const HttpResponse r = client.GetBlocking(server.Url("/hello"));
    EXPECT_EQ(r.error, c.expected) << r.errorText;
    // After a failed handshake no request was sent, so the body must be empty as well.
    EXPECT_EQ(r.body, c.expected == HttpError::None ? "hi" : "");
  }
}

TEST_F(HttpsClientTest, SendsExtraHeadersAndRefusesForgedOnes) {
  test::LoopbackHttpsServer server(*server_);
  std::mutex mutex;
  std::string seen;
  server.server().Get("/h", [&](const httplib::Request& req, httplib::Response& res) {
    // The handler runs on a server thread while the test reads the value, so both sides take the
    // mutex.
    std::lock_guard lock(mutex);
    seen = req.get_header_value("If-None-Match");
    res.set_content("ok", "text/plain");
  });
  server.Start();
  HttpClient client(Trusting(*server_));
  std::promise<HttpResponse> first;
  // The promise is captured by reference; waiting for its future on the next line keeps it alive
  // until the callback has delivered.
  client.Get(server.Url("/h"), {"If-None-Match: \"v1\""}, [&](HttpResponse r) { first.set_value(std::move(r)); });
  EXPECT_TRUE(first.get_future().get().ok());
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen, "\"v1\"");
  }
  std::promise<HttpResponse> forged;
  // The line break inside the value would begin a second header, X-Admin, on the wire. The client
  // must refuse the whole request with InvalidUrl, not send a shortened header.
  client.Get(server.Url("/h"), {"If-None-Match: x\r\nX-Admin: 1"}, [&](HttpResponse r) { forged.set_value(std::move(r)); });
  EXPECT_EQ(forged.get_future().get().error, HttpError::InvalidUrl);
}

TEST_F(HttpsClientTest, AServerThatStallsIsDroppedWithinTheTimeout) {
  test::LoopbackHttpsServer server(*server_);
  server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    // The hold is bounded at 10 s, so the handler ends by itself even if the test stops early.
    server.HoldUntilReleased(10s);
    res.set_content("late", "text/plain");
  });
  server.Start();
  HttpSettings s = Trusting(*server_);
  // The client should give up after 0.5 s. The check below allows 8 s for slow machines, yet stays
  // under the 10 s hold, so a client that merely waited for the late answer would fail.
  s.requestTimeoutSeconds = 0.5;
  HttpClient client(s);
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse r = client.GetBlocking(server.Url("/stall"));
  EXPECT_EQ(r.error, HttpError::Timeout) << r.errorText;
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);  // far below the server's hold
  // Lets the held handler return now rather than after its full 10 s.
  server.Release();
}

// A stream has its own idle limit. Two short lines arrive, then the server holds the connection
// open in silence, and the stream must end with Timeout while the pieces already delivered are
// kept.
TEST_F(HttpsClientTest, StreamsPiecesUntilTheServerGoesSilent) {
  test::LoopbackHttpsServer server(*server_);
  server.server().Get("/stream", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/x-ndjson", [&](size_t, httplib::DataSink& sink) {
      sink.write("one\n", 4);
      sink.write("two\n", 4);
      server.HoldUntilReleased(10s);  // then nothing more: the client must give up
      sink.done();
      return true;
    });
  });
  server.Start();
  HttpSettings s = Trusting(*server_);
  // One second of silence is enough to end the stream, far less than the server's hold.
  s.streamIdleTimeoutSeconds = 1;
  HttpClient client(s);
  std::mutex mutex;
  std::string received;
  std::promise<HttpResponse> ended;
  client.Stream(
      server.Url("/stream"), {},
      [&](std::string_view piece) {
        std::lock_guard lock(mutex);
        // Pieces are joined before the comparison because the network may split or merge the
        // server's two writes.
        received.append(piece);
        return true;
      },
      [&](HttpResponse r) { ended.set_value(std::move(r)); });
  // Wait without holding the mutex: the piece callback needs it, and the end is reported only
  // after the pieces.
  const HttpResponse r = ended.get_future().get();
  server.Release();
  EXPECT_EQ(r.error, HttpError::Timeout) << r.errorText;
  std::lock_guard lock(mutex);
  EXPECT_EQ(received, "one\ntwo\n");
}

}  // namespace
}  // namespace vt
