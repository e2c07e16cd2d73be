// Frame drawing cost on the headless software renderer at 720 x 1280: 150 sprites (four
// pictures at random sizes, a third of them turned), 4 meshes (two flat gears, two shaded
// solids), 20 UI elements (icons, buttons, translucent panels) and 10 text labels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// prefix + number + suffix, built by appending (GCC 12 warns wrongly about "text" + std::to_string(n)).
std::string Numbered(const char* prefix, int n, const char* suffix = "") {
  std::string s(prefix);
  s.append(std::to_string(n)).append(suffix);
  return s;
}

// A content folder of SVG sprites, removed when the benchmark ends.
class SpriteFolder {
 public:
  SpriteFolder() {
    path_ = std::filesystem::temp_directory_path() /
            Numbered("vantrel-render-bench-", static_cast<int>(std::random_device{}() & 0x7fffffff));
    std::filesystem::create_directories(path_ / "sprites");
    const char* fills[] = {"#e8a33d", "#3d8be8", "#5bc46a", "#d94f70"};
    for (int i = 0; i < 4; ++i) {
      std::ofstream(path_ / "sprites" / Numbered("s", i, ".svg"))
          << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
          << "<circle cx=\"50\" cy=\"50\" r=\"46\" fill=\"" << fills[i] << "\" stroke=\"#333\" stroke-width=\"6\"/>"
          << "<rect x=\"35\" y=\"35\" width=\"30\" height=\"30\" fill=\"#fff\"/></svg>";
    }
  }
  ~SpriteFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::shared_ptr<vt::Mesh> Gear(int teeth, bool solid) {
  auto m = std::make_shared<vt::Mesh>();
  const int n = teeth * 2;
  m->vertices.push_back({0.0f, 0.0f, 0.0f});
  for (int i = 0; i < n; ++i) {
    const float a = -static_cast<float>(i) * 2.0f * vt::kPi / static_cast<float>(n);
    const float r = (i % 2) != 0 ? 1.0f : 0.8f;
    m->vertices.push_back({r * std::cos(a), r * std::sin(a), 0.0f});
  }
  for (int i = 0; i < n; ++i) m->triangles.insert(m->triangles.end(), {0, 1 + i, 1 + (i + 1) % n});
  if (solid) {
    // A back face and the walls, as a gear turned into a solid has.
    const int base = static_cast<int>(m->vertices.size());
    for (int i = 0; i <= n; ++i) {
      vt::Vec3 v = m->vertices[static_cast<size_t>(i)];
      m->vertices.push_back({v.x, v.y, 0.3f});
    }
    for (int i = 0; i < n; ++i) {
      m->triangles.insert(m->triangles.end(), {base, base + 1 + (i + 1) % n, base + 1 + i});
      const int a = 1 + i, b = 1 + (i + 1) % n;
      m->triangles.insert(m->triangles.end(), {a, base + a, base + b, a, base + b, b});
    }
  }
  return m;
}

struct BenchScene {
  SpriteFolder folder;
  vt::Scene scene;
  std::shared_ptr<vt::RenderDevice> device;

  BenchScene() {
    device = vt::RenderDevice::Create({});
    vt::RenderSystem& rs = vt::RenderSystem::Of(scene);
    vt::RenderSettings settings;
    settings.contentRoot = folder.path();
    rs.SetSettings(settings);
    rs.SetDevice(device);

    vt::GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.AddComponent<vt::Camera>().orthographicSize = 6.4f;

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-3.4f, 3.4f), y(-6.2f, 6.2f), scale(0.3f, 1.6f), angle(0.0f, 90.0f);
    for (int i = 0; i < 150; ++i) {
      vt::GameObject& go = scene.CreateObject("Sprite");
      go.transform().SetPosition({x(rng), y(rng), 0.0f});
      const float s = scale(rng);
      go.transform().SetLocalScale({s, s, 1.0f});
      if (i % 3 == 0) go.transform().SetLocalEulerAngles({0.0f, 0.0f, angle(rng)});
      vt::SpriteRenderer& sr = go.AddComponent<vt::SpriteRenderer>();
      sr.sprite = vt::Sprite(Numbered("sprites/s", i % 4, ".svg"));
      sr.sortingOrder = i % 5;
    }
    for (int i = 0; i < 4; ++i) {
      vt::GameObject& go = scene.CreateObject("Gear");
      go.transform().SetPosition(
          {-1.5f + 3.0f * static_cast<float>(i % 2), -2.0f + 4.0f * static_cast<float>(i / 2), 0.0f});
      go.transform().SetLocalEulerAngles({i >= 2 ? 25.0f : 0.0f, 0.0f, 10.0f * static_cast<float>(i)});
      go.AddComponent<vt::MeshFilter>().sharedMesh = Gear(16, i >= 2);
      vt::MeshRenderer& mr = go.AddComponent<vt::MeshRenderer>();
      mr.material = rs.materials().Create(i >= 2 ? "Standard" : "Sprites/Default");
      mr.material->color = {0.6f, 0.7f, 0.9f, 1.0f};
    }

    vt::RectTransform& canvas = vt::RectTransform::Create(scene, "Canvas");
    canvas.gameObject().AddComponent<vt::CanvasScaler>();
    canvas.gameObject().AddComponent<vt::Canvas>();
    for (int i = 0; i < 20; ++i) {
      vt::RectTransform& rt = vt::RectTransform::Create(scene, "Element", &canvas.transform());
      rt.anchoredPosition = {-270.0f + 135.0f * static_cast<float>(i % 5),
                             -500.0f + 250.0f * static_cast<float>(i / 5)};
      rt.sizeDelta = {120.0f, 120.0f};
      vt::Image& img = rt.gameObject().AddComponent<vt::Image>();
      if (i % 2 == 0) {
        img.sprite = vt::Sprite(Numbered("sprites/s", i % 4, ".svg"));  // icons and buttons
      } else {
        img.color = {0.0f, 0.0f, 0.0f, 0.75f};  // translucent panels
      }
      if (i % 4 == 0) rt.gameObject().AddComponent<vt::Button>();
    }
    for (int i = 0; i < 10; ++i) {
      vt::RectTransform& rt = vt::RectTransform::Create(scene, "Label", &canvas.transform());
      rt.anchoredPosition = {0.0f, -560.0f + 125.0f * static_cast<float>(i)};
      rt.sizeDelta = {600.0f, 80.0f};
      vt::Text& t = rt.gameObject().AddComponent<vt::Text>();
      t.text = Numbered("Level ", i + 1);
      t.fontSize = 48;
      t.alignment = vt::TextAnchor::MiddleCenter;
      t.color = vt::Color::White();
    }
  }
};

// One frame drawn and presented (clear, world, UI), with every picture and text already made.
void BM_RenderFrame720x1280(benchmark::State& state) {
  BenchScene b;
  if (b.device == nullptr) {
    state.SkipWithError("no render device");
    return;
  }
  vt::RenderSystem& rs = vt::RenderSystem::Of(b.scene);
  rs.RenderFrame();  // rasterise the sprites and texts once
  for (auto _ : state) rs.RenderFrame();
  state.counters["renderers"] = static_cast<double>(rs.lastRendererCount());
  state.counters["drawCalls"] = static_cast<double>(rs.lastDrawCalls());
}
BENCHMARK(BM_RenderFrame720x1280)->Unit(benchmark::kMillisecond);

// The same frame with the scene's whole frame loop around it (layout, updates, tints).
void BM_SceneFrame720x1280(benchmark::State& state) {
  BenchScene b;
  if (b.device == nullptr) {
    state.SkipWithError("no render device");
    return;
  }
  b.scene.Frame(1.0f / 60.0f);
  for (auto _ : state) b.scene.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_SceneFrame720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
