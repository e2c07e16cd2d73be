/*
 * Plays clips as voices whose position and end are kept by this class's own clock, while SDL_mixer
 * merely makes them audible. StartVoice records a voice and tries to give it the music stream or a
 * mixer channel; if neither can be had, the voice still runs and ends on time, silently. OnInput
 * advances the positions, wraps loops and removes finished voices. The device is opened on first
 * need, and samples are loaded when a clip first sounds. Pausing has two layers, one per voice and
 * one for the whole system, and a voice sounds only when neither holds it.
 */
#include "platform/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/audio/audio_header.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt {

// What the mixer holds for a clip: decoded samples, and for a streamed clip its open stream.
struct AudioClip::Samples {
  Samples() = default;
  ~Samples() {
    if (music != nullptr) Mix_FreeMusic(music);
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
};

AudioClip::AudioClip(std::string name, std::string file, double length)
    : name_(std::move(name)), file_(std::move(file)), length_(length) {}

// Defined here because the unique_ptr member can delete Samples only where that type is complete;
// the header merely declares it.
AudioClip::~AudioClip() = default;

namespace {

constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;       // more voices than this play silently
constexpr double kEndTolerance = 1e-6;  // float frame times add up a hair short
// Clips this long or longer (music) are streamed from their file rather than decoded whole:
// a three-minute track would be 30 MB of samples at the device's rate.
constexpr double kStreamSeconds = 5.0;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Maps 0..1 to the mixer's 0..128 and rounds to the nearest step, so 0.5 becomes 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)); }

}  // namespace

AudioSystem::AudioSystem(Scene& scene) : contentRoot(VANTREL_CONTENT_DIR), scene_(scene) {}

AudioSystem::~AudioSystem() {
  // Channels are halted before any samples are freed, so the mixer is not left playing from a
  // buffer that goes away below.
  for (Voice& v : voices_) ReleaseChannel(v);
  voices_.clear();
  // Clips may outlive the system (sources and callers hold them): give their samples back to
  // the mixer now, while it is still open.
  for (auto& [name, clip] : clips_) {
    const bool shared = sharedClips != nullptr && sharedClips->count(name) > 0;
    if (clip != nullptr && !shared) clip->samples_.reset();
  }
  clips_.clear();
  CloseDevice();
}

bool AudioSystem::EnsureDevice() {
  if (output_ == AudioOutput::None) return false;
  // The device is tried once; after a failure later calls return false at once instead of
  // repeating the attempt and its warning. With output None the flag stays unset.
  if (!deviceTried_) {
    deviceTried_ = true;
    OpenDevice();
  }
  return deviceOpen_;
}

bool AudioSystem::OpenDevice() {
  auto tryOpen = [this]() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemUp_ = true;
    if (Mix_OpenAudioDevice(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kChunkFrames, nullptr, 0) != 0) {
      // SDL picks its audio driver when the subsystem starts, so it has to be shut down again for
      // the dummy hint of the second attempt to take effect.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystemUp_ = false;
      return false;
    }
    return true;
  };
  if (!tryOpen()) {
    // Saved now because the second attempt can overwrite SDL's error text, and both warnings
    // should name the original cause.
    std::string reason = SDL_GetError();
    // No sound card (or no driver): the dummy device keeps decoding and timing identical.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!tryOpen()) {
      Log::Warning("audio: no audio device (" + reason + "); sound is off");
      return false;
    }
    Log::Warning("audio: no audio device (" + reason + "); playing silently");
  }
  Mix_Init(MIX_INIT_OGG);
  // Sized by the count the mixer reports, not the one requested. An entry of 0 marks a free
  // channel, which works because voice ids start at 1.
  channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
  deviceOpen_ = true;
  return true;
}

void AudioSystem::CloseDevice() {
  if (deviceOpen_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    deviceOpen_ = false;
  }
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view name) {
  // The name is used as the key exactly as given, so "Audio/Click" and "Click" find the same file
  // but are cached as separate clips.
  std::string key(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  if (sharedClips != nullptr) {
    if (auto it = sharedClips->find(key); it != sharedClips->end() && it->second != nullptr) {
      clips_.emplace(key, it->second);
      return it->second;
    }
  }

  std::string base = key;
  if (Lower(base.substr(0, 6)) == "audio/") base = base.substr(6);
  std::filesystem::path folder = contentRoot / "audio";
  // Only the two known extensions are taken as such. "step.01" is therefore looked up as
  // step.01.wav and then step.01.ogg, and a .wav wins when both exist.
  std::string ext = Lower(std::filesystem::path(base).extension().string());
  std::vector<std::filesystem::path> candidates;
  if (ext == ".wav" || ext == ".ogg") {
    candidates.push_back(folder / base);
  } else {
    candidates.push_back(folder / (base + ".wav"));
    candidates.push_back(folder / (base + ".ogg"));
  }
  std::shared_ptr<AudioClip> clip;
  auto found = std::find_if(candidates.begin(), candidates.end(),
                            [](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p); });
  if (found == candidates.end()) {
    std::string tried = candidates.front().string();
    if (candidates.size() > 1) tried += " or .ogg";
    Log::Error("audio clip '" + key + "': no file " + tried);
  } else {
    clip = ReadClip(key, *found);
    // Failures are not put in the shared table, so another system using it makes its own attempt.
    if (sharedClips != nullptr && clip != nullptr) (*sharedClips)[key] = clip;
  }
  // A null clip is remembered here too, so a missing file is reported once until UnloadUnusedClips
  // drops the entry.
  clips_.emplace(std::move(key), clip);
  return clip;
}

void AudioSystem::UnloadUnusedClips() {
  // A playing voice holds its clip too, so nothing that sounds is unloaded.
  std::erase_if(clips_, [](const auto& item) { return item.second.use_count() <= 1; });
}

std::shared_ptr<AudioClip> AudioSystem::ReadClip(const std::string& name, const std::filesystem::path& file) {
  // Only the header is read now: a clip costs nothing until it first sounds.
  std::string path = file.string();
  AudioHeader header;
  std::string error;
  if (!ReadAudioHeader(file, header, error)) {
    Log::Error("audio clip '" + name + "': cannot decode " + path + ": " + error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(name, path, header.length);
  clip->streamed_ = header.length >= kStreamSeconds;
  return clip;
}

// Measures a clip by decoding it whole, and returns -1 when there is no device or the file cannot
// be decoded.
double AudioSystem::DecodedLength(const AudioClip& clip) {
  if (!EnsureDevice()) return -1.0;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.file().c_str());
  if (chunk == nullptr) return -1.0;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // Mix_LoadWAV converts to the device's format, so the byte count must be divided by that format
  // and not the file's. At 16-bit stereo and 44100 Hz, 176400 bytes / 4 / 44100 is 1 second.
  Mix_QuerySpec(&frequency, &format, &channels);
  const double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  const double seconds = frameBytes > 0 && frequency > 0 ? chunk->alen / frameBytes / frequency : -1.0;
  Mix_FreeChunk(chunk);
  return seconds;
}

bool AudioSystem::EnsureSamples(AudioClip& clip, bool asStream) {
  if (clip.decodeFailed_) return false;
  if (clip.samples_ == nullptr) clip.samples_ = std::make_unique<AudioClip::Samples>();
  AudioClip::Samples& s = *clip.samples_;
  // A clip can hold both forms at once, for instance when two voices play the same long clip, so
  // just the requested one is checked.
  if (asStream ? s.music != nullptr : s.chunk != nullptr) return true;
  if (asStream) {
    s.music = Mix_LoadMUS(clip.file().c_str());
  } else {
    s.chunk = Mix_LoadWAV(clip.file().c_str());
  }
  if (asStream ? s.music != nullptr : s.chunk != nullptr) return true;
  // The flag covers both forms: after one failed load, later starts of this clip return at the top
  // without another try or log line.
  clip.decodeFailed_ = true;
  Log::Error("audio clip '" + clip.name() + "': cannot decode " + clip.file() + ": " + Mix_GetError() +
             " (it plays silently)");
  // Samples stay if the other form did load, since a voice may be playing from it.
  if (s.music == nullptr && s.chunk == nullptr) clip.samples_.reset();
  return false;
}

void AudioSystem::PauseAll() {
  pausedAll_ = true;
  ApplyPause();
}

void AudioSystem::ResumeAll() {
  pausedAll_ = false;
  ApplyPause();
}

bool AudioSystem::frozen() const {
  return pausedAll_ || (pauseWithTimeScale && scene_.time().timeScale <= 0.0f);
}

void AudioSystem::ApplyPause() {
  bool want = frozen();
  // Without a device mixerPaused_ is left unchanged, so the first call after the device opens
  // still sees a difference and applies the pause.
  if (!deviceOpen_ || want == mixerPaused_) return;
  mixerPaused_ = want;
  for (Voice& v : voices_) {
    if (v.onMusic) {
      if (want) {
        Mix_PauseMusic();
      } else if (!v.paused) {
        // A voice paused on its own stays held when the system-wide pause ends.
        Mix_ResumeMusic();
      }
    }
    if (v.channel < 0) continue;
    if (want) {
      Mix_Pause(v.channel);
    } else if (!v.paused) {
      Mix_Resume(v.channel);
    }
  }
}

// The pointer leads into voices_, so it must not be kept across StartVoice or StopVoice, which
// change that container.
AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
  for (const Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

// Gives the voice the lowest free channel, or -1 when none is left. When all are taken the pool
// doubles up to kMaxChannels: with 32 in use, the next voice gets index 32 of 64.
int AudioSystem::AcquireChannel(VoiceId id) {
  for (size_t i = 0; i < channelOwner_.size(); ++i) {
    if (channelOwner_[i] == 0) {
      channelOwner_[i] = id;
      return static_cast<int>(i);
    }
  }
  if (channelOwner_.size() >= static_cast<size_t>(kMaxChannels)) return -1;
  size_t first = channelOwner_.size();
  int count = Mix_AllocateChannels(static_cast<int>(std::min(first * 2, static_cast<size_t>(kMaxChannels))));
  channelOwner_.resize(static_cast<size_t>(count), 0);
  // The mixer may not have grown the pool, in which case there is no new entry to hand out.
  if (first >= channelOwner_.size()) return -1;
  channelOwner_[first] = id;
  return static_cast<int>(first);
}

// Makes a voice audible from the clip's beginning, and is used both for new voices and by OnInput
// for a further pass. Each early return leaves the voice itself in place, so its clock goes on
// without sound.
void AudioSystem::StartChannel(Voice& v) {
  if (v.clip == nullptr || !EnsureDevice()) return;
  AudioClip& clip = *v.clip;
  // Records what the mixer is told now. SetVoiceLoop changes v.loop alone, and OnInput compares
  // the two at the end of a pass.
  v.mixerLooping = v.loop;
  // A long clip streams on the mixer's single music stream; a second one at the same time (a
  // cross-fade on two sources) is decoded like an effect instead.
  if (clip.streamed() && (musicOwner_ == 0 || musicOwner_ == v.id) && EnsureSamples(clip, true)) {
    musicOwner_ = v.id;
    v.onMusic = true;
    Mix_VolumeMusic(MixerVolume(v.volume));
    // The two play calls count differently: for music 1 means a single pass, while for a channel 0
    // means no repeats. In both, -1 loops without end.
    if (Mix_PlayMusic(clip.samples_->music, v.loop ? -1 : 1) < 0) {
      ReleaseChannel(v);
      return;
    }
    if (v.paused || mixerPaused_) Mix_PauseMusic();
    return;
  }
  if (!EnsureSamples(clip, false)) return;
  // A voice starting another pass keeps the channel it already owns.
  if (v.channel < 0) v.channel = AcquireChannel(v.id);
  if (v.channel < 0) return;
  Mix_Volume(v.channel, MixerVolume(v.volume));
  if (Mix_PlayChannel(v.channel, clip.samples_->chunk, v.loop ? -1 : 0) < 0) {
    ReleaseChannel(v);
    return;
  }
  if (v.paused || mixerPaused_) Mix_Pause(v.channel);
}

// Gives back whatever the voice holds, and does nothing for a voice that holds neither the stream
// nor a channel. The owner entries must be cleared along with the voice's fields, or the stream or
// channel would stay taken for good.
void AudioSystem::ReleaseChannel(Voice& v) {
  if (v.onMusic) {
    if (deviceOpen_) Mix_HaltMusic();
    musicOwner_ = 0;
    v.onMusic = false;
  }
  if (v.channel < 0) return;
  if (deviceOpen_) Mix_HaltChannel(v.channel);
  channelOwner_[static_cast<size_t>(v.channel)] = 0;
  v.channel = -1;
}

VoiceId AudioSystem::StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  // Refusing clips without length keeps every voice's length above zero, which the fmod in OnInput
  // relies on.
  if (clip == nullptr || clip->length() <= 0.0) return 0;
  Voice v;
  v.id = ++lastVoice_;
  v.clip = clip;
  v.volume = Clamp01(volume);
  v.loop = loop;
  ApplyPause();
  StartChannel(v);  // may open the device
  // Has to come before the second ApplyPause, which walks voices_ and would otherwise miss the new
  // voice.
  voices_.push_back(std::move(v));
  ApplyPause();     // a device opened just now learns of a pause in force
  return lastVoice_;
}

void AudioSystem::StopVoice(VoiceId id) {
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    if (it->id == id) {
      ReleaseChannel(*it);
      voices_.erase(it);
      return;
    }
  }
}

void AudioSystem::SetVoiceVolume(VoiceId id, float volume) {
  Voice* v = Find(id);
  if (v == nullptr) return;
  v->volume = Clamp01(volume);
  if (v->onMusic) Mix_VolumeMusic(MixerVolume(v->volume));
  if (v->channel >= 0) Mix_Volume(v->channel, MixerVolume(v->volume));
}

void AudioSystem::SetVoiceLoop(VoiceId id, bool loop) {
  // The mixer is not told. A voice that should now stop is halted by OnInput at the end of its
  // pass, and one that should now loop is started again there.
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioSystem::SetVoicePaused(VoiceId id, bool paused) {
  Voice* v = Find(id);
  if (v == nullptr || v->paused == paused) return;
  v->paused = paused;
  if (v->onMusic) {
    if (paused) {
      Mix_PauseMusic();
    } else if (!mixerPaused_) {
      Mix_ResumeMusic();
    }
  }
  if (v->channel < 0) return;
  if (paused) {
    Mix_Pause(v->channel);
  } else if (!mixerPaused_) {
    Mix_Resume(v->channel);
  }
}

bool AudioSystem::IsVoiceAlive(VoiceId id) const { return id != 0 && Find(id) != nullptr; }

bool AudioSystem::IsVoicePaused(VoiceId id) const {
  const Voice* v = Find(id);
  return v != nullptr && v->paused;
}

double AudioSystem::VoiceTime(VoiceId id) const {
  const Voice* v = Find(id);
  return v != nullptr ? v->position : 0.0;
}

void AudioSystem::OnInput() {
  // Picks up a time scale that reached or left zero since the last call, as nothing reports such a
  // change here.
  ApplyPause();
  if (frozen()) return;
  // Unscaled time is used because the mixer plays at normal speed whatever the time scale is.
  double dt = scene_.time().unscaledDeltaTime;
  // The index moves on only for voices that stay; after an erase the next voice has slid into the
  // same position.
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    if (!v.paused) v.position += dt;
    double length = v.clip->length();
    if (v.position + kEndTolerance < length) {
      ++i;
      continue;
    }
    if (v.loop) {
      // Keeps the overshoot, so a 2 s loop at 2.016 goes on from about 0.016. The tolerance is
      // added here as well, or a position a hair under the length would not wrap and would count
      // as another end on the next call.
      v.position = std::fmod(v.position + kEndTolerance, length);
      // A voice made to loop after it started on a one-pass channel starts its next pass here.
      if (!v.mixerLooping || (v.channel < 0 && !v.onMusic)) StartChannel(v);
      ++i;
      continue;
    }
    // The mixer may still be sounding, for example when looping was switched off after the start,
    // so the channel is halted before the voice is removed.
    ReleaseChannel(v);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace vt
