// Frame drawing cost on the headless software renderer at 720 x 1280: 150 sprites (four
// pictures at random sizes, a third of them turned), 4 meshes (two flat gears, two shaded
// solids), 20 UI elements (icons, buttons, translucent panels) and 10 text labels.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pixel_image.h"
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

// The 150 sprites: world position (the camera shows 7.2 x 12.8 units, 100 pixels a unit),
// scale of a 1-unit picture, turn (a third of them) and draw order.
struct SpritePlace {
  float x, y, scale, degrees;
  int picture, order;
};

const std::vector<SpritePlace>& Places() {
  static const std::vector<SpritePlace> places = [] {
    std::vector<SpritePlace> out;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-3.4f, 3.4f), y(-6.2f, 6.2f), scale(0.3f, 1.6f), angle(0.0f, 90.0f);
    for (int i = 0; i < 150; ++i) {
      SpritePlace p{};
      p.x = x(rng);
      p.y = y(rng);
      p.scale = scale(rng);
      p.degrees = i % 3 == 0 ? angle(rng) : 0.0f;
      p.picture = i % 4;
      p.order = i % 5;
      out.push_back(p);
    }
    // Drawn in sorting order, as the renderer does.
    std::stable_sort(out.begin(), out.end(), [](const SpritePlace& a, const SpritePlace& b) { return a.order < b.order; });
    return out;
  }();
  return places;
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

    for (const SpritePlace& p : Places()) {
      vt::GameObject& go = scene.CreateObject("Sprite");
      go.transform().SetPosition({p.x, p.y, 0.0f});
      go.transform().SetLocalScale({p.scale, p.scale, 1.0f});
      if (p.degrees != 0.0f) go.transform().SetLocalEulerAngles({0.0f, 0.0f, p.degrees});
      vt::SpriteRenderer& sr = go.AddComponent<vt::SpriteRenderer>();
      sr.sprite = vt::Sprite(Numbered("sprites/s", p.picture, ".svg"));
      sr.sortingOrder = p.order;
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

// The yardstick: a bare SDL program on the same software renderer and picture size, blitting
// the same 150 sprites upright, each rasterised once at the size it is shown.
class BareBlit {
 public:
  explicit BareBlit(const std::filesystem::path& folder) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const SpritePlace& p : Places()) {
      const int side = static_cast<int>(std::lround(100.0f * p.scale));
      const std::string file = (folder / "sprites" / Numbered("s", p.picture, ".svg")).string();
      SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
      SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, side, side);
      SDL_RWclose(rw);
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raster);
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, argb);
      // Copied at the size SDL_image drew (now and then a pixel over `side`), so every copy
      // is texel for pixel.
      const int w = argb->w, h = argb->h;
      SDL_FreeSurface(argb);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      const SDL_Rect dst{static_cast<int>(std::lround(360.0f + 100.0f * p.x)) - side / 2,
                         static_cast<int>(std::lround(640.0f - 100.0f * p.y)) - side / 2, w, h};
      sprites_.push_back({t, dst});
    }
  }
  ~BareBlit() {
    for (const auto& [t, dst] : sprites_) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool ok() const { return renderer_ != nullptr; }
  void Frame() {
    SDL_SetRenderDrawColor(renderer_, 40, 40, 60, 255);
    SDL_RenderClear(renderer_);
    for (const auto& [t, dst] : sprites_) SDL_RenderCopy(renderer_, t, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<std::pair<SDL_Texture*, SDL_Rect>> sprites_;
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_BareSdlBlit720x1280(benchmark::State& state) {
  SpriteFolder folder;
  BareBlit bare(folder.path());
  if (!bare.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  for (auto _ : state) bare.Frame();
}
BENCHMARK(BM_BareSdlBlit720x1280)->Unit(benchmark::kMillisecond);

// Our whole frame and the bare blit drawn in turn, each timed apart in thread CPU time (the
// figure a shared machine disturbs least). Goal: ratio <= 1.3.
void BM_RenderFrameOverBareBlit(benchmark::State& state) {
  BenchScene b;
  BareBlit bare(b.folder.path());
  if (b.device == nullptr || !bare.ok()) {
    state.SkipWithError("no render device");
    return;
  }
  vt::RenderSystem& rs = vt::RenderSystem::Of(b.scene);
  rs.RenderFrame();
  rs.RenderFrame();  // sizes seen twice: every picture at its exact size
  double ours = 0.0;
  double theirs = 0.0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    rs.RenderFrame();
    const double t1 = ThreadSeconds();
    bare.Frame();
    const double t2 = ThreadSeconds();
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = 1e3 * ours / n;
  state.counters["bare_ms"] = 1e3 * theirs / n;
  state.counters["ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
}
BENCHMARK(BM_RenderFrameOverBareBlit)->Iterations(60)->Repetitions(3)->Unit(benchmark::kMillisecond);

// A screenshot of the benchmark frame written as PNG: ours (fast compression) and SDL_image's
// IMG_SavePNG at its default level, which the game used before.
void BM_SavePng720x1280(benchmark::State& state) {
  BenchScene b;
  if (b.device == nullptr) {
    state.SkipWithError("no render device");
    return;
  }
  vt::RenderSystem::Of(b.scene).RenderFrame();
  const vt::PixelImage shot = b.device->Capture();
  const std::string file = (b.folder.path() / "shot.png").string();
  for (auto _ : state) shot.SavePng(file);
  state.counters["kb"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
}
BENCHMARK(BM_SavePng720x1280)->Unit(benchmark::kMillisecond);

void BM_SavePng720x1280_SdlImageDefault(benchmark::State& state) {
  BenchScene b;
  if (b.device == nullptr) {
    state.SkipWithError("no render device");
    return;
  }
  vt::RenderSystem::Of(b.scene).RenderFrame();
  vt::PixelImage shot = b.device->Capture();
  const std::string file = (b.folder.path() / "shot.png").string();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(shot.argb.data(), shot.width, shot.height, 32, shot.width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  for (auto _ : state) IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  state.counters["kb"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
}
BENCHMARK(BM_SavePng720x1280_SdlImageDefault)->Unit(benchmark::kMillisecond);

}  // namespace
