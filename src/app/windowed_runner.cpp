#include "app/windowed_runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/frame_profile.h"
#include "app/game_app.h"
#include "app/headless_runner.h"
#include "app/level_reload.h"
#include "app/pointer_feed.h"
#include "app/window_size.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "services/show_ads.h"

namespace vantrel {

int RunWindowed(const AppOptions& options) {
  if (options.log) vt::Log::SetEcho(vt::Log::Echo::Verbose);
  std::optional<FrameProfile> profile;
  if (options.profile) profile.emplace();
  GameApp app(options);
  if (profile) profile->EndPhase("app set-up");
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
  if (profile) profile->Attach(scene, options.level > 0 ? "first frame with the level" : "first frame");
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
        app.store().Flush();  // what was saved reaches the device before the game may be closed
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
    if (scene.time().quitRequested) break;  // the player chose to quit (Esc on the main menu)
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
  if (options.dumpState) DumpStateAtExit(app);  // the scene is gone after it
  if (profile) profile->Print(stderr);
  return 0;
}

}  // namespace vantrel
