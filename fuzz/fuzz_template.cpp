// Fuzz target: the template parser and instantiation. The input is one template file's text,
// parsed against a registry of stand-in components with a field of every kind, instantiated
// into a scene, run for a frame and destroyed. Prefab inclusions resolve against the game's own
// content folder, so real prefabs are read (their game components are unknown here and refused,
// as the parser must refuse any unknown type).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/core_types.h"
#include "platform/content/template_library.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace {

enum class Kind { Static = 0, Dynamic = 1 };

struct Inner {
  float a = 0.0f;
  std::vector<int> b;
};

class Point : public vt::Component {
 public:
  Kind linkedPointType = Kind::Static;
};

class Probe : public vt::Component {
 public:
  bool flag = false;
  int count = 0;
  uint8_t small = 0;
  int64_t big = 0;
  float speed = 0.0f;
  double weight = 0.0;
  std::string label;
  Kind mode = Kind::Static;
  vt::Vec2 offset;
  vt::Vec3 anchor;
  vt::Quat turn;
  vt::Color tint;
  Inner inner;
  std::vector<vt::Vec2> points;
  std::vector<std::string> words;
  std::vector<std::vector<int>> grid;
  vt::Ref<vt::GameObject> target;
  vt::Ref<Point> point;
  vt::Ref<vt::Transform> where;
  std::vector<vt::Ref<vt::GameObject>> listObj;
};

struct World {
  World() : library(VANTREL_CONTENT_DIR, registry) {
    vt::Log::SetEcho(vt::Log::Echo::Silent);
    vt::RegisterCoreTypes(registry);
    registry.RegisterEnum<Kind>("Kind", {{"Static", Kind::Static}, {"Dynamic", Kind::Dynamic}});
    registry.RegisterValue<Inner>("Inner").Field("a", &Inner::a).Field("b", &Inner::b);
    registry.Register<Point>("Point").Field("linkedPointType", &Point::linkedPointType);
    registry.Register<Probe>("Probe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("small", &Probe::small)
        .Field("big", &Probe::big)
        .Field("speed", &Probe::speed)
        .Field("weight", &Probe::weight)
        .Field("label", &Probe::label)
        .Field("mode", &Probe::mode)
        .Field("offset", &Probe::offset)
        .Field("anchor", &Probe::anchor)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Field("inner", &Probe::inner)
        .Field("points", &Probe::points)
        .Field("words", &Probe::words)
        .Field("grid", &Probe::grid)
        .Field("target", &Probe::target)
        .Field("point", &Probe::point)
        .Field("where", &Probe::where)
        .Field("listObj", &Probe::listObj);
  }
  vt::TypeRegistry registry;
  vt::TemplateLibrary library;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = world.library.Parse(text, "fuzz.json");
  if (parsed != nullptr) {
    vt::Scene scene;
    if (vt::GameObject* root = world.library.Instantiate(scene, *parsed)) {
      scene.Frame(1.0f / 60.0f);
      scene.Destroy(*root);
      scene.Frame(1.0f / 60.0f);
    }
  }
  world.library.Release();  // prefabs read for this input are not kept for the next
  return 0;
}
