// A scene for the cross-promotion tests: the real store in a temp folder, the real templates of
// content/ (CanvasTemplate, CrossAds, the render texture), an HTTPS server on loopback with a
// certificate made for the test (the HTTP client trusts only it) that serves promotion videos
// and counts what it was asked, a browser whose opener records the pages it is asked to open,
// and one object holding Bridge and Ombrelcrossinstall, plus a canvas with one slot.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/game_types.h"
#include "platform/content/template_library.h"
#include "platform/content/template_system.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/services/browser.h"
#include "platform/services/service_system.h"
#include "platform/store/key_value_store.h"
#include "platform/store/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "services/bridge.h"
#include "services/cross_ads_event.h"
#include "services/ombrelcrossinstall.h"
#include "support/loopback_https_server.h"
#include "support/temp_dir.h"

namespace vantrel::test {

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const std::filesystem::path kPromoVideo = std::filesystem::path(VANTREL_TEST_FIXTURES) / "video/promo_test.mp4";

class CrossPromotionScene {
 public:
  explicit CrossPromotionScene(vt::HttpSettings http = {})
      : certificate(vt::test::MakeTestCertificate(dir.path(), "server")),
        server(certificate),
        store(vt::KeyValueStore::Open(dir / "store.db")),
        prefs(store.get()),
        library(VANTREL_CONTENT_DIR, registry) {
    video = ReadBytes(kPromoVideo);
    server.server().Get(R"(/v/(\d+)\.mp4)", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      res.set_content(video, "video/mp4");
    });
    server.server().Get(R"(/hold/(\d+)\.mp4)", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      server.HoldUntilReleased();
      res.set_content(video, "video/mp4");
    });
    server.server().Get("/corrupt.mp4", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      res.set_content(std::string(4096, '\x5a'), "video/mp4");
    });
    // The remote configuration: whatever the test set with SetConfig, and one that never answers.
    server.server().Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      std::lock_guard lock(mutex);
      res.status = configStatus;
      for (const auto& [name, value] : configHeaders) res.set_header(name, value);
      if (!configBody.empty()) res.set_content(configBody, "application/json");
    });
    server.server().Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      server.HoldUntilReleased();
      res.set_content("{}", "application/json");
    });
    server.Start();

    http.caFile = certificate.cert.string();
    client = std::make_unique<vt::HttpClient>(http);
    const std::filesystem::path opener = dir / "opener.sh";
    {
      std::ofstream script(opener);
      script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir / "opened.txt").string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    browser = std::make_unique<vt::Browser>(opener.string());

    vt::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    scene.GetOrAddSystem<vt::TemplateSystem>().Attach(&library);
    auto& services = scene.GetOrAddSystem<vt::ServiceSystem>();
    services.http = client.get();
    services.browser = browser.get();
    services.persistentDataPath = dir / "data";
    vt::GameObject& object = scene.CreateObject("Services");
    bridge = &object.AddComponent<Bridge>();
    cross = &object.AddComponent<Ombrelcrossinstall>();

    vt::GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<vt::Canvas>();
    canvasObject.AddComponent<vt::CanvasScaler>();
    vt::RectTransform& slotRect = vt::RectTransform::Create(scene, "Slot", &canvasObject.transform());
    slotRect.gameObject().AddComponent<vt::Image>();  // the placeholder the show removes
    slot = &slotRect.gameObject().AddComponent<CrossAdsEvent>();
    slot->container = &slotRect;
    scene.Frame(1.0f / 60.0f);  // first frame: the display is made
  }

  // The server stops first: its handlers use members that go before it.
  ~CrossPromotionScene() { server.Stop(); }

  // "ID-video-game-name" with the video served by this server under `path` ("/v/3.mp4").
  std::string Entry(int id, const std::string& path) const {
    return std::to_string(id) + "-" + server.Url(path) + "-https://games.example/" + std::to_string(id) + "-Game " +
           std::to_string(id);
  }

  // Runs frames until `done` holds (bounded: only a hang reaches the limit).
  bool FramesUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      scene.Frame(1.0f / 60.0f);
    }
    return true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
  }

  // Hands the value over and runs frames until every download it started has ended.
  void Apply(const std::string& value) {
    cross->InitCrossAds(value);
    Frames(2);  // the apply step runs in the next drain and starts the downloads
    EXPECT_TRUE(FramesUntil([this] { return cross->downloadsRunning() == 0; }));
  }

  void SetConfig(int status, std::string body, std::map<std::string, std::string> headers = {}) {
    std::lock_guard lock(mutex);
    configStatus = status;
    configBody = std::move(body);
    configHeaders = std::move(headers);
  }

  int Requests(const std::string& path) {
    std::lock_guard lock(mutex);
    return requests[path];
  }
  int AllRequests() {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const auto& [path, count] : requests) n += count;
    return n;
  }

  std::filesystem::path Cache(int id) const { return dir / "data" / ("cache" + std::to_string(id) + ".mp4"); }
  std::vector<std::string> Opened() const {
    std::vector<std::string> lines;
    std::ifstream in(dir / "opened.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  vt::test::TempDir dir;
  vt::test::TestCertificate certificate;
  vt::test::LoopbackHttpsServer server;
  std::string video;
  std::unique_ptr<vt::KeyValueStore> store;
  vt::ScopedPrefs prefs;
  vt::TypeRegistry registry;
  vt::TemplateLibrary library;
  std::unique_ptr<vt::HttpClient> client;
  std::unique_ptr<vt::Browser> browser;
  vt::Scene scene;  // last: destroyed first, while what it uses still lives
  Bridge* bridge = nullptr;
  Ombrelcrossinstall* cross = nullptr;
  CrossAdsEvent* slot = nullptr;

 private:
  void Count(const std::string& path) {
    std::lock_guard lock(mutex);
    ++requests[path];
  }
  std::mutex mutex;
  std::map<std::string, int> requests;
  int configStatus = 200;
  std::string configBody = "{}";
  std::map<std::string, std::string> configHeaders;
};

}  // namespace vantrel::test
