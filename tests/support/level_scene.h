// Shared set-up of the game-flow and hint tests: a real scene with the main scene's managers
// built as the main scene wires them (camera, canvas with scaler, UI controller and screens,
// bridge with the house rewarded video and JSON-lines analytics, sound manager on the silent
// audio device, game controller), the saved store in a temp folder, and the level templates of
// tests/fixtures loaded through a real template library.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "game/game_controller.h"
#include "app/game_types.h"
#include "game/level.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content/template_library.h"
#include "platform/content/template_system.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/services/house_ad_provider.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/service_system.h"
#include "platform/store/key_value_store.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/game_play.h"
#include "screens/list_level.h"
#include "screens/lose_popup.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"
#include "services/bridge.h"
#include "services/show_ads.h"
#include "sound/sound_manager.h"
#include "sound/sound_test_support.h"
#include "support/temp_dir.h"

namespace vantrel::test {

// Where the hint button sits before the controller fits the screen (canvas units).
constexpr float kHintButtonY = -500.0f;
// The scaler's match before the first frame, so a change shows either way.
constexpr float kSceneMatch = 0.3f;

template <typename Base = ::testing::Test>
class LevelSceneTest : public Base {
 public:
  LevelSceneTest()
      : store(vt::KeyValueStore::Open(dir / "store.db")),
        prefs(store.get()),
        library(VANTREL_TEST_FIXTURES, registry),
        ads(AdDef()),
        analytics(dir.path()) {
    vt::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    WriteWav(dir / "audio/effect.wav", 0.2);
    WriteWav(dir / "audio/play.wav", 8.0);
    WriteWav(dir / "audio/select.wav", 8.0);
    scene.GetOrAddSystem<vt::TemplateSystem>().Attach(&library);
    auto& services = scene.GetOrAddSystem<vt::ServiceSystem>();
    services.adMediation = &ads;
    services.analytics = &analytics;
    vt::RenderSystem::Of(scene).SetScreenSize(1080, 1920);
  }

  static vt::HouseAdDef AdDef() {
    vt::HouseAdDef def;
    def.seconds = 0.0;  // the reward comes from the worker thread right away
    return def;
  }

  // Builds the main scene's managers; call after the store holds what the test starts from.
  void Boot() {
    // A later start unless the test says otherwise: the screen controller then leaves the menu
    // up and loads no level of its own on the first frame.
    if (!store->HasKey("FirstOpenKey")) store->SetInt("FirstOpenKey", 0);
    vt::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<vt::Camera>();

    vt::RectTransform& canvasRect = vt::RectTransform::Create(scene, "Canvas");
    canvasRect.gameObject().AddComponent<vt::Canvas>();
    scaler = &canvasRect.gameObject().AddComponent<vt::CanvasScaler>();
    scaler->matchWidthOrHeight = kSceneMatch;
    vt::Transform& canvas = canvasRect.transform();

    vt::RectTransform& hintRect = vt::RectTransform::Create(scene, "HintButton", &canvas);
    hintRect.sizeDelta = {120.0f, 120.0f};
    hintRect.SetAnchoredPosition({300.0f, kHintButtonY});
    hintRect.gameObject().AddComponent<vt::Image>();
    hintButton = &hintRect.gameObject().AddComponent<vt::Button>();
    hintButton->SetEnabled(false);

    vt::RectTransform& fadeRect = vt::RectTransform::Create(scene, "Fade", &canvas);
    fadeRect.anchorMin = {0.0f, 0.0f};
    fadeRect.anchorMax = {1.0f, 1.0f};
    fadeRect.sizeDelta = {0.0f, 0.0f};
    fade = &fadeRect.gameObject().AddComponent<vt::Image>();
    fade->color = {0.0f, 0.0f, 0.0f, 0.0f};
    fadeRect.gameObject().SetActive(false);

    vt::GameObject& barObject = vt::RectTransform::Create(scene, "GamePlay", &canvas).gameObject();
    gamePlay = &barObject.AddComponent<GamePlay>();
    gamePlay->levelName = &vt::RectTransform::Create(scene, "LevelName", &barObject.transform()).gameObject().AddComponent<vt::Text>();

    vt::GameObject& winObject = vt::RectTransform::Create(scene, "WinPopup", &canvas).gameObject();
    winPopup = &winObject.AddComponent<WinPopup>();
    winObject.SetActive(false);
    vt::GameObject& loseObject = vt::RectTransform::Create(scene, "LosePopup", &canvas).gameObject();
    losePopup = &loseObject.AddComponent<LosePopup>();
    loseObject.SetActive(false);

    vt::GameObject& listObject = vt::RectTransform::Create(scene, "ListLevel", &canvas).gameObject();
    listLevel = &listObject.AddComponent<ListLevel>();
    listLevel->container = &vt::RectTransform::Create(scene, "Container", &listObject.transform()).gameObject();
    listLevel->container->SetActive(false);

    ui = &canvasRect.gameObject().AddComponent<UIController>();
    ui->listLevel = listLevel;
    ui->winPopup = winPopup;
    ui->losePopup = losePopup;
    ui->hintObj = &hintRect.gameObject();
    ui->fadeScreen = fade;
    ui->gamePlay = gamePlay;

    vt::GameObject& bridgeObject = scene.CreateObject("Bridge");
    bridge = &bridgeObject.AddComponent<Bridge>();
    showAds = &bridgeObject.AddComponent<ShowAds>();  // rewarded videos go through it
    MakeSoundManager();

    levels = &scene.CreateObject("Levels");
    vt::GameObject& controllerObject = scene.CreateObject("GameController");
    controllerObject.SetActive(false);
    controller = &controllerObject.AddComponent<GameController>();
    controller->levelParent = &levels->transform();
    controller->canvasScaler = scaler;
    controller->unlockAllLevel = unlockAllLevel;
    controllerObject.SetActive(true);
  }

  void MakeSoundManager() {
    vt::AudioSystem* audio = nullptr;
    {
      QuietLog quiet;  // a machine without a sound card warns once
      audio = &scene.GetOrAddSystem<vt::AudioSystem>();
    }
    audio->contentRoot = dir.path();
    vt::GameObject& object = scene.CreateObject("SoundManager");
    object.SetActive(false);
    auto& fx = scene.CreateObject("Effects", &object.transform()).AddComponent<vt::AudioSource>();
    auto& music = scene.CreateObject("Music", &object.transform()).AddComponent<vt::AudioSource>();
    music.loop = true;
    sound = &object.AddComponent<SoundManager>();
    sound->audioSource = &fx;
    sound->backgroundSound = &music;
    sound->hintButton = audio->LoadClip("effect");
    sound->listMusicGamePlay = {audio->LoadClip("play")};
    sound->listMusicSelectLevel = {audio->LoadClip("select")};
    object.SetActive(true);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }
  void RunSeconds(double seconds) { Run(static_cast<int>(std::lround(seconds / kFrame))); }

  // Loads level `id` as the screens do and runs its first frame.
  void Load(int id) {
    controller->LoadLevel(id);
    Run(1);
  }

  Level* level() const { return controller->currentLevel.Get(); }
  vt::GameObject* LevelChild(const std::string& path) const {
    vt::GameObject* root = controller->levelObject();
    if (root == nullptr) return nullptr;
    vt::Transform* t = root->transform().Find(path);
    return t != nullptr ? &t->gameObject() : nullptr;
  }
  // The level objects under the level parent, pending destruction or not.
  int LevelCount() const { return levels->transform().childCount(); }

  // Waits (wall clock, only against a hang) until the house video's reward has been queued
  // for the main thread, then runs the frame that drains it.
  void DeliverReward() {
    Run(1);  // ShowAds asks the house video for it
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The reward may already have been drained by ShowAds in that frame (it arrived during the
    // drain) and wait on the bridge's queue.
    auto arrived = [this] { return showAds->ExecuteOnMainThread->Size() + bridge->ExecuteOnMainThread->Size() > 0; };
    while (!arrived() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(arrived()) << "no reward arrived";
    showAds->ExecuteOnMainThread->Drain();  // hands the reward to the bridge, as its frame would
    ASSERT_GT(bridge->ExecuteOnMainThread->Size(), 0u) << "the reward did not reach the bridge";
    Run(1);
  }

  std::string AnalyticsText() const {
    std::ifstream in(analytics.file());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  const vt::AudioClip* MusicClip() const { return sound->backgroundSound->clip.get(); }

  // Set before Boot.
  bool unlockAllLevel = false;

  vt::test::TempDir dir;
  std::unique_ptr<vt::KeyValueStore> store;
  vt::ScopedPrefs prefs;
  vt::TypeRegistry registry;
  vt::TemplateLibrary library;
  vt::HouseAdProvider ads;
  vt::JsonLinesAnalytics analytics;
  vt::Scene scene;  // last: destroyed first, while what it uses still lives

  vt::Camera* camera = nullptr;
  vt::CanvasScaler* scaler = nullptr;
  vt::Button* hintButton = nullptr;
  vt::Image* fade = nullptr;
  GamePlay* gamePlay = nullptr;
  WinPopup* winPopup = nullptr;
  LosePopup* losePopup = nullptr;
  ListLevel* listLevel = nullptr;
  UIController* ui = nullptr;
  Bridge* bridge = nullptr;
  ShowAds* showAds = nullptr;
  SoundManager* sound = nullptr;
  vt::GameObject* levels = nullptr;
  GameController* controller = nullptr;
};

}  // namespace vantrel::test
