/*
 * Keeps an install token, the subscribed topics and two listener maps behind one mutex, and runs
 * callbacks on a single worker. Subscribe opens one relay stream per topic when a relay is set;
 * the stream passes its messages to InjectMessage, which posts them to the worker for the message
 * listeners. Adding a token listener, subscribing or asking for permission can trigger the one
 * announcement of the token, which is read from its file or made on first need. Functions ending
 * in Locked expect the caller to hold mutex_. Listeners are copied under it but called after its
 * release, so they may call back into this object.
 */
#include "platform/services/local_push_messaging.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/web_url.h"

namespace vt {

namespace {

constexpr size_t kTokenLength = 64;  // hex digits: 256 random bits
constexpr size_t kMaxTopicLength = 900;

// Lowercase only, to match what NewToken writes: a file holding the same digits in capitals counts
// as invalid and is replaced.
bool IsToken(const std::string& text) {
  return text.size() == kTokenLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A draw gives 32 bits, used four at a time from the low end, so eight draws fill the 64 digits. A
// draw of 0x1234abcd adds "dcba4321".
std::string NewToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string token;
  token.reserve(kTokenLength);
  while (token.size() < kTokenLength) {
    unsigned bits = device();
    for (int i = 0; i < 8 && token.size() < kTokenLength; ++i, bits >>= 4) token += kHex[bits & 0xf];
  }
  return token;
}

// Subscribe puts the name unescaped into the stream URL, so '/', '?', '#' and spaces are refused
// here. Length counts bytes, and non-ASCII letters fail.
bool IsTopicName(const std::string& topic) {
  if (topic.empty() || topic.size() > kMaxTopicLength) return false;
  return std::all_of(topic.begin(), topic.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~' || c == '%';
  });
}

}  // namespace

// An empty folder leaves tokenFile_ empty, which TokenLocked takes as memory only. Trailing
// slashes are cut from the relay address because Subscribe adds its own before the topic.
LocalPushMessaging::LocalPushMessaging(std::filesystem::path dataFolder, PushRelaySettings relay)
    : relay_(std::move(relay)) {
  if (!dataFolder.empty()) tokenFile_ = dataFolder / kTokenFileName;
  while (!relay_.relayUrl.empty() && relay_.relayUrl.back() == '/') relay_.relayUrl.pop_back();
}

// The order matters. Streams go first, since their callback calls InjectMessage on this object;
// then the listener maps are emptied, so a delivery still waiting on the worker finds nobody to
// call. worker_ is the last member and so is destroyed before the maps and the mutex its tasks
// use.
LocalPushMessaging::~LocalPushMessaging() {
  std::map<std::string, std::unique_ptr<PushRelayStream>> streams;
  {
    std::lock_guard lock(mutex_);
    streams.swap(streams_);
  }
  streams.clear();  // outside the lock: stopping waits for a message being handed over
  std::lock_guard lock(mutex_);
  messageListeners_.clear();
  tokenListeners_.clear();
}

void LocalPushMessaging::CheckAndFixDependencies(DependencyDone done) {
  if (done) worker_.Post([done = std::move(done)] { done(DependencyStatus::Available); });
}

// Catches up when listeners were added while registration was off. With no listener yet, the next
// AddTokenListener makes the announcement instead. Switching off does not take back a token
// already announced.
void LocalPushMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  registrationOnInit_ = enabled;
  if (enabled && !tokenListeners_.empty() && !tokenAnnounced_) AnnounceTokenLocked();
}

// Both kinds of listener draw ids from one counter starting at 1, so the two maps never share an
// id.
PushMessaging::ListenerId LocalPushMessaging::AddMessageListener(MessageListener listener) {
  std::lock_guard lock(mutex_);
  const ListenerId id = nextListener_++;
  messageListeners_.emplace(id, std::move(listener));
  return id;
}

// Does not wait for the worker: a delivery that has already copied the listener can still call it
// after this returns.
void LocalPushMessaging::RemoveMessageListener(ListenerId id) {
  std::lock_guard lock(mutex_);
  messageListeners_.erase(id);
}

PushMessaging::ListenerId LocalPushMessaging::AddTokenListener(TokenListener listener) {
  std::lock_guard lock(mutex_);
  const ListenerId id = nextListener_++;
  tokenListeners_.emplace(id, std::move(listener));
  // token_ is already filled here, as the flag and the token are set under one hold of the mutex.
  // The task looks the listener up by id when it runs, so one removed in between is not called.
  if (tokenAnnounced_) {
    worker_.Post([this, id, token = token_] {
      TokenListener target;
      {
        std::lock_guard guard(mutex_);
        if (auto it = tokenListeners_.find(id); it != tokenListeners_.end()) target = it->second;
      }
      if (target) target(token);
    });
  } else if (registrationOnInit_) {
    // The new listener must already be in the map, or the announcement's list of ids would miss
    // it.
    AnnounceTokenLocked();
  }
  return id;
}

void LocalPushMessaging::RemoveTokenListener(ListenerId id) {
  std::lock_guard lock(mutex_);
  tokenListeners_.erase(id);
}

// A completed result means the topic was recorded, not that the relay answered: Start only posts
// the connection attempt. Subscribing again to a topic completes too but keeps the one stream. An
// invalid name records nothing and makes no token.
void LocalPushMessaging::Subscribe(std::string topic, Done done) {
  ServiceTaskResult result;
  {
    std::lock_guard lock(mutex_);
    if (!IsTopicName(topic)) {
      result = ServiceTaskResult::Fault("InvalidTopicName", "push messaging: invalid topic name \"" +
                                                                PrintableForLog(topic) + "\" (1 to 900 of A-Z a-z 0-9 - _ . ~ %)");
    } else {
      if (!tokenAnnounced_) AnnounceTokenLocked();  // subscribing needs a registration
      topics_.insert(topic);
      if (relay_.client != nullptr && !relay_.relayUrl.empty() && streams_.find(topic) == streams_.end()) {
        auto stream = std::make_unique<PushRelayStream>(*relay_.client, relay_.relayUrl + "/" + topic + "/json",
                                                        relay_.reconnectMaxSeconds,
                                                        [this](PushMessage message) { InjectMessage(std::move(message)); });
        stream->Start();
        streams_.emplace(topic, std::move(stream));
      }
    }
  }
  if (result.completed()) {
    Log::Info("push messaging: subscribed to topic " + topic +
              (relay_.relayUrl.empty() ? " (no relay set: nothing will be pushed)"
                                       : " at " + PrintableForLog(relay_.relayUrl)));
  }
  if (done) worker_.Post([done = std::move(done), result = std::move(result)] { done(result); });
}

// The token is made and announced even when the answer is a refusal.
void LocalPushMessaging::RequestPermission(Done done) {
  {
    std::lock_guard lock(mutex_);
    if (!tokenAnnounced_) AnnounceTokenLocked();
  }
  ServiceTaskResult result = relay_.notificationsAllowed
                                 ? ServiceTaskResult::Done()
                                 : ServiceTaskResult::Fault("PermissionDenied",
                                                            "push messaging: notifications are switched off "
                                                            "(services.pushNotificationsAllowed)");
  if (done) worker_.Post([done = std::move(done), result = std::move(result)] { done(result); });
}

// Listeners are gathered when the task runs, not when the message is posted, so one added in the
// meantime also hears it.
void LocalPushMessaging::InjectMessage(PushMessage message) {
  worker_.Post([this, message = std::move(message)] {
    std::vector<MessageListener> targets;
    {
      std::lock_guard lock(mutex_);
      for (const auto& [id, listener] : messageListeners_) targets.push_back(listener);
    }
    for (const MessageListener& listener : targets) listener(message);
  });
}

std::set<std::string> LocalPushMessaging::Topics() const {
  std::lock_guard lock(mutex_);
  return topics_;
}

std::string LocalPushMessaging::Token() {
  std::lock_guard lock(mutex_);
  return TokenLocked();
}

// Looks in memory, then in the file, then makes a new token. The caller's lock is held through the
// file work, so two threads asking at once get the same token. A file that cannot be opened is
// passed over silently; one with unfit content is logged and replaced.
std::string LocalPushMessaging::TokenLocked() {
  if (!token_.empty()) return token_;
  if (!tokenFile_.empty()) {
    std::ifstream in(tokenFile_);
    if (in) {
      std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
      if (IsToken(stored)) {
        token_ = stored;
        return token_;
      }
      Log::Warning("push messaging: " + tokenFile_.string() + " holds no valid token; making a new one");
    }
  }
  token_ = NewToken();
  if (!tokenFile_.empty()) {
    // Written beside and renamed, so a crash never leaves half a token.
    std::error_code ec;
    std::filesystem::create_directories(tokenFile_.parent_path(), ec);
    const std::filesystem::path temp = tokenFile_.string() + ".tmp";
    {
      // The inner block closes the file before the rename, which Windows can refuse while it is
      // open. The state is read after the flush, so that a failed write of buffered text is
      // noticed.
      std::ofstream out(temp, std::ios::trunc);
      out << token_ << '\n';
      out.flush();
      if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, tokenFile_, ec);
    if (ec) {
      // Reusing ec drops any error of the removal itself. token_ stays set, so this run keeps one
      // token.
      std::filesystem::remove(temp, ec);
      Log::Warning("push messaging: cannot store the token in " + tokenFile_.string() + "; it lasts this run only");
    }
  }
  return token_;
}

// Callers check tokenAnnounced_ first, so this runs once per object. Posting ids instead of
// functions leaves out a listener removed before the task runs.
void LocalPushMessaging::AnnounceTokenLocked() {
  tokenAnnounced_ = true;
  const std::string token = TokenLocked();
  // The listeners of this moment; later ones hear the token from AddTokenListener.
  std::vector<ListenerId> ids;
  for (const auto& [id, listener] : tokenListeners_) ids.push_back(id);
  worker_.Post([this, token, ids = std::move(ids)] {
    std::vector<TokenListener> targets;
    {
      std::lock_guard lock(mutex_);
      for (ListenerId id : ids) {
        if (auto it = tokenListeners_.find(id); it != tokenListeners_.end()) targets.push_back(it->second);
      }
    }
    for (const TokenListener& listener : targets) listener(token);
  });
}

}  // namespace vt
