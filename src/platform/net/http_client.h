// The HTTP client of the outside services (remote configuration, analytics collector, video
// downloads). Requests run on one worker thread; results come back by callback on that thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Limits every request of one client obeys. Copied at construction.
struct HttpSettings {
  double connectTimeoutSeconds = 10.0;    // to reach the server (DNS + TCP + TLS), seconds, > 0
  double requestTimeoutSeconds = 30.0;    // whole GET/POST transfer, seconds, > 0
  double downloadTimeoutSeconds = 600.0;  // whole download transfer, seconds, > 0
  int maxRedirects = 5;                   // redirects followed, 0 = none (0 ... 50)
  int64_t maxResponseBytes = 4 * 1024 * 1024;      // GET/POST body, decoded bytes, > 0
  int64_t maxDownloadBytes = 256 * 1024 * 1024;    // downloaded file, decoded bytes, > 0
  std::string userAgent = "Vantrel/0.1";
  // PEM file of the certificate authorities to trust instead of the system's; empty: the system's.
  // A private server (or a test's own server) is then trusted and nothing else is.
  std::string caFile;
  // A stream that delivers no byte for this long is dropped (the server or the link died), s, > 0.
  double streamIdleTimeoutSeconds = 90.0;
};

// Extra request header lines ("If-None-Match: \"abc\""). A line with a control character or
// without "name: " is refused (the request ends with InvalidUrl), so server-given text cannot
// add headers of its own.
using HttpHeaders = std::vector<std::string>;

enum class HttpError {
  None,               // the server answered with a 2xx status
  HttpStatus,         // the server answered with another status (see `status`)
  InvalidUrl,         // not a well-formed absolute web address
  UnsupportedScheme,  // a scheme other than http/https, also as a redirect target
  TooManyRedirects,   // more redirects than HttpSettings::maxRedirects
  Timeout,            // the connect or the total timeout ran out
  ConnectFailed,      // host not found or connection refused
  TlsFailed,          // certificate not trusted, wrong host name, or handshake failure
  TooLarge,           // the body grew past the size limit
  FileError,          // the download's file could not be written or moved into place
  Cancelled,          // Cancel() or client shutdown
  WrongThread,        // a blocking call made on the client's own worker thread (would deadlock)
  NetworkFailed,      // any other transfer failure
};

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
  HttpError error = HttpError::None;
  int status = 0;          // HTTP status of the final response; 0 when no response arrived
  std::string body;        // body of a GET/POST (also for non-2xx answers); empty for downloads
  std::map<std::string, std::string> headers;  // final response's headers, names lower-case
  std::string url;         // the address asked for
  int64_t bytes = 0;       // body bytes received (written to the file for a download)
  std::string errorText;   // one line naming the request and what went wrong; empty when ok

  bool ok() const { return error == HttpError::None; }
};

using HttpRequestId = uint64_t;  // 0 is never a request
using HttpCallback = std::function<void(HttpResponse)>;

namespace detail {
struct HttpClientImpl;
}

class HttpClient {
 public:
  explicit HttpClient(HttpSettings settings = {});
  // Cancels every request still running; each gets its callback with Cancelled before this
  // returns. If called from one of its own callbacks, the worker finishes that work and exits on
  // its own instead of being waited for.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Asynchronous requests, callable from any thread (also from a callback). `done` runs exactly
  // once, on the client's worker thread, also when the address is refused at once; keep it short
  // (the game's components only enqueue onto their main-thread queues).
  HttpRequestId Get(std::string url, HttpCallback done);
  HttpRequestId Get(std::string url, HttpHeaders headers, HttpCallback done);
  HttpRequestId PostJson(std::string url, std::string jsonBody, HttpCallback done);
  // Writes the body to a temporary file beside `file` and renames it into place only after a
  // complete 2xx answer, so a failed or cancelled download leaves neither a partial file nor a
  // change to an existing `file`. Creates missing parent folders.
  HttpRequestId Download(std::string url, std::filesystem::path file, HttpCallback done);

  // A long-lived GET whose body is handed over as it arrives: `onData` runs on the worker thread
  // for every piece (any size, not split at lines); returning false ends the stream (the callback
  // then reports Cancelled). There is no total timeout and no size limit; the connect timeout and
  // HttpSettings::streamIdleTimeoutSeconds apply. `done` runs once when the stream ends; its body
  // is empty.
  using StreamData = std::function<bool(std::string_view piece)>;
  HttpRequestId Stream(std::string url, HttpHeaders headers, StreamData onData, HttpCallback done);

  // Aborts a request. When Cancel returns, the request's callback has finished (with Cancelled
  // if the request had not ended yet). Unknown or finished ids are ignored.
  void Cancel(HttpRequestId id);

  // Blocking forms for tools and tests: wait for the result on the calling thread. Refused with
  // WrongThread on the client's own worker thread.
  HttpResponse GetBlocking(std::string url);
  HttpResponse PostJsonBlocking(std::string url, std::string jsonBody);
  HttpResponse DownloadBlocking(std::string url, std::filesystem::path file);

  const HttpSettings& settings() const;
  bool IsWorkerThread() const;  // true on the thread that runs the callbacks

 private:
  std::shared_ptr<detail::HttpClientImpl> impl_;  // shared with the worker thread
};

}  // namespace vt
