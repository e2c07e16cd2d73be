// The HTTP client against a real server on loopback: text, JSON posts, downloads that never
// leave partial files, status errors, redirect and size limits, refused schemes, timeouts,
// cancellation and shutdown with requests in flight.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/web_url.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts a loopback server with small scripted routes for a test, points an HttpClient with tight
// limits at it and compares the HttpResponse with what the route was told to send. The fixture
// owns the server, the routes and the temporary folder; a test makes its own client from
// Settings(), so one limit can be changed without touching the rest. Asynchronous results travel
// from the client's worker thread to the test through Inbox, whose slots are numbered in the order
// Slot() was called. The last tests check the address helpers without a server.
constexpr auto kPatience = 20s;  // generous: only a hang should ever reach it

// Gives n bytes of a repeating alphabet, so both sides can work out the expected body from its
// length alone: Pattern(5) is "abcde", and byte 26 is 'a' again.
std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

// Binary mode keeps line endings as they are on disk, so the result can be compared byte for byte.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorted because directory_iterator promises no order. It lists folders as well as files, so a
// stray temporary entry of either kind shows up in a comparison.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One asynchronous result and the thread it arrived on.
struct Arrival {
  HttpResponse response;
  std::thread::id thread;
};

// Hands out numbered callbacks and collects what they receive. The mutex guards only the list of
// futures; the value itself crosses threads through the promise and future pair.
class Inbox {
 public:
  HttpCallback Slot() {
    // std::promise can only be moved, so a shared_ptr holds it and the lambda stays copyable. It
    // also keeps the promise alive until the last copy of the callback is gone, even after the
    // Inbox is destroyed.
    auto promise = std::make_shared<std::promise<Arrival>>();
    std::lock_guard lock(mutex_);
    futures_.push_back(promise->get_future());
    // A promise accepts one value: a second call of the same callback would throw
    // std::future_error, so a slot serves exactly one request.
    return [promise](HttpResponse r) { promise->set_value({std::move(r), std::this_thread::get_id()}); };
  }
  // Waits for the result of the given slot and moves it out. Take an index once only: get() leaves
  // the future without a state, and neither Take nor Arrived may then be used on it. An index that
  // was not handed out makes at() throw.
  Arrival Take(size_t index) {
    std::future<Arrival>* f = nullptr;
    {
      std::lock_guard lock(mutex_);
      f = &futures_.at(index);
    }
    // The wait happens outside the lock, so Slot() and Arrived() stay usable from other threads
    // meanwhile.
    if (f->wait_for(kPatience) != std::future_status::ready) {
      ADD_FAILURE() << "no callback for request " << index;
      // The empty Arrival lets the test go on to its own checks; the failure is already recorded.
      return {};
    }
    return f->get();
  }
  // Looks without waiting, which lets a test prove that a callback had already run at this point.
  // Call it before Take on the same index.
  bool Arrived(size_t index) {
    std::lock_guard lock(mutex_);
    return futures_.at(index).wait_for(0s) == std::future_status::ready;
  }

 private:
  std::mutex mutex_;
  std::deque<std::future<Arrival>> futures_;  // a deque: Take's reference survives later Slots
};

// Shared by the tests below that need a server; the parameterized suites derive from it to get the
// same routes and limits.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    httplib::Server& s = server_.server();
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Vantrel-Test", "yes");
      res.set_content("hello vantrel", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json answer{{"contentType", req.get_header_value("Content-Type")}, {"body", req.body}};
      res.set_content(answer.dump(), "application/json");
    });
    // The length is part of the path: /bytes/5 answers "abcde". set_content knows the whole body,
    // so the answer declares its length up front.
    s.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(Pattern(std::stoul(req.matches[1])), "application/octet-stream");
    });
    // Sends the same number of bytes without declaring a length, so the client can notice an
    // oversized body only by counting what arrives.
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
        // The provider is called again after each piece. For a total of 10000 it writes ten pieces
        // of 1000, and the next call, with offset 10000, ends the stream.
        if (offset >= total) {
          sink.done();
          return true;
        }
        // Each piece starts again at 'a', and 1000 is not a multiple of 26, so the joined body is
        // not Pattern(total). Compare sizes on this route, not contents.
        const std::string piece = Pattern(std::min<size_t>(1000, total - offset));
        return sink.write(piece.data(), piece.size());
      });
    });
    // The number is how many redirects are still to come: /hop/3 leads to /hop/2, /hop/1 and
    // /hop/0, which answers, so the client follows three.
    s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1]);
      if (left > 0) {
        res.set_redirect("/hop/" + std::to_string(left - 1));
      } else {
        res.set_content("arrived", "text/plain");
      }
    });
    s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/file"); });
    // Blocks the handler until the server is released, which keeps a request in flight for as long
    // as a timeout or cancellation test needs.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server_.HoldUntilReleased();
      res.set_content("late", "text/plain");
    });
    // Start comes after the routes are registered, so no request can meet a half-filled route
    // table.
    server_.Start();
  }

  // Limits are small enough to cross with small bodies, and the time limits lie below kPatience,
  // so a stuck request should end with the client's own error before Inbox gives up. Paths in the
  // tables below are chosen around these numbers; change both together.
  HttpSettings Settings() const {
    HttpSettings settings;
    settings.connectTimeoutSeconds = 5.0;
    settings.requestTimeoutSeconds = 15.0;
    settings.downloadTimeoutSeconds = 15.0;
    settings.maxRedirects = 3;
    // Lower than maxDownloadBytes on purpose: a body of 40000 is too large for Get but allowed for
    // Download, which shows that the two limits are separate.
    settings.maxResponseBytes = 10000;
    settings.maxDownloadBytes = 50000;
    return settings;
  }

  test::LoopbackHttpServer server_;
  test::TempDir temp_;
};

TEST_F(HttpClientTest, GetDeliversBodyStatusAndHeadersOnTheWorkerThread) {
  HttpClient client(Settings());
  Inbox inbox;
  bool workerFlagInCallback = false;
  client.Get(server_.Url("/text"), [&, slot = inbox.Slot()](HttpResponse r) mutable {
    // Written before the slot is filled. Setting the promise and reading its future order the two
    // threads, so the plain bool can be read after Take without a lock.
    workerFlagInCallback = client.IsWorkerThread();
    slot(std::move(r));
  });
  Arrival a = inbox.Take(0);
  EXPECT_TRUE(a.response.ok()) << a.response.errorText;
  EXPECT_EQ(a.response.status, 200);
  EXPECT_EQ(a.response.body, "hello vantrel");
  // The server sends the name in mixed case and the test looks it up in lower case, so the lookup
  // must not depend on the server's spelling.
  EXPECT_EQ(a.response.headers["x-vantrel-test"], "yes");
  EXPECT_EQ(a.response.errorText, "");
  EXPECT_NE(a.thread, std::this_thread::get_id());
  EXPECT_TRUE(workerFlagInCallback);
  EXPECT_FALSE(client.IsWorkerThread());
}

// An error status still counts as a full answer: status and body must be delivered, and the text
// must name both the code and the address so a log line is useful alone.
TEST_F(HttpClientTest, ErrorStatusKeepsTheBodyAndNamesTheStatus) {
  HttpClient client(Settings());
  HttpResponse r = client.GetBlocking(server_.Url("/missing"));
  EXPECT_EQ(r.error, HttpError::HttpStatus);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body, "no such page");
  EXPECT_NE(r.errorText.find("HTTP 404"), std::string::npos) << r.errorText;
  EXPECT_NE(r.errorText.find("/missing"), std::string::npos) << r.errorText;
}

TEST_F(HttpClientTest, PostJsonSendsTheBodyAsJson) {
  HttpClient client(Settings());
  const std::string body = R"({"event":"LevelLoaded_05","params":{}})";
  HttpResponse r = client.PostJsonBlocking(server_.Url("/echo"), body);
  ASSERT_TRUE(r.ok()) << r.errorText;
  nlohmann::json answer = nlohmann::json::parse(r.body);
  EXPECT_EQ(answer["contentType"], "application/json");
  // The echo wraps the received text as a JSON string, so this compares the exact bytes sent, not
  // merely equivalent JSON.
  EXPECT_EQ(answer["body"], body);
}

TEST_F(HttpClientTest, ManyConcurrentRequestsAllComplete) {
  HttpClient client(Settings());
  Inbox inbox;
  constexpr int kCount = 24;
  // Lengths run from 100 to 123, one per request, so an answer delivered to the wrong callback
  // fails the body comparison.
  for (int i = 0; i < kCount; ++i) client.Get(server_.Url("/bytes/" + std::to_string(100 + i)), inbox.Slot());
  for (int i = 0; i < kCount; ++i) {
    Arrival a = inbox.Take(static_cast<size_t>(i));
    EXPECT_TRUE(a.response.ok()) << a.response.errorText;
    EXPECT_EQ(a.response.body, Pattern(static_cast<size_t>(100 + i)));
  }
}

TEST_F(HttpClientTest, DownloadWritesTheFileAndLeavesNothingElse) {
  HttpClient client(Settings());
  const fs::path file = temp_ / "videos" / "cache7.mp4";  // the folder does not exist yet
  HttpResponse r = client.DownloadBlocking(server_.Url("/bytes/40000"), file);
  ASSERT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.bytes, 40000);
  // The bytes went to the file, so the response reports their count and leaves the body empty.
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(ReadFile(file), Pattern(40000));
  // Listing the folder also catches a temporary file left beside the finished one.
  EXPECT_EQ(FilesIn(file.parent_path()), std::vector<std::string>{"cache7.mp4"});
}

// A failed download leaves no partial file and does not touch a file already there.
struct FailedDownloadCase {
  const char* name;
  const char* path;
  HttpError error;
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const FailedDownloadCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the server fixture with a parameter, so each case gets a fresh server and temporary
// folder.
class FailedDownloadTest : public HttpClientTest, public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(FailedDownloadTest, LeavesTheTargetAsItWas) {
  HttpClient client(Settings());
  const fs::path file = temp_ / "cache3.mp4";
  {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the download begins.
    std::ofstream(file, std::ios::binary) << "old video";
  }
  HttpResponse r = client.DownloadBlocking(server_.Url(GetParam().path), file);
  EXPECT_EQ(r.error, GetParam().error) << r.errorText;
  EXPECT_FALSE(r.errorText.empty());
  // The old content must survive, so a client may not truncate the target before it knows that the
  // whole download succeeded.
  EXPECT_EQ(ReadFile(file), "old video");
  EXPECT_EQ(FilesIn(temp_.path()), std::vector<std::string>{"cache3.mp4"});
}

// The size limit is crossed in two ways: 50001 is one byte over the limit of 50000 and declared in
// advance, while 60000 arrives in chunks and is found only after many bytes have been received.
// /hop/4 needs one redirect more than the three allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedDownloadTest,
    ::testing::Values(FailedDownloadCase{"ServerError", "/fail", HttpError::HttpStatus},
                      FailedDownloadCase{"NotFound", "/missing", HttpError::HttpStatus},
                      FailedDownloadCase{"TooLargeDeclared", "/bytes/50001", HttpError::TooLarge},
                      FailedDownloadCase{"TooLargeStreamed", "/chunked/60000", HttpError::TooLarge},
                      FailedDownloadCase{"TooManyRedirects", "/hop/4", HttpError::TooManyRedirects}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, DownloadIntoAnUnwritablePlaceIsAFileError) {
  HttpClient client(Settings());
  // A plain file stands where the download needs a folder, so creating the target fails whatever
  // permissions the test runs with.
  const fs::path blocker = temp_ / "not-a-folder";
  {
    std::ofstream(blocker) << "x";
  }
  HttpResponse r = client.DownloadBlocking(server_.Url("/bytes/10"), blocker / "cache1.mp4");
  EXPECT_EQ(r.error, HttpError::FileError) << r.errorText;
  EXPECT_NE(r.errorText.find("not-a-folder"), std::string::npos) << r.errorText;
}

// Body size limit (10000 here), both with a declared length and streamed in chunks.
struct SizeCase {
  const char* name;
  const char* path;
  bool ok;
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class SizeLimitTest : public HttpClientTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeLimitTest, BodyLimitIsEnforced) {
  HttpClient client(Settings());
  HttpResponse r = client.GetBlocking(server_.Url(GetParam().path));
  if (GetParam().ok) {
    EXPECT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.body.size(), 10000u);
  } else {
    EXPECT_EQ(r.error, HttpError::TooLarge) << r.errorText;
    // A refused body may be partly delivered, but it may not exceed the limit.
    EXPECT_LE(r.body.size(), 10000u);
    EXPECT_NE(r.errorText.find("10000"), std::string::npos) << r.errorText;
  }
}

// The limit is inclusive: 10000 bytes pass and 10001 fail. The chunked cases repeat the check
// where no length is declared.
INSTANTIATE_TEST_SUITE_P(Cases, SizeLimitTest,
                         ::testing::Values(SizeCase{"ExactlyTheLimit", "/bytes/10000", true},
                                           SizeCase{"OneByteOver", "/bytes/10001", false},
                                           SizeCase{"ChunkedAtTheLimit", "/chunked/10000", true},
                                           SizeCase{"ChunkedOver", "/chunked/25000", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Redirect limit of 3.
struct RedirectCase {
  int hops;
  HttpError error;
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.hops << " hops"; }
};

class RedirectTest : public HttpClientTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectTest, FollowsUpToTheLimit) {
  HttpClient client(Settings());
  HttpResponse r = client.GetBlocking(server_.Url("/hop/" + std::to_string(GetParam().hops)));
  EXPECT_EQ(r.error, GetParam().error) << r.errorText;
  if (GetParam().error == HttpError::None) {
    EXPECT_EQ(r.body, "arrived");
  }
}

// Three hops use up the limit exactly and still arrive; the fourth is the first one refused.
INSTANTIATE_TEST_SUITE_P(Hops, RedirectTest,
                         ::testing::Values(RedirectCase{0, HttpError::None}, RedirectCase{1, HttpError::None},
                                           RedirectCase{3, HttpError::None},
                                           RedirectCase{4, HttpError::TooManyRedirects}),
                         [](const auto& info) { return "Hops" + std::to_string(info.param.hops); });

// With a limit of 0 the client does not try to follow, so the 302 comes back as an ordinary error
// status and not as TooManyRedirects.
TEST_F(HttpClientTest, NoRedirectsAllowedReturnsTheRedirectItself) {
  HttpSettings settings = Settings();
  settings.maxRedirects = 0;
  HttpClient client(settings);
  HttpResponse r = client.GetBlocking(server_.Url("/hop/1"));
  EXPECT_EQ(r.error, HttpError::HttpStatus) << r.errorText;
  EXPECT_EQ(r.status, 302);
}

// The first address is plain http and passes, so the scheme has to be checked again on the
// redirect target.
TEST_F(HttpClientTest, RedirectToAnotherSchemeIsRefused) {
  HttpClient client(Settings());
  HttpResponse r = client.GetBlocking(server_.Url("/to-ftp"));
  EXPECT_EQ(r.error, HttpError::UnsupportedScheme) << r.errorText;
}

// Addresses refused before any connection is made; the callback still comes, on the worker.
struct RefusedCase {
  const char* name;
  const char* url;
  HttpError error;
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedAddressTest : public HttpClientTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAddressTest, IsRefusedWithAClearError) {
  HttpClient client(Settings());
  Inbox inbox;
  client.Get(GetParam().url, inbox.Slot());
  Arrival a = inbox.Take(0);
  EXPECT_EQ(a.response.error, GetParam().error) << a.response.errorText;
  // Status 0 means that no server answered.
  EXPECT_EQ(a.response.status, 0);
  EXPECT_NE(a.response.errorText.find("refused"), std::string::npos) << a.response.errorText;
  // Even an immediate refusal must arrive on another thread, so callers need not expect their
  // callback to run inside Get.
  EXPECT_NE(a.thread, std::this_thread::get_id());
}

// The two errors split by cause: an address with a recognizable but foreign scheme is
// UnsupportedScheme, while a missing scheme or host, or a space or line break, is InvalidUrl.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAddressTest,
    ::testing::Values(RefusedCase{"Ftp", "ftp://127.0.0.1/file", HttpError::UnsupportedScheme},
                      RefusedCase{"File", "file:///etc/passwd", HttpError::UnsupportedScheme},
                      RefusedCase{"JavaScript", "javascript:alert(1)", HttpError::UnsupportedScheme},
                      RefusedCase{"Gopher", "gopher://127.0.0.1/", HttpError::UnsupportedScheme},
                      RefusedCase{"Empty", "", HttpError::InvalidUrl},
                      RefusedCase{"NoScheme", "127.0.0.1/text", HttpError::InvalidUrl},
                      RefusedCase{"NoHost", "http:///text", HttpError::InvalidUrl},
                      RefusedCase{"Space", "http://127.0.0.1/a b", HttpError::InvalidUrl},
                      RefusedCase{"Newline", "http://127.0.0.1/a\nb", HttpError::InvalidUrl}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, TotalTimeoutEndsASlowRequest) {
  HttpSettings settings = Settings();
  // Only the total time is shortened. The connection itself succeeds and the handler then holds
  // the answer, so it is this limit that must fire.
  settings.requestTimeoutSeconds = 0.3;
  HttpClient client(settings);
  HttpResponse r = client.GetBlocking(server_.Url("/slow"));
  EXPECT_EQ(r.error, HttpError::Timeout) << r.errorText;
}

// A port with no listener must be told apart from a slow server: the expected error is
// ConnectFailed, not Timeout.
TEST_F(HttpClientTest, RefusedConnectionIsAConnectFailure) {
  HttpClient client(Settings());
  const int port = test::ClosedLoopbackPort();
  HttpResponse r = client.GetBlocking("http://127.0.0.1:" + std::to_string(port) + "/text");
  EXPECT_EQ(r.error, HttpError::ConnectFailed) << r.errorText;
}

TEST_F(HttpClientTest, CancelReturnsAfterTheCallbackRan) {
  HttpClient client(Settings());
  const fs::path file = temp_ / "cache9.mp4";
  Inbox inbox;
  const HttpRequestId get = client.Get(server_.Url("/slow"), inbox.Slot());
  const HttpRequestId download = client.Download(server_.Url("/slow"), file, inbox.Slot());
  client.Cancel(get);
  // Arrived does not wait, so this holds only if Cancel returned after the callback had run. It
  // must come before Take, which uses up the future.
  EXPECT_TRUE(inbox.Arrived(0));
  client.Cancel(download);
  EXPECT_TRUE(inbox.Arrived(1));
  EXPECT_EQ(inbox.Take(0).response.error, HttpError::Cancelled);
  EXPECT_EQ(inbox.Take(1).response.error, HttpError::Cancelled);
  // The cancelled download may leave neither its target nor a temporary file.
  EXPECT_TRUE(FilesIn(temp_.path()).empty());
  client.Cancel(get);  // a finished id is ignored
  client.Cancel(12345);
}

TEST_F(HttpClientTest, DestructionCancelsRequestsInFlightWithoutWaitingForTheServer) {
  // Declared outside the client's scope so that the results can still be inspected after the
  // client is gone.
  Inbox inbox;
  {
    HttpClient client(Settings());
    for (int i = 0; i < 3; ++i) client.Get(server_.Url("/slow"), inbox.Slot());
    client.Download(server_.Url("/slow"), temp_ / "cache1.mp4", inbox.Slot());
  }
  for (size_t i = 0; i < 4; ++i) {
    // ASSERT stops here if a callback is missing; otherwise Take would wait the full kPatience for
    // it.
    ASSERT_TRUE(inbox.Arrived(i)) << "callback " << i << " missing after destruction";
    EXPECT_EQ(inbox.Take(i).response.error, HttpError::Cancelled);
  }
  EXPECT_TRUE(FilesIn(temp_.path()).empty());
}

TEST_F(HttpClientTest, CallbacksMayChainRequestsAndBlockingCallsAreRefusedThere) {
  HttpClient client(Settings());
  Inbox inbox;
  // Both slots are taken before the request starts, which fixes their indices: 0 for the chained
  // request, 1 for the blocking one.
  auto chained = inbox.Slot();
  auto blocking = inbox.Slot();
  client.Get(server_.Url("/text"), [&](HttpResponse) {
    client.Get(server_.Url("/bytes/5"), chained);
    // A blocking call on the worker would wait for work that only this same thread can do, so it
    // must return WrongThread at once.
    HttpResponse refused = client.GetBlocking(server_.Url("/text"));
    blocking(std::move(refused));
  });
  EXPECT_EQ(inbox.Take(0).response.body, "abcde");
  Arrival a = inbox.Take(1);
  EXPECT_EQ(a.response.error, HttpError::WrongThread);
}

// The last reference to the client goes away on its own worker thread. A destructor that simply
// waited for that thread to end would wait for itself, so the bounded wait below turns such a hang
// into a failure.
TEST_F(HttpClientTest, ClientDestroyedFromItsOwnCallbackShutsDownCleanly) {
  auto client = std::make_unique<HttpClient>(Settings());
  auto destroyed = std::make_shared<std::promise<void>>();
  std::future<void> done = destroyed->get_future();
  client->Get(server_.Url("/text"), [&client, destroyed](HttpResponse) {
    client.reset();
    destroyed->set_value();
  });
  EXPECT_EQ(done.wait_for(kPatience), std::future_status::ready);
  // Safe to read from this thread because reset() happens before the promise is set.
  EXPECT_EQ(client, nullptr);
}

// The address check the client and the browser share.
struct UrlCase {
  const char* url;
  bool ok;
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << PrintableForLog(c.url); }
};

class WebUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebUrlTest, Check) {
  const WebUrlCheck check = CheckWebUrl(GetParam().url);
  EXPECT_EQ(check.ok, GetParam().ok) << GetParam().url << ": " << check.reason;
  // The reason is filled in exactly when the address is refused, so callers can log it without a
  // second check.
  EXPECT_EQ(check.reason.empty(), GetParam().ok);
}

// The scheme may be in upper case, but a missing host, a single slash, a foreign scheme, non-ASCII
// bytes and control bytes, including 0x7f, are refused. Cases are named by index because addresses
// contain characters that test names may not.
INSTANTIATE_TEST_SUITE_P(Table, WebUrlTest,
                         ::testing::Values(UrlCase{"https://vantrel.example/store", true},
                                           UrlCase{"HTTP://vantrel.example", true},
                                           UrlCase{"http://127.0.0.1:8080/a?b=1&c=2#top", true},
                                           UrlCase{"https://", false}, UrlCase{"https:/vantrel.example", false},
                                           UrlCase{"mailto:someone@vantrel.example", false},
                                           UrlCase{"https://vantrel.example/\xC3\xA9", false},
                                           UrlCase{"https://vantrel.example/\t", false},
                                           UrlCase{"https://vantrel.example/\x7f", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Control bytes become \x and two upper-case hex digits. The limit counts only the kept text: ten
// characters cut to 4 give "xxxx..." with the dots on top.
TEST(PrintableForLogTest, EscapesControlBytesAndCutsLongText) {
  EXPECT_EQ(PrintableForLog("a\nb\x01"), "a\\x0Ab\\x01");
  EXPECT_EQ(PrintableForLog(std::string(10, 'x'), 4), "xxxx...");
}

}  // namespace
}  // namespace vt
