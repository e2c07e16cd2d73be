// A level's own win and lose sounds: played on the source inside the level only when effects
// are on and the clip is set, replacing what that source played, and gone with the level.
#include "sound/level_sound.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "platform/core/ref.h"
#include "sound_test_support.h"

namespace vantrel::test {
namespace {

// The source and the LevelSound sit together on a child of the level, so destroying the level
// takes both with it, while the manager lives on an object of its own.
class LevelSoundTest : public SoundTest {
 public:
  LevelSoundTest() {
    manager = &MakeManager();
    level = &scene.CreateObject("Level_1");
    vt::GameObject& soundObject = scene.CreateObject("Sound", &level->transform());
    source = &soundObject.AddComponent<vt::AudioSource>();
    levelSound = &soundObject.AddComponent<LevelSound>();
    // LevelSound has its source only once a frame has run, so every test here starts one frame in.
    Run(1);
  }

  SoundManager* manager = nullptr;
  vt::GameObject* level = nullptr;
  vt::AudioSource* source = nullptr;
  LevelSound* levelSound = nullptr;
};

TEST_F(LevelSoundTest, FindsTheSourceOnItsOwnObjectOnTheFirstFrame) {
  EXPECT_EQ(levelSound->audioSource.Get(), source);
}

struct WinLoseCase {
  bool win;
  bool soundOn;
  bool clipSet;
};

std::ostream& operator<<(std::ostream& out, const WinLoseCase& c) {
  return out << (c.win ? "Win" : "Lose") << (c.soundOn ? "_SoundOn" : "_SoundOff") << (c.clipSet ? "_Clip" : "_NoClip");
}

class LevelSoundCaseTest : public LevelSoundTest, public ::testing::WithParamInterface<WinLoseCase> {};

TEST_P(LevelSoundCaseTest, PlaysOnlyWithSoundOnAndAClip) {
  const WinLoseCase& c = GetParam();
  manager->SetSoundEnable(c.soundOn);
  SoundClip clip = c.clipSet ? Clip("jingle") : nullptr;
  if (c.win) {
    levelSound->PlayWinSound(clip);
  } else {
    levelSound->PlayLoseSound(clip);
  }
  bool plays = c.soundOn && c.clipSet;
  EXPECT_EQ(source->isPlaying(), plays);
  // The count covers the whole audio system, so a voice started on some other source would show up
  // here too.
  EXPECT_EQ(audio->voiceCount(), plays ? 1 : 0);
  EXPECT_EQ(source->clip, plays ? clip : nullptr) << "a sound that does not play leaves the source alone";
  EXPECT_FALSE(manager->audioSource->isPlaying()) << "the level's sound stays on the level's source";
}

INSTANTIATE_TEST_SUITE_P(All, LevelSoundCaseTest,
                         ::testing::Values(WinLoseCase{true, true, true}, WinLoseCase{true, true, false},
                                           WinLoseCase{true, false, true}, WinLoseCase{true, false, false},
                                           WinLoseCase{false, true, true}, WinLoseCase{false, true, false},
                                           WinLoseCase{false, false, true}, WinLoseCase{false, false, false}),
                         [](const auto& info) {
                           // The printed form doubles as the test name, such as Win_SoundOff_Clip.
                           // It holds only letters and underscores, which googletest accepts in
                           // names.
                           std::ostringstream name;
                           name << info.param;
                           return name.str();
                         });

TEST_F(LevelSoundTest, ANewSoundReplacesTheOneThatPlayed) {
  levelSound->PlayWinSound(Clip("jingle"));
  // Three frames put the jingle about 0.05 s in, so the time below 0.01 s at the end shows a fresh
  // start.
  Run(3);
  levelSound->PlayLoseSound(Clip("effect"));
  EXPECT_EQ(source->clip, Clip("effect"));
  EXPECT_EQ(audio->voiceCount(), 1);
  EXPECT_LT(source->time(), 0.01f);
}

TEST_F(LevelSoundTest, FallsSilentWithTheLevel) {
  levelSound->PlayWinSound(Clip("jingle"));
  scene.Destroy(*level);
  // The jingle lasts 1 s, so after a single frame the silence comes from the level's removal and
  // not from the clip running out.
  Run(1);
  EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(LevelSoundTest, WithoutASoundManagerTheSavedSwitchDecides) {
  scene.Destroy(manager->gameObject());
  Run(1);
  ASSERT_FALSE(SoundManager::instance);
  store->SetInt("SoundKey", 0);
  levelSound->PlayWinSound(Clip("jingle"));
  EXPECT_EQ(audio->voiceCount(), 0);
  // With no manager the saved key is looked up at each call, so changing it from 0 to 1 is enough
  // to make this second call sound.
  store->SetInt("SoundKey", 1);
  levelSound->PlayWinSound(Clip("jingle"));
  EXPECT_EQ(audio->voiceCount(), 1);
}

}  // namespace
}  // namespace vantrel::test
