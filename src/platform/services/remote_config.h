// The remote configuration service: key → value settings that the maker changes on a server.
// Values are fetched, then activated; until then the defaults (or the last activated values)
// stay in force.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/service_task.h"

namespace vt {

enum class ConfigValueSource {
  Static,   // neither a default nor a fetched value: empty
  Default,  // from SetDefaults
  Remote,   // from an activated fetch
};

struct ConfigValue {
  std::string text;
  ConfigValueSource source = ConfigValueSource::Static;

  const std::string& StringValue() const { return text; }
  bool BoolValue() const;       // "true", "1", "yes", "on" in any case; else false
  int64_t LongValue() const;    // decimal whole number; 0 when the text is not one
  double DoubleValue() const;   // decimal number; 0 when the text is not one
};

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Unknown, Error, Throttled };

struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::NoFetchYet;
  FetchFailureReason failureReason = FetchFailureReason::None;  // when status is Failure
  std::chrono::system_clock::time_point fetchTime{};            // last successful fetch
  std::chrono::system_clock::time_point throttledEndTime{};     // when failureReason is Throttled
};

class RemoteConfig {
 public:
  using Done = std::function<void(ServiceTaskResult)>;
  using ActivateDone = std::function<void(bool activated)>;

  virtual ~RemoteConfig() = default;

  // Every completion callback below runs on the service's worker thread, never the caller's.

  // Replaces the defaults; in force at once, `done` follows.
  virtual void SetDefaults(std::map<std::string, std::string> defaults, Done done) = 0;

  // Fetches the values from the server without activating them. With `cacheExpirationSeconds`
  // > 0 a successful fetch younger than that is reused without asking the server. A failure
  // (Faulted) keeps everything as it was.
  virtual void Fetch(double cacheExpirationSeconds, Done done) = 0;

  // Makes the last fetched values the active ones. They are in force when Activate returns;
  // `done` then says whether there were fetched values to activate.
  virtual void Activate(ActivateDone done) = 0;

  // Fetch (always asking the server) and, when it succeeds, activate; `done` reports the fetch.
  virtual void FetchAndActivate(Done done) = 0;

  // Any thread.
  virtual FetchInfo Info() const = 0;
  virtual std::vector<std::string> Keys() const = 0;  // defaults and active values, sorted
  virtual ConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace vt
