#include "app/game_app.h"

#include "app/user_data.h"
#include "game/game_types.h"
#include "platform/engine_types.h"
#include "platform/content/template_system.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"

namespace vantrel {

GameApp::GameApp(const AppOptions& options) : options_(options) {
  dataFolder_ = ResolveUserDataFolder(options_.dataDir);
  store_ = vt::KeyValueStore::Open(dataFolder_ / "vantrel.db");
  prefs_ = std::make_unique<vt::ScopedPrefs>(store_.get());
  vt::RegisterEngineTypes(registry_);
  RegisterGameTypes(registry_);
  library_ = std::make_unique<vt::TemplateLibrary>(options_.contentDir, registry_);
  scene_ = std::make_unique<vt::Scene>(options_.seed);
  scene_->GetOrAddSystem<vt::TemplateSystem>().Attach(library_.get());
  // Buttons and other UI events call the methods their templates name.
  vt::EventSystem::Of(*scene_).handlerResolver = [this](vt::Object& target, const std::string& method,
                                                         const std::string& argument) {
    return registry_.handlers().Resolve(target, method, argument);
  };
}

GameApp::~GameApp() {
  scene_.reset();  // components may still write saved values while they are torn down
  prefs_.reset();
}

bool GameApp::LoadMainScene() {
  // The loader has already said what is wrong (one line naming the file and the field).
  return library_->Instantiate(*scene_, kMainScene) != nullptr;
}

}  // namespace vantrel
