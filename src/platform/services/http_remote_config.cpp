/*
 * Fetches a JSON document over HTTP and moves its values through two stages: OnFetched puts them
 * into fetched_, and ActivateLocked copies them into active_, which GetValue reads ahead of
 * defaults_. Both fetch calls go through StartFetch, and the answer comes back to OnFetched;
 * mutex_ guards the state they share. Callers hear their results on worker_, outside the lock.
 * lastAnswer_ and etag_ belong together: they let a 304 stand for the whole document. The
 * destructor waits until the callback of each started request has finished.
 */
#include "platform/services/http_remote_config.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/web_url.h"
#include "platform/store/key_value_store.h"

namespace vt {

namespace {

constexpr double kDefaultThrottleSeconds = 60.0;
constexpr double kMaxThrottleSeconds = 7.0 * 24 * 3600;  // a week

// The server's "come back later" in seconds, from a Retry-After header in seconds.
double RetryAfterSeconds(const HttpResponse& response) {
  auto it = response.headers.find("retry-after");
  if (it == response.headers.end()) return kDefaultThrottleSeconds;
  double seconds = 0.0;
  const char* begin = it->second.data();
  const char* end = begin + it->second.size();
  // The whole text must be a number: "120" gives 120 s, while the date form of Retry-After, a
  // negative number or NaN falls back to 60 s. "1e30" parses and is cut to a week, 604800 s.
  auto [ptr, ec] = std::from_chars(begin, end, seconds);
  if (ec != std::errc() || ptr != end || !(seconds >= 0.0)) return kDefaultThrottleSeconds;
  return std::min(seconds, kMaxThrottleSeconds);  // a wild value must not overflow the clock
}

}  // namespace

bool ParseRemoteConfigDocument(std::string_view body, std::map<std::string, std::string>& values, std::string& error) {
  // Values go back to text by a recursive writer, so a deeply nested answer (a 4 MB body can nest
  // two million levels) would overflow the stack; such a value is skipped while parsing and the
  // document refused.
  bool tooDeep = false;
  const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                                  nlohmann::json&) {
    // The parser counts the outermost value as depth 0, so level 64 arrives as depth 63 and
    // passes, and level 65 arrives as 64 and is refused.
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kMaxRemoteConfigDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  };
  // With exceptions switched off, a syntax error yields a discarded value, tested below, instead
  // of a throw.
  nlohmann::json doc = nlohmann::json::parse(body, limitDepth, false);
  if (doc.is_discarded()) {
    error = "the answer is not valid JSON";
    return false;
  }
  if (tooDeep) {
    error = "the answer nests values deeper than " + std::to_string(kMaxRemoteConfigDepth) + " levels";
    return false;
  }
  if (!doc.is_object()) {
    error = "the answer is not a JSON object of key -> value";
    return false;
  }
  for (const auto& [key, value] : doc.items()) {
    if (value.is_null()) continue;
    // For example "on" is stored as on without quotes, true as the text true, and {"b": 1} as
    // {"b":1}. The replace handler keeps dump from throwing on text that is not UTF-8.
    values[key] = value.is_string() ? value.get<std::string>()
                                    : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return true;
}

namespace {

// Kept values back from the store; false when the text is not a JSON object of strings.
bool ReadKept(const std::string& text, std::map<std::string, std::string>& values) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (const auto& [key, value] : doc.items()) {
    // Entries read before the bad one stay in values, so a caller that gets false has to clear the
    // map.
    if (!value.is_string()) return false;
    values[key] = value.get<std::string>();
  }
  return true;
}

// An ETag as the server sent it, when it can go back in a header line unchanged.
bool IsUsableETag(const std::string& tag) {
  // Only printable ASCII and spaces pass: a line break in the tag would end the If-None-Match
  // header line early. An empty tag is unusable and means no conditional request.
  if (tag.empty() || tag.size() > 512) return false;
  for (char c : tag) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) return false;
  }
  return true;
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(HttpClient& client, std::string url, KeyValueStore* store)
    : client_(client), url_(std::move(url)), store_(store) {
  if (store_ == nullptr) return;
  const std::string active = store_->GetString(kActiveKey, "");
  if (!active.empty() && !ReadKept(active, active_)) {
    active_.clear();
    Log::Warning("remote config: the kept values are damaged; starting from the defaults");
  }
  const std::string fetched = store_->GetString(kFetchedKey, "");
  const std::string etag = store_->GetString(kETagKey, "");
  // The kept answer is useful only together with its tag, because a 304 is answered from
  // lastAnswer_. If either one is missing or damaged, both stay empty and the next fetch asks for
  // the full document.
  if (!fetched.empty() && IsUsableETag(etag) && ReadKept(fetched, lastAnswer_)) {
    etag_ = etag;
  } else {
    lastAnswer_.clear();
  }
}

void HttpRemoteConfig::Keep(const char* key, const std::map<std::string, std::string>& values) {
  if (store_ == nullptr) return;
  store_->SetString(key, nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

HttpRemoteConfig::~HttpRemoteConfig() {
  std::vector<HttpRequestId> ids;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    for (const auto& [serial, id] : inFlight_) ids.push_back(id);
  }
  // mutex_ must be free here: Cancel waits for the callback, and OnFetched needs the mutex to
  // finish.
  for (HttpRequestId id : ids) client_.Cancel(id);  // each returns once its callback is done
  // A callback that had already begun when closing_ was set may still be on its way out.
  std::unique_lock lock(mutex_);
  callbacksDone_.wait(lock, [this] { return callbacksOwed_ == 0; });
}

void HttpRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults, Done done) {
  {
    std::lock_guard lock(mutex_);
    // Replaces the whole set; defaults from an earlier call are not merged in.
    defaults_ = std::move(defaults);
  }
  if (done) worker_.Post([done = std::move(done)] { done(ServiceTaskResult::Done()); });
}

void HttpRemoteConfig::Fetch(double cacheExpirationSeconds, Done done) {
  StartFetch(cacheExpirationSeconds, std::move(done), false);
}

void HttpRemoteConfig::Activate(ActivateDone done) {
  bool activated = false;
  {
    std::lock_guard lock(mutex_);
    // The outcome is fixed here under the lock; done only reports it later from the worker.
    activated = ActivateLocked();
  }
  if (done) worker_.Post([done = std::move(done), activated] { done(activated); });
}

void HttpRemoteConfig::FetchAndActivate(Done done) { StartFetch(0.0, std::move(done), true); }

FetchInfo HttpRemoteConfig::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

std::vector<std::string> HttpRemoteConfig::Keys() const {
  std::lock_guard lock(mutex_);
  // The set merges keys found in both maps and returns them sorted. Values fetched but not yet
  // activated do not count.
  std::set<std::string> keys;
  for (const auto& [key, value] : defaults_) keys.insert(key);
  for (const auto& [key, value] : active_) keys.insert(key);
  return {keys.begin(), keys.end()};
}

ConfigValue HttpRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const std::string k(key);
  // An activated value hides the default of the same key, even when its text is empty. A key in
  // neither map gives a default-constructed ConfigValue.
  if (auto it = active_.find(k); it != active_.end()) return {it->second, ConfigValueSource::Remote};
  if (auto it = defaults_.find(k); it != defaults_.end()) return {it->second, ConfigValueSource::Default};
  return {};
}

void HttpRemoteConfig::StartFetch(double cacheExpirationSeconds, Done done, bool activate) {
  using std::chrono::system_clock;
  std::unique_lock lock(mutex_);
  // An unset fetchTime means no fetch has succeeded yet, so nothing is fresh. With an expiration
  // of 3600, a success 30 minutes ago answers without a request; an expiration of 0, as
  // FetchAndActivate passes, always asks.
  const bool fresh = info_.fetchTime != system_clock::time_point{} && cacheExpirationSeconds > 0.0 &&
                     system_clock::now() - info_.fetchTime < std::chrono::duration<double>(cacheExpirationSeconds);
  if (url_.empty() || fresh) {
    if (url_.empty()) {
      // Nothing to ask: an empty fetch that succeeds, so the defaults stay in force.
      fetched_.clear();
      // Activating this empty result also drops remote values kept from an earlier run, and every
      // key falls back to its default.
      hasFetched_ = true;
      info_.status = LastFetchStatus::Success;
      info_.failureReason = FetchFailureReason::None;
      info_.fetchTime = system_clock::now();
    }
    if (activate) ActivateLocked();
    lock.unlock();
    if (url_.empty()) Log::Info("remote config: no address configured; using the defaults");
    if (done) worker_.Post([done = std::move(done)] { done(ServiceTaskResult::Done()); });
    return;
  }
  const uint64_t serial = nextSerial_++;
  // Registered and counted before Get, because the callback may run before Get returns. The id 0
  // is a placeholder until then.
  inFlight_.emplace(serial, 0);
  ++callbacksOwed_;
  info_.status = LastFetchStatus::Pending;
  info_.failureReason = FetchFailureReason::None;
  HttpHeaders headers;
  if (!etag_.empty()) headers.push_back("If-None-Match: " + etag_);
  lock.unlock();

  const HttpRequestId id = client_.Get(url_, std::move(headers), [this, serial, done = std::move(done), activate](HttpResponse r) mutable {
    OnFetched(r, serial, std::move(done), activate);
  });

  lock.lock();
  // If the callback has already finished, OnFetched has erased the serial, and the id must not be
  // put back.
  if (auto it = inFlight_.find(serial); it != inFlight_.end()) it->second = id;
}

void HttpRemoteConfig::OnFetched(const HttpResponse& response, uint64_t serial, Done done, bool activate) {
  using std::chrono::system_clock;
  std::map<std::string, std::string> values;
  std::string error;
  ServiceTaskResult result;
  // 304: the document is the one of the last answer.
  const bool unchanged = response.error == HttpError::HttpStatus && response.status == 304;
  const bool parsed = unchanged || (response.ok() && ParseRemoteConfigDocument(response.body, values, error));
  if (!response.ok() && !unchanged) error = response.errorText;
  std::string etag;
  // Only a full answer sets a new tag. After a 304 the current etag_ still names lastAnswer_ and
  // is left alone.
  if (auto it = response.headers.find("etag"); response.ok() && it != response.headers.end() && IsUsableETag(it->second)) {
    etag = it->second;
  }

  std::string logLine;
  bool report = false;
  {
    std::lock_guard lock(mutex_);
    // Once the destructor has set closing_, a late answer changes no state and its done is
    // dropped.
    if (!closing_ && response.error != HttpError::Cancelled) {
      report = true;
      if (parsed) {
        if (unchanged) {
          values = lastAnswer_;
        } else {
          lastAnswer_ = values;
          // Assigned even when empty: an answer without a usable tag must not leave the previous
          // document's tag beside the new values, in memory or in the store.
          etag_ = etag;
          Keep(kFetchedKey, lastAnswer_);
          if (store_ != nullptr) store_->SetString(kETagKey, etag_);
        }
        fetched_ = std::move(values);
        hasFetched_ = true;
        info_.status = LastFetchStatus::Success;
        info_.failureReason = FetchFailureReason::None;
        info_.fetchTime = system_clock::now();
        logLine = unchanged ? "remote config: " + PrintableForLog(url_) + " unchanged since the last fetch"
                            : "remote config: fetched " + std::to_string(fetched_.size()) + " values from " +
                                  PrintableForLog(url_);
        if (activate) ActivateLocked();
      } else {
        info_.status = LastFetchStatus::Failure;
        if (response.error == HttpError::HttpStatus && response.status == 429) {
          info_.failureReason = FetchFailureReason::Throttled;
          info_.throttledEndTime = system_clock::now() + std::chrono::duration_cast<system_clock::duration>(
                                                             std::chrono::duration<double>(RetryAfterSeconds(response)));
          result = ServiceTaskResult::Fault("Throttled", "remote config fetch throttled: " + error);
        } else {
          info_.failureReason = FetchFailureReason::Error;
          result = ServiceTaskResult::Fault("FetchFailed", "remote config fetch from " + PrintableForLog(url_) +
                                                               " failed: " + (error.empty() ? response.errorText : error));
        }
      }
    }
  }
  if (report) {
    if (result.completed()) {
      Log::Info(logLine);
    } else {
      Log::Warning(result.errors.front().text + "; keeping the current values");
    }
    if (done) worker_.Post([done = std::move(done), result = std::move(result)] { done(result); });
  }
  // The last touch of this object: the destructor may go on once the count is down.
  std::lock_guard lock(mutex_);
  // Notifying with the mutex still held matters: the destructor cannot leave its wait, and destroy
  // callbacksDone_, until this lock is released.
  inFlight_.erase(serial);
  --callbacksOwed_;
  callbacksDone_.notify_all();
}

// Needs mutex_ held. Returns false when nothing was fetched since the last activation. The new set
// replaces the old one whole, so a key the document no longer has goes back to its default. A 304
// also counts as a fetch, so activating after it returns true even if the values are the same.
bool HttpRemoteConfig::ActivateLocked() {
  if (!hasFetched_) return false;
  active_ = fetched_;
  hasFetched_ = false;
  Keep(kActiveKey, active_);
  return true;
}

}  // namespace vt
