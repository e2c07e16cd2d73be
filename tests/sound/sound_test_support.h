// Shared set-up of the sound tests: a real scene with the audio system on the silent dummy
// device, short WAV clips of known length in a temp content folder, the real saved-settings
// store installed for the test, and a sound manager wired to three sources as the main scene
// wires it (fields set before its Awake).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/wav_file.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/store/prefs.h"
#include "sound/sound_manager.h"
#include "support/temp_dir.h"

namespace vantrel::test {

constexpr float kFrame = 1.0f / 60.0f;

using vt::test::WriteWav;

// Silences the console for expected warnings (a machine without a sound card warns once).
struct QuietLog {
  QuietLog() : saved(vt::Log::GetEcho()) { vt::Log::SetEcho(vt::Log::Echo::Silent); }
  ~QuietLog() { vt::Log::SetEcho(saved); }
  vt::Log::Echo saved;
};

class SoundTest : public ::testing::Test {
 public:
  SoundTest() : store(vt::KeyValueStore::Open(dir / "store.db")), prefs(store.get()) {
    WriteWav(dir / "audio/effect.wav", 0.25);
    WriteWav(dir / "audio/point.wav", 0.1);
    WriteWav(dir / "audio/drag.wav", 0.3);
    WriteWav(dir / "audio/page.wav", 0.2);
    WriteWav(dir / "audio/jingle.wav", 1.0);
    for (const char* track : {"menu", "play", "select"}) WriteWav(dir / (std::string("audio/") + track + ".wav"), 12.0);
    {
      QuietLog quiet;
      audio = &scene.GetOrAddSystem<vt::AudioSystem>();
    }
    audio->contentRoot = dir.path();
  }

  SoundClip Clip(const std::string& name) { return audio->LoadClip(name); }

  // A manager on its own object with effects, music and page-turn sources on children, every
  // clip and list filled, created the way a template creates it: fields first, then Awake.
  SoundManager& MakeManager(const std::string& name = "SoundManager") {
    vt::GameObject& object = scene.CreateObject(name);
    object.SetActive(false);
    auto& fx = scene.CreateObject("Effects", &object.transform()).AddComponent<vt::AudioSource>();
    auto& music = scene.CreateObject("Music", &object.transform()).AddComponent<vt::AudioSource>();
    music.loop = true;
    auto& page = scene.CreateObject("Page", &object.transform()).AddComponent<vt::AudioSource>();
    page.clip = Clip("page");
    auto& m = object.AddComponent<SoundManager>();
    m.audioSource = &fx;
    m.backgroundSound = &music;
    m.nextPageLevelAudioSource = &page;
    m.listMusicMainMenu = {Clip("menu")};
    m.listMusicGamePlay = {Clip("play")};
    m.listMusicSelectLevel = {Clip("select")};
    m.listDialogWin = {Clip("jingle")};
    m.listDialogLose = {Clip("jingle")};
    for (SoundClip* c : {&m.mainButton, &m.hintButton, &m.playButton, &m.choiceLevel, &m.trap}) *c = Clip("effect");
    m.ropePoint = Clip("point");
    m.dragRope = Clip("drag");
    object.SetActive(true);
    return m;
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }
  void RunSeconds(double seconds) { Run(static_cast<int>(std::lround(seconds / kFrame))); }

  vt::test::TempDir dir;
  std::unique_ptr<vt::KeyValueStore> store;
  vt::ScopedPrefs prefs;
  vt::Scene scene;
  vt::AudioSystem* audio = nullptr;
};

}  // namespace vantrel::test
