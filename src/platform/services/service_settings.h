// Settings of the outside services, from the "services" object of content/settings.json and
// then from command-line overrides ("services.houseAdSeconds=1").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/net/http_client.h"
#include "platform/services/house_ad_provider.h"

namespace vt {

struct ServiceSettings {
  // Rewarded video (house ad).
  double houseAdSeconds = 3.0;    // how long the house video plays, seconds, >= 0
  bool houseAdAvailable = true;   // false: no rewarded video is available

  // Analytics, remote configuration, reachability; an empty address switches the feature off.
  std::string analyticsCollectorUrl;  // events are also POSTed here
  std::string remoteConfigUrl;        // empty: the defaults only
  std::string reachabilityUrl;        // empty: reachability from the network interfaces

  // HTTP.
  double httpConnectTimeoutSeconds = 10.0;   // > 0
  double httpRequestTimeoutSeconds = 30.0;   // > 0
  double httpDownloadTimeoutSeconds = 600.0; // > 0
  int httpMaxRedirects = 5;                  // 0 ... 50
  int64_t httpMaxResponseBytes = 4 * 1024 * 1024;     // > 0
  int64_t httpMaxDownloadBytes = 32 * 1024 * 1024;    // > 0; promotion videos above it are refused

  // Live services (everything stays local while the addresses are empty).
  std::string httpCaFile;                    // PEM of the only CAs to trust; empty: the system's
  double httpStreamIdleTimeoutSeconds = 90.0;  // a silent push stream is dropped after it, > 0
  std::string pushRelayUrl;                  // push relay base; the game streams <base>/<topic>/json
  double pushReconnectMaxSeconds = 60.0;     // longest wait between stream reconnects, > 0
  bool pushNotificationsAllowed = true;      // the desktop's answer to the permission request
  int64_t analyticsBatchSize = 50;           // log records per collector request, > 0
  double analyticsSendIntervalSeconds = 10.0;  // pause between collector sends, > 0
  int64_t analyticsFileMaxBytes = 8 * 1024 * 1024;  // analytics.jsonl is rotated past it, > 0

  // System.
  std::string browserCommand = "xdg-open";   // program that opens a web page
  std::string appIdentifier = "com.vantrel.game";  // also the push topic

  // Pages the game links to.
  std::string storeUrl = "https://vantrel.example/store";
  std::string instagramUrl = "https://vantrel.example/social/photos";
  std::string facebookUrl = "https://vantrel.example/social/community";
  std::string youtubeUrl = "https://vantrel.example/social/videos";
  std::string twitterUrl = "https://vantrel.example/social/news";
  std::string privacyPolicyUrl = "https://vantrel.example/privacy";

  // Takes every known member of `services` (the "services" object) that has the right type and
  // range; a wrong or unknown member is skipped with one warning naming `origin` and the member.
  void MergeJson(const nlohmann::json& services, std::string_view origin);

  // One override as from the command line: `key` is "services.<member>" (or just "<member>"),
  // `value` its text ("1", "true", "https://…"). Returns false, with a warning, when the key is
  // unknown or the value does not fit; the setting then keeps its value.
  bool ApplyOverride(std::string_view key, std::string_view value);

  HttpSettings Http() const;
  HouseAdDef HouseAd() const;
};

// The settings of `settingsFile` (content/settings.json) over the built-in defaults. A missing
// or unreadable file, or one without a "services" object, gives the defaults with one warning.
ServiceSettings LoadServiceSettings(const std::filesystem::path& settingsFile);

}  // namespace vt
