// Template cost for a level-sized tree of 200 objects (20 prefab hooks with overrides, 59 walls
// with a child each, references in lists of pairs): instantiation from the cached parse, the
// same with the tree's destruction, and parsing the level file with its prefab cached.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/content/template_library.h"
#include "platform/core/scene.h"

namespace {

// Templates write these values as the strings given in RegisterBenchTypes, so renaming one means
// changing the registration and the JSON text together.
enum class Kind { Static = 0, Dynamic = 1 };

class Point : public vt::Component {
 public:
  Kind linkedPointType = Kind::Static;
};

// Its fields cover a flag, a number, a vector, a color and a string, so one component type
// exercises several kinds of value conversion.
class Body : public vt::Component {
 public:
  bool isTrigger = false;
  float gravityScale = 1.0f;
  vt::Vec2 size{1.0f, 1.0f};
  vt::Color color;
  std::string sprite;
};

// A plain value nested inside Controller's lists. It is registered with RegisterValue, not as a
// component, and holds two references that the template text gives as paths.
struct Pair {
  vt::Ref<Point> linkedPoint1;
  vt::Ref<Point> linkedPoint2;
};

class Controller : public vt::Component {
 public:
  vt::Ref<vt::GameObject> frontEndInit;
  std::vector<Pair> listPairWin;
  std::vector<Pair> listPairHang;
  std::vector<vt::Ref<vt::GameObject>> listObjHideWhenWin;
};

// Each quoted field name is the key used in HookPrefab and LevelText, so the two sides must stay
// in step. Kind and Pair are registered ahead of the components whose fields use them.
void RegisterBenchTypes(vt::TypeRegistry& r) {
  r.RegisterEnum<Kind>("Kind", {{"Static", Kind::Static}, {"Dynamic", Kind::Dynamic}});
  r.RegisterValue<Pair>("Pair").Field("linkedPoint1", &Pair::linkedPoint1).Field("linkedPoint2", &Pair::linkedPoint2);
  r.Register<Point>("Point").Field("linkedPointType", &Point::linkedPointType);
  r.Register<Body>("Body")
      .Field("isTrigger", &Body::isTrigger)
      .Field("gravityScale", &Body::gravityScale)
      .Field("size", &Body::size)
      .Field("color", &Body::color)
      .Field("sprite", &Body::sprite);
  r.Register<Controller>("Controller")
      .Field("frontEndInit", &Controller::frontEndInit)
      .Field("listPairWin", &Controller::listPairWin)
      .Field("listPairHang", &Controller::listPairHang)
      .Field("listObjHideWhenWin", &Controller::listObjHideWhenWin);
}

constexpr int kHooks = 20;  // 4 objects each
constexpr int kWalls = 59;  // 2 objects each; with the root and the rope end: 200 objects

// The child name "Point" matters beyond this text: LevelText uses it both as the key of its
// override and as the last part of references such as "#h3/Point". The color appears once as a hex
// string and once as a number array, so both notations get parsed.
std::string HookPrefab() {
  return R"({"name": "Hook", "tag": "Wall", "components": [{"Body": {"size": [0.5, 0.5], "color": "#336699"}}],
    "children": [
      {"name": "Point", "tag": "LinkedPoint", "components": [{"Point": {"linkedPointType": "Static"}},
                                                              {"Body": {"isTrigger": true}}]},
      {"name": "Sprite", "components": [{"Body": {"sprite": "Sprites/Hook"}}]},
      {"name": "Shadow", "position": [0.05, -0.05], "components": [{"Body": {"color": [0, 0, 0, 0.4]}}]}]})";
}

// Built with appends only: GCC 12 warns falsely (-Wrestrict) on long chains of string operator+.
std::string LevelText() {
  // The reference lists are collected while the children are written, because the root's
  // components come before its children in the final text. The references therefore name ids that
  // appear only later in the document.
  std::string pairs;
  std::string hides;
  std::string children = R"({"name": "FrontEnd", "id": "front"})";
  for (int i = 0; i < kHooks; ++i) {
    const std::string n = std::to_string(i);
    children += R"(, {"prefab": "Prefabs/Hook", "id": "h)";
    children += n;
    children += R"(", "overrides": {"name": "Hook_)";
    children += n;
    children += R"(", "position": [)";
    // Lays the hooks out in five columns and four rows: hook 7 lands at (2, 1).
    children += std::to_string(i % 5);
    children += ", ";
    children += std::to_string(i / 5);
    children += R"(], "children": {"Point": {"components": {"Point": {"linkedPointType": ")";
    // Even hooks restate the prefab's own value and odd ones change it, but every hook carries the
    // override.
    children += i % 2 == 0 ? "Static" : "Dynamic";
    children += R"("}}}}}})";
    // Links each hook to the next one. The last has no successor, and "#h20" would name nothing,
    // so 20 hooks give 19 pairs.
    if (i + 1 < kHooks) {
      if (!pairs.empty()) pairs += ", ";
      pairs += R"({"linkedPoint1": "#h)";
      pairs += n;
      pairs += R"(/Point", "linkedPoint2": "#h)";
      pairs += std::to_string(i + 1);
      pairs += R"(/Point"})";
    }
  }
  for (int i = 0; i < kWalls; ++i) {
    const std::string n = std::to_string(i);
    children += R"(, {"name": "Wall_)";
    children += n;
    children += R"(", "id": "w)";
    children += n;
    children += R"(", "position": [)";
    children += std::to_string(i * 0.1);
    children += R"(, -3], "rotation": 15, "components": [{"Body": {"gravityScale": 0, "size": [2, 0.2]}}],
      "children": [{"name": "Edge", "components": [{"Body": {"isTrigger": true}}]}]})";
    // Every third wall, from 0 to 57, goes into the hide list, which makes 20 references.
    if (i % 3 == 0) {
      if (!hides.empty()) hides += ", ";
      hides += "\"#w";
      hides += n;
      hides += '"';
    }
  }
  std::string level = R"({"name": "Level_1", "components": [{"Controller": {"frontEndInit": "#front", "listPairWin": [)";
  level += pairs;
  level += R"(], "listPairHang": [)";
  // The same 19 pairs fill both lists, so the controller resolves 76 point references besides the
  // hide list and the front end.
  level += pairs;
  level += R"(], "listObjHideWhenWin": [)";
  level += hides;
  level += R"(]}}], "children": [)";
  level += children;
  level += "]}";
  return level;
}

// A content folder with the level and its prefab, removed when the benchmark ends.
class BenchContent {
 public:
  // Each temporary stream closes at the end of its statement, so both files are complete before
  // the library is created. The types are registered before that too. The random suffix keeps
  // concurrent runs from sharing a folder.
  BenchContent() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("vantrel-template-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(root_ / "prefabs");
    std::filesystem::create_directories(root_ / "levels");
    std::ofstream(root_ / "prefabs" / "Hook.json") << HookPrefab();
    std::ofstream(root_ / "levels" / "Level_1.json") << LevelText();
    RegisterBenchTypes(registry_);
    library_ = std::make_unique<vt::TemplateLibrary>(root_, registry_);
  }
  // The library goes before the folder it was opened on. The error code overload keeps a failed
  // removal from throwing out of the destructor.
  ~BenchContent() {
    library_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  BenchContent(const BenchContent&) = delete;
  BenchContent& operator=(const BenchContent&) = delete;

  vt::TemplateLibrary& library() { return *library_; }

 private:
  std::filesystem::path root_;
  vt::TypeRegistry registry_;
  std::unique_ptr<vt::TemplateLibrary> library_;
};

void BM_InstantiateLevel200(benchmark::State& state) {
  BenchContent content;
  vt::Scene scene;
  auto parsed = content.library().Load("Levels/Level_1");
  // The benchmark's name and counter promise 200 objects, so a changed hook or wall count stops
  // the run instead of timing a different tree.
  if (parsed == nullptr || parsed->objectCount() != 200) {
    state.SkipWithError("the benchmark level did not load with 200 objects");
    return;
  }
  for (auto _ : state) {
    vt::GameObject* root = content.library().Instantiate(scene, *parsed);
    benchmark::DoNotOptimize(root);
    // Destruction is kept off the clock but still happens every iteration, so the scene does not
    // grow by 200 objects each time.
    state.PauseTiming();
    scene.DestroyImmediate(*root);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(parsed->objectCount());
}
BENCHMARK(BM_InstantiateLevel200)->Unit(benchmark::kMicrosecond);

// What a level change costs in objects: instantiate and destroy again.
void BM_InstantiateAndDestroyLevel200(benchmark::State& state) {
  BenchContent content;
  vt::Scene scene;
  auto parsed = content.library().Load("Levels/Level_1");
  if (parsed == nullptr) {
    state.SkipWithError("the benchmark level did not load");
    return;
  }
  for (auto _ : state) {
    vt::GameObject* root = content.library().Instantiate(scene, *parsed);
    // Destruction stays inside the timed region here, so the figure also carries no pause and
    // resume overhead.
    scene.DestroyImmediate(*root);
  }
}
BENCHMARK(BM_InstantiateAndDestroyLevel200)->Unit(benchmark::kMicrosecond);

// Reading the level file's text into a template (the prefab stays cached).
void BM_ParseLevel200(benchmark::State& state) {
  BenchContent content;
  const std::string text = LevelText();
  // This untimed parse proves the text is valid and takes the first use of the prefab out of the
  // measurement.
  if (content.library().Parse(text, "bench") == nullptr) {
    state.SkipWithError("the benchmark level did not parse");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(content.library().Parse(text, "bench"));
  // Iterations times text length lets the report show parsing speed in bytes per second. Only the
  // level text counts, not the prefab's.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLevel200)->Unit(benchmark::kMicrosecond);

}  // namespace
