// A scene wired to the real desktop services (house rewarded video, analytics file in a temp
// folder, browser, social SDK) with one object holding Bridge and ShowAds, for the service tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/browser.h"
#include "platform/services/house_ad_provider.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/service_system.h"
#include "platform/services/social_sdk.h"
#include "services/bridge.h"
#include "services/show_ads.h"
#include "support/temp_dir.h"

namespace vantrel::test {

// Runs frames until `done` holds; the bound only keeps a broken build from hanging (the
// services answer from their own threads, so some waiting is unavoidable).
inline bool FramesUntil(vt::Scene& scene, const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    scene.Frame(1.0f / 60.0f);
  }
  return true;
}

// Every line of analytics.jsonl, keys in file order.
inline std::vector<nlohmann::ordered_json> ReadAnalytics(const std::filesystem::path& dataFolder) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(dataFolder / vt::JsonLinesAnalytics::kFileName);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(nlohmann::ordered_json::parse(line));
  }
  return lines;
}

inline std::vector<std::string> EventNames(const std::filesystem::path& dataFolder) {
  std::vector<std::string> names;
  for (const auto& line : ReadAnalytics(dataFolder)) names.push_back(line.at("event").get<std::string>());
  return names;
}

struct ServicesScene {
  explicit ServicesScene(vt::HouseAdDef def = {}) : ads(def) {
    auto& services = scene.GetOrAddSystem<vt::ServiceSystem>();
    services.adMediation = &ads;
    services.houseAd = &ads;
    services.analytics = &analytics;
    services.browser = &browser;
    services.socialSdk = &sdk;
    vt::GameObject& object = scene.CreateObject("Services");
    bridge = &object.AddComponent<Bridge>();
    showAds = &object.AddComponent<ShowAds>();
    scene.Frame(1.0f / 60.0f);  // ShowAds registers its impression listener on its first frame
  }

  vt::test::TempDir data;
  vt::JsonLinesAnalytics analytics{data.path()};
  vt::HouseAdProvider ads;  // after analytics: its worker stops before analytics goes
  vt::Browser browser{"true"};  // an opener that starts and ends at once
  vt::LocalSocialSdk sdk;
  vt::Scene scene;  // last: destroyed first, while the services still live
  Bridge* bridge = nullptr;
  ShowAds* showAds = nullptr;
};

}  // namespace vantrel::test
