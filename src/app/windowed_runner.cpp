#include "app/windowed_runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/level_reload.h"
#include "app/pointer_feed.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "services/show_ads.h"

namespace vantrel {

namespace {

// The window's size is remembered between runs in this file of the data folder.
constexpr const char* kWindowFile = "window.json";
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;

void LoadWindowSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file);
  if (!in) return;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) return;
  int w = j.value("width", 0);
  int h = j.value("height", 0);
  if (w >= 180 && h >= 320 && w <= 8192 && h <= 8192) {
    width = w;
    height = h;
  }
}

void SaveWindowSize(const std::filesystem::path& file, int width, int height) {
  std::ofstream out(file, std::ios::trunc);
  if (out) out << nlohmann::json{{"width", width}, {"height", height}}.dump() << "\n";
}

}  // namespace

int RunWindowed(const AppOptions& options) {
  if (options.log) vt::Log::SetEcho(vt::Log::Echo::Verbose);
  GameApp app(options);
  const auto sizeFile = app.dataFolder() / kWindowFile;
  vt::RenderDeviceDef def;
  def.headless = false;
  def.width = kDefaultWidth;
  def.height = kDefaultHeight;
  LoadWindowSize(sizeFile, def.width, def.height);
  auto device = vt::RenderDevice::Create(def);
  if (!device) {
    std::fprintf(stderr,
                 "vantrel: no window could be opened (is there a display?). To play without one, run "
                 "with --headless (see --help).\n");
    return 2;
  }
  // Levels are laid out for a 9:16 portrait view: the picture keeps that shape, with bars.
  device->SetLogicalSize(vt::RenderSystem::kDefaultWidth, vt::RenderSystem::kDefaultHeight);
  vt::Scene& scene = app.scene();
  vt::RenderSystem::Of(scene).SetDevice(device);
  if (!app.LoadMainScene()) return 1;

  vt::Window window(*device);
  PointerFeed feed(scene);
  auto& audio = scene.GetOrAddSystem<vt::AudioSystem>();
  bool focused = true;
  bool minimized = false;
  bool paused = false;
  float timeScaleBeforePause = 1.0f;
  auto last = std::chrono::steady_clock::now();
  bool running = true;
  while (running) {
    for (const vt::WindowEvent& e : window.Poll()) {
      switch (e.kind) {
        case vt::WindowEvent::Kind::Quit: running = false; break;
        case vt::WindowEvent::Kind::Pointer: feed.Pointer(e.position, e.down); break;
        case vt::WindowEvent::Kind::MiddleButton: feed.MiddleButton(e.down); break;
        case vt::WindowEvent::Kind::Wheel: feed.Wheel(e.wheel); break;
        case vt::WindowEvent::Kind::Key:
          if (e.key == vt::Key::F11 && e.down && !e.repeat) {
            window.SetFullscreen(!window.fullscreen());
          } else if (e.key == vt::Key::F5 && e.down && !e.repeat) {
            ReloadCurrentLevel(app);  // a designer's edit of the level file, seen at once
          } else if (!e.repeat) {
            feed.Key(e.key, e.down);
          }
          break;
        case vt::WindowEvent::Kind::FocusLost:
          focused = false;
          feed.ReleaseAll();
          break;
        case vt::WindowEvent::Kind::FocusGained: focused = true; break;
        case vt::WindowEvent::Kind::Minimized: minimized = true; break;
        case vt::WindowEvent::Kind::Restored: minimized = false; break;
        case vt::WindowEvent::Kind::Resized:
          if (!window.fullscreen()) SaveWindowSize(sizeFile, e.width, e.height);
          break;
      }
    }
    // Minimised or in the background the game stands still: simulation, routines and sound.
    bool shouldPause = minimized || !focused;
    if (shouldPause != paused) {
      paused = shouldPause;
      if (paused) {
        timeScaleBeforePause = scene.time().timeScale;
        scene.time().timeScale = 0.0f;
        audio.PauseAll();
      } else {
        scene.time().timeScale = timeScaleBeforePause;
        audio.ResumeAll();
      }
      // The ad network hears of it too (a rewarded video pauses with the game).
      if (ShowAds* ads = ShowAds::Instance(scene)) ads->OnApplicationPause(paused);
    }
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    scene.Frame(dt);
    if (paused) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } else if (int fps = scene.time().targetFrameRate; fps > 0) {
      // Pace to the frame rate the game asked for (the display's vsync may already hold it).
      auto due = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(due);
    }
  }
  if (!window.fullscreen()) {
    int w = 0;
    int h = 0;
    window.Size(w, h);
    SaveWindowSize(sizeFile, w, h);
  }
  return 0;
}

}  // namespace vantrel
