/*
 * Holds a streaming HTTP request open to a push relay, cuts the bytes into lines and turns message
 * lines into PushMessage values for the owner's callback. Connect runs on the worker, OnData
 * gathers the pieces and OnEnded schedules the next Connect, a cycle that lasts until Stop.
 * generation_ marks the current connection: Connect and Stop both raise it, so late callbacks of
 * an older one do nothing. lineMutex_ guards the partial line and mutex_ the connection state;
 * where both are held, lineMutex_ is taken first.
 */
#include "platform/services/push_relay_stream.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/web_url.h"

namespace vt {

namespace {

// A missing member and one of another type both read as empty text, so a numeric "id" counts as no
// id instead of throwing.
std::string TextMember(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// A result with neither message nor error means a line to ignore, such as a keepalive. An error
// discards the whole line, while a warning alone leaves the message standing.
PushLine ParsePushLine(std::string_view line) {
  PushLine out;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  if (line.empty()) return out;  // a blank line between events
  const nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    out.error = "not a JSON object";
    return out;
  }
  const std::string event = TextMember(doc, "event");
  if (event == "open" || event == "keepalive" || event == "poll_request") return out;
  if (event != "message") {
    out.error = event.empty() ? "no \"event\"" : "unknown event \"" + PrintableForLog(event, 40) + "\"";
    return out;
  }
  PushMessage message;
  message.messageId = TextMember(doc, "id");
  const std::string topic = TextMember(doc, "topic");
  if (!topic.empty()) message.from = "/topics/" + topic;
  const std::string title = TextMember(doc, "title");
  const std::string body = TextMember(doc, "message");
  // With neither title nor text the notification stays absent, which marks the message as
  // data-only.
  if (!title.empty() || !body.empty()) message.notification = PushNotification{title, body};
  const std::string link = TextMember(doc, "click");
  if (!link.empty()) {
    if (CheckWebUrl(link).ok) {
      message.link = link;
    } else {
      out.warning = "link \"" + PrintableForLog(link, 80) + "\" dropped: only http and https addresses are kept";
    }
  }
  if (auto data = doc.find("data"); data != doc.end()) {
    if (!data->is_object()) {
      out.error = "\"data\" is not an object of text values";
      return out;
    }
    for (const auto& [key, value] : data->items()) {
      // Dumping a text would add quotes, so texts are copied as they are; other values become
      // their JSON text, 5 giving "5".
      message.data[key] = value.is_string() ? value.get<std::string>()
                                            : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  out.message = std::move(message);
  return out;
}

// The floor of 0.05 s keeps a zero or negative limit from turning reconnects into a busy loop.
PushRelayStream::PushRelayStream(HttpClient& client, std::string url, double reconnectMaxSeconds, OnMessage onMessage)
    : client_(client), url_(std::move(url)), reconnectMaxSeconds_(std::max(reconnectMaxSeconds, 0.05)),
      onMessage_(std::move(onMessage)) {}

PushRelayStream::~PushRelayStream() { Stop(); }

void PushRelayStream::Start() {
  {
    std::lock_guard lock(mutex_);
    if (running_) return;
    running_ = true;
    failures_ = 0;
  }
  worker_.Post([this] { Connect(); });
}

// The generation is raised before the cancel, so callbacks arriving meanwhile are ignored. Cancel
// runs without mutex_, because the callbacks it waits for take it. If Connect is still opening the
// stream, request_ is 0 here and Connect cancels the new request itself.
void PushRelayStream::Stop() {
  HttpRequestId id = 0;
  {
    std::lock_guard lock(mutex_);
    running_ = false;
    id = request_;
    request_ = 0;
    ++generation_;
  }
  client_.Cancel(id);  // returns once its callback has finished
}

int PushRelayStream::connectionsMade() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

void PushRelayStream::Connect() {
  uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    // request_ is nonzero while a stream is open, so a second queued Connect does not open
    // another.
    if (!running_ || request_ != 0) return;
    generation = ++generation_;
    heardFromServer_ = false;
    ++connections_;
  }
  {
    std::lock_guard lineLock(lineMutex_);
    // An unfinished line of the last connection is dropped; joined to the first bytes of the new
    // stream it would corrupt that line.
    line_.clear();
  }
  const HttpRequestId id = client_.Stream(
      url_, {"Accept: application/x-ndjson, application/json"},
      [this, generation](std::string_view piece) {
        {
          std::lock_guard lock(mutex_);
          if (generation != generation_) return false;
        }
        return OnData(piece);
      },
      [this, generation](HttpResponse response) {
        {
          std::lock_guard lock(mutex_);
          if (generation != generation_) return;
          request_ = 0;
          endedGeneration_ = generation;
        }
        OnEnded(response);
      });
  bool stale = false;
  {
    std::lock_guard lock(mutex_);
    if (generation == generation_ && running_) {
      // If the end callback ran before Stream returned, request_ must stay 0: a finished id would
      // make the Connect posted by OnEnded give up at its first check, and the stream would not
      // come back.
      if (endedGeneration_ != generation) request_ = id;  // not when it has already ended
    } else {
      stale = true;  // stopped while it was being opened
    }
  }
  if (stale) client_.Cancel(id);
}

// Pieces need not end at line breaks: "ab\ncd" completes "ab" and keeps "cd" for the next piece.
// The length is checked before appending, so line_ never grows past the limit. Returning false
// gives up the connection.
bool PushRelayStream::OnData(std::string_view piece) {
  std::lock_guard lineLock(lineMutex_);
  while (!piece.empty()) {
    const size_t newline = piece.find('\n');
    const std::string_view part = piece.substr(0, newline);
    if (line_.size() + part.size() > kMaxLineBytes) {
      Log::Warning("push relay: " + PrintableForLog(url_) + " sent a line longer than " +
                   std::to_string(kMaxLineBytes) + " bytes; reconnecting");
      line_.clear();
      return false;
    }
    line_.append(part);
    if (newline == std::string_view::npos) return true;
    piece.remove_prefix(newline + 1);
    PushLine parsed = ParsePushLine(line_);
    line_.clear();
    if (!parsed.error.empty()) {
      Log::Warning("push relay: line refused (" + parsed.error + ")");
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      // Each accepted line counts, keepalives and blank ones included, so a quiet but working
      // relay resets the back-off.
      heardFromServer_ = true;
    }
    if (!parsed.warning.empty()) Log::Warning("push relay: " + parsed.warning);
    if (parsed.message && onMessage_) onMessage_(std::move(*parsed.message));
  }
  return true;
}

void PushRelayStream::OnEnded(const HttpResponse& response) {
  double delay = 0.0;
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    failures_ = heardFromServer_ ? 0 : failures_ + 1;
    // After a connection that delivered a line the wait is 0.5 s; failures in a row give 1, 2, 4 s
    // and so on, so with a limit of 60 the seventh waits 60 s, not 64.
    delay = std::min(reconnectMaxSeconds_, std::pow(2.0, std::min(failures_, 20)) * 0.5);
  }
  // Only the log entry is skipped for a cancelled request; while running_ holds, the reconnect is
  // still scheduled.
  if (response.error != HttpError::Cancelled) {
    Log::Info("push relay: stream ended (" + (response.ok() ? std::string("closed by the server") : response.errorText) +
              "); reconnecting in " + std::to_string(delay).substr(0, 4) + " s");
  }
  worker_.PostAfter(delay, [this] { Connect(); });
}

}  // namespace vt
