#include "app/game_app.h"

#include "app/user_data.h"
#include "game/game_controller.h"
#include "app/game_types.h"
#include "platform/audio/audio_system.h"
#include "platform/engine_types.h"
#include "platform/content/template_system.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/services/browser.h"
#include "platform/services/house_ad_provider.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/service_system.h"
#include "platform/services/social_sdk.h"
#include "platform/ui/event_system.h"
#include "screens/ui_controller.h"

namespace vantrel {

GameApp::GameApp(const AppOptions& options) : options_(options) {
  serviceSettings_ = vt::LoadServiceSettings(std::filesystem::path(options_.contentDir) / "settings.json");
  for (const auto& [key, value] : options_.overrides) serviceSettings_.ApplyOverride(key, value);
  http_ = std::make_unique<vt::HttpClient>(serviceSettings_.Http());
  vt::RegisterEngineTypes(registry_);
  RegisterGameTypes(registry_);
  library_ = std::make_unique<vt::TemplateLibrary>(options_.contentDir, registry_);
  decodedClips_ = std::make_shared<vt::AudioSystem::ClipTable>();
  Install(options_.dataDir);
}

void GameApp::Uninstall() {
  scene_.reset();  // components may still write saved values while they are torn down
  socialSdk_.reset();
  browser_.reset();
  ads_.reset();  // its worker may still be reporting an impression to analytics: stop it first
  analytics_.reset();
  prefs_.reset();
  store_.reset();
}

GameApp::~GameApp() {
  Uninstall();
  decodedClips_.reset();
}

void GameApp::Reinstall(const std::string& dataDir) {
  Uninstall();
  options_.dataDir = dataDir;
  Install(dataDir);
}

void GameApp::Install(const std::string& dataDir) {
  dataFolder_ = ResolveUserDataFolder(dataDir);
  store_ = vt::KeyValueStore::Open(dataFolder_ / "vantrel.db");
  prefs_ = std::make_unique<vt::ScopedPrefs>(store_.get());
  auto houseAd = std::make_unique<vt::HouseAdProvider>(serviceSettings_.HouseAd());
  vt::HouseAdProvider* houseAdView = houseAd.get();  // the overlay draws it from its state
  ads_ = std::move(houseAd);
  analytics_ = std::make_unique<vt::JsonLinesAnalytics>(dataFolder_, http_.get(), serviceSettings_.analyticsCollectorUrl);
  browser_ = std::make_unique<vt::Browser>(serviceSettings_.browserCommand);
  socialSdk_ = std::make_unique<vt::LocalSocialSdk>();
  scene_ = std::make_unique<vt::Scene>(options_.seed);
  scene_->GetOrAddSystem<vt::TemplateSystem>().Attach(library_.get());
  // Sound decoded for one install serves the next (the settings of the device never change).
  scene_->GetOrAddSystem<vt::AudioSystem>().sharedClips = decodedClips_;
  auto& services = scene_->GetOrAddSystem<vt::ServiceSystem>();
  services.adMediation = ads_.get();
  services.analytics = analytics_.get();
  services.browser = browser_.get();
  services.socialSdk = socialSdk_.get();
  services.houseAd = houseAdView;
  services.storeUrl = serviceSettings_.storeUrl;
  services.instagramUrl = serviceSettings_.instagramUrl;
  services.facebookUrl = serviceSettings_.facebookUrl;
  services.youtubeUrl = serviceSettings_.youtubeUrl;
  services.twitterUrl = serviceSettings_.twitterUrl;
  services.privacyPolicyUrl = serviceSettings_.privacyPolicyUrl;
  // Buttons and other UI events call the methods their templates name.
  vt::EventSystem::Of(*scene_).handlerResolver = [this](vt::Object& target, const std::string& method,
                                                         const std::string& argument) {
    return registry_.handlers().Resolve(target, method, argument);
  };
}

void GameApp::SetUpHeadlessDrawing(bool pictures) {
  auto& render = vt::RenderSystem::Of(*scene_);
  render.SetScreenSize(options_.width, options_.height);
  if (pictures) {
    vt::RenderDeviceDef def;
    def.headless = true;
    def.width = options_.width;
    def.height = options_.height;
    if (auto device = vt::RenderDevice::Create(def)) render.SetDevice(device);
  }
  render.drawFrames = false;
}

bool GameApp::LoadMainScene() {
  // The loader has already said what is wrong (one line naming the file and the field).
  if (library_->Instantiate(*scene_, kMainScene) == nullptr) return false;
  if (options_.level > 0) {
    // The managers pick their first screen on their first frame; the level replaces it.
    scene_->Frame(0.0f);
    if (UIController* ui = UIController::instance.Get()) {
      ui->StartLevelNow(options_.level);
    } else if (GameController* game = GameController::instance.Get()) {
      game->LoadLevel(options_.level);
    }
  }
  return true;
}

}  // namespace vantrel
