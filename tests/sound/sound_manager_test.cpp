// The sound manager over the real audio system, routines and saved settings: music switches
// and stops through the 2 s fade, ducking under jingles, effects chaining and overlapping, the
// two switches and their saved keys, and the single instance. Times are frames of game time.
#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/ref.h"
#include "sound/level_sound.h"
#include "sound_test_support.h"

namespace vantrel::test {
namespace {

// Frames of the fade's first half: the switch lands on the frame whose accumulated time
// reaches 1 s; float sums may put it one frame either side.
constexpr int kHalfFade = 60;
// Checks around a switch stop this many frames short of it, then run twice as many to land safely
// past it: 58 frames, then 62.
constexpr int kSlack = 2;

class SoundManagerTest : public SoundTest {
 protected:
  // The base fixture is built first, so the scene, store and clips exist when MakeManager runs.
  // The one frame lets the manager's first-frame work finish, which includes setting the music to
  // full volume.
  SoundManagerTest() : m(MakeManager()) { Run(1); }

  vt::AudioSource& music() { return *m.backgroundSound; }
  vt::AudioSource& effects() { return *m.audioSource; }

  // Starts the main-menu music with nothing loaded, so it starts at once.
  void StartMenuMusic() {
    // The ASSERT in this helper leaves only the helper on failure, not the test that called it.
    m.PlayBackgroundSound(m.listMusicMainMenu);
    ASSERT_EQ(music().clip, m.listMusicMainMenu[0]);
  }

  SoundManager& m;
};

// ---- music ----

TEST_F(SoundManagerTest, FirstMusicStartsAtOnceAtFullVolume) {
  m.PlayBackgroundSound(m.listMusicMainMenu);
  EXPECT_EQ(music().clip, m.listMusicMainMenu[0]);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
  EXPECT_FALSE(m.IsFadingBackgroundSound());
}

TEST_F(SoundManagerTest, SwitchFadesThroughSilence) {
  StartMenuMusic();
  m.PlayBackgroundSound(m.listMusicGamePlay);
  EXPECT_TRUE(m.IsFadingBackgroundSound());

  // These 29 frames and the next 28 make 57, three short of the switch at 60. The four after that
  // reach 61, just past it. One frame moves the volume by 1/60, about 0.017, which the tolerances
  // allow for.
  Run(kHalfFade / 2 - 1);
  EXPECT_NEAR(music().volume, 0.5f, 0.03f) << "halfway down after 0.5 s";
  EXPECT_EQ(music().clip, m.listMusicMainMenu[0]) << "the old clip plays until the silence";

  Run(kHalfFade / 2 - kSlack);
  EXPECT_EQ(music().clip, m.listMusicMainMenu[0]);
  EXPECT_LT(music().volume, 0.05f);

  Run(2 * kSlack);
  EXPECT_EQ(music().clip, m.listMusicGamePlay[0]) << "switched at 1 s";
  EXPECT_TRUE(music().isPlaying());
  EXPECT_LT(music().volume, 0.1f) << "and coming back up from silence";

  Run(kHalfFade / 2);
  EXPECT_NEAR(music().volume, 0.5f, 0.05f);
  // This brings the total to 123 frames, past the 120 that the full 2 s fade takes.
  Run(kHalfFade / 2 + kSlack);
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
  EXPECT_FALSE(m.IsFadingBackgroundSound());
}

// The list holds one clip, so the new pick is the same clip and only its play time can show the
// switch. After 62 frames a restarted clip is about 0.03 s in, while one left running would be
// past 1 s.
TEST_F(SoundManagerTest, SameListAgainStillFadesToANewPick) {
  StartMenuMusic();
  m.PlayBackgroundSound(m.listMusicMainMenu);
  EXPECT_TRUE(m.IsFadingBackgroundSound());
  Run(kHalfFade + kSlack);
  EXPECT_EQ(music().clip, m.listMusicMainMenu[0]);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_LT(music().time(), 0.2f) << "the clip was started again at the switch";
}

TEST_F(SoundManagerTest, SecondSwitchWithinOneSecondReplacesTheFirst) {
  StartMenuMusic();
  m.PlayBackgroundSound(m.listMusicGamePlay);
  Run(kHalfFade / 2);
  // The volume must really have dropped here, or the check for more than 0.95 below would prove
  // nothing about the fade starting over.
  ASSERT_LT(music().volume, 0.55f);

  m.PlayBackgroundSound(m.listMusicSelectLevel);
  EXPECT_GT(music().volume, 0.95f) << "the new fade starts from full volume";

  // The first fade would have switched 0.5 s from now; it never does.
  for (int frame = 0; frame < kHalfFade - kSlack; ++frame) {
    Run(1);
    ASSERT_EQ(music().clip, m.listMusicMainMenu[0]) << "frame " << frame;
  }
  EXPECT_LT(music().volume, 0.05f);
  Run(2 * kSlack);
  EXPECT_EQ(music().clip, m.listMusicSelectLevel[0]) << "the second fade's pick, 1 s after the second call";
  // In all 124 frames have passed since the second call, enough for its whole fade, so a late
  // switch by the first fade would show in the clip.
  Run(kHalfFade + kSlack);
  EXPECT_EQ(music().clip, m.listMusicSelectLevel[0]);
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
}

TEST_F(SoundManagerTest, StopFadesOutThenNextMusicStartsAtOnce) {
  StartMenuMusic();
  m.StopBackgroundSound();
  Run(kHalfFade - kSlack);
  EXPECT_TRUE(music().isPlaying()) << "still fading out";
  Run(2 * kSlack);
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(music().clip, nullptr) << "unloaded at the silence";
  // The fade's rising half still runs with no clip loaded. Waiting it out leaves the volume at 1
  // and no fade pending, so the next music can start at once.
  Run(kHalfFade + kSlack);
  EXPECT_FLOAT_EQ(music().volume, 1.0f) << "the silent source is back at full volume";
  EXPECT_FALSE(m.IsFadingBackgroundSound());

  m.PlayBackgroundSound(m.listMusicGamePlay);
  EXPECT_EQ(music().clip, m.listMusicGamePlay[0]);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
  EXPECT_FALSE(m.IsFadingBackgroundSound());
}

TEST_F(SoundManagerTest, SwitchDuringStopCancelsTheStop) {
  StartMenuMusic();
  m.StopBackgroundSound();
  Run(kHalfFade / 2);
  m.PlayBackgroundSound(m.listMusicGamePlay);
  // The stop would have reached its silence about 30 frames into this wait. At 62 frames the new
  // switch has landed, and its pick must be playing.
  Run(kHalfFade + kSlack);
  EXPECT_EQ(music().clip, m.listMusicGamePlay[0]);
  EXPECT_TRUE(music().isPlaying());
}

// The music goes down over the first second, stays silent until 3 s and comes back by 4 s. Points
// on the flat parts allow no error; those on the slopes allow for a few frames.
TEST_F(SoundManagerTest, DuckingTimeline) {
  StartMenuMusic();
  m.ControlBGM();
  struct Point {
    double seconds;  // since the call
    float volume;
    float tolerance;
  };
  const std::vector<Point> timeline = {
      {0.5, 0.5f, 0.04f},  {1.1, 0.0f, 0.0f}, {2.0, 0.0f, 0.0f}, {2.95, 0.0f, 0.0f},
      {3.5, 0.5f, 0.05f},  {4.1, 1.0f, 0.0f}, {6.0, 1.0f, 0.0f},
  };
  double now = 0.0;
  for (const Point& p : timeline) {
    // The table holds times since the call, so each wait is the difference from the last point:
    // 0.5 s, then 0.6 s, then 0.9 s.
    RunSeconds(p.seconds - now);
    now = p.seconds;
    EXPECT_NEAR(music().volume, p.volume, p.tolerance) << "at " << p.seconds << " s";
  }
  EXPECT_EQ(music().clip, m.listMusicMainMenu[0]) << "ducking never changes the clip";
  EXPECT_TRUE(music().isPlaying());
}

TEST_F(SoundManagerTest, WinDucksTheMusicAndPlaysAJingle) {
  StartMenuMusic();
  m.PlayWin();
  EXPECT_TRUE(effects().isPlaying());
  RunSeconds(1.5);
  EXPECT_FLOAT_EQ(music().volume, 0.0f);
  // At 4.5 s after the call the 4 s duck is over.
  RunSeconds(3.0);
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
}

TEST_F(SoundManagerTest, MusicToggle) {
  StartMenuMusic();
  m.SetMusicEnable(false);
  EXPECT_FALSE(m.MusicEnable());
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(store->GetInt("MusicKey", -1), 0);
  m.UpdateSoundBG();
  // This covers both halves of the 2 s fade, so no fade is left over to confuse the
  // IsFadingBackgroundSound check below.
  RunSeconds(2.1);
  EXPECT_FALSE(music().isPlaying()) << "switching music off fades it out";
  EXPECT_EQ(music().clip, nullptr);

  m.PlayBackgroundSound(m.listMusicGamePlay);
  EXPECT_EQ(music().clip, nullptr) << "no music starts while it is off";
  EXPECT_FALSE(m.IsFadingBackgroundSound());

  m.SetMusicEnable(true);
  EXPECT_EQ(store->GetInt("MusicKey", -1), 1);
  // The choice falls on the main-menu list even though the last request, refused while music was
  // off, was for gameplay music.
  m.UpdateSoundBG();
  EXPECT_EQ(music().clip, m.listMusicMainMenu[0]) << "back on: the main-menu music, at once";
  EXPECT_TRUE(music().isPlaying());
}

// ---- effects ----

TEST_F(SoundManagerTest, EffectsOverlapOnTheEffectsSource) {
  m.PlayAudioClip(m.mainButton);
  // The effect clip lasts 0.25 s and three frames are 0.05 s, so the first one is still sounding
  // when the second starts.
  Run(3);
  m.PlayAudioClip(m.mainButton);
  EXPECT_EQ(audio->voiceCount(), 2);
  m.PlayAudioClip(nullptr);
  EXPECT_EQ(audio->voiceCount(), 2) << "an empty clip plays nothing";
}

TEST_F(SoundManagerTest, DragSoundChainsEndToEndAndNeverStacks) {
  int starts = 0;
  for (int frame = 0; frame < 90; ++frame) {  // 1.5 s of dragging, a 0.3 s drag clip
    // A start is counted before the call, when the source has fallen silent. The 0.3 s clip fills
    // 18 frames, so 90 frames hold five starts, at frames 0, 18, 36, 54 and 72.
    if (!effects().isPlaying()) ++starts;
    m.PlayDragRope();
    ASSERT_EQ(audio->voiceCount(), 1) << "frame " << frame;
    Run(1);
  }
  EXPECT_EQ(starts, 5);
}

TEST_F(SoundManagerTest, RopePointPlaysOverTheDragSound) {
  m.PlayDragRope();
  Run(5);
  m.PlayRopePoint();
  EXPECT_EQ(audio->voiceCount(), 2);
  for (int frame = 0; frame < 30; ++frame) {
    m.PlayDragRope();
    // The 0.1 s point sound ends within this loop and the drag sound starts again after its own
    // end, so the count may drop to one but must not reach three.
    ASSERT_LE(audio->voiceCount(), 2);
    Run(1);
  }
}

TEST_F(SoundManagerTest, PageSoundDoesNotRestartWhilePlaying) {
  m.PlayNextPageLevel();
  // Three frames are 0.05 s into the 0.2 s page clip, so a restart would put the time back to
  // zero.
  Run(3);
  float into = m.nextPageLevelAudioSource->time();
  m.PlayNextPageLevel();
  EXPECT_FLOAT_EQ(m.nextPageLevelAudioSource->time(), into);
  EXPECT_EQ(audio->voiceCount(), 1);
}

TEST_F(SoundManagerTest, DelayedEffectWaitsGameTime) {
  m.PlaySoundDelay(0.5f, m.mainButton);
  // The delay of 0.5 s is 30 frames: this wait stops at 27 and the next one at 33.
  RunSeconds(0.45);
  EXPECT_EQ(audio->voiceCount(), 0);
  RunSeconds(0.1);
  EXPECT_EQ(audio->voiceCount(), 1);
}

// Every call that makes an effect sound, once with effects on and once with them off. The
// level's own win and lose sounds follow the manager's switch too.
struct EffectCase {
  std::string name;
  // The fixture is passed in for its Clip method. Each case names only the arguments it uses.
  std::function<void(SoundManagerTest&, SoundManager&, LevelSound&)> play;
  // Game time to let pass before voices are counted. Zero runs no frames, so the sound must start
  // within the call itself; only PlaySoundDelay needs more, 0.25 s for its 0.2 s delay.
  double waitSeconds = 0.0;
};

std::ostream& operator<<(std::ostream& out, const EffectCase& c) { return out << c.name; }

class EffectSwitchTest : public SoundManagerTest, public ::testing::WithParamInterface<std::tuple<EffectCase, bool>> {};

TEST_P(EffectSwitchTest, PlaysOnlyWhenEffectsAreOn) {
  const auto& [effect, on] = GetParam();
  vt::GameObject& level = scene.CreateObject("Level");
  vt::GameObject& soundObject = scene.CreateObject("Sound", &level.transform());
  soundObject.AddComponent<vt::AudioSource>();
  auto& levelSound = soundObject.AddComponent<LevelSound>();
  // LevelSound picks up its source during this frame, before any case plays through it.
  Run(1);

  m.SetSoundEnable(on);
  EXPECT_EQ(store->GetInt("SoundKey", -1), on ? 1 : 0);
  effect.play(*this, m, levelSound);
  RunSeconds(effect.waitSeconds);
  // Exactly one voice is expected, so a call that started two sounds would fail as well.
  EXPECT_EQ(audio->voiceCount(), on ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectSwitchTest,
    ::testing::Combine(
        ::testing::Values(
            EffectCase{"PlayAudioClip", [](auto&, SoundManager& m, auto&) { m.PlayAudioClip(m.mainButton); }},
            EffectCase{"PlayRandomAudioClip",
                       [](auto&, SoundManager& m, auto&) { m.PlayRandomAudioClip({m.hintButton, m.ropePoint}); }},
            EffectCase{"PlayRopePoint", [](auto&, SoundManager& m, auto&) { m.PlayRopePoint(); }},
            EffectCase{"PlayDragRope", [](auto&, SoundManager& m, auto&) { m.PlayDragRope(); }},
            EffectCase{"PlayAudioTrap", [](auto&, SoundManager& m, auto&) { m.PlayAudioTrap(); }},
            EffectCase{"PlayWin", [](auto&, SoundManager& m, auto&) { m.PlayWin(); }},
            EffectCase{"PlayLose", [](auto&, SoundManager& m, auto&) { m.PlayLose(); }},
            EffectCase{"PlayNextPageLevel", [](auto&, SoundManager& m, auto&) { m.PlayNextPageLevel(); }},
            EffectCase{"PlaySoundDelay", [](auto&, SoundManager& m, auto&) { m.PlaySoundDelay(0.2f, m.trap); }, 0.25},
            EffectCase{"LevelWinSound",
                       [](SoundManagerTest& t, auto&, LevelSound& l) { l.PlayWinSound(t.Clip("jingle")); }},
            EffectCase{"LevelLoseSound",
                       [](SoundManagerTest& t, auto&, LevelSound& l) { l.PlayLoseSound(t.Clip("jingle")); }}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::get<0>(info.param).name + (std::get<1>(info.param) ? "_On" : "_Off");
    });

// ---- settings and the single instance ----

using SoundManagerLifeTest = SoundTest;

TEST_F(SoundManagerLifeTest, SwitchesAreReadFromSavedSettingsAtCreation) {
  // The keys are written before MakeManager, which is why these tests use the plain fixture, where
  // no manager exists yet.
  store->SetInt("SoundKey", 0);
  store->SetInt("MusicKey", 0);
  SoundManager& m = MakeManager();
  EXPECT_FALSE(m.SoundEnable());
  EXPECT_FALSE(m.MusicEnable());
  store->SetInt("SoundKey", 1);
  EXPECT_FALSE(m.SoundEnable()) << "read once, at creation";
  m.PlayBackgroundSound(m.listMusicMainMenu);
  m.PlayAudioClip(m.mainButton);
  EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(SoundManagerLifeTest, FreshInstallHasBothSwitchesOn) {
  SoundManager& m = MakeManager();
  EXPECT_TRUE(m.SoundEnable());
  EXPECT_TRUE(m.MusicEnable());
  EXPECT_TRUE(store->Entries().empty()) << "reading the switches writes nothing";
}

TEST_F(SoundManagerLifeTest, SecondManagerDestroysItselfAndTheFirstKeepsPlaying) {
  SoundManager& first = MakeManager();
  EXPECT_EQ(SoundManager::instance.Get(), &first);
  first.PlayBackgroundSound(first.listMusicMainMenu);

  // Changed after the first manager has read its switches, so a value taken over from the second
  // would show as music being off.
  store->SetInt("MusicKey", 0);
  SoundManager& second = MakeManager("SoundManager (2)");
  // The reference turns empty when the object is destroyed, so it can be tested after the frame,
  // when the plain reference must no longer be used.
  vt::Ref<vt::GameObject> secondObject = &second.gameObject();
  EXPECT_EQ(SoundManager::instance.Get(), &first);
  Run(1);
  EXPECT_FALSE(secondObject) << "the copy is gone by the end of the frame";
  EXPECT_EQ(SoundManager::instance.Get(), &first);
  EXPECT_TRUE(first.MusicEnable()) << "the first manager's switches are its own";
  EXPECT_TRUE(first.backgroundSound->isPlaying());

  scene.Destroy(first.gameObject());
  Run(1);
  EXPECT_FALSE(SoundManager::instance) << "no manager, no instance";
  // With the instance empty, this manager takes the place instead of destroying itself, and it
  // reads the 0 saved above.
  SoundManager& next = MakeManager("SoundManager (3)");
  EXPECT_EQ(SoundManager::instance.Get(), &next);
  EXPECT_FALSE(next.MusicEnable());
}

}  // namespace
}  // namespace vantrel::test
