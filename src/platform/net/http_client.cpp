/*
 * Runs HTTP transfers on one worker thread that drives a libcurl multi handle. A public call fills
 * a Transfer, notes any reason to refuse it and passes it to Submit, which queues it under the
 * mutex and wakes the worker. Run starts queued transfers, carries out cancels and lets curl move
 * data through WriteBody and WriteHeader; an ended transfer goes through Finish, which settles its
 * file and runs its callback on the worker. Cancel and the blocking calls wait for that thread, so
 * they first test whether they are on it.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>
#include <pthread.h>  // pthread_setname_np: names the worker in debuggers and crash reports
#include <unistd.h>   // fsync, getpid

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/web_url.h"

namespace vt {

namespace detail {

enum class TransferKind { Get, Post, Download, Stream };

// One request from submission to its callback. Owned by the worker once taken from the queue;
// curl holds a pointer to it, so it never moves (always behind a unique_ptr).
struct Transfer {
  HttpRequestId id = 0;
  TransferKind kind = TransferKind::Get;
  std::string url;
  std::string postBody;
  std::filesystem::path file;
  std::filesystem::path tempFile;
  // Open only between Start and SettleDownload and null otherwise, so the destructor never closes
  // it twice.
  std::FILE* out = nullptr;
  HttpCallback done;
  HttpClient::StreamData onData;  // streams only
  std::vector<std::string> extraHeaders;
  bool streamStopped = false;     // onData asked to end the stream
  std::chrono::steady_clock::time_point lastData;  // streams: when the last byte arrived
  HttpError refused = HttpError::None;  // set when the address was refused before starting
  std::string refusedText;

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  int64_t limit = 0;
  // This flag, writeFailed and streamStopped record why WriteBody stopped: curl reports the same
  // write error for all three.
  bool tooLarge = false;
  bool writeFailed = false;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // The handle goes before the header list, because curl keeps a pointer to the list instead of a
  // copy. A handle still attached to multi must be removed from it before this runs.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headerList != nullptr) curl_slist_free_all(headerList);
    if (out != nullptr) std::fclose(out);
  }
};

// State shared by the HttpClient and its worker. The thread holds a shared_ptr to it, so it
// outlives the client when the client is destroyed from a callback. Run, Start, CancelNow,
// DropIdleStreams, Complete and Finish belong to the worker and are called without the mutex held.
struct HttpClientImpl : std::enable_shared_from_this<HttpClientImpl> {
  HttpSettings settings;
  CURLM* multi = nullptr;
  std::thread worker;
  // Holds the default id until Run stores its own; that matches no running thread, so
  // IsWorkerThread is false before the first request.
  std::atomic<std::thread::id> workerId{};
  // Starts at 1, which leaves 0 free as an id that Cancel ignores.
  std::atomic<HttpRequestId> nextId{1};

  // Shared between callers and the worker.
  std::mutex mutex;
  std::condition_variable cancelDone;
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::vector<HttpRequestId> cancels;
  uint64_t cancelTickets = 0;  // cancels asked for so far
  uint64_t cancelsDone = 0;    // cancels the worker has carried out (callbacks finished)
  bool stop = false;
  // Once this is set the worker takes nothing more and multi may be freed. It changes under the
  // mutex, so callers test it there before they touch multi.
  bool exited = false;
  bool started = false;  // the worker is started by the first request, not by the constructor

  // Worker only.
  std::map<HttpRequestId, std::unique_ptr<Transfer>> active;

  HttpRequestId Submit(std::unique_ptr<Transfer> transfer);
  void Run();
  void Start(std::unique_ptr<Transfer> transfer);
  void CancelNow(HttpRequestId id);
  void DropIdleStreams();
  void Complete(std::unique_ptr<Transfer> transfer, CURLcode code);
  void Finish(std::unique_ptr<Transfer> transfer, HttpError error, std::string errorText);
};

}  // namespace detail

namespace {

using detail::Transfer;
using detail::TransferKind;

const char* MethodName(TransferKind kind) { return kind == TransferKind::Post ? "POST" : "GET"; }

// A header line the caller may add: "Name: value" of printable ASCII, no line breaks.
bool IsHeaderLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    // Line breaks are below 0x20, so one string cannot turn into two header lines.
    if (u < 0x20 || u >= 0x7f) return false;
  }
  for (char c : line.substr(0, colon)) {
    if (c == ' ' || c == '\t') return false;
  }
  return true;
}

// Opening of the error texts: the method and the address. It reads the transfer, so callers build
// their text before they move the pointer on.
std::string Describe(const Transfer& t) {
  return std::string(MethodName(t.kind)) + " " + PrintableForLog(t.url);
}

// Keeps a timeout between 1 ms and a day: 2.5 gives 2500, and 0 gives 1 rather than 0, which curl
// would take as its default or as no limit.
long Millis(double seconds) {
  return static_cast<long>(std::clamp(seconds, 0.001, 86400.0) * 1000.0);
}

std::string Trim(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b])) != 0) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])) != 0) --e;
  return std::string(text.substr(b, e - b));
}

// curl's write callback, called for each piece of the body as it arrives. A return value other
// than n makes curl abort the transfer; the flag set just before tells MapCurlError the reason.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Tested before the piece is stored: with 90 bytes received, a limit of 100 and 20 more
  // arriving, 110 is too many and none of the 20 are kept. The bytes are already decompressed
  // here, so the limit holds for the unpacked size.
  if (t->response.bytes + static_cast<int64_t>(n) > t->limit) {
    t->tooLarge = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  if (t->kind == TransferKind::Stream) {
    t->lastData = std::chrono::steady_clock::now();
    if (t->onData && !t->onData(std::string_view(data, n))) {
      t->streamStopped = true;
      return 0;
    }
  } else if (t->kind == TransferKind::Download) {
    if (std::fwrite(data, 1, n, t->out) != n) {
      t->writeFailed = true;
      return 0;
    }
  } else {
    t->response.body.append(data, n);
  }
  t->response.bytes += static_cast<int64_t>(n);
  return n;
}

// Keeps the headers of the last response only: a status line starts a new response (after a
// redirect or an interim 100 Continue).
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    t->response.headers.clear();
    return n;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return n;
  std::string name = Trim(line.substr(0, colon));
  // Lower-case keys make lookups independent of the server's spelling and let repeated headers
  // meet in one entry.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string value = Trim(line.substr(colon + 1));
  auto [it, inserted] = t->response.headers.emplace(name, value);
  // Two lines "Vary: a" and "Vary: b" become the one value "a, b".
  if (!inserted) it->second += ", " + value;
  return n;
}

HttpError MapCurlError(CURLcode code, const Transfer& t) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::UnsupportedScheme;
    case CURLE_URL_MALFORMAT: return HttpError::InvalidUrl;
    case CURLE_TOO_MANY_REDIRECTS: return HttpError::TooManyRedirects;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return HttpError::ConnectFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return HttpError::TlsFailed;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    case CURLE_WRITE_ERROR:
      // WriteBody's flags split the shared write error; a stream that onData ended counts as
      // cancelled, not as a network failure.
      if (t.streamStopped) return HttpError::Cancelled;
      if (t.tooLarge) return HttpError::TooLarge;
      if (t.writeFailed) return HttpError::FileError;
      return HttpError::NetworkFailed;
    default: return HttpError::NetworkFailed;
  }
}

void RemoveQuietly(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

// Closes the download's file; for a successful transfer makes it durable and moves it into
// place. Returns an error text, empty on success.
std::string SettleDownload(Transfer& t, bool keep) {
  // A download refused before its file was opened has nothing to settle.
  if (t.out == nullptr) return {};
  std::string problem;
  // fflush hands stdio's buffer to the system and fsync puts it on disk. Both come before the
  // rename, so the final name never points at data that is still being written.
  if (keep && (std::fflush(t.out) != 0 || fsync(fileno(t.out)) != 0)) problem = "could not flush the file";
  if (std::fclose(t.out) != 0 && problem.empty()) problem = "could not close the file";
  t.out = nullptr;
  if (keep && problem.empty()) {
    std::error_code ec;
    // Replaces an existing target in one step; both names share a folder, so no copy between file
    // systems is needed.
    std::filesystem::rename(t.tempFile, t.file, ec);
    if (ec) problem = "could not move the file into place: " + ec.message();
  }
  if (!keep || !problem.empty()) RemoveQuietly(t.tempFile);
  return problem;
}

// Library set-up, once per process; thread-safe through the static's initialisation.
void InitCurlOnce() {
  static const CURLcode kGlobalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (kGlobalInit != CURLE_OK) Log::Error(std::string("libcurl set-up failed: ") + curl_easy_strerror(kGlobalInit));
}

}  // namespace

namespace detail {

// Takes ownership and returns the id. Once the lock is released the worker may finish the transfer
// at any moment, so the callback can run before the caller has stored the id.
HttpRequestId HttpClientImpl::Submit(std::unique_ptr<Transfer> transfer) {
  const HttpRequestId id = nextId.fetch_add(1);
  transfer->id = id;
  std::unique_lock lock(mutex);
  if (exited || (stop && !started)) {
    // Only reachable when a caller races the client's destruction; still one callback.
    lock.unlock();
    // The lock is given up before the callback runs, as the callback may submit or cancel and both
    // lock this non-recursive mutex.
    HttpResponse response;
    response.url = transfer->url;
    response.error = HttpError::Cancelled;
    response.errorText = Describe(*transfer) + ": the HTTP client has shut down";
    if (transfer->done) transfer->done(std::move(response));
    return id;
  }
  incoming.push_back(std::move(transfer));
  if (!started) {
    // A game that never goes online never pays for the thread, nor for libcurl's set-up (which
    // sets up OpenSSL: a megabyte and more of tables and read configuration).
    InitCurlOnce();
    multi = curl_multi_init();
    started = true;
    worker = std::thread([self = shared_from_this()] { self->Run(); });
  }
  curl_multi_wakeup(multi);  // under the lock: the worker cannot clean `multi` up meanwhile
  return id;
}

// The worker's loop. Each round takes the shared lists, starts the new transfers, carries out the
// cancels, lets curl work, delivers what ended and sleeps until there is more to do. Starting
// comes before cancelling so that a cancel finds a request submitted in the same round.
void HttpClientImpl::Run() {
  workerId.store(std::this_thread::get_id());
  pthread_setname_np(pthread_self(), "vt-http");
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> taken;
    std::vector<HttpRequestId> cancelIds;
    uint64_t ticket = 0;
    bool stopping = false;
    {
      std::lock_guard lock(mutex);
      taken.swap(incoming);
      cancelIds.swap(cancels);
      // Read under the same lock as the list, so it covers exactly the cancels just taken. With
      // two callers at tickets 4 and 5 this is 5, and storing 5 in cancelsDone releases both.
      ticket = cancelTickets;
      stopping = stop;
    }
    for (auto& t : taken) {
      if (stopping) {
        std::string text = Describe(*t) + ": cancelled (client shutting down)";
        Finish(std::move(t), HttpError::Cancelled, std::move(text));
      } else {
        Start(std::move(t));
      }
    }
    for (HttpRequestId id : cancelIds) CancelNow(id);
    {
      std::lock_guard lock(mutex);
      cancelsDone = std::max(cancelsDone, ticket);
    }
    cancelDone.notify_all();

    if (stopping) {
      while (!active.empty()) CancelNow(active.begin()->first);
      std::lock_guard lock(mutex);
      // Tested under the lock that sets exited, so a request is either seen here and cancelled or
      // answered by Submit itself; none falls in between.
      if (incoming.empty() && cancels.empty()) {
        exited = true;
        break;
      }
      continue;  // callbacks queued more work: cancel that too
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    // Ended transfers are gathered first and delivered after the message loop, because a callback
    // may cancel others and so change active and multi.
    std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      const CURLcode code = msg->data.result;  // read before removing the handle
      curl_multi_remove_handle(multi, msg->easy_handle);
      auto it = active.find(raw->id);
      finished.emplace_back(std::move(it->second), code);
      active.erase(it);
    }
    for (auto& [t, code] : finished) Complete(std::move(t), code);
    DropIdleStreams();
    if (!finished.empty()) continue;  // callbacks may have queued work; look before sleeping
    // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent before
    // this call makes it return at once, so a request queued meanwhile does not wait.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  cancelDone.notify_all();
  // No handle is attached any more, as active was emptied, and callers leave multi alone once
  // exited is set.
  curl_multi_cleanup(multi);
  multi = nullptr;
}

// Sets up the curl handle and files the transfer under active. A path that cannot go on ends in
// Finish instead, so the caller still gets its callback.
void HttpClientImpl::Start(std::unique_ptr<Transfer> t) {
  if (t->refused != HttpError::None) {
    const HttpError error = t->refused;
    std::string text = std::move(t->refusedText);
    Finish(std::move(t), error, std::move(text));
    return;
  }
  if (t->kind == TransferKind::Download) {
    std::error_code ec;
    if (t->file.has_parent_path()) std::filesystem::create_directories(t->file.parent_path(), ec);
    char suffix[64];
    // The process id and the Transfer's address keep parallel downloads to the same target apart:
    // map.bin might become .map.bin.part-1234-55d0c0 in the same folder.
    std::snprintf(suffix, sizeof suffix, ".part-%ld-%llx", static_cast<long>(getpid()),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(t.get())));
    t->tempFile = t->file.parent_path() / ("." + t->file.filename().string() + suffix);
    t->out = std::fopen(t->tempFile.c_str(), "wb");
    if (t->out == nullptr) {
      std::string text = Describe(*t) + ": cannot write " + t->tempFile.string() + ": " +
                         std::generic_category().message(errno);
      Finish(std::move(t), HttpError::FileError, std::move(text));
      return;
    }
  }

  t->limit = t->kind == TransferKind::Download ? settings.maxDownloadBytes
             : t->kind == TransferKind::Stream   ? INT64_MAX
                                                 : settings.maxResponseBytes;
  t->response.url = t->url;
  t->easy = curl_easy_init();
  if (t->easy == nullptr) {
    std::string text = Describe(*t) + ": could not create a transfer";
    Finish(std::move(t), HttpError::NetworkFailed, std::move(text));
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Cancelling or shutting down while a host name is still being looked up must not wait for the
  // resolver thread (a dead DNS server would hold the game for the system's resolve timeout).
  curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Covers redirects too: a server cannot send the transfer on to another kind of address such as
  // file:.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With no redirects allowed, a 3xx answer is not followed and Complete reports it as HttpStatus.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, settings.maxRedirects > 0 ? 1L : 0L);
  // A negative limit would mean endless redirects to curl; the clamp turns it into 0.
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::clamp(settings.maxRedirects, 0, 50)));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(settings.connectTimeoutSeconds));
  if (!settings.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());
  if (t->kind == TransferKind::Stream) {
    // No end in sight by design: only silence ends it (DropIdleStreams).
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 0L);
    // Counted from the start, so a server that never sends a byte is given up too.
    t->lastData = std::chrono::steady_clock::now();
  } else {
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     Millis(t->kind == TransferKind::Download ? settings.downloadTimeoutSeconds
                                                              : settings.requestTimeoutSeconds));
    // Refuses early when the server announces the size; WriteBody catches a body that grows too
    // large unannounced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
  }
  curl_easy_setopt(e, CURLOPT_USERAGENT, settings.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever this libcurl can decode
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WriteHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  for (const std::string& line : t->extraHeaders) t->headerList = curl_slist_append(t->headerList, line.c_str());
  if (t->kind == TransferKind::Post) {
    t->headerList = curl_slist_append(t->headerList, "Content-Type: application/json");
    t->headerList = curl_slist_append(t->headerList, "Accept: application/json");
    t->headerList = curl_slist_append(t->headerList, "Expect:");  // no 100-continue round trip
    // curl reads the body from postBody without a copy, so the string must stay untouched until
    // the handle is gone. The explicit size lets it contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
  }
  if (t->headerList != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
  if (CURLMcode rc = curl_multi_add_handle(multi, e); rc != CURLM_OK) {
    std::string text = Describe(*t) + ": could not start (" + curl_multi_strerror(rc) + ")";
    Finish(std::move(t), HttpError::NetworkFailed, std::move(text));
    return;
  }
  const HttpRequestId id = t->id;
  active.emplace(id, std::move(t));
}

// Worker thread only. Ends a running or still queued transfer and runs its callback with
// Cancelled; an id that is unknown or already done is ignored.
void HttpClientImpl::CancelNow(HttpRequestId id) {
  auto it = active.find(id);
  if (it == active.end()) {
    // Submitted from a callback and not started yet.
    std::unique_ptr<Transfer> waiting;
    {
      std::lock_guard lock(mutex);
      auto w = std::find_if(incoming.begin(), incoming.end(), [id](const auto& t) { return t->id == id; });
      if (w == incoming.end()) return;
      waiting = std::move(*w);
      incoming.erase(w);
    }
    std::string text = Describe(*waiting) + ": cancelled";
    Finish(std::move(waiting), HttpError::Cancelled, std::move(text));
    return;
  }
  std::unique_ptr<Transfer> t = std::move(it->second);
  // Out of active before Finish, so a callback that cancels its own id finds nothing; then off
  // multi before the handle is destroyed.
  active.erase(it);
  curl_multi_remove_handle(multi, t->easy);
  std::string text = Describe(*t) + ": cancelled";
  Finish(std::move(t), HttpError::Cancelled, std::move(text));
}

void HttpClientImpl::DropIdleStreams() {
  // Checked at least once a second: the worker's poll wakes up that often.
  const auto now = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(std::clamp(settings.streamIdleTimeoutSeconds, 0.001, 86400.0));
  // Collected first, since erasing from active inside the loop over it would invalidate the loop's
  // iterator.
  std::vector<HttpRequestId> idle;
  for (const auto& [id, t] : active) {
    if (t->kind == TransferKind::Stream && now - t->lastData > limit) idle.push_back(id);
  }
  for (HttpRequestId id : idle) {
    auto it = active.find(id);
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", settings.streamIdleTimeoutSeconds);
    std::string text = Describe(*t) + ": " + std::string(HttpErrorName(HttpError::Timeout)) + " (no data for " + seconds + " s)";
    Finish(std::move(t), HttpError::Timeout, std::move(text));
  }
}

void HttpClientImpl::Complete(std::unique_ptr<Transfer> t, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  t->response.status = static_cast<int>(status);
  if (code != CURLE_OK) {
    const HttpError error = MapCurlError(code, *t);
    // The buffer names the particular cause; when it is empty, the general text for the code fills
    // in.
    std::string detail = t->errorBuffer[0] != '\0' ? t->errorBuffer : curl_easy_strerror(code);
    if (error == HttpError::TooLarge) {
      detail = "response larger than the limit of " + std::to_string(t->limit) + " bytes";
    } else if (error == HttpError::FileError) {
      detail = "cannot write " + t->tempFile.string();
    }
    std::string text = Describe(*t) + ": " + std::string(HttpErrorName(error)) + " (" + detail + ")";
    Finish(std::move(t), error, std::move(text));
    return;
  }
  // curl sees a 404 as a completed transfer, so it is turned into an error here. Status, headers
  // and a body held in memory still reach the callback; a download's file is discarded.
  if (status < 200 || status > 299) {
    std::string text = Describe(*t) + ": HTTP " + std::to_string(status);
    Finish(std::move(t), HttpError::HttpStatus, std::move(text));
    return;
  }
  Finish(std::move(t), HttpError::None, {});
}

// The one way out for a transfer the worker has taken: each passes through here once, which gives
// its callback one call. The pointer is taken by value and the transfer ends its life here.
void HttpClientImpl::Finish(std::unique_ptr<Transfer> t, HttpError error, std::string errorText) {
  if (t->kind == TransferKind::Download) {
    // Done before the callback, so that on success the file is already in place when it runs. If
    // settling fails, a success becomes FileError.
    std::string problem = SettleDownload(*t, error == HttpError::None);
    if (!problem.empty()) {
      error = HttpError::FileError;
      errorText = Describe(*t) + ": " + problem + " (" + t->file.string() + ")";
    }
  }
  HttpResponse response = std::move(t->response);
  response.url = t->url;
  response.error = error;
  response.errorText = std::move(errorText);
  HttpCallback done = std::move(t->done);
  t.reset();  // release the transfer (and its curl handle) before the callback runs
  if (done) done(std::move(response));
}

}  // namespace detail

namespace {

// Refuses what no transfer should start with, so the callback can name the reason clearly.
void CheckAddress(Transfer& t) {
  // A refusal is only recorded; Start passes it to Finish, so the caller hears of it through the
  // callback like other failures, not inside its own call.
  for (const std::string& line : t.extraHeaders) {
    if (!IsHeaderLine(line)) {
      t.refused = HttpError::InvalidUrl;
      t.refusedText = Describe(t) + ": refused: malformed request header " + PrintableForLog(line, 60);
      return;
    }
  }
  WebUrlCheck check = CheckWebUrl(t.url);
  if (check.ok) return;
  t.refused = check.schemeRefused ? HttpError::UnsupportedScheme : HttpError::InvalidUrl;
  t.refusedText = Describe(t) + ": refused: " + check.reason;
}

}  // namespace

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "ok";
    case HttpError::HttpStatus: return "HTTP error status";
    case HttpError::InvalidUrl: return "invalid address";
    case HttpError::UnsupportedScheme: return "unsupported scheme";
    case HttpError::TooManyRedirects: return "too many redirects";
    case HttpError::Timeout: return "timed out";
    case HttpError::ConnectFailed: return "could not connect";
    case HttpError::TlsFailed: return "TLS failure";
    case HttpError::TooLarge: return "response too large";
    case HttpError::FileError: return "file error";
    case HttpError::Cancelled: return "cancelled";
    case HttpError::WrongThread: return "blocking call on the HTTP worker thread";
    case HttpError::NetworkFailed: return "network failure";
  }
  return "unknown";
}

HttpClient::HttpClient(HttpSettings settings) : impl_(std::make_shared<detail::HttpClientImpl>()) {
  // Not changed after this, which lets the worker read them without the mutex.
  impl_->settings = std::move(settings);  // libcurl is set up by the first request
}

// Blocks until the worker has cancelled what is left, so the remaining callbacks have run before
// this returns. From a callback it cannot wait for its own thread and lets it go instead.
HttpClient::~HttpClient() {
  bool started = false;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
    started = impl_->started;
    if (started && !impl_->exited) curl_multi_wakeup(impl_->multi);
  }
  if (!started) {
    impl_->multi = nullptr;  // never made: no request was ever submitted
    impl_->exited = true;
  } else if (IsWorkerThread()) {
    impl_->worker.detach();  // the worker owns a share of impl_ and ends after this callback
  } else if (impl_->worker.joinable()) {
    impl_->worker.join();
  }
}

HttpRequestId HttpClient::Get(std::string url, HttpCallback done) { return Get(std::move(url), {}, std::move(done)); }

HttpRequestId HttpClient::Get(std::string url, HttpHeaders headers, HttpCallback done) {
  auto t = std::make_unique<Transfer>();
  t->kind = TransferKind::Get;
  t->url = std::move(url);
  t->done = std::move(done);
  t->extraHeaders = std::move(headers);
  CheckAddress(*t);
  return impl_->Submit(std::move(t));
}

// onData gets the pieces on the worker as they arrive and response.body stays empty; returning
// false ends the stream as Cancelled. done runs once at the end.
HttpRequestId HttpClient::Stream(std::string url, HttpHeaders headers, StreamData onData, HttpCallback done) {
  auto t = std::make_unique<Transfer>();
  t->kind = TransferKind::Stream;
  t->url = std::move(url);
  t->done = std::move(done);
  t->onData = std::move(onData);
  t->extraHeaders = std::move(headers);
  CheckAddress(*t);
  return impl_->Submit(std::move(t));
}

HttpRequestId HttpClient::PostJson(std::string url, std::string jsonBody, HttpCallback done) {
  auto t = std::make_unique<Transfer>();
  t->kind = TransferKind::Post;
  t->url = std::move(url);
  t->postBody = std::move(jsonBody);
  t->done = std::move(done);
  CheckAddress(*t);
  return impl_->Submit(std::move(t));
}

HttpRequestId HttpClient::Download(std::string url, std::filesystem::path file, HttpCallback done) {
  auto t = std::make_unique<Transfer>();
  t->kind = TransferKind::Download;
  t->url = std::move(url);
  t->file = std::move(file);
  t->done = std::move(done);
  CheckAddress(*t);
  // A path such as "saves/" names only a folder. The address is checked first and its reason wins.
  if (t->refused == HttpError::None && (t->file.empty() || !t->file.has_filename())) {
    t->refused = HttpError::FileError;
    t->refusedText = Describe(*t) + ": refused: no target file name";
  }
  return impl_->Submit(std::move(t));
}

// Called from another thread, it returns once the worker has dealt with the cancel, so the
// callback of a request the worker had taken has finished by then. The caller must not hold a lock
// which a callback needs, or both wait forever.
void HttpClient::Cancel(HttpRequestId id) {
  if (id == 0) return;
  if (IsWorkerThread()) {
    impl_->CancelNow(id);
    return;
  }
  std::unique_lock lock(impl_->mutex);
  if (impl_->exited || !impl_->started) return;
  impl_->cancels.push_back(id);
  const uint64_t ticket = ++impl_->cancelTickets;
  curl_multi_wakeup(impl_->multi);
  // wait lets go of the mutex while it sleeps, so the worker can take the list; testing exited
  // keeps the caller from waiting for a worker that has ended.
  impl_->cancelDone.wait(lock, [&] { return impl_->cancelsDone >= ticket || impl_->exited; });
}

namespace {

// Turns an asynchronous call into a blocking one: submit starts it with a callback that fills the
// promise, and get sleeps until then. This relies on one callback for each request; with none it
// would never return.
template <typename Submit>
HttpResponse WaitFor(const HttpClient& client, std::string url, Submit submit) {
  if (client.IsWorkerThread()) {
    HttpResponse response;
    response.url = std::move(url);
    response.error = HttpError::WrongThread;
    response.errorText = "blocking HTTP request for " + PrintableForLog(response.url) +
                         " refused on the HTTP worker thread (it would wait for itself)";
    return response;
  }
  std::promise<HttpResponse> promise;
  std::future<HttpResponse> result = promise.get_future();
  submit(std::move(url), [&promise](HttpResponse r) { promise.set_value(std::move(r)); });
  return result.get();
}

}  // namespace

HttpResponse HttpClient::GetBlocking(std::string url) {
  return WaitFor(*this, std::move(url), [this](std::string u, HttpCallback done) { Get(std::move(u), std::move(done)); });
}

HttpResponse HttpClient::PostJsonBlocking(std::string url, std::string jsonBody) {
  // Capturing by reference works because WaitFor calls this before it returns, and at most once,
  // so the body can be moved out.
  return WaitFor(*this, std::move(url), [&](std::string u, HttpCallback done) {
    PostJson(std::move(u), std::move(jsonBody), std::move(done));
  });
}

HttpResponse HttpClient::DownloadBlocking(std::string url, std::filesystem::path file) {
  return WaitFor(*this, std::move(url), [&](std::string u, HttpCallback done) {
    Download(std::move(u), std::move(file), std::move(done));
  });
}

const HttpSettings& HttpClient::settings() const { return impl_->settings; }

bool HttpClient::IsWorkerThread() const { return std::this_thread::get_id() == impl_->workerId.load(); }

}  // namespace vt
