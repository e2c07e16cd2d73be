#include "app/game_app.h"

#include "app/user_data.h"
#include "game/game_controller.h"
#include "game/game_types.h"
#include "platform/engine_types.h"
#include "platform/content/template_system.h"
#include "platform/audio/audio_system.h"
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
  dataFolder_ = ResolveUserDataFolder(options_.dataDir);
  store_ = vt::KeyValueStore::Open(dataFolder_ / "vantrel.db");
  prefs_ = std::make_unique<vt::ScopedPrefs>(store_.get());
  serviceSettings_ = vt::LoadServiceSettings(std::filesystem::path(options_.contentDir) / "settings.json");
  for (const auto& [key, value] : options_.overrides) serviceSettings_.ApplyOverride(key, value);
  // The HTTP stack (curl and its worker thread) starts only when a service has somewhere to go.
  if (!serviceSettings_.analyticsCollectorUrl.empty()) {
    http_ = std::make_unique<vt::HttpClient>(serviceSettings_.Http());
  }
  auto houseAd = std::make_unique<vt::HouseAdProvider>(serviceSettings_.HouseAd());
  vt::HouseAdProvider* houseAdView = houseAd.get();  // the overlay draws it from its state
  ads_ = std::move(houseAd);
  analytics_ = std::make_unique<vt::JsonLinesAnalytics>(dataFolder_, http_.get(), serviceSettings_.analyticsCollectorUrl);
  browser_ = std::make_unique<vt::Browser>(serviceSettings_.browserCommand);
  socialSdk_ = std::make_unique<vt::LocalSocialSdk>();
  vt::RegisterEngineTypes(registry_);
  RegisterGameTypes(registry_);
  library_ = std::make_unique<vt::TemplateLibrary>(options_.contentDir, registry_);
  scene_ = std::make_unique<vt::Scene>(options_.seed);
  // Nobody listens to a headless run: no sound device is opened and no clip is decoded, while
  // every sound keeps the time it would take aloud.
  if (options_.headless) scene_->GetOrAddSystem<vt::AudioSystem>().SetOutput(vt::AudioOutput::None);
  scene_->GetOrAddSystem<vt::TemplateSystem>().Attach(library_.get());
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

GameApp::~GameApp() {
  scene_.reset();  // components may still write saved values while they are torn down
  socialSdk_.reset();
  browser_.reset();
  ads_.reset();  // its worker may still be reporting an impression to analytics: stop it first
  analytics_.reset();
  http_.reset();
  prefs_.reset();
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
    // The managers pick their first screen on their first frame: that screen is the level, so
    // no other level is loaded (and thrown away) first.
    UIController* ui = UIController::instance.Get();
    if (ui != nullptr) ui->startLevel = options_.level;
    scene_->Frame(0.0f);
    if (ui == nullptr) {
      if (GameController* game = GameController::instance.Get()) game->LoadLevel(options_.level);
    }
  }
  return true;
}

}  // namespace vantrel
