#include "app/game_app.h"

#include <algorithm>

#include "app/user_data.h"
#include "game/game_controller.h"
#include "app/game_types.h"
#include "platform/anim/skeleton_library.h"
#include "platform/audio/audio_system.h"
#include "platform/engine_types.h"
#include "platform/content/template_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/services/attribution.h"
#include "platform/services/http_remote_config.h"
#include "platform/services/local_push_messaging.h"
#include "platform/services/otlp_log_exporter.h"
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
  // The HTTP client starts its worker and curl on its first request: a run that asks nothing of
  // the network pays nothing for it.
  http_ = std::make_unique<vt::HttpClient>(serviceSettings_.Http());
  vt::RegisterEngineTypes(registry_);
  RegisterGameTypes(registry_);
  library_ = std::make_unique<vt::TemplateLibrary>(options_.contentDir, registry_);
  decodedClips_ = std::make_shared<vt::AudioSystem::ClipTable>();
  Install(options_.dataDir);
}

void GameApp::Uninstall() {
  if (scene_) knownSprites_ = std::make_unique<vt::SpriteLibrary>(vt::RenderSystem::Of(*scene_).sprites());
  scene_.reset();  // components may still write saved values while they are torn down
  socialSdk_.reset();
  browser_.reset();
  push_.reset();  // its relay streams run on the HTTP client
  remoteConfig_.reset();
  reachability_.reset();
  attribution_.reset();
  ads_.reset();  // its worker may still be reporting an impression to analytics: stop it first
  analytics_.reset();
  analyticsExporter_.reset();
  prefs_.reset();
  if (options_.memoryStore) {
    spentStore_ = std::move(store_);
  } else {
    store_.reset();
  }
}

GameApp::~GameApp() {
  Uninstall();
  spentStore_.reset();
  decodedClips_.reset();
  http_.reset();
}

void GameApp::Reinstall(const std::string& dataDir) {
  Uninstall();
  options_.dataDir = dataDir;
  Install(dataDir);
}

void GameApp::Install(const std::string& dataDir) {
  dataFolder_ = ResolveUserDataFolder(dataDir);
  store_ = options_.memoryStore ? vt::KeyValueStore::OpenInMemory(dataFolder_ / "vantrel.db", std::move(spentStore_))
                                : vt::KeyValueStore::Open(dataFolder_ / "vantrel.db");
  prefs_ = std::make_unique<vt::ScopedPrefs>(store_.get());
  auto houseAd = std::make_unique<vt::HouseAdProvider>(serviceSettings_.HouseAd());
  vt::HouseAdProvider* houseAdView = houseAd.get();  // the overlay draws it from its state
  ads_ = std::move(houseAd);
  // Live services: each stays local (or off) until its address is set.
  if (!serviceSettings_.analyticsCollectorUrl.empty()) {
    vt::OtlpExporterDef otlp;
    otlp.collectorUrl = serviceSettings_.analyticsCollectorUrl;
    otlp.queueFile = dataFolder_ / "analytics_queue.db";
    otlp.batchSize = static_cast<int>(std::min<int64_t>(serviceSettings_.analyticsBatchSize, 10000));
    otlp.sendIntervalSeconds = serviceSettings_.analyticsSendIntervalSeconds;
    otlp.serviceName = serviceSettings_.appIdentifier;
    analyticsExporter_ = std::make_unique<vt::OtlpLogExporter>(*http_, std::move(otlp));
  }
  analytics_ = std::make_unique<vt::JsonLinesAnalytics>(dataFolder_, analyticsExporter_.get(),
                                                        serviceSettings_.analyticsFileMaxBytes);
  remoteConfig_ = std::make_unique<vt::HttpRemoteConfig>(*http_, serviceSettings_.remoteConfigUrl, store_.get());
  vt::PushRelaySettings relay;
  relay.client = http_.get();
  relay.relayUrl = serviceSettings_.pushRelayUrl;
  relay.reconnectMaxSeconds = serviceSettings_.pushReconnectMaxSeconds;
  relay.notificationsAllowed = serviceSettings_.pushNotificationsAllowed;
  push_ = std::make_unique<vt::LocalPushMessaging>(dataFolder_, std::move(relay));
  attribution_ = std::make_unique<vt::LocalAttribution>();
  reachability_ = std::make_unique<vt::Reachability>(*http_, serviceSettings_.reachabilityUrl);
  browser_ = std::make_unique<vt::Browser>(serviceSettings_.browserCommand);
  socialSdk_ = std::make_unique<vt::LocalSocialSdk>();
  scene_ = std::make_unique<vt::Scene>(options_.seed);
  // Nobody listens to a headless run: no sound device is opened and no clip is decoded, while
  // every sound keeps the time it would take aloud.
  if (options_.headless) scene_->GetOrAddSystem<vt::AudioSystem>().SetOutput(vt::AudioOutput::None);
  scene_->GetOrAddSystem<vt::TemplateSystem>().Attach(library_.get());
  // Sprites, materials, sounds and skeletons come from the same content folder as the templates.
  const std::filesystem::path content(options_.contentDir);
  auto& render = vt::RenderSystem::Of(*scene_);
  vt::RenderSettings renderSettings = render.settings();
  renderSettings.contentRoot = content;
  render.SetSettings(std::move(renderSettings));
  if (knownSprites_ && knownSprites_->contentRoot() == content) render.sprites() = *knownSprites_;
  scene_->GetOrAddSystem<vt::AudioSystem>().contentRoot = content;
  auto& skeletons = scene_->GetOrAddSystem<vt::SkeletonLibrary>();
  skeletons.contentRoot = content;
  if (skeletons_) skeletons.ShareTable(skeletons_);
  skeletons_ = skeletons.table();
  // Sound decoded for one install serves the next (the settings of the device never change).
  scene_->GetOrAddSystem<vt::AudioSystem>().sharedClips = decodedClips_;
  auto& services = scene_->GetOrAddSystem<vt::ServiceSystem>();
  services.adMediation = ads_.get();
  services.analytics = analytics_.get();
  services.browser = browser_.get();
  services.socialSdk = socialSdk_.get();
  services.houseAd = houseAdView;
  services.remoteConfig = remoteConfig_.get();
  services.pushMessaging = push_.get();
  services.attribution = attribution_.get();
  services.reachability = reachability_.get();
  services.http = http_.get();
  services.persistentDataPath = dataFolder_;
  services.appIdentifier = serviceSettings_.appIdentifier;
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
  // The parsed main scene is kept for the app's life: loading a level drops the templates
  // nothing holds, and every install (a level tool's replay) would parse it and its prefabs again.
  if (!mainScene_) mainScene_ = library_->Load(kMainScene);
  if (!mainScene_ || library_->Instantiate(*scene_, *mainScene_) == nullptr) return false;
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
