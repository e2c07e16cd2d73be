// Audio on the silent dummy device and with no output at all: clip loading and lengths, how long
// sources play, one-shots, looping, pausing, streamed music and the reports for missing or broken
// files.
#include "support/wav_file.h"
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

using test::WriteWav;

struct QuietLog {
  QuietLog() : saved(Log::GetEcho()) { Log::SetEcho(Log::Echo::Silent); }
  ~QuietLog() { Log::SetEcho(saved); }
  Log::Echo saved;
  LogCapture lines;
};

struct Fixture {
  test::TempDir dir;
  Scene scene;
  AudioSystem* audio = nullptr;
  AudioSource* source = nullptr;

  explicit Fixture(AudioOutput output = AudioOutput::Device) {
    WriteWav(dir / "audio/beep.wav", 0.25);
    WriteWav(dir / "audio/tone.wav", 0.5, 22050);
    WriteWav(dir / "audio/song.wav", 6.0, 22050);  // long enough to be streamed
    audio = &scene.GetOrAddSystem<AudioSystem>();
    audio->SetOutput(output);
    audio->contentRoot = dir.path();
    source = &scene.CreateObject("Speaker").AddComponent<AudioSource>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }
};

TEST(AudioClipTest, LengthComesFromTheHeaderAndNothingIsDecodedUntilItSounds) {
  Fixture f;
  auto beep = f.audio->LoadClip("beep");
  auto tone = f.audio->LoadClip("Audio/tone.wav");
  ASSERT_NE(beep, nullptr);
  ASSERT_NE(tone, nullptr);
  EXPECT_NEAR(beep->length(), 0.25, 1e-4);
  EXPECT_NEAR(tone->length(), 0.5, 1e-4);
  EXPECT_EQ(f.audio->LoadClip("beep"), beep);  // cached by name
  EXPECT_FALSE(f.audio->hasDevice());
  EXPECT_FALSE(beep->hasSamples());

  {
    QuietLog quiet;  // a machine without a sound card warns once here
    f.source->PlayOneShot(beep);
  }
  ASSERT_TRUE(f.audio->hasDevice());
  EXPECT_TRUE(beep->hasSamples());
  EXPECT_FALSE(tone->hasSamples());
  // What the mixer decodes (resampled to the device rate) lasts what the header says.
  EXPECT_NEAR(f.audio->DecodedLength(*tone), tone->length(), 1e-3);
}

TEST(AudioClipTest, HeadlessOutputOpensNoDeviceAndDecodesNothing) {
  Fixture f(AudioOutput::None);
  f.source->clip = f.audio->LoadClip("song");
  ASSERT_NE(f.source->clip, nullptr);
  EXPECT_TRUE(f.source->clip->streamed());
  f.source->Play();
  f.source->PlayOneShot(f.audio->LoadClip("beep"));
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_FALSE(f.audio->hasDevice());
  EXPECT_FALSE(f.source->clip->hasSamples());
  EXPECT_LT(f.audio->DecodedLength(*f.source->clip), 0.0);
}

// The clock that decides isPlaying is the same whether the voices are heard or not, for
// decoded effects and for streamed music alike.
class AudioTimingTest : public ::testing::TestWithParam<AudioOutput> {};

TEST_P(AudioTimingTest, EffectsAndStreamedMusicLastTheirLength) {
  QuietLog quiet;
  Fixture f(GetParam());
  auto song = f.audio->LoadClip("song");
  AudioSource& music = f.scene.CreateObject("Music").AddComponent<AudioSource>();
  music.clip = song;
  music.Play();
  f.source->clip = f.audio->LoadClip("beep");
  f.source->Play();
  f.Run(14);  // 0.233 s
  EXPECT_TRUE(f.source->isPlaying());
  f.Run(2);  // 0.267 s
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.audio->voiceCount(), 1);
  f.Run(339);  // 5.92 s
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 355 * kFrame, 1e-3);
  music.volume = 0.5f;  // reaches the music stream too
  f.Run(6);  // 6.02 s
  EXPECT_FALSE(music.isPlaying());

  // A second long clip while the first streams: both play their whole length.
  music.loop = true;
  music.Play();
  AudioSource& second = f.scene.CreateObject("Second").AddComponent<AudioSource>();
  second.clip = song;
  second.Play();
  f.Run(370);  // 6.17 s: the second is over, the looping one goes on
  EXPECT_FALSE(second.isPlaying());
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 370 * kFrame - 6.0, 1e-3);
  if (GetParam() == AudioOutput::Device) {
    EXPECT_TRUE(song->hasSamples());
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioTimingTest, ::testing::Values(AudioOutput::Device, AudioOutput::None),
                         [](const ::testing::TestParamInfo<AudioOutput>& info) {
                           return info.param == AudioOutput::Device ? "Device" : "None";
                         });

TEST(AudioSourceTest, PlaysForTheClipLengthOnTheSilentDevice) {
  Fixture f;
  f.source->clip = f.audio->LoadClip("beep");
  f.source->Play();
  EXPECT_TRUE(f.source->isPlaying());
  f.Run(14);  // 0.233 s
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 14 * kFrame, 1e-4);
  f.Run(2);  // 0.267 s
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.source->time(), 0.0f);
  EXPECT_EQ(f.audio->voiceCount(), 0);
}

TEST(AudioSourceTest, OneShotsOverlapAndStopCutsThemAll) {
  Fixture f;
  auto beep = f.audio->LoadClip("beep");
  auto tone = f.audio->LoadClip("tone");
  f.source->PlayOneShot(tone, 0.5f);
  f.Run(6);
  f.source->PlayOneShot(beep);
  f.source->PlayOneShot(beep);
  EXPECT_EQ(f.audio->voiceCount(), 3);
  f.Run(18);  // 0.4 s: the beeps are over, the tone goes on
  EXPECT_EQ(f.audio->voiceCount(), 1);
  EXPECT_TRUE(f.source->isPlaying());
  f.Run(8);  // 0.53 s
  EXPECT_FALSE(f.source->isPlaying());

  f.source->clip = tone;
  f.source->Play();
  f.source->PlayOneShot(beep);
  f.source->Play();  // restarts the main voice only
  EXPECT_EQ(f.audio->voiceCount(), 2);
  f.source->Stop();
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.audio->voiceCount(), 0);
}

TEST(AudioSourceTest, LoopingGoesOnUntilLoopIsTurnedOff) {
  Fixture f;
  f.source->clip = f.audio->LoadClip("beep");
  f.source->loop = true;
  f.source->Play();
  f.Run(40);  // 0.67 s: in its third pass
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 40 * kFrame - 0.5f, 1e-3);
  f.source->loop = false;  // the current pass (0.08 s left) is the last
  f.Run(4);
  EXPECT_TRUE(f.source->isPlaying());
  f.Run(2);
  EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSourceTest, PausingHoldsTheClock) {
  Fixture f;
  f.source->clip = f.audio->LoadClip("beep");
  f.source->Play();
  f.Run(6);
  f.audio->PauseAll();  // the app is minimised
  f.Run(60);
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 6 * kFrame, 1e-4);
  f.audio->ResumeAll();

  f.scene.time().timeScale = 0.0f;  // the game is paused
  f.Run(60);
  EXPECT_NEAR(f.source->time(), 6 * kFrame, 1e-4);
  f.scene.time().timeScale = 0.5f;  // slow motion: sound keeps its speed
  f.Run(6);
  EXPECT_NEAR(f.source->time(), 12 * kFrame, 1e-4);

  f.source->Pause();
  EXPECT_FALSE(f.source->isPlaying());
  f.Run(60);
  f.source->UnPause();
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 12 * kFrame, 1e-4);
}

TEST(AudioSourceTest, DeactivatingTheObjectSilencesIt) {
  Fixture f;
  f.source->clip = f.audio->LoadClip("tone");
  f.source->Play();
  f.source->PlayOneShot(f.source->clip);
  f.source->gameObject().SetActive(false);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.audio->voiceCount(), 0);
  f.source->gameObject().SetActive(true);
  EXPECT_FALSE(f.source->isPlaying());  // playOnAwake is off
}

struct BadClipCase {
  const char* name;
  const char* request;   // what the game asks for
  const char* contents;  // written to audio/<file>; null: no file
  const char* file;
  const char* fragment;
};

class AudioBadClipTest : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(AudioBadClipTest, OneErrorNamingTheFileAndANullClipThatPlaysNothing) {
  const BadClipCase& c = GetParam();
  Fixture f;
  if (c.contents != nullptr) {
    std::ofstream(f.dir / "audio" / c.file, std::ios::binary) << c.contents;
  }
  QuietLog log;
  EXPECT_EQ(f.audio->LoadClip(c.request), nullptr);
  EXPECT_EQ(f.audio->LoadClip(c.request), nullptr);
  ASSERT_EQ(log.lines.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.lines.Contains(c.file)) << log.lines.Lines()[0].text;
  EXPECT_TRUE(log.lines.Contains(c.fragment)) << log.lines.Lines()[0].text;
  f.source->clip = nullptr;
  f.source->Play();
  f.source->PlayOneShot(nullptr);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.audio->voiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, AudioBadClipTest,
                         ::testing::Values(BadClipCase{"Missing", "jingle", nullptr, "jingle.wav", "no file"},
                                           BadClipCase{"MissingOgg", "music.ogg", nullptr, "music.ogg", "no file"},
                                           BadClipCase{"Garbage", "noise", "this is not a sound", "noise.wav",
                                                       "cannot decode"}),
                         [](const ::testing::TestParamInfo<BadClipCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vt
