// GameApp: everything one run of the game owns — the type registry, the template library and the
// settings, which last as long as the app, and one install: the saved store in its data folder,
// the local services and the scene with the main scene loaded, which Reinstall replaces by a
// fresh one. Shared by the windowed game, the headless runner and the level tools.
#pragma once

#include <filesystem>
#include <memory>

#include "app/app_options.h"
#include "platform/anim/skeleton_library.h"
#include "platform/audio/audio_system.h"
#include "platform/content/template_library.h"
#include "platform/services/service_settings.h"
#include "platform/content/type_registry.h"
#include "platform/render/sprite_library.h"
#include "platform/core/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/store/prefs.h"

namespace vt {
class AdMediation;
class Analytics;
class Attribution;
class Browser;
class HttpClient;
class OtlpLogExporter;
class PushMessaging;
class Reachability;
class RemoteConfig;
class SocialSdk;
}  // namespace vt

namespace vantrel {

class GameApp {
 public:
  explicit GameApp(const AppOptions& options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Throws away the scene, the services and the store and starts again as a fresh install with
  // its data in `dataDir` (the registry, the parsed templates and the settings stay). Call
  // SetUpHeadlessDrawing and LoadMainScene again afterwards.
  void Reinstall(const std::string& dataDir);
  // Throws the install away (scene, services and their threads, store) and keeps what installs
  // share; only Reinstall (or destruction) may follow. The level tools call it before forking
  // their workers, so that no service thread is running when the process is copied.
  void DropInstall() {
    Uninstall();
    spentStore_.reset();  // no open database is carried into a forked worker
  }

  // Loads the main scene; false (after one error line) when it cannot be built. With --level N
  // the game goes straight into level N once the main scene has had its first frame.
  bool LoadMainScene();

  // Headless runs draw at the options' size and only the frames a screenshot asks for; a
  // drawing device is made only when `pictures` will be taken. Call before LoadMainScene.
  void SetUpHeadlessDrawing(bool pictures);

  // The level LoadMainScene goes straight into (0: the game's own first screen).
  void SetStartLevel(int level) { options_.level = level; }

  vt::Scene& scene() { return *scene_; }
  vt::KeyValueStore& store() { return *store_; }
  vt::TemplateLibrary& library() { return *library_; }
  // Filled with the engine's and the game's types at construction; tools and tests may add
  // their own before LoadMainScene.
  vt::TypeRegistry& registry() { return registry_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  const AppOptions& options() const { return options_; }
  const vt::ServiceSettings& serviceSettings() const { return serviceSettings_; }

  static constexpr const char* kMainScene = "main_scene";

 private:
  void Install(const std::string& dataDir);
  void Uninstall();

  AppOptions options_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<vt::KeyValueStore> store_;
  // The last install's in-memory store, emptied into the next install's (its table and
  // statements are made once).
  std::unique_ptr<vt::KeyValueStore> spentStore_;
  std::unique_ptr<vt::ScopedPrefs> prefs_;
  vt::ServiceSettings serviceSettings_;
  std::unique_ptr<vt::HttpClient> http_;
  std::unique_ptr<vt::AdMediation> ads_;
  std::unique_ptr<vt::OtlpLogExporter> analyticsExporter_;  // null without a collector
  std::unique_ptr<vt::Analytics> analytics_;
  std::unique_ptr<vt::RemoteConfig> remoteConfig_;
  std::unique_ptr<vt::PushMessaging> push_;
  std::unique_ptr<vt::Attribution> attribution_;
  std::unique_ptr<vt::Reachability> reachability_;
  std::unique_ptr<vt::Browser> browser_;
  std::unique_ptr<vt::SocialSdk> socialSdk_;
  std::shared_ptr<vt::AudioSystem::ClipTable> decodedClips_;  // kept across installs
  // What one install learned of the content, handed to the next (files do not change meanwhile):
  // the sprites' files and sizes, and the parsed skeletons.
  std::unique_ptr<vt::SpriteLibrary> knownSprites_;
  std::shared_ptr<vt::SkeletonLibrary::Table> skeletons_;
  vt::TypeRegistry registry_;
  std::unique_ptr<vt::TemplateLibrary> library_;
  std::shared_ptr<const vt::Template> mainScene_;  // parsed once, kept across installs
  std::unique_ptr<vt::Scene> scene_;  // last member: destroyed first, while the rest still lives
};

}  // namespace vantrel
