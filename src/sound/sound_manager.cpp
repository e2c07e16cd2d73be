/*
 * Sends every effect through one gate and every music change through one fade, all on audio
 * sources set in the main scene. Effect calls end in PlayAudioClip, which checks the switch and
 * lays a one-shot over what is sounding. Music calls start IEFadeInSound and keep its handle in
 * coFadeBackgroundSound, so a newer switch or stop can cancel the older one; the clip changes in
 * the fade's callback, at silence. Ducking runs as separate routines without a kept handle and
 * writes the same music volume, so a duck and a fade that overlap both set it each frame. Awake
 * must claim `instance` and read the settings before anything plays.
 */
#include "sound/sound_manager.h"

#include <string>
#include <utility>

#include "base/section_settings.h"
#include "base/task_util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace vantrel {

namespace {

// Length of one music switch or stop: half down to silence, half back up (seconds).
constexpr float kMusicFadeSeconds = 2.0f;
// Ducking under a jingle: time to fall to silence and to come back, and when it comes back.
constexpr float kDuckRampSeconds = 1.0f;
constexpr float kDuckRestoreAfterSeconds = 3.0f;

}  // namespace

vt::Ref<SoundManager> SoundManager::instance;

// ---- settings ----

void SoundManager::SetSoundEnable(bool value) {
  soundEnable = value;
  SectionSettings::SetSoundEnable(value);
}

void SoundManager::SetMusicEnable(bool value) {
  musicEnable = value;
  SectionSettings::SetMusicEnable(value);
}

// ---- effects ----

void SoundManager::PlayAudioClip(const SoundClip& clip) {
  if (!haveSound || !soundEnable || clip == nullptr) return;
  if (vt::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip, volSound);
}

void SoundManager::PlayRandomAudioClip(const SoundClipList& list) {
  if (!haveSound || !soundEnable || list.empty()) return;
  // The index must stay below the size, so this relies on Range leaving out its upper bound: three
  // clips give 0, 1 or 2. An empty handle in the list is dropped by PlayAudioClip.
  PlayAudioClip(list[static_cast<size_t>(scene().random().Range(0, static_cast<int>(list.size())))]);
}

void SoundManager::PlayRopePoint() { PlayAudioClip(ropePoint); }

void SoundManager::PlayDragRope() {
  vt::AudioSource* source = audioSource.Get();
  // The effects source is shared, so another effect still sounding there also holds back the next
  // drag clip.
  if (source != nullptr && !source->isPlaying()) PlayAudioClip(dragRope);
}

void SoundManager::PlayAudioTrap() { PlayAudioClip(trap); }

void SoundManager::PlayWin() {
  ControlBGM();
  PlayRandomAudioClip(listDialogWin);
}

void SoundManager::PlayLose() {
  ControlBGM();
  PlayRandomAudioClip(listDialogLose);
}

void SoundManager::PlayNextPageLevel() {
  vt::AudioSource* page = nextPageLevelAudioSource.Get();
  if (soundEnable && page != nullptr && !page->isPlaying()) page->Play();
}

vt::RoutineHandle SoundManager::PlaySoundDelay(float seconds, SoundClip clip) {
  return StartRoutine(DelayedClip(seconds, std::move(clip)));
}

// Takes the clip by value because the routine outlives the call that started it; a reference could
// dangle by the time the wait ends.
vt::Routine SoundManager::DelayedClip(float seconds, SoundClip clip) {
  co_await vt::Seconds(seconds);
  // The effects switch is tested here, after the wait, so turning effects off in the meantime
  // silences the clip.
  PlayAudioClip(clip);
}

// ---- music ----

void SoundManager::PlayBackgroundSound(const SoundClipList& list) {
  if (!haveSound || !musicEnable) return;
  vt::AudioSource* music = backgroundSound.Get();
  if (music == nullptr) return;
  if (list.empty()) {
    vt::Log::Warning("SoundManager: PlayBackgroundSound got an empty playlist; the music stays as it is");
    return;
  }
  // With no clip loaded there is nothing to fade out. While a stop is still fading down the clip
  // is set, so the call goes on to the fade below and cancels that stop.
  if (music->clip == nullptr) {
    LoadAndPlayMusic(list);
    return;
  }
  // Cancelling also drops the old fade's callback: of two quick switches only the second list is
  // ever loaded.
  StopFade();
  // The lambda copies the list, since it runs about a second later, when the caller's list may be
  // gone.
  coFadeBackgroundSound =
      StartRoutine(IEFadeInSound(backgroundSound, kMusicFadeSeconds, [this, list] { LoadAndPlayMusic(list); }));
}

// Does not test the music switch, because UpdateSoundBG calls it just after that switch went off.
void SoundManager::StopBackgroundSound() {
  StopFade();
  coFadeBackgroundSound = StartRoutine(IEFadeInSound(backgroundSound, kMusicFadeSeconds, [this] {
    if (vt::AudioSource* music = backgroundSound.Get()) {
      music->Stop();
      // The empty clip is what PlayBackgroundSound tests to start the next music without a fade.
      music->clip = nullptr;
    }
  }));
}

void SoundManager::ControlBGM() {
  // Down takes 0 to 1 s and up takes 3 to 4 s after the call, leaving about two seconds of silence
  // between them.
  StartRoutine(VolumeDown());
  TaskUtil::Delay(*this, [this] { StartRoutine(VolumeUp()); }, kDuckRestoreAfterSeconds);
}

void SoundManager::UpdateSoundBG() {
  if (!haveSound) return;
  if (musicEnable) {
    PlayBackgroundSound(listMusicMainMenu);
  } else {
    StopBackgroundSound();
  }
}

void SoundManager::UpdateVolume() {
  if (vt::AudioSource* music = backgroundSound.Get()) music->volume = volSound;
}

void SoundManager::SoundBackground() { UpdateVolume(); }

bool SoundManager::IsFadingBackgroundSound() const { return scene().routines().IsRunning(coFadeBackgroundSound); }

void SoundManager::LoadAndPlayMusic(const SoundClipList& list) {
  vt::AudioSource* music = backgroundSound.Get();
  // The music switch is not tested here; PlayBackgroundSound did that before the fade began.
  if (music == nullptr || list.empty()) return;
  music->clip = list[static_cast<size_t>(scene().random().Range(0, static_cast<int>(list.size())))];
  music->Play();
}

void SoundManager::StopFade() {
  if (coFadeBackgroundSound) StopRoutine(coFadeBackgroundSound);
  coFadeBackgroundSound = {};
}

float SoundManager::FrameTime() const { return scene().time().deltaTime; }

// Each step adds the frame's time first and then writes the volume, so the first step (run
// inside the call that starts the fade) already moves one frame's worth.
vt::Routine SoundManager::IEFadeInSound(vt::Ref<vt::AudioSource> source, float duration,
                                        std::function<void()> action) {
  const float half = duration * 0.5f;
  float t = 0.0f;
  // With 0.25 s frames and a half of 1 s the volume goes 0.75, 0.5, 0.25, 0. The clamp keeps a
  // long last frame from passing zero.
  while (t < half) {
    // The source can be destroyed between frames, so it is tested again after each wait.
    if (!source) co_return;
    t += FrameTime();
    source->volume = vt::Lerp(volSound, 0.0f, vt::Clamp01(t / half));
    co_await vt::NextFrame();
  }
  if (!source) co_return;
  source->volume = 0.0f;
  // Runs at zero volume, so the change of clip is not heard as a cut. The rise begins in the same
  // frame.
  if (action) action();
  t = 0.0f;
  while (t < half) {
    if (!source) co_return;
    t += FrameTime();
    source->volume = vt::Lerp(0.0f, volSound, vt::Clamp01(t / half));
    co_await vt::NextFrame();
  }
  if (source) source->volume = 1.0f;
}

vt::Routine SoundManager::VolumeDown() {
  float t = 0.0f;
  do {
    t += FrameTime();
    if (vt::AudioSource* music = backgroundSound.Get()) {
      music->volume = vt::Lerp(volSound, 0.0f, vt::Clamp01(t / kDuckRampSeconds));
    }
    co_await vt::NextFrame();
  } while (t < kDuckRampSeconds);
}

vt::Routine SoundManager::VolumeUp() {
  float t = 0.0f;
  do {
    t += FrameTime();
    if (vt::AudioSource* music = backgroundSound.Get()) {
      music->volume = vt::Lerp(0.0f, volSound, vt::Clamp01(t / kDuckRampSeconds));
    }
    co_await vt::NextFrame();
  } while (t < kDuckRampSeconds);
}

// ---- lifecycle ----

void SoundManager::Awake() {
  SoundManager* first = instance.Get();
  if (first != nullptr && first != this) {
    // The first manager keeps playing; this copy goes before it ever plays anything.
    isDuplicate = true;
    scene().Destroy(gameObject());
    return;
  }
  // Set only after the duplicate test, so a second manager can't take the place of the first.
  instance.Reset(this);
  soundEnable = SectionSettings::SoundEnable();
  musicEnable = SectionSettings::MusicEnable();
  const std::string where = "SoundManager on '" + gameObject().name() + "': ";
  if (!audioSource) vt::Log::Warning(where + "no effects source (audioSource); effects stay silent");
  if (!backgroundSound) vt::Log::Warning(where + "no music source (backgroundSound); music stays silent");
}

void SoundManager::Start() {
  // A duplicate can still get its first frame before it is destroyed; it must leave the music
  // volume alone.
  if (isDuplicate) return;
  volSound = 1.0f;
  UpdateVolume();
}

}  // namespace vantrel
