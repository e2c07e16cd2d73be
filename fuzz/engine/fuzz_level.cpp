// Fuzz target: a level as the game loads it. The input is one level template, parsed against
// every engine and game component type, instantiated into a scene (prefabs from content/),
// played for half a second of frames (physics, routines, tweens) and destroyed. Slower than
// the parser targets, and built with the whole engine, so it is not part of the smoke run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/game_types.h"
#include "platform/content/template_library.h"
#include "platform/content/template_system.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"

namespace {

struct World {
  World() : library(VANTREL_CONTENT_DIR, registry) {
    vt::Log::SetEcho(vt::Log::Echo::Silent);
    vt::RegisterEngineTypes(registry);
    vantrel::RegisterGameTypes(registry);
  }
  vt::TypeRegistry registry;
  vt::TemplateLibrary library;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  auto parsed = world.library.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (parsed != nullptr) {
    vt::Scene scene(1);
    scene.GetOrAddSystem<vt::TemplateSystem>().Attach(&world.library);
    if (vt::GameObject* root = world.library.Instantiate(scene, *parsed)) {
      for (int frame = 0; frame < 30; ++frame) scene.Frame(1.0f / 60.0f);
      scene.Destroy(*root);
      scene.Frame(1.0f / 60.0f);
    }
  }
  world.library.Release();
  return 0;
}
