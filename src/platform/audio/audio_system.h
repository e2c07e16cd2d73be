// AudioSystem: the scene's sound output. It loads and caches clips (their lengths from the file
// headers) and keeps every playing voice. The SDL audio device is opened through SDL_mixer only
// when the first voice starts (the dummy driver when no real one is there), and a clip is
// decoded only when it first sounds; with AudioOutput::None (headless runs) neither happens.
//
// Time: voices advance by the unscaled frame time (music keeps its pitch in slow motion), but
// stand still while the game is paused (time scale 0, when pauseWithTimeScale is set) and while
// PauseAll is in force (the app minimised, a full-screen ad). Whether a voice is still playing
// is decided by this clock and the clip's length, never by the sound card, so
// isPlaying answers the same with and without a device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/scene_system.h"

namespace vt {

class Scene;

using VoiceId = uint64_t;  // 0 is "none"

// Where voices are heard. None: nobody listens (headless runs, the verifier): no device is
// opened and nothing is decoded, while every voice keeps exactly the time it would keep aloud.
enum class AudioOutput { Device, None };

class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(Scene& scene);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Folder holding audio/; the game's content folder by default.
  std::filesystem::path contentRoot;
  // Voices stand still while the scene's time scale is 0.
  bool pauseWithTimeScale = true;
  // Clips decoded by earlier scenes of the same app, handed on so that a tool replaying many
  // fresh installs in one process decodes each file once. The app that sets it keeps the same
  // device settings for every scene; clips found here are never released by this system.
  using ClipTable = std::unordered_map<std::string, std::shared_ptr<AudioClip>>;
  std::shared_ptr<ClipTable> sharedClips;

  // A clip by name: "click", "Audio/click" or "click.ogg" is <contentRoot>/audio/click.wav or
  // .ogg. Cached by name. A missing or undecodable file writes one error line naming it and
  // gives null (later loads of that name give null quietly).
  std::shared_ptr<AudioClip> LoadClip(std::string_view name);
  // Forgets the clips nothing else holds (and remembered failures), freeing their samples.
  void UnloadUnusedClips();
  // Seconds of sound the mixer decodes from the clip's file (decoding it whole now, at the
  // device's rate), to check the header's length against; < 0 without a device or when the file
  // does not decode. For checks and tests: playing never needs it.
  double DecodedLength(const AudioClip& clip);

  // Set before the first voice starts (a later change applies to voices started after it).
  void SetOutput(AudioOutput output) { output_ = output; }
  AudioOutput output() const { return output_; }

  // True when a mixer device is open (a real one or the silent dummy): from the first voice
  // that starts with AudioOutput::Device.
  bool hasDevice() const { return deviceOpen_; }

  // Pauses and resumes every voice (voices paused one by one stay paused).
  void PauseAll();
  void ResumeAll();
  bool isPaused() const { return pausedAll_; }

  // Voices, for AudioSource. volume 0..1 (already including mute).
  VoiceId StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
  void StopVoice(VoiceId id);
  void SetVoiceVolume(VoiceId id, float volume);
  void SetVoiceLoop(VoiceId id, bool loop);
  void SetVoicePaused(VoiceId id, bool paused);
  // Alive: started and not yet at its end (paused voices included).
  bool IsVoiceAlive(VoiceId id) const;
  bool IsVoicePaused(VoiceId id) const;
  // Seconds into the clip (wrapped for looping voices); 0 for a dead voice.
  double VoiceTime(VoiceId id) const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }

  void OnInput() override;

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mixerLooping = false;  // the mixer channel was started to loop by itself
    bool paused = false;
    double position = 0.0;      // seconds
    int channel = -1;           // mixer channel, -1 when silent
    bool onMusic = false;       // streamed on the mixer's one music stream instead
  };

  bool EnsureDevice();
  bool OpenDevice();
  bool EnsureSamples(AudioClip& clip, bool asStream);
  void CloseDevice();
  std::shared_ptr<AudioClip> ReadClip(const std::string& name, const std::filesystem::path& file);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  int AcquireChannel(VoiceId id);
  void StartChannel(Voice& v);
  void ReleaseChannel(Voice& v);
  void ApplyPause();
  bool frozen() const;

  Scene& scene_;
  AudioOutput output_ = AudioOutput::Device;
  bool deviceTried_ = false;
  bool deviceOpen_ = false;
  bool subsystemUp_ = false;
  bool pausedAll_ = false;
  bool mixerPaused_ = false;    // what the mixer was last told about the global pause
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::vector<Voice> voices_;
  std::vector<VoiceId> channelOwner_;  // per mixer channel, 0 when free
  VoiceId musicOwner_ = 0;             // the voice on the music stream, 0 when free
  VoiceId lastVoice_ = 0;
};

}  // namespace vt
